/*
 * Runs a modal memo dialog on a string; the function returning a string wraps the one that returns
 * the modal result.
 */
#include "editors/KVRCPGetBase.h"

KVR_IMPLEMENT_CLASS(TKVRStrEditorDlg, TForm) {
    using D = TKVRStrEditorDlg;
    info.Properties = {
        Prop<&D::sh, &D::sh>("sh").Stored(false),
        Prop<&D::str, &D::str>("str").Stored(false),
        Prop<&D::Label2, &D::Label2>("Label2").Stored(false),
        Prop<&D::Bevel1, &D::Bevel1>("Bevel1").Stored(false),
        Prop<&D::lh, &D::lh>("lh").Stored(false),
        Prop<&D::lbh, &D::lbh>("lbh").Stored(false),
        Prop<&D::ok, &D::ok>("ok").Stored(false),
        Prop<&D::cancel, &D::cancel>("cancel").Stored(false),
        Prop<&D::beditor, &D::beditor>("beditor").Stored(false),
    };
}

int KVRCPEditCaption(const std::string& text, int32_t maxLength, std::string& edited) {
    TOwned<TKVRStrEditorDlg> dialog(TKVRStrEditorDlg::Create(nullptr));
    dialog->SetCaption("String-Editor");
    // The form's control fields start out null, so Create must have filled str before this line.
    dialog->str->SetScrollBars(ssBoth);
    dialog->str->SetText(text);
    dialog->str->SetMaxLength(maxLength);
    // The selection is set after the text, from 0 over its whole length, so that typing replaces
    // it.
    dialog->str->SetSelStart(0);
    dialog->str->SetSelLength(static_cast<int>(text.size()));
    int result = dialog->ShowModal();
    if (result == mrOk) edited = dialog->str->Text();
    return result;
}

std::string KVRCPGetCaption(const std::string& text, int32_t maxLength) {
    // Starting from the given text makes a cancelled dialog return it unchanged, since edited is
    // written only on mrOk.
    std::string edited = text;
    KVRCPEditCaption(text, maxLength, edited);
    return edited;
}
