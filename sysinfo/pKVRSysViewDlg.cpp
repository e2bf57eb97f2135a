/*
 * Publishes the viewer's controls by name and releases its list view when the form goes.
 */
#include "pKVRSysViewDlg.h"

KVR_IMPLEMENT_CLASS(TfrmKVRSysViewDlg, TForm) {
    using D = TfrmKVRSysViewDlg;
    info.Properties = {
        Prop<&D::lv, &D::lv>("lv").Stored(false),
        Prop<&D::Panel1, &D::Panel1>("Panel1").Stored(false),
        Prop<&D::btnClose, &D::btnClose>("btnClose").Stored(false),
    };
    info.Methods = {
        Method<&D::FormDestroy, TNotifyEvent>("FormDestroy"),
    };
}

// Detaches the list view while it still exists, so it keeps no reference to the component it
// showed.
void TfrmKVRSysViewDlg::FormDestroy(TObject*) {
    lv->SetSysControl(nullptr);
}
