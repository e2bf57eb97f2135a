object frmOrder: TfrmOrder
  Left = 245
  Top = 160
  BorderStyle = bsDialog
  Caption = 'Order lines'
  ClientHeight = 262
  ClientWidth = 432
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  OldCreateOrder = False
  Position = poScreenCenter
  OnCreate = FormCreate
  PixelsPerInch = 96
  TextHeight = 13
  object lblLines: TLabel
    Left = 8
    Top = 8
    Width = 56
    Height = 13
    Caption = '&Order lines:'
    FocusControl = grdLines
  end
  object grdLines: TStringGrid
    Left = 8
    Top = 24
    Width = 416
    Height = 193
    ColCount = 4
    DefaultRowHeight = 18
    RowCount = 12
    Options = [goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect, goColSizing, goEditing, goTabs]
    TabOrder = 0
    OnGetEditText = grdLinesGetEditText
    OnSelectCell = grdLinesSelectCell
    OnSetEditText = grdLinesSetEditText
    ColWidths = (
      24
      200
      64
      100)
  end
  object btnOK: TButton
    Left = 268
    Top = 228
    Width = 75
    Height = 25
    Caption = 'OK'
    Default = True
    ModalResult = 1
    TabOrder = 1
  end
  object btnCancel: TButton
    Left = 349
    Top = 228
    Width = 75
    Height = 25
    Cancel = True
    Caption = 'Cancel'
    ModalResult = 2
    TabOrder = 2
  end
end
