// A test package with component editors: verbs that mark the form modified, one that asks in
// a dialog, one that fails with its dialog open, and editors chosen by the host's rule.
#include "controls/Forms.h"
#include "controls/StdCtrls.h"
#include "designintf/DsgnIntf.h"
#include "rtl/SysInit.h"

namespace {

class TVerbThing : public TComponent {
    KVR_CLASS(TVerbThing, TComponent)
public:
    using TComponent::TComponent;
    std::string FNote;
};
KVR_IMPLEMENT_CLASS(TVerbThing, TComponent) {
    info.Properties = {Prop<&TVerbThing::FNote, &TVerbThing::FNote>("Note")};
}

class TVerbSpecialThing : public TVerbThing {
    KVR_CLASS(TVerbSpecialThing, TVerbThing)
public:
    using TVerbThing::TVerbThing;
};
KVR_IMPLEMENT_CLASS(TVerbSpecialThing, TVerbThing) {}

TButton* AddButton(TForm* form, const char* name, const char* caption, TModalResult result,
                   int top) {
    TButton* b = TButton::Create(form);
    b->SetName(name);
    b->SetParent(form);
    b->SetBounds(8, top, 75, 25);
    b->SetCaption(caption);
    b->SetModalResult(result);
    return b;
}

// A small dialog: OK and Cancel.
TForm* NewAskDialog() {
    TForm* form = TForm::CreateNew<TForm>(nullptr);
    form->SetName("AskDlg");
    form->SetCaption("Ask");
    form->SetClientWidth(91);
    form->SetClientHeight(70);
    AddButton(form, "ok", "OK", mrOk, 8);
    AddButton(form, "cancel", "Cancel", mrCancel, 37)->SetCancel(true);
    return form;
}

// Verbs: 0 "&Touch" appends "*" to Note and marks modified; 1 "Ask..." marks modified after
// OK only; 2 "Fail" raises while its dialog is open.
class TVerbThingEditor : public TComponentEditor {
    KVR_CLASS(TVerbThingEditor, TComponentEditor)
public:
    using TComponentEditor::TComponentEditor;
    int GetVerbCount() override { return 3; }
    std::string GetVerb(int index) override {
        static const char* const verbs[] = {"&Touch", "Ask...", "Fail"};
        return index >= 0 && index < 3 ? verbs[index] : "";
    }
    void PrepareItem(int index, TMenuItemInfo& item) override {
        TVerbThing* thing = static_cast<TVerbThing*>(Component());
        if (index == 0) item.Checked = !thing->FNote.empty();
    }
    void ExecuteVerb(int index) override {
        TVerbThing* thing = static_cast<TVerbThing*>(Component());
        if (index == 0) {
            thing->FNote += "*";
            Designer()->Modified();
        } else if (index == 1) {
            TOwned<TForm> dialog(NewAskDialog());
            if (dialog->ShowModal() == mrOk) Designer()->Modified();
        } else if (index == 2) {
            TOwned<TForm> dialog(NewAskDialog());
            dialog->ShowModal();
            throw EInvalidOperation("The thing cannot be read");
        }
    }
};
KVR_IMPLEMENT_DESIGN_CLASS(TVerbThingEditor, TComponentEditor) {}

// Registered first for TVerbThing and then overridden by the later registration.
class TVerbEarlierEditor : public TComponentEditor {
    KVR_CLASS(TVerbEarlierEditor, TComponentEditor)
public:
    using TComponentEditor::TComponentEditor;
    int GetVerbCount() override { return 1; }
    std::string GetVerb(int) override { return "Earlier"; }
};
KVR_IMPLEMENT_DESIGN_CLASS(TVerbEarlierEditor, TComponentEditor) {}

class TVerbSpecialEditor : public TComponentEditor {
    KVR_CLASS(TVerbSpecialEditor, TComponentEditor)
public:
    using TComponentEditor::TComponentEditor;
    int GetVerbCount() override { return 1; }
    std::string GetVerb(int) override { return "Special"; }
    void PrepareItem(int, TMenuItemInfo& item) override { item.Enabled = false; }
};
KVR_IMPLEMENT_DESIGN_CLASS(TVerbSpecialEditor, TComponentEditor) {}

void Register() {
    RegisterComponents("Verbs", {TVerbThing::StaticClass(), TVerbSpecialThing::StaticClass()});
    // The more derived class wins although it was registered before the others.
    RegisterComponentEditor(TVerbSpecialThing::StaticClass(), TVerbSpecialEditor::StaticClass());
    RegisterComponentEditor(TVerbThing::StaticClass(), TVerbEarlierEditor::StaticClass());
    RegisterComponentEditor(TVerbThing::StaticClass(), TVerbThingEditor::StaticClass());
}

} // namespace

TUnitInfo KvrUnit_TestVerbs("TestVerbs", nullptr, nullptr, &Register);

KVR_PACKAGE_ENTRY() {
    static const TPackageInfo info = {
        .Name = "kvrtestverbs",
        .Description = "Test package with component editors",
        .Module = HInstance,
        .Requires = {"vcl50"},
        .PackageOrder = {&KvrUnit_SysInit, &KvrUnit_TestVerbs},
        .InitializationOrder = {&KvrUnit_TestVerbs},
    };
    return &info;
}
