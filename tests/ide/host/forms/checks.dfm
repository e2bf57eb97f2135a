object Form1: TForm1
  Left = 192
  Top = 114
  Width = 300
  Height = 200
  Caption = 'Checks'
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  OldCreateOrder = False
  PixelsPerInch = 96
  TextHeight = 13
  object CheckBox1: TCheckBox
    Left = 8
    Top = 8
    Width = 97
    Height = 17
    Caption = 'Enabled'
    Checked = True
    State = cbChecked
    TabOrder = 0
    OnClick = CheckBox1Click
  end
  object RadioButton1: TRadioButton
    Left = 8
    Top = 32
    Width = 113
    Height = 17
    Caption = 'First'
    TabOrder = 1
  end
end
