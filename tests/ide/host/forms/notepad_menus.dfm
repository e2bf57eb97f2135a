object frmNotepad: TfrmNotepad
  Left = 211
  Top = 127
  Width = 544
  Height = 375
  Caption = 'Untitled - Notepad'
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  Menu = mnuMain
  OldCreateOrder = False
  Position = poDefaultPosOnly
  OnCloseQuery = FormCloseQuery
  OnCreate = FormCreate
  PixelsPerInch = 96
  TextHeight = 13
  object memText: TMemo
    Left = 0
    Top = 0
    Width = 536
    Height = 329
    Align = alClient
    Font.Charset = ANSI_CHARSET
    Font.Color = clWindowText
    Font.Height = -13
    Font.Name = 'Courier New'
    Font.Style = []
    ParentFont = False
    PopupMenu = mnuEdit
    ScrollBars = ssBoth
    TabOrder = 0
    OnChange = memTextChange
  end
  object mnuMain: TMainMenu
    Left = 16
    Top = 16
    object mniFile: TMenuItem
      Caption = '&File'
      OnClick = mniFileClick
      object mniNew: TMenuItem
        Caption = '&New'
        ShortCut = 16462
        OnClick = mniNewClick
      end
      object mniOpen: TMenuItem
        Caption = '&Open...'
        ShortCut = 16463
        OnClick = mniOpenClick
      end
      object mniSave: TMenuItem
        Caption = '&Save'
        ShortCut = 16467
        OnClick = mniSaveClick
      end
      object mniSaveAs: TMenuItem
        Caption = 'Save &As...'
        OnClick = mniSaveAsClick
      end
      object N1: TMenuItem
        Caption = '-'
      end
      object mniRecent: TMenuItem
        Caption = '&Recent Files'
        Enabled = False
      end
      object N2: TMenuItem
        Caption = '-'
      end
      object mniExit: TMenuItem
        Caption = 'E&xit'
        ShortCut = 32883
        OnClick = mniExitClick
      end
    end
    object mniEditMenu: TMenuItem
      Caption = '&Edit'
      object mniUndo: TMenuItem
        Caption = '&Undo'
        ShortCut = 16474
        OnClick = mniUndoClick
      end
      object N3: TMenuItem
        Caption = '-'
      end
      object mniCut: TMenuItem
        Caption = 'Cu&t'
        ShortCut = 16472
        OnClick = mniCutClick
      end
      object mniCopy: TMenuItem
        Caption = '&Copy'
        ShortCut = 16451
        OnClick = mniCopyClick
      end
      object mniPaste: TMenuItem
        Caption = '&Paste'
        ShortCut = 16470
        OnClick = mniPasteClick
      end
      object mniDelete: TMenuItem
        Caption = 'De&lete'
        ShortCut = 46
        OnClick = mniDeleteClick
      end
      object N4: TMenuItem
        Caption = '-'
      end
      object mniSelectAll: TMenuItem
        Caption = 'Select &All'
        ShortCut = 16449
        OnClick = mniSelectAllClick
      end
      object mniTimeDate: TMenuItem
        Caption = 'Time/&Date'
        ShortCut = 116
        OnClick = mniTimeDateClick
      end
    end
    object mniFormat: TMenuItem
      Caption = 'F&ormat'
      object mniWordWrap: TMenuItem
        Caption = '&Word Wrap'
        Checked = True
        OnClick = mniWordWrapClick
      end
      object mniFont: TMenuItem
        Caption = '&Font...'
        OnClick = mniFontClick
      end
      object N5: TMenuItem
        Caption = '-'
      end
      object mniAnsi: TMenuItem
        Caption = '&ANSI'
        Checked = True
        GroupIndex = 1
        RadioItem = True
        OnClick = mniEncodingClick
      end
      object mniOem: TMenuItem
        Caption = '&OEM'
        GroupIndex = 1
        RadioItem = True
        OnClick = mniEncodingClick
      end
    end
    object mniHelp: TMenuItem
      Caption = '&Help'
      object mniHelpTopics: TMenuItem
        Caption = '&Help Topics'
        Hint = 'Opens the help'
        ShortCut = 112
        OnClick = mniHelpTopicsClick
      end
      object N6: TMenuItem
        Caption = '-'
      end
      object mniAbout: TMenuItem
        Caption = '&About Notepad'
        OnClick = mniAboutClick
      end
    end
  end
  object mnuEdit: TPopupMenu
    OnPopup = mnuEditPopup
    Left = 48
    Top = 16
    object pmiCut: TMenuItem
      Caption = 'Cu&t'
      OnClick = mniCutClick
    end
    object pmiCopy: TMenuItem
      Caption = '&Copy'
      OnClick = mniCopyClick
    end
    object pmiPaste: TMenuItem
      Caption = '&Paste'
      OnClick = mniPasteClick
    end
    object N7: TMenuItem
      Caption = '-'
    end
    object pmiSelectAll: TMenuItem
      Caption = 'Select &All'
      OnClick = mniSelectAllClick
    end
  end
  object dlgOpen: TOpenDialog
    DefaultExt = 'txt'
    Filter = 'Text Documents (*.txt)|*.txt|All Files (*.*)|*.*'
    Options = [ofHideReadOnly, ofFileMustExist]
    Left = 80
    Top = 16
  end
end
