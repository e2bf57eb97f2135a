#pragma once

#include "designintf/DsgnIntf.h"

KVR_ENUM(TTestEdge, teLeft, teTop, teRight, teBottom)
KVR_SET(TTestEdges, TTestEdge)

class TTestStyleBase : public TPersistent {
    KVR_CLASS(TTestStyleBase, TPersistent)
public:
    int32_t FWeight = 400;
    std::string FFace = "Arial";
};

class TTestStyle : public TTestStyleBase {
    KVR_CLASS(TTestStyle, TTestStyleBase)
public:
    TTestEdges FEdges;
    void Assign(TPersistent* source) override;
};

class TTestControl : public TComponent {
    KVR_CLASS(TTestControl, TComponent)
public:
    explicit TTestControl(TComponent* owner) : TComponent(owner), FStyle(TTestStyle::Create()) {}
    std::string FCaption, FHint, FText;
    int32_t FLeft = 0;
    TTestEdges FEdges{teLeft, teTop};
    TTestStyle* Style() const { return FStyle.get(); }
    void SetStyle(TTestStyle* s) { FStyle->Assign(s); }

private:
    TOwned<TTestStyle> FStyle;
};

class TTestButton : public TTestControl {
    KVR_CLASS(TTestButton, TTestControl)
public:
    using TTestControl::TTestControl;
    bool FDefault = false;
};

class TTestPanel : public TComponent {
    KVR_CLASS(TTestPanel, TComponent)
public:
    using TComponent::TComponent;
    std::string FCaption;
    int32_t FLeft = 0;
};

class TTestDesignForm : public TComponent {
    KVR_CLASS(TTestDesignForm, TComponent)
public:
    using TComponent::TComponent;
    std::string FCaption;
};

// A dialog-style string editor, as a package would register it.
class TTestHintEditor : public TStringProperty {
    KVR_CLASS(TTestHintEditor, TStringProperty)
public:
    using TStringProperty::TStringProperty;
    TPropertyAttributes GetAttributes() override;
    void Edit() override { SetStrValue(GetStrValue() + "|more"); }
};
