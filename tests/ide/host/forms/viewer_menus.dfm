object frmViewer: TfrmViewer
  Left = 260
  Top = 150
  Width = 480
  Height = 360
  Caption = 'Picture Viewer'
  Color = clAppWorkSpace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  Menu = MainMenu1
  OldCreateOrder = True
  PopupMenu = PopupMenu1
  WindowState = wsMaximized
  PixelsPerInch = 96
  TextHeight = 13
  object Image1: TImage
    Left = 0
    Top = 0
    Width = 472
    Height = 314
    Align = alClient
    Center = True
    PopupMenu = PopupMenu1
  end
  object MainMenu1: TMainMenu
    Images = ImageList1
    Left = 8
    Top = 8
    object File1: TMenuItem
      Caption = '&File'
      object Open1: TMenuItem
        Caption = '&Open...'
        ImageIndex = 0
        ShortCut = 16463
        OnClick = Open1Click
      end
      object Print1: TMenuItem
        Caption = '&Print'
        Enabled = False
        ImageIndex = 1
        ShortCut = 16464
      end
      object N1: TMenuItem
        Caption = '-'
      end
      object Exit1: TMenuItem
        Caption = 'E&xit'
        OnClick = Exit1Click
      end
    end
    object View1: TMenuItem
      Caption = '&View'
      object Zoom1: TMenuItem
        Caption = '&Zoom'
        object N251: TMenuItem
          Tag = 25
          Caption = '&25%'
          GroupIndex = 2
          RadioItem = True
          OnClick = ZoomClick
        end
        object N501: TMenuItem
          Tag = 50
          Caption = '&50%'
          GroupIndex = 2
          RadioItem = True
          OnClick = ZoomClick
        end
        object N1001: TMenuItem
          Tag = 100
          Caption = '&100%'
          Checked = True
          Default = True
          GroupIndex = 2
          RadioItem = True
          OnClick = ZoomClick
        end
      end
      object Stretch1: TMenuItem
        Caption = '&Stretch'
        ShortCut = 16467
        OnClick = Stretch1Click
      end
      object Fullscreen1: TMenuItem
        Caption = '&Full Screen'
        ShortCut = 122
        Visible = False
      end
    end
  end
  object PopupMenu1: TPopupMenu
    AutoPopup = False
    Images = ImageList1
    TrackButton = tbLeftButton
    Left = 40
    Top = 8
    object Copy1: TMenuItem
      Caption = '&Copy'
      ImageIndex = 2
      OnClick = Copy1Click
    end
    object Properties1: TMenuItem
      Caption = 'P&roperties'
      Default = True
      OnClick = Properties1Click
    end
  end
  object ImageList1: TImageList
    Left = 72
    Top = 8
  end
  object OpenDialog1: TOpenDialog
    Filter = 'Bitmaps (*.bmp)|*.bmp|Icons (*.ico)|*.ico'
    Left = 104
    Top = 8
  end
end
