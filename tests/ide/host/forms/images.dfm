object Form1: TForm1
  Left = 192
  Top = 114
  Width = 300
  Height = 200
  Caption = 'Picture'
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  OldCreateOrder = False
  PixelsPerInch = 96
  TextHeight = 13
  object Image1: TImage
    Left = 8
    Top = 8
    Width = 105
    Height = 105
    Stretch = True
  end
  object Shape1: TShape
    Left = 120
    Top = 8
    Width = 65
    Height = 65
    Shape = stCircle
  end
  object Bevel1: TBevel
    Left = 8
    Top = 120
    Width = 281
    Height = 2
    Shape = bsTopLine
  end
end
