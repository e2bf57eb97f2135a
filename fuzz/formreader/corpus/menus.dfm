object Editor: TForm
  Left = 100
  Top = 80
  BorderStyle = bsSingle
  Caption = 'Notes'
  ClientHeight = 160
  ClientWidth = 300
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  Menu = MainMenu1
  OldCreateOrder = False
  PopupMenu = PopupMenu1
  PixelsPerInch = 96
  TextHeight = 13
  object MainMenu1: TMainMenu
    Left = 200
    Top = 8
    object File1: TMenuItem
      Caption = '&File'
      object New1: TMenuItem
        Caption = '&New'
        ShortCut = 16462
      end
      object Open1: TMenuItem
        Caption = '&Open...'
        ShortCut = 16463
      end
      object Reopen1: TMenuItem
        Caption = '&Reopen'
        object First1: TMenuItem
          Caption = '&1 notes.txt'
        end
        object Second1: TMenuItem
          Caption = '&2 todo.txt'
        end
      end
      object N1: TMenuItem
        Caption = '-'
      end
      object Save1: TMenuItem
        Caption = '&Save'
        Enabled = False
        ShortCut = 16467
      end
      object N2: TMenuItem
        Caption = '-'
      end
      object Exit1: TMenuItem
        Caption = 'E&xit'
      end
    end
    object View1: TMenuItem
      Caption = '&View'
      object Toolbar1: TMenuItem
        Caption = '&Toolbar'
        Checked = True
      end
      object Large1: TMenuItem
        Caption = '&Large icons'
        GroupIndex = 1
        RadioItem = True
      end
      object Small1: TMenuItem
        Caption = '&Small icons'
        Checked = True
        GroupIndex = 1
        RadioItem = True
      end
      object Hidden1: TMenuItem
        Caption = '&Hidden'
        Visible = False
      end
    end
    object Help1: TMenuItem
      Caption = '&Help'
      object About1: TMenuItem
        Caption = '&About...'
        Default = True
        Hint = 'Who made this'
      end
    end
  end
  object PopupMenu1: TPopupMenu
    Left = 232
    Top = 8
    object Cut1: TMenuItem
      Caption = 'Cu&t'
      ShortCut = 16472
    end
    object Copy1: TMenuItem
      Caption = '&Copy'
      ShortCut = 16451
    end
    object Paste1: TMenuItem
      Caption = '&Paste'
      Enabled = False
      ShortCut = 16470
    end
  end
  object Button1: TButton
    Left = 8
    Top = 8
    Width = 75
    Height = 25
    Caption = 'Go'
    TabOrder = 0
  end
end
