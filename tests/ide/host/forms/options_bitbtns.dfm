object dlgOptions: TdlgOptions
  Left = 300
  Top = 200
  BorderStyle = bsDialog
  Caption = 'Options'
  ClientHeight = 161
  ClientWidth = 297
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  OldCreateOrder = True
  Position = poScreenCenter
  PixelsPerInch = 96
  TextHeight = 13
  object Bevel1: TBevel
    Left = 8
    Top = 8
    Width = 281
    Height = 105
    Shape = bsFrame
  end
  object stFolder: TStaticText
    Left = 20
    Top = 20
    Width = 81
    Height = 17
    Caption = '&Backup folder:'
    FocusControl = edFolder
    TabOrder = 0
  end
  object edFolder: TEdit
    Left = 20
    Top = 40
    Width = 233
    Height = 21
    TabOrder = 1
  end
  object btnBrowse: TBitBtn
    Left = 256
    Top = 40
    Width = 21
    Height = 21
    Hint = 'Choose a folder'
    ParentShowHint = False
    ShowHint = True
    TabOrder = 2
    OnClick = btnBrowseClick
    Glyph.Data = {
      F6000000424DF600000000000000760000002800000010000000100000000100
      0400000000008000000000000000000000001000000000000000000000000000
      8000008000000080800080000000800080008080000080808000C0C0C0000000
      FF0000FF000000FFFF00FF000000FF00FF00FFFF0000FFFFFF00333333333333
      33333000000000033333300777777703333330B077777770333330B077777777
      033330BB07777777703330BF00000000003330BBFFFFFFFF033330BB00000000
      3333300033333000333333333333330033333333033303033333333330003333
      3333333333333333333333333333333333333333333333333333}
  end
  object chkBackup: TCheckBox
    Left = 20
    Top = 76
    Width = 193
    Height = 17
    Caption = '&Keep a copy of the last version'
    Checked = True
    State = cbChecked
    TabOrder = 3
  end
  object btnOK: TBitBtn
    Left = 52
    Top = 128
    Width = 75
    Height = 25
    TabOrder = 4
    Kind = bkOK
  end
  object btnCancel: TBitBtn
    Left = 133
    Top = 128
    Width = 75
    Height = 25
    TabOrder = 5
    Kind = bkCancel
  end
  object btnHelp: TBitBtn
    Left = 214
    Top = 128
    Width = 75
    Height = 25
    TabOrder = 6
    Kind = bkHelp
  end
end
