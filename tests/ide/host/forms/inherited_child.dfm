inherited frmChild: TfrmChild
  Left = 192
  Top = 114
  Width = 400
  Height = 300
  Caption = 'Child'
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  OldCreateOrder = False
  PixelsPerInch = 96
  TextHeight = 13
  inherited Panel1: TPanel
    Caption = 'Child'
  end
  object Button9: TButton
    Left = 8
    Top = 240
    Width = 75
    Height = 25
    Caption = 'Extra'
    TabOrder = 0
  end
end
