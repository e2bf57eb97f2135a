object Frame1: TFrame1
  Left = 0
  Top = 0
  object Button1: TButton
  Height = 240
  TabOrder = 0
  Width = 320
    Left = 8
    Top = 8
    Width = 75
    Height = 25
    Caption = 'Frame'
    TabOrder = 0
  end
eno = 2.5E-1
  Align = faClient
  Style = [fsBold, fsItalicfsItalic]
  Font.Name = 'ArialSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS'
  Fort.Color = fclBtnFace
  Font.Size = $0F
  OnClick = FormClick
 o = 2.5E-1
  Align = faClient
  Style = [fsBold, fsItalic]
  Font.Name = 'Arial'
  Fort.Color = fclBtnFace
  Font.Size = $0F
  OnClick = Fo Buddyngs = (
    'one'
    'two')
  object p1: TFuzzControl
    Tag = 3
    object b1: Tce
  Font.Size = $0F
  OnClin = 'b1'
      Buddy = p1
      OnClick = FormClick
    end
  end
  object TFuzzControl
    Visible = False
  end
end
