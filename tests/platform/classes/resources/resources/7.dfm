object Numbered: TForm
end
