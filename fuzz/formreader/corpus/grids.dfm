object Form1: TForm
  Left = 0
  Top = 0
  Caption = 'Grids'
  object StringGrid1: TStringGrid
    Left = 8
    Top = 8
    Width = 300
    Height = 130
    ColCount = 4
    DefaultRowHeight = 18
    FixedCols = 0
    RowCount = 12
    Options = [goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect, goColSizing, goEditing, goTabs]
    ScrollBars = ssVertical
    TabOrder = 0
    ColWidths = (
      40
      120
      64
      64)
    RowHeights = (
      22
      18
      18)
  end
  object DrawGrid1: TDrawGrid
    Left = 8
    Top = 150
    Width = 200
    Height = 100
    BorderStyle = bsNone
    ColCount = 3
    DefaultColWidth = 40
    FixedColor = clAppWorkSpace
    RowCount = 3
    GridLineWidth = 3
    ScrollBars = ssNone
    TabOrder = 1
  end
end
