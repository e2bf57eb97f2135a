object KVRStrEditorDlg: TKVRStrEditorDlg
  Left = 251
  Top = 217
  ActiveControl = str
  BorderStyle = bsDialog
  ClientHeight = 201
  ClientWidth = 490
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  Position = poScreenCenter
  PixelsPerInch = 96
  TextHeight = 13
  object sh: TLabel
    Left = 5
    Top = 8
    Width = 38
    Height = 13
    Caption = '&String:'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = -11
    Font.Name = 'MS Sans Serif'
    Font.Style = [fsBold]
    ParentFont = False
    Transparent = True
  end
  object Label2: TLabel
    Left = 293
    Top = 10
    Width = 109
    Height = 10
    Caption = 'Press Ctrl+Return for new line.'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clNavy
    Font.Height = -8
    Font.Name = 'Small Fonts'
    Font.Style = []
    ParentFont = False
    Transparent = True
  end
  object Bevel1: TBevel
    Left = 6
    Top = 96
    Width = 282
    Height = 6
    Shape = bsTopLine
  end
  object lbh: TLabel
    Left = 6
    Top = 160
    Width = 56
    Height = 13
    Caption = '&LongHint:'
    FocusControl = lh
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = -11
    Font.Name = 'MS Sans Serif'
    Font.Style = [fsBold]
    ParentFont = False
    Transparent = True
  end
  object str: TMemo
    Left = 5
    Top = 23
    Width = 398
    Height = 173
    Lines.Strings = (
      'str')
    ScrollBars = ssVertical
    TabOrder = 2
    WantReturns = False
  end
  object lh: TEdit
    Left = 6
    Top = 175
    Width = 396
    Height = 21
    TabOrder = 3
    Visible = False
  end
  object ok: TButton
    Left = 409
    Top = 23
    Width = 76
    Height = 24
    Caption = 'OK'
    Default = True
    ModalResult = 1
    TabOrder = 0
  end
  object cancel: TButton
    Left = 409
    Top = 50
    Width = 76
    Height = 24
    Cancel = True
    Caption = 'Cancel'
    ModalResult = 2
    TabOrder = 1
  end
end
