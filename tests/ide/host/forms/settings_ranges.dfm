object dlgSettings: TdlgSettings
  Left = 245
  Top = 160
  BorderStyle = bsDialog
  Caption = 'Settings'
  ClientHeight = 233
  ClientWidth = 321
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
    Width = 71
    Height = 13
    Caption = 'Sound &volume:'
    FocusControl = tbVolume
  end
  object Label2: TLabel
    Left = 8
    Top = 72
    Width = 98
    Height = 13
    Caption = '&Autosave (minutes):'
    FocusControl = edMinutes
  end
  object Label3: TLabel
    Left = 8
    Top = 112
    Width = 55
    Height = 13
    Caption = 'Disk in use:'
  end
  object tbVolume: TTrackBar
    Left = 96
    Top = 8
    Width = 217
    Height = 45
    Max = 20
    PageSize = 5
    Frequency = 2
    Position = 14
    TabOrder = 0
    OnChange = tbVolumeChange
  end
  object edMinutes: TEdit
    Left = 112
    Top = 68
    Width = 41
    Height = 21
    TabOrder = 1
    Text = '10'
  end
  object udMinutes: TUpDown
    Left = 153
    Top = 68
    Width = 16
    Height = 21
    Associate = edMinutes
    Min = 1
    Max = 120
    Position = 10
    TabOrder = 2
  end
  object pbDisk: TProgressBar
    Left = 8
    Top = 128
    Width = 305
    Height = 16
    Position = 62
    Smooth = True
    TabOrder = 3
  end
  object btnOK: TButton
    Left = 157
    Top = 200
    Width = 75
    Height = 25
    Caption = 'OK'
    Default = True
    ModalResult = 1
    TabOrder = 4
  end
  object btnCancel: TButton
    Left = 238
    Top = 200
    Width = 75
    Height = 25
    Cancel = True
    Caption = 'Cancel'
    ModalResult = 2
    TabOrder = 5
  end
end
