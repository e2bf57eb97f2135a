object frmKVRSysEnumDlg: TfrmKVRSysEnumDlg
  Left = 240
  Top = 180
  Caption = 'Browse Network...'
  ClientHeight = 328
  ClientWidth = 391
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  OldCreateOrder = False
  Position = poScreenCenter
  Scaled = False
  PixelsPerInch = 96
  TextHeight = 13
  object nenum: TKVRSysNetworkEnumerator
  end
  object btnUpdate: TButton
    Left = 307
    Top = 7
    Width = 75
    Height = 25
    Anchors = [akTop, akRight]
    Caption = 'Update'
    TabOrder = 0
    OnClick = btnUpdateClick
  end
  object btnClose: TButton
    Left = 307
    Top = 36
    Width = 75
    Height = 25
    Anchors = [akTop, akRight]
    Cancel = True
    Caption = 'Close'
    ModalResult = 2
    TabOrder = 1
  end
  object nettv: TKVRSysNetTreeView
    Left = 0
    Top = 0
    Width = 300
    Height = 328
    Anchors = [akLeft, akTop, akRight, akBottom]
    Enumerator = nenum
    TabOrder = 2
  end
end
