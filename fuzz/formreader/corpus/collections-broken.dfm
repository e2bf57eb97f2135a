object Form1: TFuzzForm
  object b1: TFuzzControl
    Channels = [0, 17]
    Items = <
      item
        Colour = 1
      end>
  end
end
