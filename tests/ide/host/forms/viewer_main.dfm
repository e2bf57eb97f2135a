object ViewerForm: TViewerForm
  Left = 212
  Top = 131
  Width = 544
  Height = 375
  Caption = 'Picture Viewer'
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  OldCreateOrder = False
  OnCreate = FormCreate
  PixelsPerInch = 96
  TextHeight = 13
  object Splitter1: TSplitter
    Left = 161
    Top = 0
    Width = 3
    Height = 348
    MinSize = 80
  end
  object FolderPanel: TPanel
    Left = 0
    Top = 0
    Width = 161
    Height = 348
    Align = alLeft
    BevelOuter = bvNone
    TabOrder = 0
    object FileList: TListBox
      Left = 0
      Top = 0
      Width = 161
      Height = 348
      Align = alClient
      ItemHeight = 13
      TabOrder = 0
      OnClick = FileListClick
    end
  end
  object PictureBox: TScrollBox
    Left = 164
    Top = 0
    Width = 372
    Height = 348
    HorzScrollBar.Increment = 32
    VertScrollBar.Increment = 32
    Align = alClient
    Color = clAppWorkSpace
    ParentColor = False
    TabOrder = 1
    object Picture: TImage
      Left = 0
      Top = 0
      Width = 105
      Height = 105
      AutoSize = True
    end
  end
  object OpenDialog1: TOpenDialog
    Filter = 'Bitmaps (*.bmp)|*.bmp'
    Left = 16
    Top = 304
  end
end
