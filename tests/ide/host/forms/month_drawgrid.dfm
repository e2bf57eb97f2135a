object frmCalendar: TfrmCalendar
  Left = 300
  Top = 200
  Width = 246
  Height = 222
  Caption = 'Month'
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  OldCreateOrder = False
  PixelsPerInch = 96
  TextHeight = 13
  object grdMonth: TDrawGrid
    Left = 0
    Top = 0
    Width = 238
    Height = 195
    Align = alClient
    BorderStyle = bsNone
    ColCount = 7
    DefaultColWidth = 32
    DefaultRowHeight = 22
    FixedCols = 0
    RowCount = 7
    Options = [goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine]
    ScrollBars = ssNone
    TabOrder = 0
    OnDblClick = grdMonthDblClick
    OnDrawCell = grdMonthDrawCell
    OnSelectCell = grdMonthSelectCell
    RowHeights = (
      18
      22
      22
      22
      22
      22
      22)
  end
end
