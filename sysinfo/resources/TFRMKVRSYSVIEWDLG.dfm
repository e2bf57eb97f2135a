object frmKVRSysViewDlg: TfrmKVRSysViewDlg
  Left = 160
  Top = 140
  Caption = 'View Infos...'
  ClientHeight = 381
  ClientWidth = 708
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  OldCreateOrder = False
  Position = poScreenCenter
  Scaled = False
  OnDestroy = FormDestroy
  PixelsPerInch = 96
  TextHeight = 13
  object lv: TKVRSysInfoListView
    Left = 0
    Top = 0
    Width = 621
    Height = 381
    Align = alClient
    TabOrder = 1
  end
  object Panel1: TPanel
    Left = 621
    Top = 0
    Width = 87
    Height = 381
    Align = alRight
    BevelOuter = bvNone
    TabOrder = 0
    object btnClose: TButton
      Left = 5
      Top = 5
      Width = 75
      Height = 25
      Anchors = [akTop, akRight]
      Cancel = True
      Caption = 'Close'
      ModalResult = 2
      TabOrder = 0
    end
  end
end
