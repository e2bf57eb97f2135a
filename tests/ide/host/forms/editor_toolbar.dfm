object frmEditor: TfrmEditor
  Left = 211
  Top = 127
  Width = 640
  Height = 480
  Caption = 'Notepad Plus'
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  OldCreateOrder = False
  Position = poDefaultPosOnly
  ShowHint = True
  OnCreate = FormCreate
  PixelsPerInch = 96
  TextHeight = 13
  object ToolBar1: TToolBar
    Left = 0
    Top = 0
    Width = 632
    Height = 29
    Caption = 'ToolBar1'
    Flat = True
    Images = ilMain
    TabOrder = 0
    object tbNew: TToolButton
      Left = 0
      Top = 2
      Hint = 'New'
      Caption = 'New'
      ImageIndex = 0
      OnClick = FileNew
    end
    object tbOpen: TToolButton
      Left = 23
      Top = 2
      Hint = 'Open'
      Caption = 'Open'
      DropdownMenu = pmRecent
      ImageIndex = 1
      Style = tbsDropDown
      OnClick = FileOpen
    end
    object tbSave: TToolButton
      Left = 61
      Top = 2
      Hint = 'Save'
      Caption = 'Save'
      ImageIndex = 2
      OnClick = FileSave
    end
    object ToolButton4: TToolButton
      Left = 84
      Top = 2
      Width = 8
      Caption = 'ToolButton4'
      ImageIndex = 3
      Style = tbsSeparator
    end
    object tbCut: TToolButton
      Left = 92
      Top = 2
      Hint = 'Cut'
      Caption = 'Cut'
      ImageIndex = 3
      OnClick = EditCut
    end
    object tbCopy: TToolButton
      Left = 115
      Top = 2
      Hint = 'Copy'
      Caption = 'Copy'
      ImageIndex = 4
      OnClick = EditCopy
    end
    object tbPaste: TToolButton
      Left = 138
      Top = 2
      Hint = 'Paste'
      Caption = 'Paste'
      ImageIndex = 5
      OnClick = EditPaste
    end
    object ToolButton8: TToolButton
      Left = 161
      Top = 2
      Width = 8
      Caption = 'ToolButton8'
      ImageIndex = 6
      Style = tbsSeparator
    end
    object tbBold: TToolButton
      Left = 169
      Top = 2
      Hint = 'Bold'
      Caption = 'Bold'
      ImageIndex = 6
      Style = tbsCheck
      OnClick = BoldClick
    end
    object tbItalic: TToolButton
      Left = 192
      Top = 2
      Hint = 'Italic'
      Caption = 'Italic'
      ImageIndex = 7
      Style = tbsCheck
      OnClick = ItalicClick
    end
    object ToolButton11: TToolButton
      Left = 215
      Top = 2
      Width = 8
      Caption = 'ToolButton11'
      ImageIndex = 8
      Style = tbsSeparator
    end
    object tbLeft: TToolButton
      Left = 223
      Top = 2
      Hint = 'Align left'
      Caption = 'Align left'
      Down = True
      Grouped = True
      ImageIndex = 8
      Style = tbsCheck
      OnClick = AlignClick
    end
    object tbCenter: TToolButton
      Left = 246
      Top = 2
      Hint = 'Center'
      Caption = 'Center'
      Grouped = True
      ImageIndex = 9
      Style = tbsCheck
      OnClick = AlignClick
    end
    object tbRight: TToolButton
      Left = 269
      Top = 2
      Hint = 'Align right'
      Caption = 'Align right'
      Grouped = True
      ImageIndex = 10
      Style = tbsCheck
      OnClick = AlignClick
    end
  end
  object StatusBar1: TStatusBar
    Left = 0
    Top = 434
    Width = 632
    Height = 19
    Panels = <
      item
        Text = 'Ln 1, Col 1'
        Width = 100
      end
      item
        Alignment = taCenter
        Text = 'INS'
        Width = 40
      end
      item
        Width = 50
      end>
    SimplePanel = False
  end
  object Memo1: TMemo
    Left = 0
    Top = 29
    Width = 632
    Height = 405
    Align = alClient
    ScrollBars = ssBoth
    TabOrder = 2
    WordWrap = False
  end
  object ilMain: TImageList
    Left = 16
    Top = 48
  end
  object pmRecent: TPopupMenu
    Left = 48
    Top = 48
  end
end
