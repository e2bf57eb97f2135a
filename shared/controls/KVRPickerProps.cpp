/*
 * Builds the list of inherited properties that the pickers publish. Runs of common properties
 * alternate with entries taken from the combo box or list box base class, and each call appends to
 * the same vector, so the order of the calls is the order of the result. The picker classes append
 * this list after their own properties.
 */
#include "controls/KVRPickerProps.h"

#include "controls/PublishedProps.h"
#include "controls/StdCtrls.h"

using kvr_detail::AddProps;
using kvr_detail::CommonProps;

std::vector<TPropInfo> KVRPickerInheritedProps(TKVRPickerKind kind) {
    const bool combo = kind == TKVRPickerKind::ComboBox;
    std::vector<TPropInfo> p =
        CommonProps({"Anchors", "BevelEdges", "BevelInner", "BevelKind", "BevelOuter", "BiDiMode",
                     "Color", "Constraints", "Ctl3D"});
    if (combo)
        AddProps(p, {Prop<&TCustomComboBox::DropDownCount, &TCustomComboBox::SetDropDownCount>(
                         "DropDownCount")
                         .WithDefault(8)});
    AddProps(p, CommonProps({"Enabled", "Font"}));
    // ItemHeight holds the same place for both kinds but comes from a different base class, and
    // only the list box's entry carries a default, 16.
    if (combo)
        AddProps(
            p, {Prop<&TCustomComboBox::ItemHeight, &TCustomComboBox::SetItemHeight>("ItemHeight")});
    else
        AddProps(p, {Prop<&TCustomListBox::ItemHeight, &TCustomListBox::SetItemHeight>("ItemHeight")
                         .WithDefault(16)});
    AddProps(p, CommonProps({"ParentBiDiMode", "ParentColor", "ParentCtl3D", "ParentFont",
                             "ParentShowHint", "PopupMenu", "ShowHint", "TabOrder", "TabStop",
                             "Visible"}));
    if (combo)
        AddProps(p, {Prop<&TCustomComboBox::OnChange, &TCustomComboBox::OnChange>("OnChange")});
    AddProps(p,
             CommonProps({"OnClick", "OnContextPopup", "OnDblClick", "OnDragDrop", "OnDragOver"}));
    if (combo)
        AddProps(p,
                 {Prop<&TCustomComboBox::OnDropDown, &TCustomComboBox::OnDropDown>("OnDropDown")});
    AddProps(p, CommonProps({"OnEndDock", "OnEndDrag", "OnEnter", "OnExit", "OnKeyDown",
                             "OnKeyPress", "OnKeyUp", "OnStartDock", "OnStartDrag"}));
    return p;
}
