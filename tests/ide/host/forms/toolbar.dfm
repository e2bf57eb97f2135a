object frmMain: TfrmMain
  Left = 192
  Top = 114
  Width = 500
  Height = 300
  Caption = 'Tools'
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  OldCreateOrder = False
  PixelsPerInch = 96
  TextHeight = 13
  object ToolBar1: TToolBar
    Left = 0
    Top = 0
    Width = 492
    Height = 29
    Caption = 'ToolBar1'
    TabOrder = 0
    object ToolButton1: TToolButton
      Left = 0
      Top = 2
      Caption = 'New'
      ImageIndex = 0
    end
  end
  object StatusBar1: TStatusBar
    Left = 0
    Top = 254
    Width = 492
    Height = 19
    Panels = <
      item
        Width = 200
      end
      item
        Width = 50
      end>
    SimplePanel = False
  end
  object ImageList1: TImageList
    Left = 8
    Top = 40
  end
end
