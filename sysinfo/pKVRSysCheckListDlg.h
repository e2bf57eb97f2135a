// The "Select Options" dialog: a set's elements as a check list, with buttons that check or
// clear every row.
#pragma once

// The package's interface: seen by the packages and programs built on it.
#pragma GCC visibility push(default)

#include "controls/CheckLst.h"
#include "controls/Forms.h"
#include "controls/StdCtrls.h"

class TfrmKVRSysOptionsEditor : public TForm {
    KVR_CLASS(TfrmKVRSysOptionsEditor, TForm)
public:
    using TForm::TForm;

    TCheckListBox* lb = nullptr;
    TButton* btnOK = nullptr;
    TButton* btnCancel = nullptr;
    TButton* btnSelectAll = nullptr;
    TButton* btnSelectNone = nullptr;

    // Both selection buttons: "Select all" checks every row, any other sender clears them.
    void btnSelectAllClick(TObject* sender);
    // Kept for callers of the dialog's interface; it does nothing.
    void SetValues(TStrings* values);
};

#pragma GCC visibility pop
