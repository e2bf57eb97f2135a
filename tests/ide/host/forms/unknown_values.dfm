object Form1: TForm1
  Left = 192
  Top = 114
  Width = 300
  Height = 200
  Caption = 'Values'
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  Color = clGradientInactiveCaption
  PopupMode = pmAuto
  OldCreateOrder = False
  PixelsPerInch = 96
  TextHeight = 13
  object Button1: TButton
    Left = 8
    Top = 8
    Width = 75
    Height = 25
    Caption = 'OK'
    Font.Style = [fsBold]
    TabOrder = 0
  end
end
