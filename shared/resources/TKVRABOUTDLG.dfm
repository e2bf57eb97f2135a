object KVRAboutDlg: TKVRAboutDlg
  Left = 280
  Top = 160
  ActiveControl = ok
  BorderIcons = [biSystemMenu]
  BorderStyle = bsDialog
  ClientHeight = 409
  ClientWidth = 458
  Color = clBtnFace
  ParentFont = True
  OldCreateOrder = True
  Position = poScreenCenter
  Scaled = False
  ShowHint = True
  OnClose = FormClose
  OnCreate = FormCreate
  OnShow = FormShow
  PixelsPerInch = 96
  TextHeight = 13
  object Panel1: TPanel
    Left = 7
    Top = 5
    Width = 444
    Height = 204
    BevelOuter = bvNone
    BorderStyle = bsSingle
    TabOrder = 2
    object Image1: TImage
      Left = 0
      Top = 0
      Width = 440
      Height = 200
      Align = alClient
    end
  end
  object kvrvar: TPageControl
    Left = 7
    Top = 218
    Width = 443
    Height = 159
    ActivePage = TabSheet1
    HotTrack = True
    TabOrder = 1
    object TabSheet1: TTabSheet
      Caption = 'General'
      object lblversion: TLabel
        Left = 6
        Top = 7
        Width = 5
        Height = 16
        Caption = ' '
        Font.Charset = ANSI_CHARSET
        Font.Color = clBlack
        Font.Height = -13
        Font.Name = 'Arial'
        Font.Style = [fsBold]
        ParentFont = False
      end
      object bv: TBevel
        Left = 6
        Top = 26
        Width = 324
        Height = 9
        Shape = bsTopLine
      end
      object lblversionExt: TLabel
        Left = 6
        Top = 32
        Width = 3
        Height = 14
        Caption = ''
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clBlack
        Font.Height = -11
        Font.Name = 'Arial'
        Font.Style = []
        ParentFont = False
      end
      object lblComponent: TLabel
        Left = 6
        Top = 48
        Width = 3
        Height = 14
        Caption = ''
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clBlack
        Font.Height = -11
        Font.Name = 'Arial'
        Font.Style = []
        ParentFont = False
      end
      object lbldesc: TLabel
        Left = 6
        Top = 75
        Width = 370
        Height = 14
        Caption = 'Visit our web site for latest updates and other related component packages:'
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clBlack
        Font.Height = -11
        Font.Name = 'Arial'
        Font.Style = []
        ParentFont = False
      end
      object KVRSysURLLabel1: TKVRURLLabel
        Left = 154
        Top = 91
        Width = 119
        Height = 13
        Cursor = crHandPoint
        Caption = 'http://www.tarvique.example'
        Jump = 'http://www.tarvique.example'
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clBlue
        Font.Height = -11
        Font.Name = 'MS Sans Serif'
        Font.Style = [fsUnderline]
        ParentFont = False
      end
    end
    object TabSheet2: TTabSheet
      Caption = 'Support'
      object lblquestion: TLabel
        Left = 7
        Top = 16
        Width = 3
        Height = 13
        Caption = ''
      end
      object lblsupport: TKVRURLLabel
        Left = 189
        Top = 34
        Width = 103
        Height = 13
        Cursor = crHandPoint
        Caption = 'support@tarvique.example'
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clBlue
        Font.Height = -11
        Font.Name = 'MS Sans Serif'
        Font.Style = [fsUnderline]
        ParentFont = False
      end
      object lblsite: TLabel
        Left = 8
        Top = 64
        Width = 3
        Height = 13
        Caption = ''
      end
      object kvrurl1: TKVRURLLabel
        Left = 189
        Top = 63
        Width = 101
        Height = 13
        Cursor = crHandPoint
        Caption = 'www.tarvique.example/support'
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clBlue
        Font.Height = -11
        Font.Name = 'MS Sans Serif'
        Font.Style = [fsUnderline]
        ParentFont = False
      end
      object lblnews: TLabel
        Left = 8
        Top = 85
        Width = 3
        Height = 13
        Caption = ''
      end
      object kvrurl2: TKVRURLLabel
        Left = 189
        Top = 84
        Width = 226
        Height = 13
        Cursor = crHandPoint
        Caption = ''
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clBlue
        Font.Height = -11
        Font.Name = 'MS Sans Serif'
        Font.Style = [fsUnderline]
        ParentFont = False
      end
      object Label1: TLabel
        Left = 8
        Top = 114
        Width = 135
        Height = 13
        Caption = 'Bug Tracking System (BTS):'
      end
      object KVRURLLabel1: TKVRURLLabel
        Left = 189
        Top = 113
        Width = 140
        Height = 13
        Cursor = crHandPoint
        Caption = 'http://bugs.tarvique.example'
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clBlue
        Font.Height = -11
        Font.Name = 'MS Sans Serif'
        Font.Style = [fsUnderline]
        ParentFont = False
      end
    end
    object TabSheet3: TTabSheet
      Caption = 'Settings'
      object Label5: TLabel
        Left = 7
        Top = 7
        Width = 205
        Height = 13
        Caption = 'Enable extended KVR property/OI editors...'
      end
      object globalbox: TCheckListBox
        Left = 6
        Top = 22
        Width = 200
        Height = 95
        IntegralHeight = True
        ItemHeight = 13
        Items.Strings = (
          'TBrush property editor'
          'TCaption property editor'
          'THint property editor'
          'String property editor'
          'OI Font visualization'
          'OI Boolean visualization'
          'OI Set visualization')
        TabOrder = 0
      end
      object lblKVRSettings: TLabel
        Left = 223
        Top = 7
        Width = 167
        Height = 13
        Caption = 'Brixo specific property editors...'
      end
      object KVRBox: TCheckListBox
        Left = 223
        Top = 22
        Width = 200
        Height = 95
        IntegralHeight = True
        ItemHeight = 13
        Items.Strings = (
          '')
        TabOrder = 1
      end
      object Label4: TLabel
        Left = 5
        Top = 119
        Width = 180
        Height = 12
        Caption = 'Restart IDE to let changes take effect.'
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clNavy
        Font.Height = -9
        Font.Name = 'Arial'
        Font.Style = []
        ParentFont = False
      end
    end
    object TabSheet4: TTabSheet
      Caption = 'Additional Contributions'
      object KVRDesign: TPanel
        Left = 98
        Top = 4
        Width = 236
        Height = 48
        BevelOuter = bvNone
        TabOrder = 1
        object Label2: TLabel
          Left = 6
          Top = 5
          Width = 230
          Height = 13
          Alignment = taCenter
          AutoSize = False
          Caption = 'Designer services'
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Height = -11
          Font.Name = 'MS Sans Serif'
          Font.Style = [fsBold]
          ParentFont = False
        end
        object Label3: TLabel
          Left = 6
          Top = 19
          Width = 231
          Height = 13
          Alignment = taCenter
          AutoSize = False
          Caption = 'based on the shared design-time toolkit'
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Height = -11
          Font.Name = 'MS Sans Serif'
          Font.Style = []
          ParentFont = False
        end
        object Bevel2: TBevel
          Left = 6
          Top = 41
          Width = 325
          Height = 2
          Shape = bsTopLine
        end
      end
      object pnlBrixo: TPanel
        Left = 96
        Top = 48
        Width = 238
        Height = 86
        BevelOuter = bvNone
        TabOrder = 0
        object KVRSimpleLabel9: TLabel
          Left = 6
          Top = 5
          Width = 230
          Height = 13
          Alignment = taCenter
          AutoSize = False
          Caption = 'Editor controls'
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Height = -11
          Font.Name = 'MS Sans Serif'
          Font.Style = [fsBold]
          ParentFont = False
        end
        object KVRSimpleLabel14: TLabel
          Left = 6
          Top = 19
          Width = 230
          Height = 13
          Alignment = taCenter
          AutoSize = False
          Caption = 'built on the common control library'
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Height = -11
          Font.Name = 'MS Sans Serif'
          Font.Style = []
          ParentFont = False
        end
        object Bevel1: TBevel
          Left = 6
          Top = 41
          Width = 325
          Height = 2
          Shape = bsTopLine
        end
        object KVRSimpleLabel10: TLabel
          Left = 6
          Top = 49
          Width = 230
          Height = 13
          Alignment = taCenter
          AutoSize = False
          Caption = 'Picture support'
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Height = -11
          Font.Name = 'MS Sans Serif'
          Font.Style = [fsBold]
          ParentFont = False
        end
        object KVRSimpleLabel15: TLabel
          Left = 6
          Top = 63
          Width = 230
          Height = 13
          Alignment = taCenter
          AutoSize = False
          Caption = 'with thanks to the open image libraries'
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Height = -11
          Font.Name = 'MS Sans Serif'
          Font.Style = []
          ParentFont = False
        end
      end
    end
  end
  object ok: TButton
    Left = 373
    Top = 382
    Width = 77
    Height = 23
    Cancel = True
    Caption = 'OK'
    Default = True
    ModalResult = 1
    TabOrder = 0
  end
end
