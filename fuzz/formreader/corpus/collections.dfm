object Form1: TFuzzForm
  Channels = [1, 16]
  Items = <
    item
      Caption = 'first'
      Size = 3
      Channels = [2, 9]
      SubItems = <
        item
          Caption = 'inner'
        end>
    end
    item
    end>
end
