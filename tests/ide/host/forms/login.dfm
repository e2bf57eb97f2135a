object LoginDlg: TLoginDlg
  Left = 192
  Top = 114
  Width = 260
  Height = 160
  Caption = 'Login'
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  OldCreateOrder = False
  PixelsPerInch = 96
  TextHeight = 13
  object Label1: TLabel
    Left = 8
    Top = 12
    Width = 23
    Height = 13
    Caption = 'User'
  end
  object Label2: TLabel
    Left = 8
    Top = 44
    Width = 50
    Height = 13
    Caption = 'Password'
  end
  object UserEdit: TEdit
    Left = 64
    Top = 8
    Width = 121
    Height = 21
    TabOrder = 1
  end
  object PassEdit: TEdit
    Left = 64
    Top = 40
    Width = 121
    Height = 21
    PasswordChar = '*'
    TabOrder = 2
  end
  object OKBtn: TButton
    Left = 160
    Top = 200
    Width = 75
    Height = 25
    Caption = 'OK'
    Default = True
    ModalResult = 1
    TabOrder = 0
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
