object Form: TFuzzForm
  Caption = 'to '#8594' from '#8592#$263A'x'
  Lines.Strings = (
    #128512
    '→ raw'
    'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx'#8594'yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy')
end
