object Form1: TForm1
  Left = 192
  Top = 114
  Width = 300
  Height = 200
  Caption = 'Data'
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  OldCreateOrder = False
  PixelsPerInch = 96
  TextHeight = 13
  object DBGrid1: TDBGrid
    Left = 0
    Top = 0
    Width = 300
    Height = 150
    Align = alClient
    DataSource = DM.DataSource1
    TabOrder = 0
    TitleFont.Charset = DEFAULT_CHARSET
    Columns = <
      item
        FieldName = 'NAME'
        Width = 120
      end>
  end
  object Button1: TButton
    Left = 8
    Top = 160
    Width = 75
    Height = 25
    Caption = 'Post'
    PopupMenu = DM.PopupMenu1
    TabOrder = 0
  end
end
