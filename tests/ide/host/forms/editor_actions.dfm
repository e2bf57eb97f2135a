object frmEditor: TfrmEditor
  Left = 226
  Top = 131
  Width = 520
  Height = 380
  Caption = 'Untitled - Jot'
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  OldCreateOrder = False
  Position = poDefaultPosOnly
  OnCreate = FormCreate
  PixelsPerInch = 96
  TextHeight = 13
  object pnlTools: TPanel
    Left = 0
    Top = 0
    Width = 512
    Height = 29
    Align = alTop
    BevelOuter = bvNone
    TabOrder = 0
    object sbNew: TSpeedButton
      Left = 4
      Top = 3
      Width = 23
      Height = 22
      Action = actNew
      Flat = True
      Glyph.Data = {
        76010000424D7601000000000000760000002800000020000000100000000100
        0400000000000001000000000000000000001000000000000000000000000000
        8000008000000080800080000000800080008080000080808000C0C0C0000000
        FF0000FF000000FFFF00FF000000FF00FF00FFFF0000FFFFFF00333333333333
        3333333333333333333333333333333333333333333333333333300000000000
        3333377777777777333330FFFFFFFFF03333373333333337333330FFFFFFFFF0
        3333373333333337333330FFFFFFFFF03333373333333337333330FFFFFFFFF0
        3333373333333337333330FFFFFFFFF03333373333333337333330FFFFFFFFF0
        3333373333333337333330FFFFFFFFF03333373333333337333330FFFFFFFFF0
        3333373333333337333330FFFFFF00003333373333337777333330FFFFFF0F03
        3333373333337373333330FFFFFF003333333733333377333333300000000333
        3333377777777333333333333333333333333333333333333333}
      NumGlyphs = 2
      ParentShowHint = False
      ShowHint = True
    end
    object sbOpen: TSpeedButton
      Left = 27
      Top = 3
      Width = 23
      Height = 22
      Action = actOpen
      Flat = True
      Glyph.Data = {
        76010000424D7601000000000000760000002800000020000000100000000100
        0400000000000001000000000000000000001000000000000000000000000000
        8000008000000080800080000000800080008080000080808000C0C0C0000000
        FF0000FF000000FFFF00FF000000FF00FF00FFFF0000FFFFFF00333333333333
        3333333333333333333330000000000333333777777777733333300777777703
        3333377777777773333330B0777777703333377777777777333330B077777777
        0333377777777777733330BB077777777033377777777777773330BF00000000
        0033377377777777773330BBFFFFFFFF0333377733333333733330BB00000000
        3333377777777777333330003333300033333777333337773333333333333300
        3333333333333377333333330333030333333333733373733333333330003333
        3333333337773333333333333333333333333333333333333333333333333333
        3333333333333333333333333333333333333333333333333333}
      NumGlyphs = 2
      ParentShowHint = False
      ShowHint = True
    end
    object sbSave: TSpeedButton
      Left = 50
      Top = 3
      Width = 23
      Height = 22
      Action = actSave
      Flat = True
      Glyph.Data = {
        76010000424D7601000000000000760000002800000020000000100000000100
        0400000000000001000000000000000000001000000000000000000000000000
        8000008000000080800080000000800080008080000080808000C0C0C0000000
        FF0000FF000000FFFF00FF000000FF00FF00FFFF0000FFFFFF00333333333333
        3333333333333333333333333333333333333333333333333333333333333333
        3333333333333333333333000000000000333377777777777733304408800004
        4033377777777777773330440880000440333777777777777733304408800004
        4033377777777777773330440000000440333777777777777733304444444444
        40333777777777777733304400000004403337777777777777333040FFFFFFF0
        403337773333333777333040FFFFFFF0403337773333333777333040FFFFFFF0
        403337773333333777333040FFFFFFF040333777333333377733300000000000
        0033377777777777773333333333333333333333333333333333}
      NumGlyphs = 2
      ParentShowHint = False
      ShowHint = True
    end
    object sbBold: TSpeedButton
      Left = 81
      Top = 3
      Width = 23
      Height = 22
      Action = actBold
      AllowAllUp = True
      GroupIndex = 1
      Flat = True
      Glyph.Data = {
        76010000424D7601000000000000760000002800000020000000100000000100
        0400000000000001000000000000000000001000000000000000000000000000
        8000008000000080800080000000800080008080000080808000C0C0C0000000
        FF0000FF000000FFFF00FF000000FF00FF00FFFF0000FFFFFF00333333333333
        3333333333333333333333333333333333333333333333333333333333333333
        3333333333333333333333330000000333333333777777733333333330033300
        3333333337733377333333333003330033333333377333773333333330033300
        3333333337733377333333333003330033333333377333773333333330000003
        3333333337777773333333333003330033333333377333773333333330033300
        3333333337733377333333333003330033333333377333773333333300000003
        3333333377777773333333333333333333333333333333333333333333333333
        3333333333333333333333333333333333333333333333333333}
      NumGlyphs = 2
      ParentShowHint = False
      ShowHint = True
    end
  end
  object pnlStatus: TPanel
    Left = 0
    Top = 334
    Width = 512
    Height = 19
    Align = alBottom
    BevelOuter = bvNone
    TabOrder = 2
    object stPos: TStaticText
      Left = 2
      Top = 2
      Width = 80
      Height = 17
      AutoSize = False
      BorderStyle = sbsSunken
      Caption = ' 1: 1'
      TabOrder = 0
    end
    object stMode: TStaticText
      Left = 84
      Top = 2
      Width = 60
      Height = 17
      Alignment = taCenter
      AutoSize = False
      BorderStyle = sbsSunken
      Caption = 'Insert'
      TabOrder = 1
    end
  end
  object pnlBody: TPanel
    Left = 0
    Top = 29
    Width = 512
    Height = 305
    Align = alClient
    BevelOuter = bvNone
    TabOrder = 1
    object pbRuler: TPaintBox
      Left = 0
      Top = 0
      Width = 512
      Height = 18
      Align = alTop
      Color = clWhite
      ParentColor = False
      OnPaint = pbRulerPaint
    end
    object memText: TMemo
      Left = 0
      Top = 18
      Width = 512
      Height = 287
      Align = alClient
      ScrollBars = ssBoth
      TabOrder = 0
      WordWrap = False
    end
  end
  object alMain: TActionList
    Left = 32
    Top = 96
    object actNew: TAction
      Category = 'File'
      Caption = '&New'
      Hint = 'New|Starts a new document'
      ImageIndex = 0
      ShortCut = 16462
      OnExecute = actNewExecute
    end
    object actOpen: TAction
      Category = 'File'
      Caption = '&Open...'
      Hint = 'Open|Opens an existing document'
      ImageIndex = 1
      ShortCut = 16463
      OnExecute = actOpenExecute
    end
    object actSave: TAction
      Category = 'File'
      Caption = '&Save'
      Hint = 'Save|Saves the document'
      ImageIndex = 2
      ShortCut = 16467
      OnExecute = actSaveExecute
      OnUpdate = actSaveUpdate
    end
    object actBold: TAction
      Category = 'Format'
      Caption = '&Bold'
      Checked = True
      Hint = 'Bold|Makes the selection bold'
      ImageIndex = 3
      ShortCut = 16450
      OnExecute = actBoldExecute
    end
  end
end
