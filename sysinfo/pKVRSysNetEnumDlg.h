// The "Browse Network..." dialog: the network enumerator's resources as a tree.
#pragma once

// The package's interface: seen by the packages and programs built on it.
#pragma GCC visibility push(default)

#include "controls/Forms.h"
#include "controls/StdCtrls.h"
#include "pKVRSysNet.h"
#include "pKVRSysViews.h"

class TfrmKVRSysEnumDlg : public TForm {
    KVR_CLASS(TfrmKVRSysEnumDlg, TForm)
public:
    using TForm::TForm;

    TKVRSysNetworkEnumerator* nenum = nullptr;
    TButton* btnUpdate = nullptr;
    TButton* btnClose = nullptr;
    TKVRSysNetTreeView* nettv = nullptr;

    // Enumerates again with nenum's settings; the tree shows the result.
    void btnUpdateClick(TObject* sender);
};

#pragma GCC visibility pop
