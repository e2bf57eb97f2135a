#include "InspectorFixtures.h"

KVR_IMPLEMENT_CLASS(TTestStyleBase, TPersistent) {
    info.Properties = {
        Prop<&TTestStyleBase::FWeight, &TTestStyleBase::FWeight>("Weight").WithDefault(400),
        Prop<&TTestStyleBase::FFace, &TTestStyleBase::FFace>("Face"),
    };
}

KVR_IMPLEMENT_CLASS(TTestStyle, TTestStyleBase) {
    info.Properties = {
        Prop<&TTestStyle::FEdges, &TTestStyle::FEdges>("Edges").WithDefault(TTestEdges{}),
    };
}

void TTestStyle::Assign(TPersistent* source) {
    if (auto* s = dynamic_cast<TTestStyle*>(source)) {
        FWeight = s->FWeight;
        FFace = s->FFace;
        FEdges = s->FEdges;
        return;
    }
    TTestStyleBase::Assign(source);
}

KVR_IMPLEMENT_CLASS(TTestControl, TComponent) {
    info.Properties = {
        Prop<&TTestControl::FCaption, &TTestControl::FCaption>("Caption", TypeInfoTCaption()),
        Prop<&TTestControl::FHint, &TTestControl::FHint>("Hint"),
        Prop<&TTestControl::FText, &TTestControl::FText>("Text"),
        Prop<&TTestControl::FLeft, &TTestControl::FLeft>("Left").WithDefault(0),
        Prop<&TTestControl::FEdges, &TTestControl::FEdges>("Edges").WithDefault(
            TTestEdges{teLeft, teTop}),
        Prop<&TTestControl::Style, &TTestControl::SetStyle>("Style"),
    };
}

KVR_IMPLEMENT_CLASS(TTestButton, TTestControl) {
    info.Properties = {
        Prop<&TTestButton::FDefault, &TTestButton::FDefault>("Default").WithDefault(false),
    };
}

KVR_IMPLEMENT_CLASS(TTestPanel, TComponent) {
    info.Properties = {
        Prop<&TTestPanel::FCaption, &TTestPanel::FCaption>("Caption", TypeInfoTCaption()),
        Prop<&TTestPanel::FLeft, &TTestPanel::FLeft>("Left").WithDefault(0),
    };
}

KVR_IMPLEMENT_CLASS(TTestDesignForm, TComponent) {
    info.Properties = {
        Prop<&TTestDesignForm::FCaption, &TTestDesignForm::FCaption>("Caption", TypeInfoTCaption()),
    };
}

KVR_IMPLEMENT_DESIGN_CLASS(TTestHintEditor, TStringProperty) {}

TPropertyAttributes TTestHintEditor::GetAttributes() {
    return TPropertyAttributes{paDialog, paMultiSelect, paRevertable};
}
