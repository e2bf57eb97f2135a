object Form: TFuzzForm
  Caption = 'unterminated
  Left 1
end
