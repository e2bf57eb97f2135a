object Form1: TForm1
  Left = 192
  Top = 114
  Width = 300
  Height = 150
  Caption = 'Working'
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  OldCreateOrder = False
  PixelsPerInch = 96
  TextHeight = 13
  object PaintBox1: TPaintBox
    Left = 200
    Top = 40
    Width = 80
    Height = 60
    OnPaint = PaintBox1Paint
  end
  object ProgressBar1: TProgressBar
    Left = 8
    Top = 8
    Width = 281
    Height = 17
    TabOrder = 0
  end
  object TrackBar1: TTrackBar
    Left = 8
    Top = 40
    Width = 150
    Height = 45
    Max = 100
    TabOrder = 1
  end
end
