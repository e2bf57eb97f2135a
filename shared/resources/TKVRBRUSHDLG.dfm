object KVRBrushDlg: TKVRBrushDlg
  Left = 300
  Top = 220
  BorderStyle = bsDialog
  Caption = 'Brush-Editor'
  ClientHeight = 161
  ClientWidth = 281
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  Position = poScreenCenter
  OnCreate = FormCreate
  PixelsPerInch = 96
  TextHeight = 13
  object lblStyle: TLabel
    Left = 8
    Top = 8
    Width = 26
    Height = 13
    Caption = '&Style:'
    FocusControl = lbStyle
  end
  object lbStyle: TListBox
    Left = 8
    Top = 24
    Width = 113
    Height = 129
    ItemHeight = 13
    TabOrder = 0
    OnClick = lbStyleClick
  end
  object shpPreview: TShape
    Left = 132
    Top = 24
    Width = 57
    Height = 57
  end
  object btnColor: TButton
    Left = 132
    Top = 88
    Width = 57
    Height = 24
    Caption = '&Color...'
    TabOrder = 1
    OnClick = btnColorClick
  end
  object ok: TButton
    Left = 198
    Top = 24
    Width = 76
    Height = 24
    Caption = 'OK'
    Default = True
    ModalResult = 1
    TabOrder = 2
  end
  object cancel: TButton
    Left = 198
    Top = 52
    Width = 76
    Height = 24
    Cancel = True
    Caption = 'Cancel'
    ModalResult = 2
    TabOrder = 3
  end
end
