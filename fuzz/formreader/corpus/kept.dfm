inherited Form1: TFuzzForm
  Left = 3
  ExplicitLeft = 9
  Align = faMiddle
  Style = [fsBold, fsShiny]
  Buddy = Other.b2
  OnClick = NoSuchHandler
  Items = <
    item
      Caption = 'a'
      Unknown = 1
    end>
  object b1: TFuzzControl
    Buddy = Missing
    object g1: TUnknownGrid
      object g2: TFuzzControl
      end
    end
  end
  inherited b9: TFuzzControl
    Left = 1
  end
  object b1: TFuzzControl
  end
  object : TNoName
  end
end
