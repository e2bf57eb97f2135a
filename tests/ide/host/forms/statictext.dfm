object Form1: TForm1
  Left = 192
  Top = 114
  Width = 300
  Height = 150
  Caption = 'Info'
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  OldCreateOrder = False
  PixelsPerInch = 96
  TextHeight = 13
  object StaticText1: TStaticText
    Left = 8
    Top = 8
    Width = 60
    Height = 17
    Caption = 'Ready'
    TabOrder = 0
  end
end
