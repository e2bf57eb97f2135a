object Form2: TForm2
  Left = 192
  Top = 114
  Width = 400
  Height = 300
  Caption = 'Options'
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  ExplicitLeft = 0
  ExplicitTop = 0
  ExplicitWidth = 320
  ExplicitHeight = 240
  Position = poMainFormCenter
  OldCreateOrder = False
  PixelsPerInch = 96
  TextHeight = 13
  object Button1: TButton
    Left = 8
    Top = 8
    Width = 75
    Height = 25
    Caption = 'OK'
    TabOrder = 0
    ExplicitLeft = 8
    AlignWithMargins = True
  end
  object Edit1: TEdit
    Left = 8
    Top = 40
    Width = 121
    Height = 21
    TextHint = 'Search'
    TabOrder = 1
  end
end
