object Tools: TForm
  Left = 100
  Top = 80
  Caption = 'Tools'
  ClientHeight = 120
  ClientWidth = 240
  Color = clBtnFace
  PixelsPerInch = 96
  TextHeight = 13
  object al: TActionList
    Left = 8
    Top = 8
    object actGo: TAction
      Category = 'Run'
      Caption = '&Go'
      Checked = True
      Enabled = False
      Hint = 'Go|Runs it'
      ImageIndex = 0
      ShortCut = 120
    end
  end
  object sb: TSpeedButton
    Left = 8
    Top = 40
    Width = 23
    Height = 22
    Action = actGo
    AllowAllUp = True
    GroupIndex = 1
    Flat = True
    Glyph.Data = {
      96000000424D9600000000000000760000002800000008000000080000000100
      0400000000002000000000000000000000001000000000000000000000000000
      8000008000000080800080000000800080008080000080808000C0C0C0000000
      FF0000FF000000FFFF00FF000000FF00FF00FFFF0000FFFFFF00333333333333
      3333333003333300003333000033333003333333333333333333}
    Layout = blGlyphBottom
    Margin = 2
    Spacing = -1
  end
  object pb: TPaintBox
    Left = 40
    Top = 40
    Width = 50
    Height = 20
  end
  object bb: TBitBtn
    Left = 100
    Top = 40
    Width = 75
    Height = 25
    Action = actGo
    TabOrder = 0
    Kind = bkRetry
  end
  object bc: TBitBtn
    Left = 100
    Top = 70
    Width = 75
    Height = 25
    Caption = 'Own'
    ModalResult = 4
    TabOrder = 1
    Glyph.Data = {
      96000000424D9600000000000000760000002800000008000000080000000100
      0400000000002000000000000000000000001000000000000000000000000000
      8000008000000080800080000000800080008080000080808000C0C0C0000000
      FF0000FF000000FFFF00FF000000FF00FF00FFFF0000FFFFFF00333333333333
      3333333003333300003333000033333003333333333333333333}
    NumGlyphs = 4
  end
  object st: TStaticText
    Left = 8
    Top = 70
    Width = 80
    Height = 17
    Alignment = taRightJustify
    BorderStyle = sbsSunken
    Caption = '&Speed'
    FocusControl = bb
    ShowAccelChar = False
    TabOrder = 2
  end
end
