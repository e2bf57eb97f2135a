object Form: TFuzzForm
  Left = 1
  Tiny = 300
  OnClick = Nothing
end
