object FindDlg: TFindDlg
  Left = 245
  Top = 108
  BorderStyle = bsDialog
  Caption = 'Find Text'
  ClientHeight = 166
  ClientWidth = 338
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  OldCreateOrder = False
  Position = poScreenCenter
  OnShow = FormShow
  PixelsPerInch = 96
  TextHeight = 13
  object Label1: TLabel
    Left = 8
    Top = 12
    Width = 57
    Height = 13
    Caption = '&Text to find:'
    FocusControl = FindEdit
  end
  object FindEdit: TEdit
    Left = 80
    Top = 8
    Width = 169
    Height = 21
    TabOrder = 0
    OnChange = FindEditChange
  end
  object OptionsBox: TGroupBox
    Left = 8
    Top = 40
    Width = 161
    Height = 73
    Caption = 'Options'
    TabOrder = 1
    object CaseCheck: TCheckBox
      Left = 8
      Top = 20
      Width = 145
      Height = 17
      Caption = '&Case sensitive'
      TabOrder = 0
    end
    object WordsCheck: TCheckBox
      Left = 8
      Top = 44
      Width = 145
      Height = 17
      Caption = '&Whole words only'
      TabOrder = 1
    end
  end
  object DirectionGroup: TRadioGroup
    Left = 176
    Top = 40
    Width = 73
    Height = 73
    Caption = 'Direction'
    ItemIndex = 1
    Items.Strings = (
      '&Up'
      '&Down')
    TabOrder = 2
  end
  object ScopeGroup: TRadioGroup
    Left = 8
    Top = 120
    Width = 241
    Height = 41
    Caption = 'Scope'
    Columns = 2
    ItemIndex = 0
    Items.Strings = (
      '&Global'
      '&Selected text')
    TabOrder = 3
  end
  object OKBtn: TButton
    Left = 256
    Top = 8
    Width = 75
    Height = 25
    Caption = 'OK'
    Default = True
    ModalResult = 1
    TabOrder = 4
  end
  object CancelBtn: TButton
    Left = 256
    Top = 40
    Width = 75
    Height = 25
    Cancel = True
    Caption = 'Cancel'
    ModalResult = 2
    TabOrder = 5
  end
end
