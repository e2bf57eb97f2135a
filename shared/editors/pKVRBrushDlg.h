// The brush dialog behind the brush editor's ellipsis: one of the eight brush styles, a colour
// through the colour dialog, and a swatch that previews both.
#pragma once

// The package's interface: seen by the packages and programs built on it.
#pragma GCC visibility push(default)

#include "controls/Dialogs.h"
#include "controls/ExtCtrls.h"
#include "controls/Forms.h"
#include "controls/StdCtrls.h"

class TKVRBrushDlg : public TForm {
    KVR_CLASS(TKVRBrushDlg, TForm)
public:
    using TForm::TForm;

    TLabel* lblStyle = nullptr;
    TListBox* lbStyle = nullptr;
    TShape* shpPreview = nullptr;
    TButton* btnColor = nullptr;
    TButton* ok = nullptr;
    TButton* cancel = nullptr;

    void FormCreate(TObject* sender);
    void lbStyleClick(TObject* sender);
    void btnColorClick(TObject* sender);

    TBrushStyle Style() const;
    void SetStyle(TBrushStyle style);
    TColor Color() const { return shpPreview->Brush()->Color(); }
    void SetColor(TColor color);
};

// Shows the dialog on a style and colour; true after OK, with the chosen ones.
bool KVRBrushDialog(TBrushStyle& style, TColor& color);

#pragma GCC visibility pop
