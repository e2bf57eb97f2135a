inherited frmEdit: TfrmEdit
  Caption = 'Edit customer'
  PixelsPerInch = 96
  TextHeight = 13
  inherited OKBtn: TButton
    OnClick = OKBtnClick
  end
end
