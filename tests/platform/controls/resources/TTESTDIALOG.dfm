object TestDialog: TTestDialog
  Left = 100
  Top = 80
  ActiveControl = Second
  BorderStyle = bsDialog
  Caption = 'Test dialog'
  ClientHeight = 120
  ClientWidth = 200
  Color = clBtnFace
  Position = poScreenCenter
  OnCreate = FormCreate
  PixelsPerInch = 96
  TextHeight = 13
  object First: TTestControl
    Left = 10
    Top = 10
    Width = 80
    Height = 20
    Caption = 'first'
    TabOrder = 1
    TabStop = True
  end
  object Second: TTestControl
    Left = 10
    Top = 40
    Width = 80
    Height = 20
    Caption = 'second'
    TabOrder = 0
    TabStop = True
  end
  object Ok: TTestControl
    Left = 110
    Top = 90
    Width = 80
    Height = 24
    Anchors = [akRight, akBottom]
    Caption = 'OK'
    TabOrder = 2
    TabStop = True
  end
end
