object Form: TFuzzForm
  Lines.Strings = (
    'first'
    ''
    'it''s'#13#10'two'
    'joined ' +
      'line'
    #9'tab'
    'last')
  Caption = 'lists'
  object b1: TFuzzControl
    Lines.Strings = (
      'a'
      'b')
    Items = <
      item
        Caption = 'x'
      end>
  end
  Mixed = ('a' 'b' 12 ('c' 'd') ident 'e')
  Nested = (('a' 'b') ('c' 1) ())
end
