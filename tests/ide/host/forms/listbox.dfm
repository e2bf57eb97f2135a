object Form1: TForm1
  Left = 192
  Top = 114
  Width = 300
  Height = 260
  Caption = 'Pick'
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  OldCreateOrder = False
  PixelsPerInch = 96
  TextHeight = 13
  object ListBox1: TListBox
    Left = 8
    Top = 8
    Width = 200
    Height = 150
    ItemHeight = 13
    Items.Strings = (
      'Alpha'
      'Beta'
      'Gamma')
    TabOrder = 0
    OnDblClick = ListBox1DblClick
  end
  object ComboBox1: TComboBox
    Left = 8
    Top = 170
    Width = 145
    Height = 21
    Style = csDropDownList
    ItemHeight = 13
    TabOrder = 1
  end
end
