/*
 * Publishes the dialog's controls and handler by name and refreshes the enumerator on request.
 */
#include "pKVRSysNetEnumDlg.h"

KVR_IMPLEMENT_CLASS(TfrmKVRSysEnumDlg, TForm) {
    using D = TfrmKVRSysEnumDlg;
    info.Properties = {
        Prop<&D::nenum, &D::nenum>("nenum").Stored(false),
        Prop<&D::btnUpdate, &D::btnUpdate>("btnUpdate").Stored(false),
        Prop<&D::btnClose, &D::btnClose>("btnClose").Stored(false),
        Prop<&D::nettv, &D::nettv>("nettv").Stored(false),
    };
    info.Methods = {
        Method<&D::btnUpdateClick, TNotifyEvent>("btnUpdateClick"),
    };
}

// Only the enumerator is told to refresh; the tree is not touched here.
void TfrmKVRSysEnumDlg::btnUpdateClick(TObject*) {
    nenum->Refresh();
}
