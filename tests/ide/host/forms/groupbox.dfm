object Form1: TForm1
  Left = 192
  Top = 114
  Width = 300
  Height = 260
  Caption = 'Settings'
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  OldCreateOrder = False
  PixelsPerInch = 96
  TextHeight = 13
  object GroupBox1: TGroupBox
    Left = 8
    Top = 8
    Width = 185
    Height = 105
    Caption = 'Options'
    TabOrder = 0
    object CheckBox1: TCheckBox
      Left = 8
      Top = 20
      Width = 97
      Height = 17
      Caption = 'Verbose'
      TabOrder = 0
    end
  end
  object RadioGroup1: TRadioGroup
    Left = 8
    Top = 120
    Width = 185
    Height = 81
    Caption = 'Mode'
    Columns = 2
    ItemIndex = 0
    Items.Strings = (
      'Fast'
      'Safe')
    TabOrder = 1
  end
  object OKBtn: TButton
    Left = 160
    Top = 200
    Width = 75
    Height = 25
    Caption = 'OK'
    Default = True
    ModalResult = 1
    TabOrder = 2
  end
  object CancelBtn: TButton
    Left = 240
    Top = 200
    Width = 75
    Height = 25
    Cancel = True
    Caption = 'Cancel'
    ModalResult = 2
    TabOrder = 3
  end
end
