object Form1: TForm1
  Left = 192
  Top = 114
  Width = 300
  Height = 150
  Caption = 'Export'
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  OldCreateOrder = False
  PixelsPerInch = 96
  TextHeight = 13
  object Button1: TButton
    Left = 8
    Top = 40
    Width = 75
    Height = 25
    Caption = 'Export...'
    TabOrder = 0
    OnClick = Button1Click
  end
  object SaveDialog1: TSaveDialog
    DefaultExt = 'csv'
    Filter = 'CSV|*.csv'
    Options = [ofOverwritePrompt, ofHideReadOnly]
    Left = 8
    Top = 8
  end
  object ColorDialog1: TColorDialog
    Left = 40
    Top = 8
  end
end
