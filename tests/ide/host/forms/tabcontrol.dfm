object Form1: TForm1
  Left = 192
  Top = 114
  Width = 400
  Height = 300
  Caption = 'Tabs'
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  OldCreateOrder = False
  PixelsPerInch = 96
  TextHeight = 13
  object TabControl1: TTabControl
    Left = 8
    Top = 8
    Width = 289
    Height = 193
    TabOrder = 0
    Tabs.Strings = (
      'One'
      'Two')
    TabIndex = 0
  end
  object DateTimePicker1: TDateTimePicker
    Left = 8
    Top = 210
    Width = 186
    Height = 21
    Date = 36892.000000000000000000
    TabOrder = 1
  end
end
