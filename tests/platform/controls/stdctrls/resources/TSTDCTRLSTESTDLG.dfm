object StdCtrlsTestDlg: TStdCtrlsTestDlg
  Left = 200
  Top = 120
  ActiveControl = edName
  BorderStyle = bsDialog
  Caption = 'Standard Controls'
  ClientHeight = 306
  ClientWidth = 440
  Color = clBtnFace
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  OldCreateOrder = False
  Position = poScreenCenter
  PixelsPerInch = 96
  TextHeight = 13
  object lblName: TLabel
    Left = 8
    Top = 8
    Width = 31
    Height = 13
    Caption = '&Name:'
    FocusControl = edName
  end
  object lblNote: TLabel
    Left = 216
    Top = 8
    Width = 129
    Height = 13
    Caption = 'Ctrl+Return: new line'
    Font.Color = clNavy
    Font.Height = -11
    Font.Name = 'MS Sans Serif'
    Font.Style = []
    ParentFont = False
    Transparent = True
  end
  object Bevel1: TBevel
    Left = 8
    Top = 214
    Width = 336
    Height = 6
    Shape = bsTopLine
  end
  object shpMark: TShape
    Left = 300
    Top = 226
    Width = 44
    Height = 28
    Brush.Color = clYellow
    Shape = stRoundRect
  end
  object edName: TEdit
    Left = 8
    Top = 24
    Width = 200
    Height = 21
    MaxLength = 10
    TabOrder = 0
    Text = 'Edit'
  end
  object memNotes: TMemo
    Left = 216
    Top = 24
    Width = 128
    Height = 73
    Lines.Strings = (
      'Memo line one'
      'Memo line two')
    ScrollBars = ssVertical
    TabOrder = 1
    WantReturns = False
  end
  object cbKind: TComboBox
    Left = 8
    Top = 52
    Width = 200
    Height = 21
    Style = csDropDownList
    ItemHeight = 13
    ItemIndex = 1
    Items.Strings = (
      'First'
      'Second'
      'Third')
    TabOrder = 2
  end
  object chkOption: TCheckBox
    Left = 8
    Top = 80
    Width = 97
    Height = 17
    Caption = '&Check box'
    Checked = True
    State = cbChecked
    TabOrder = 3
  end
  object rbChoice: TRadioButton
    Left = 112
    Top = 80
    Width = 96
    Height = 17
    Caption = '&Radio button'
    Checked = True
    TabOrder = 4
    TabStop = True
  end
  object lbItems: TListBox
    Left = 8
    Top = 104
    Width = 97
    Height = 102
    ItemHeight = 13
    Items.Strings = (
      'Alpha'
      'Beta'
      'Gamma'
      'Delta')
    TabOrder = 5
  end
  object clbFlags: TCheckListBox
    Left = 112
    Top = 104
    Width = 96
    Height = 102
    ItemHeight = 13
    Items.Strings = (
      'Bold'
      'Italic'
      'Underline')
    TabOrder = 6
  end
  object pcPages: TPageControl
    Left = 216
    Top = 104
    Width = 128
    Height = 102
    ActivePage = tsFirst
    TabOrder = 7
    object tsFirst: TTabSheet
      Caption = 'General'
      object lblPage: TLabel
        Left = 6
        Top = 8
        Width = 56
        Height = 13
        Caption = 'First page'
      end
    end
    object tsSecond: TTabSheet
      Caption = 'More'
      ImageIndex = 1
    end
  end
  object pnlStatus: TPanel
    Left = 8
    Top = 226
    Width = 200
    Height = 28
    BevelInner = bvLowered
    Caption = 'Panel'
    TabOrder = 8
  end
  object imgSample: TImage
    Left = 216
    Top = 226
    Width = 32
    Height = 28
  end
  object btnOK: TButton
    Left = 356
    Top = 8
    Width = 75
    Height = 25
    Caption = 'OK'
    Default = True
    ModalResult = 1
    TabOrder = 9
  end
  object btnCancel: TButton
    Left = 356
    Top = 40
    Width = 75
    Height = 25
    Cancel = True
    Caption = 'Cancel'
    ModalResult = 2
    TabOrder = 10
  end
end
