object Form1: TForm1
  Left = 192
  Top = 114
  Width = 300
  Height = 200
  Caption = 'Readme'
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  OldCreateOrder = False
  PixelsPerInch = 96
  TextHeight = 13
  object Memo1: TMemo
    Left = 0
    Top = 0
    Width = 300
    Height = 170
    Align = alClient
    Lines.Strings = (
      'This program is free software; you can redistribute it and/or modify'
      'it under the terms of the licence.'
      ''
      'Caf'#233' '#8211' done')
    ReadOnly = True
    ScrollBars = ssVertical
    TabOrder = 0
  end
end
