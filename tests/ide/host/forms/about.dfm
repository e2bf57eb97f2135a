object AboutBox: TAboutBox
  Left = 192
  Top = 114
  Width = 330
  Height = 250
  Caption = 'About'
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  Position = poScreenCenter
  OldCreateOrder = False
  PixelsPerInch = 96
  TextHeight = 13
  object ProductName: TLabel
    Left = 88
    Top = 16
    Width = 60
    Height = 13
    Caption = 'Product Name'
  end
  object Version: TLabel
    Left = 88
    Top = 40
    Width = 60
    Height = 13
    Caption = 'Versión 1.0 → ©'
  end
  object OKButton: TButton
    Left = 126
    Top = 180
    Width = 75
    Height = 25
    Caption = 'OK'
    ModalResult = 1
    TabOrder = 0
  end
end
