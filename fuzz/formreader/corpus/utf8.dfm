object Form: TFuzzForm
  Caption = '→ café €'
end
