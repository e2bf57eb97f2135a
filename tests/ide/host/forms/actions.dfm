object Form1: TForm1
  Left = 192
  Top = 114
  Width = 300
  Height = 200
  Caption = 'Actions'
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  OldCreateOrder = False
  PixelsPerInch = 96
  TextHeight = 13
  object Button1: TButton
    Left = 8
    Top = 40
    Width = 75
    Height = 25
    Action = actSave
    TabOrder = 0
  end
  object ActionList1: TActionList
    Left = 8
    Top = 8
    object actSave: TAction
      Caption = '&Save'
      ShortCut = 16467
      OnExecute = actSaveExecute
    end
  end
end
