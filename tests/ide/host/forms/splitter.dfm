object Form1: TForm1
  Left = 192
  Top = 114
  Width = 500
  Height = 300
  Caption = 'Explorer'
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  OldCreateOrder = False
  PixelsPerInch = 96
  TextHeight = 13
  object Splitter1: TSplitter
    Left = 185
    Top = 0
    Width = 3
    Height = 273
  end
  object Panel1: TPanel
    Left = 0
    Top = 0
    Width = 185
    Height = 273
    Align = alLeft
    TabOrder = 0
  end
  object ScrollBox1: TScrollBox
    Left = 188
    Top = 0
    Width = 304
    Height = 273
    Align = alClient
    TabOrder = 1
  end
end
