// The "View Infos..." dialog: an information component's rows in a list view.
#pragma once

// The package's interface: seen by the packages and programs built on it.
#pragma GCC visibility push(default)

#include "controls/ExtCtrls.h"
#include "controls/Forms.h"
#include "controls/StdCtrls.h"
#include "pKVRSysViews.h"

class TfrmKVRSysViewDlg : public TForm {
    KVR_CLASS(TfrmKVRSysViewDlg, TForm)
public:
    using TForm::TForm;

    TKVRSysInfoListView* lv = nullptr;
    TPanel* Panel1 = nullptr;
    TButton* btnClose = nullptr;

    // Unbinds the list view before the dialog's components go.
    void FormDestroy(TObject* sender);
};

#pragma GCC visibility pop
