object OldOrderDialog: TOldOrderDialog
  BorderStyle = bsDialog
  Caption = 'Old order'
  ClientHeight = 60
  ClientWidth = 120
  OldCreateOrder = True
  OnCreate = FormCreate
  OnDestroy = FormDestroy
  object Only: TTestControl
    Left = 8
    Top = 8
    Width = 40
    Height = 20
  end
end
