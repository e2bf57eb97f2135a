object Form: TFuzzForm
  Left = 10
  Caption = 'Fuzz'#13#10'form' +
    ' continued'
  Ratio = 2.5E-1
  Align = faClient
  Style = [fsBold, fsItalic]
  Font.Name = 'Arial'
  Font.Color = fclBtnFace
  Font.Size = $0F
  OnClick = FormClick
  Buddy = b1
  Lines.Strings = (
    'one'
    'two')
  object p1: TFuzzControl
    Tag = 3
    object b1: TFuzzControl
      Caption = 'b1'
      Buddy = p1
      OnClick = FormClick
    end
  end
  object TFuzzControl
    Visible = False
  end
end
