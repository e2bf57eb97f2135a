/*
 * Holds one table of ready-made property descriptions, keyed by name, from which each control
 * class picks the ones it publishes. A class's property set-up calls CommonProps with a list of
 * names and gets copies in that order, then uses AddProps to join them with properties of its own.
 * The small functions at the top are attached to table entries and decide, for a given object,
 * whether a value needs writing to the form file. Defaults that differ between classes are set on
 * the copies, so the table stays the same for all callers.
 */
#include "controls/PublishedProps.h"

#include <cstring>
#include <map>
#include <string>

namespace kvr_detail {

namespace {
// A colour taken from the parent is not stored, since the control gets it again from there. Font,
// hint and Ctl3D follow the same rule. The cast is unchecked: the object must be a TControl.
bool ColorStored(const TObject* o) {
    return !static_cast<const TControl*>(o)->ParentColor();
}
bool FontStored(const TObject* o) {
    return !static_cast<const TControl*>(o)->ParentFont();
}
bool ShowHintStored(const TObject* o) {
    return !static_cast<const TControl*>(o)->ParentShowHint();
}
bool AnchorsStored(const TObject* o) {
    auto* c = static_cast<const TControl*>(o);
    // No single default would do here, because the usual anchors depend on Align. Only anchors
    // that differ from those AlignAnchors gives for the present Align are stored.
    return c->Anchors() != TControl::AlignAnchors(c->Align());
}
// This test and the three after it leave the answer to the control, so a class can have its own
// grounds for not storing the value.
bool CaptionStored(const TObject* o) {
    return static_cast<const TControl*>(o)->IsCaptionStored();
}
bool EnabledStored(const TObject* o) {
    return static_cast<const TControl*>(o)->IsEnabledStored();
}
bool VisibleStored(const TObject* o) {
    return static_cast<const TControl*>(o)->IsVisibleStored();
}
bool OnClickStored(const TObject* o) {
    return static_cast<const TControl*>(o)->IsOnClickStored();
}
bool Ctl3DStored(const TObject* o) {
    // The cast is to TWinControl, so only classes derived from it may publish Ctl3D.
    return !static_cast<const TWinControl*>(o)->ParentCtl3D();
}

const std::map<std::string, TPropInfo>& Table() {
    // Built on the first call and constant from then on. A caller that runs during another file's
    // static initialisation therefore still finds it complete.
    static const std::map<std::string, TPropInfo> table = [] {
        std::map<std::string, TPropInfo> t;
        // The key is taken from the entry itself, so the name looked up and the name published
        // cannot differ. A second entry with the same name would replace the first.
        auto add = [&t](TPropInfo p) { t[p.Name] = std::move(p); };
        add(Prop<&TControl::Action, &TControl::SetAction>("Action"));
        add(Prop<&TControl::Align, &TControl::SetAlign>("Align").WithDefault(alNone));
        add(Prop<&TControl::Anchors, &TControl::SetAnchors>("Anchors").Stored(&AnchorsStored));
        add(Prop<&TControl::GetText, &TControl::SetCaption>("Caption", TypeInfoTCaption())
                .Stored(&CaptionStored));
        // Reads the same text as Caption but writes through SetText, and has no stored test.
        add(Prop<&TControl::GetText, &TControl::SetText>("Text", TypeInfoTCaption()));
        // Color, ParentColor and TabStop get no default here, because it varies by class;
        // CommonProps fills it in.
        add(Prop<&TControl::Color, &TControl::SetColor>("Color", TypeInfoTColor())
                .Stored(&ColorStored));
        add(Prop<&TControl::Constraints, &TControl::SetConstraints>("Constraints"));
        add(Prop<&TControl::Enabled, &TControl::SetEnabled>("Enabled").WithDefault(true).Stored(
            &EnabledStored));
        add(Prop<&TControl::Font, &TControl::SetFont>("Font").Stored(&FontStored));
        add(Prop<&TControl::ParentColor, &TControl::SetParentColor>("ParentColor"));
        add(Prop<&TControl::ParentFont, &TControl::SetParentFont>("ParentFont").WithDefault(true));
        add(Prop<&TControl::ParentShowHint, &TControl::SetParentShowHint>("ParentShowHint")
                .WithDefault(true));
        add(Prop<&TControl::ParentBiDiMode, &TControl::SetParentBiDiMode>("ParentBiDiMode")
                .WithDefault(true));
        add(Prop<&TControl::BiDiMode, &TControl::SetBiDiMode>("BiDiMode")
                .WithDefault(bdLeftToRight));
        add(Prop<&TControl::PopupMenu, &TControl::SetPopupMenu>("PopupMenu"));
        add(Prop<&TControl::ShowHint, &TControl::SetShowHint>("ShowHint").Stored(&ShowHintStored));
        add(Prop<&TControl::Visible, &TControl::SetVisible>("Visible").WithDefault(true).Stored(
            &VisibleStored));
        add(Prop<&TControl::DragCursor, &TControl::SetDragCursor>("DragCursor", TypeInfoTCursor())
                .WithDefault(crDrag));
        add(Prop<&TControl::DragKind, &TControl::SetDragKind>("DragKind").WithDefault(dkDrag));
        add(Prop<&TControl::DragMode, &TControl::SetDragMode>("DragMode").WithDefault(dmManual));
        // From here to ImeName, and again from OnEnter on, the accessors belong to TWinControl. A
        // class that is not a window must not ask for these names; TPaintBox, for one, lists none
        // of them.
        add(Prop<&TWinControl::Ctl3D, &TWinControl::SetCtl3D>("Ctl3D").Stored(&Ctl3DStored));
        add(Prop<&TWinControl::ParentCtl3D, &TWinControl::SetParentCtl3D>("ParentCtl3D")
                .WithDefault(true));
        add(Prop<&TWinControl::TabOrder, &TWinControl::SetTabOrder>("TabOrder").WithDefault(-1));
        add(Prop<&TWinControl::TabStop, &TWinControl::SetTabStop>("TabStop"));
        add(Prop<&TWinControl::BevelEdges, &TWinControl::SetBevelEdges>("BevelEdges")
                .WithDefault(TBevelEdges{beLeft, beTop, beRight, beBottom}));
        add(Prop<&TWinControl::BevelInner, &TWinControl::SetBevelInner>("BevelInner")
                .WithDefault(bvRaised));
        add(Prop<&TWinControl::BevelOuter, &TWinControl::SetBevelOuter>("BevelOuter")
                .WithDefault(bvLowered));
        add(Prop<&TWinControl::BevelKind, &TWinControl::SetBevelKind>("BevelKind")
                .WithDefault(bkNone));
        add(Prop<&TWinControl::BevelWidth, &TWinControl::SetBevelWidth>("BevelWidth")
                .WithDefault(1));
        add(Prop<&TWinControl::BorderWidth, &TWinControl::SetBorderWidth>("BorderWidth")
                .WithDefault(0));
        add(Prop<&TWinControl::ImeMode, &TWinControl::SetImeMode>("ImeMode").WithDefault(
            imDontCare));
        add(Prop<&TWinControl::ImeName, &TWinControl::SetImeName>("ImeName"));
        // Events are plain data members, so the same member pointer serves for both reading and
        // writing.
        add(Prop<&TControl::OnClick, &TControl::OnClick>("OnClick").Stored(&OnClickStored));
        add(Prop<&TControl::OnDblClick, &TControl::OnDblClick>("OnDblClick"));
        add(Prop<&TControl::OnMouseDown, &TControl::OnMouseDown>("OnMouseDown"));
        add(Prop<&TControl::OnMouseMove, &TControl::OnMouseMove>("OnMouseMove"));
        add(Prop<&TControl::OnMouseUp, &TControl::OnMouseUp>("OnMouseUp"));
        add(Prop<&TControl::OnMouseWheel, &TControl::OnMouseWheel>("OnMouseWheel"));
        add(Prop<&TControl::OnMouseWheelDown, &TControl::OnMouseWheelDown>("OnMouseWheelDown"));
        add(Prop<&TControl::OnMouseWheelUp, &TControl::OnMouseWheelUp>("OnMouseWheelUp"));
        add(Prop<&TControl::OnResize, &TControl::OnResize>("OnResize"));
        add(Prop<&TControl::OnDragDrop, &TControl::OnDragDrop>("OnDragDrop"));
        add(Prop<&TControl::OnDragOver, &TControl::OnDragOver>("OnDragOver"));
        add(Prop<&TControl::OnEndDrag, &TControl::OnEndDrag>("OnEndDrag"));
        add(Prop<&TControl::OnStartDrag, &TControl::OnStartDrag>("OnStartDrag"));
        add(Prop<&TControl::OnEndDock, &TControl::OnEndDock>("OnEndDock"));
        add(Prop<&TControl::OnStartDock, &TControl::OnStartDock>("OnStartDock"));
        add(Prop<&TControl::OnContextPopup, &TControl::OnContextPopup>("OnContextPopup"));
        add(Prop<&TWinControl::OnEnter, &TWinControl::OnEnter>("OnEnter"));
        add(Prop<&TWinControl::OnExit, &TWinControl::OnExit>("OnExit"));
        add(Prop<&TWinControl::OnKeyDown, &TWinControl::OnKeyDown>("OnKeyDown"));
        add(Prop<&TWinControl::OnKeyPress, &TWinControl::OnKeyPress>("OnKeyPress"));
        add(Prop<&TWinControl::OnKeyUp, &TWinControl::OnKeyUp>("OnKeyUp"));
        return t;
    }();
    return table;
}
} // namespace

// Copies the named entries in the order asked for. A name given twice yields two entries, and an
// unknown one throws, so a misspelt name shows up as soon as the class's list is built.
std::vector<TPropInfo> CommonProps(std::initializer_list<const char*> names,
                                   const TCommonDefaults& defaults) {
    std::vector<TPropInfo> props;
    for (const char* name : names) {
        auto it = Table().find(name);
        if (it == Table().end()) throw EPropertyError(std::string("no shared property ") + name);
        TPropInfo& p = props.emplace_back(it->second);
        // Changes the copy, not the table, so one class's defaults do not reach another. With
        // InputDefaults a TabStop of true counts as the default; TProgressBar passes no defaults,
        // so there it is false. The reference p holds only until the next emplace_back.
        if (p.Name == "Color") p.WithDefault(defaults.Color);
        if (p.Name == "ParentColor") p.WithDefault(defaults.ParentColor);
        if (p.Name == "TabStop") p.WithDefault(defaults.TabStop);
    }
    return props;
}

// Takes props by value so that its elements can be moved out; a temporary from CommonProps is not
// copied. Names already in the list are not looked for.
void AddProps(std::vector<TPropInfo>& list, std::vector<TPropInfo> props) {
    for (TPropInfo& p : props)
        list.push_back(std::move(p));
}

} // namespace kvr_detail
