/*
 * Publishes the dialog's controls and its click handler by name and checks or clears the whole
 * list at once.
 */
#include "pKVRSysCheckListDlg.h"

KVR_IMPLEMENT_CLASS(TfrmKVRSysOptionsEditor, TForm) {
    using D = TfrmKVRSysOptionsEditor;
    // Stored(false) keeps these references from being written out with the form.
    info.Properties = {
        Prop<&D::lb, &D::lb>("lb").Stored(false),
        Prop<&D::btnOK, &D::btnOK>("btnOK").Stored(false),
        Prop<&D::btnCancel, &D::btnCancel>("btnCancel").Stored(false),
        Prop<&D::btnSelectAll, &D::btnSelectAll>("btnSelectAll").Stored(false),
        Prop<&D::btnSelectNone, &D::btnSelectNone>("btnSelectNone").Stored(false),
    };
    info.Methods = {
        Method<&D::btnSelectAllClick, TNotifyEvent>("btnSelectAllClick"),
    };
}

void TfrmKVRSysOptionsEditor::btnSelectAllClick(TObject* sender) {
    // Only the identity of the sender decides, so a call with null clears the rows too.
    const bool check = sender == btnSelectAll;
    for (int i = 0; i < lb->Items()->Count(); ++i)
        lb->SetChecked(i, check);
}

void TfrmKVRSysOptionsEditor::SetValues(TStrings*) {}
