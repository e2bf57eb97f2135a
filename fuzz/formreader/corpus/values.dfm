inherited Form: TFuzzForm [0]
  Items = <
    item
      Caption = 'x'
    end
    item
    end>
  Data = {
    0A0B0C0D0E0F101112131415161718191A1B1C1D1E1F20212223242526272829
    FF00}
  List = ('a' 1 -2 $10 1.5 ident [a, b] ())
  Empty = []
  Path.To.Value = nil
end
