/*
 * Backs the design-time verbs of two component editors. The count, the text and the action all go
 * by the same verb index, so a change to one has to be matched in the others. The system editor
 * acts on the edited component itself and then notifies the designer, while the network editor
 * only reads the component's settings into a dialog and notifies nobody.
 */
#include "pKVRSys_CE.h"

#include "pKVRSysNetEnumDlg.h"
#include "pKVRSysSystem.h"
#include "pKVRSysViewDlg.h"

KVR_IMPLEMENT_DESIGN_CLASS(TKVRSystemComponentEditor, TComponentEditor) {}
KVR_IMPLEMENT_DESIGN_CLASS(TKVRSysNetComponentEditor, TComponentEditor) {}

int TKVRSystemComponentEditor::GetVerbCount() {
    // InheritsFrom also matches descendants, so anything derived from TKVRSysSystemInfo gets the
    // single verb too.
    return Component()->InheritsFrom(TKVRSysSystemInfo::StaticClass()) ? 1 : 2;
}

std::string TKVRSystemComponentEditor::GetVerb(int index) {
    switch (index) {
    case 0:
        return "Refresh";
    case 1:
        return "View Info";
    default:
        return "";
    }
}

void TKVRSystemComponentEditor::ExecuteVerb(int index) {
    if (index == 0) {
        Component()->As<TKVRSysBaseComponent>()->Refresh();
    } else if (index == 1) {
        Component()->As<TKVRSysBaseComponent>()->Refresh();
        TOwned<TfrmKVRSysViewDlg> dialog(TfrmKVRSysViewDlg::Create(nullptr));
        dialog->lv->SetSysControl(Component()->As<TKVRSysBaseComponent>());
        dialog->ShowModal();
    }
    // Reached only when nothing above raised.
    TDesignerRef designer(Designer());
    if (designer) designer->Modified();
}

int TKVRSysNetComponentEditor::GetVerbCount() {
    return 1;
}

std::string TKVRSysNetComponentEditor::GetVerb(int index) {
    return index == 0 ? "Browse Network..." : "";
}

void TKVRSysNetComponentEditor::ExecuteVerb(int index) {
    if (index != 0) return;
    TOwned<TfrmKVRSysEnumDlg> dialog(TfrmKVRSysEnumDlg::Create(nullptr));
    const TKVRSysNetworkEnumerator* source = Component()->As<TKVRSysNetworkEnumerator>();
    dialog->nenum->SetResourceType(source->ResourceType());
    dialog->nenum->SetScope(source->Scope());
    dialog->nenum->SetUsage(source->Usage());
    // Runs the update handler directly, so the three settings must be copied before it for the
    // list to match them.
    dialog->btnUpdateClick(nullptr);
    dialog->ShowModal();
}
