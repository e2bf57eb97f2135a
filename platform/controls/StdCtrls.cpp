// The type information of the standard controls and their registration with the class
// registry, so that form resources create them.
#include "controls/StdCtrls.h"

#include "controls/CheckLst.h"
#include "controls/ComCtrls.h"
#include "controls/ExtCtrls.h"
#include "controls/PublishedProps.h"

using kvr_detail::AddProps;
using kvr_detail::CommonProps;

PTypeInfo TypeInfoTLeftRight() {
    static const TTypeInfo info = [] {
        TTypeInfo t =
            kvr_detail::MakeEnumTypeInfo("TLeftRight", "taLeftJustify, taRightJustify", &info);
        return t;
    }();
    return &info;
}

KVR_IMPLEMENT_CLASS(TCustomLabel, TGraphicControl) {}
KVR_IMPLEMENT_CLASS(TLabel, TCustomLabel) {
    info.Properties = CommonProps({"Action", "Align", "Anchors", "BiDiMode"});
    AddProps(
        info.Properties,
        {
            Prop<&TLabel::Alignment, &TLabel::SetAlignment>("Alignment").WithDefault(taLeftJustify),
            Prop<&TControl::AutoSize, &TControl::SetAutoSize>("AutoSize").WithDefault(true),
        });
    AddProps(info.Properties, CommonProps({"Caption", "Color", "Constraints", "DragCursor",
                                           "DragKind", "DragMode", "Enabled"}));
    AddProps(info.Properties,
             {Prop<&TLabel::FocusControl, &TLabel::SetFocusControl>("FocusControl")});
    AddProps(info.Properties, CommonProps({"Font"}));
    AddProps(info.Properties,
             {Prop<&TLabel::Layout, &TLabel::SetLayout>("Layout").WithDefault(tlTop)});
    AddProps(info.Properties, CommonProps({"ParentBiDiMode", "ParentColor", "ParentFont",
                                           "ParentShowHint", "PopupMenu"}));
    AddProps(info.Properties,
             {
                 Prop<&TLabel::ShowAccelChar, &TLabel::SetShowAccelChar>("ShowAccelChar")
                     .WithDefault(true),
             });
    AddProps(info.Properties, CommonProps({"ShowHint"}));
    AddProps(
        info.Properties,
        {
            Prop<&TLabel::Transparent, &TLabel::SetTransparent>("Transparent").WithDefault(false),
        });
    AddProps(info.Properties, CommonProps({"Visible"}));
    AddProps(info.Properties,
             {Prop<&TLabel::WordWrap, &TLabel::SetWordWrap>("WordWrap").WithDefault(false)});
    AddProps(info.Properties,
             CommonProps({"OnClick", "OnContextPopup", "OnDblClick", "OnDragDrop", "OnDragOver",
                          "OnEndDock", "OnEndDrag", "OnMouseDown", "OnMouseMove", "OnMouseUp"}));
    AddProps(info.Properties,
             {
                 Prop<&TLabel::OnMouseEnter, &TLabel::OnMouseEnter>("OnMouseEnter"),
                 Prop<&TLabel::OnMouseLeave, &TLabel::OnMouseLeave>("OnMouseLeave"),
             });
    AddProps(info.Properties, CommonProps({"OnStartDock", "OnStartDrag"}));
}

KVR_IMPLEMENT_CLASS(TCustomEdit, TWinControl) {}

namespace {
std::vector<TPropInfo> EditProps(bool memo) {
    std::vector<TPropInfo> p = CommonProps({"Anchors"});
    if (!memo) {
        AddProps(p,
                 {Prop<&TCustomEdit::AutoSelect, &TCustomEdit::SetAutoSelect>("AutoSelect")
                      .WithDefault(true),
                  Prop<&TControl::AutoSize, &TControl::SetAutoSize>("AutoSize").WithDefault(true)});
    }
    AddProps(p, CommonProps({"BevelEdges", "BevelInner", "BevelKind", "BevelOuter", "BiDiMode"}));
    AddProps(p, {Prop<&TCustomEdit::BorderStyle, &TCustomEdit::SetBorderStyle>(
                     "BorderStyle", TypeInfoTBorderStyle())
                     .WithDefault(bsSingle)});
    if (!memo)
        AddProps(p, {Prop<&TCustomEdit::CharCase, &TCustomEdit::SetCharCase>("CharCase")
                         .WithDefault(ecNormal)});
    AddProps(p, CommonProps({"Color", "Constraints", "Ctl3D", "DragCursor", "DragKind", "DragMode",
                             "Enabled", "Font"}));
    AddProps(p, {Prop<&TCustomEdit::HideSelection, &TCustomEdit::SetHideSelection>("HideSelection")
                     .WithDefault(true)});
    AddProps(p, CommonProps({"ImeMode", "ImeName"}));
    AddProps(
        p, {Prop<&TCustomEdit::MaxLength, &TCustomEdit::SetMaxLength>("MaxLength").WithDefault(0)});
    AddProps(p, CommonProps({"ParentBiDiMode", "ParentColor", "ParentCtl3D", "ParentFont",
                             "ParentShowHint"}));
    if (!memo)
        AddProps(p, {Prop<&TCustomEdit::PasswordChar, &TCustomEdit::SetPasswordChar>("PasswordChar")
                         .WithDefault(0)});
    AddProps(p, CommonProps({"PopupMenu"}));
    AddProps(
        p,
        {Prop<&TCustomEdit::ReadOnly, &TCustomEdit::SetReadOnly>("ReadOnly").WithDefault(false)});
    AddProps(p, CommonProps({"ShowHint", "TabOrder", "TabStop"}));
    if (!memo) AddProps(p, CommonProps({"Text"}));
    AddProps(p, CommonProps({"Visible"}));
    AddProps(p, {Prop<&TCustomEdit::OnChange, &TCustomEdit::OnChange>("OnChange")});
    AddProps(p, CommonProps({"OnClick", "OnContextPopup", "OnDblClick", "OnDragDrop", "OnDragOver",
                             "OnEndDock", "OnEndDrag", "OnEnter", "OnExit", "OnKeyDown",
                             "OnKeyPress", "OnKeyUp", "OnMouseDown", "OnMouseMove", "OnMouseUp",
                             "OnStartDock", "OnStartDrag"}));
    return p;
}
} // namespace

KVR_IMPLEMENT_CLASS(TEdit, TCustomEdit) {
    info.Properties = EditProps(false);
}
KVR_IMPLEMENT_CLASS(TCustomMemo, TCustomEdit) {}
KVR_IMPLEMENT_CLASS(TMemo, TCustomMemo) {
    info.Properties = CommonProps({"Align"});
    AddProps(
        info.Properties,
        {Prop<&TMemo::Alignment, &TMemo::SetAlignment>("Alignment").WithDefault(taLeftJustify)});
    AddProps(info.Properties, EditProps(true));
    AddProps(info.Properties,
             {
                 Prop<&TMemo::Lines, &TMemo::SetLines>("Lines"),
                 Prop<&TMemo::ScrollBars, &TMemo::SetScrollBars>("ScrollBars").WithDefault(ssNone),
                 Prop<&TMemo::WantReturns, &TMemo::SetWantReturns>("WantReturns").WithDefault(true),
                 Prop<&TMemo::WantTabs, &TMemo::SetWantTabs>("WantTabs").WithDefault(false),
                 Prop<&TMemo::WordWrap, &TMemo::SetWordWrap>("WordWrap").WithDefault(true),
             });
}

KVR_IMPLEMENT_CLASS(TButtonControl, TWinControl) {}
KVR_IMPLEMENT_CLASS(TButton, TButtonControl) {
    info.Properties = CommonProps({"Action", "Anchors", "BiDiMode"});
    AddProps(info.Properties,
             {Prop<&TButton::Cancel, &TButton::SetCancel>("Cancel").WithDefault(false)});
    AddProps(info.Properties, CommonProps({"Caption", "Constraints"}));
    AddProps(info.Properties,
             {Prop<&TButton::Default, &TButton::SetDefault>("Default").WithDefault(false)});
    AddProps(info.Properties,
             CommonProps({"DragCursor", "DragKind", "DragMode", "Enabled", "Font"}));
    AddProps(info.Properties,
             {Prop<&TButton::ModalResult, &TButton::SetModalResult>("ModalResult").WithDefault(0)});
    AddProps(info.Properties,
             CommonProps({"ParentBiDiMode", "ParentFont",     "ParentShowHint", "PopupMenu",
                          "ShowHint",       "TabOrder",       "TabStop",        "Visible",
                          "OnClick",        "OnContextPopup", "OnDragDrop",     "OnDragOver",
                          "OnEndDock",      "OnEndDrag",      "OnEnter",        "OnExit",
                          "OnKeyDown",      "OnKeyPress",     "OnKeyUp",        "OnMouseDown",
                          "OnMouseMove",    "OnMouseUp",      "OnStartDock",    "OnStartDrag"}));
}

KVR_IMPLEMENT_CLASS(TCustomCheckBox, TButtonControl) {}

namespace {
std::vector<TPropInfo> CheckProps(bool radio) {
    std::vector<TPropInfo> p = CommonProps({"Action"});
    AddProps(p, {Prop<&TCustomCheckBox::Alignment, &TCustomCheckBox::SetAlignment>(
                     "Alignment", TypeInfoTLeftRight())
                     .WithDefault(taRightJustify)});
    if (!radio)
        AddProps(
            p, {Prop<&TCustomCheckBox::AllowGrayed, &TCustomCheckBox::SetAllowGrayed>("AllowGrayed")
                    .WithDefault(false)});
    AddProps(p, CommonProps({"Anchors", "BiDiMode", "Caption"}));
    if (radio)
        AddProps(p, {Prop<&TRadioButton::Checked, &TRadioButton::SetChecked>("Checked").WithDefault(
                        false)});
    else
        AddProps(p, {Prop<&TCustomCheckBox::Checked, &TCustomCheckBox::SetChecked>("Checked")
                         .WithDefault(false)});
    AddProps(p, CommonProps({"Color", "Constraints", "Ctl3D", "DragCursor", "DragKind", "DragMode",
                             "Enabled", "Font", "ParentBiDiMode", "ParentColor", "ParentCtl3D",
                             "ParentFont", "ParentShowHint", "PopupMenu", "ShowHint"}));
    if (!radio)
        AddProps(p, {Prop<&TCustomCheckBox::State, &TCustomCheckBox::SetState>("State").WithDefault(
                        cbUnchecked)});
    AddProps(p, CommonProps({"TabOrder", "TabStop", "Visible", "OnClick", "OnContextPopup",
                             "OnDragDrop", "OnDragOver", "OnEndDock", "OnEndDrag", "OnEnter",
                             "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp", "OnMouseDown",
                             "OnMouseMove", "OnMouseUp", "OnStartDock", "OnStartDrag"}));
    return p;
}
} // namespace

KVR_IMPLEMENT_CLASS(TCheckBox, TCustomCheckBox) {
    info.Properties = CheckProps(false);
}
KVR_IMPLEMENT_CLASS(TRadioButton, TCustomCheckBox) {
    info.Properties = CheckProps(true);
}

KVR_IMPLEMENT_CLASS(TCustomListBox, TWinControl) {}

namespace {
std::vector<TPropInfo> ListProps(bool checkList) {
    std::vector<TPropInfo> p = CommonProps(
        {"Align", "Anchors", "BevelEdges", "BevelInner", "BevelKind", "BevelOuter", "BiDiMode"});
    AddProps(
        p, {Prop<&TCustomListBox::BorderStyle, &TCustomListBox::SetBorderStyle>(
                "BorderStyle", TypeInfoTBorderStyle())
                .WithDefault(bsSingle),
            Prop<&TCustomListBox::Columns, &TCustomListBox::SetColumns>("Columns").WithDefault(0)});
    AddProps(p, CommonProps({"Color", "Constraints", "Ctl3D", "DragCursor", "DragKind", "DragMode",
                             "Enabled"}));
    if (!checkList)
        AddProps(p, {Prop<&TCustomListBox::ExtendedSelect, &TCustomListBox::SetExtendedSelect>(
                         "ExtendedSelect")
                         .WithDefault(true)});
    AddProps(p, CommonProps({"Font", "ImeMode", "ImeName"}));
    AddProps(p, {
                    Prop<&TCustomListBox::IntegralHeight, &TCustomListBox::SetIntegralHeight>(
                        "IntegralHeight")
                        .WithDefault(false),
                    Prop<&TCustomListBox::ItemHeight, &TCustomListBox::SetItemHeight>("ItemHeight")
                        .WithDefault(16),
                    Prop<&TCustomListBox::ItemIndex, &TCustomListBox::SetItemIndex>("ItemIndex")
                        .WithDefault(-1)
                        .Stored(false),
                    Prop<&TCustomListBox::Items, &TCustomListBox::SetItems>("Items"),
                });
    if (!checkList)
        AddProps(p,
                 {Prop<&TCustomListBox::MultiSelect, &TCustomListBox::SetMultiSelect>("MultiSelect")
                      .WithDefault(false)});
    AddProps(p, CommonProps({"ParentBiDiMode", "ParentColor", "ParentCtl3D", "ParentFont",
                             "ParentShowHint", "PopupMenu", "ShowHint"}));
    AddProps(p, {
                    Prop<&TCustomListBox::Sorted, &TCustomListBox::SetSorted>("Sorted").WithDefault(
                        false),
                    Prop<&TCustomListBox::Style, &TCustomListBox::SetStyle>("Style").WithDefault(
                        lbStandard),
                });
    AddProps(p, CommonProps({"TabOrder", "TabStop"}));
    AddProps(
        p,
        {Prop<&TCustomListBox::TopIndex, &TCustomListBox::SetTopIndex>("TopIndex").Stored(false)});
    AddProps(p, CommonProps({"Visible", "OnClick", "OnContextPopup", "OnDblClick", "OnDragDrop",
                             "OnDragOver"}));
    AddProps(p, {Prop<&TCustomListBox::OnDrawItem, &TCustomListBox::OnDrawItem>("OnDrawItem")});
    AddProps(p, CommonProps({"OnEndDock", "OnEndDrag", "OnEnter", "OnExit", "OnKeyDown",
                             "OnKeyPress", "OnKeyUp"}));
    AddProps(
        p, {Prop<&TCustomListBox::OnMeasureItem, &TCustomListBox::OnMeasureItem>("OnMeasureItem")});
    AddProps(
        p, CommonProps({"OnMouseDown", "OnMouseMove", "OnMouseUp", "OnStartDock", "OnStartDrag"}));
    return p;
}
} // namespace

KVR_IMPLEMENT_CLASS(TListBox, TCustomListBox) {
    info.Properties = ListProps(false);
}

KVR_IMPLEMENT_CLASS(TCheckListBox, TCustomListBox) {
    info.Properties = {
        Prop<&TCheckListBox::AllowGrayed, &TCheckListBox::SetAllowGrayed>("AllowGrayed")
            .WithDefault(false),
    };
    AddProps(info.Properties, ListProps(true));
    AddProps(
        info.Properties,
        {
            Prop<&TCheckListBox::Flat, &TCheckListBox::SetFlat>("Flat").WithDefault(true),
            Prop<&TCheckListBox::HeaderColor, &TCheckListBox::SetHeaderColor>("HeaderColor",
                                                                              TypeInfoTColor())
                .WithDefault(clInfoText),
            Prop<&TCheckListBox::HeaderBackgroundColor, &TCheckListBox::SetHeaderBackgroundColor>(
                "HeaderBackgroundColor", TypeInfoTColor())
                .WithDefault(clInfoBk),
            Prop<&TCheckListBox::OnClickCheck, &TCheckListBox::OnClickCheck>("OnClickCheck"),
        });
}

KVR_IMPLEMENT_CLASS(TCustomComboBox, TWinControl) {}
KVR_IMPLEMENT_CLASS(TComboBox, TCustomComboBox) {
    info.Properties =
        CommonProps({"Anchors", "BevelEdges", "BevelInner", "BevelKind", "BevelOuter", "BiDiMode",
                     "Color", "Constraints", "Ctl3D", "DragCursor", "DragKind", "DragMode"});
    AddProps(info.Properties,
             {
                 Prop<&TComboBox::DropDownCount, &TComboBox::SetDropDownCount>("DropDownCount")
                     .WithDefault(8),
             });
    AddProps(info.Properties, CommonProps({"Enabled", "Font", "ImeMode", "ImeName"}));
    AddProps(info.Properties,
             {
                 Prop<&TComboBox::ItemHeight, &TComboBox::SetItemHeight>("ItemHeight"),
                 Prop<&TComboBox::ItemIndex, &TComboBox::SetItemIndex>("ItemIndex").WithDefault(-1),
                 Prop<&TComboBox::MaxLength, &TComboBox::SetMaxLength>("MaxLength").WithDefault(0),
             });
    AddProps(info.Properties,
             CommonProps({"ParentBiDiMode", "ParentColor", "ParentCtl3D", "ParentFont",
                          "ParentShowHint", "PopupMenu", "ShowHint"}));
    AddProps(info.Properties,
             {
                 Prop<&TComboBox::Sorted, &TComboBox::SetSorted>("Sorted").WithDefault(false),
                 Prop<&TComboBox::Style, &TComboBox::SetStyle>("Style").WithDefault(csDropDown),
             });
    AddProps(info.Properties, CommonProps({"TabOrder", "TabStop", "Text", "Visible"}));
    AddProps(info.Properties, {Prop<&TComboBox::OnChange, &TComboBox::OnChange>("OnChange")});
    AddProps(info.Properties,
             CommonProps({"OnClick", "OnContextPopup", "OnDblClick", "OnDragDrop", "OnDragOver"}));
    AddProps(info.Properties,
             {
                 Prop<&TComboBox::OnDrawItem, &TComboBox::OnDrawItem>("OnDrawItem"),
                 Prop<&TComboBox::OnDropDown, &TComboBox::OnDropDown>("OnDropDown"),
                 Prop<&TComboBox::OnCloseUp, &TComboBox::OnCloseUp>("OnCloseUp"),
             });
    AddProps(info.Properties, CommonProps({"OnEndDock", "OnEndDrag", "OnEnter", "OnExit",
                                           "OnKeyDown", "OnKeyPress", "OnKeyUp"}));
    AddProps(info.Properties,
             {
                 Prop<&TComboBox::OnMeasureItem, &TComboBox::OnMeasureItem>("OnMeasureItem"),
                 Prop<&TComboBox::OnSelect, &TComboBox::OnSelect>("OnSelect"),
             });
    AddProps(info.Properties, CommonProps({"OnStartDock", "OnStartDrag"}));
    AddProps(info.Properties, {Prop<&TComboBox::Items, &TComboBox::SetItems>("Items")});
}

// ---- ExtCtrls.

KVR_IMPLEMENT_CLASS(TBevel, TGraphicControl) {
    info.Properties = CommonProps({"Align", "Anchors", "Constraints", "ParentShowHint"});
    AddProps(info.Properties,
             {
                 Prop<&TBevel::Shape, &TBevel::SetShape>("Shape").WithDefault(bsBox),
             });
    AddProps(info.Properties, CommonProps({"ShowHint"}));
    AddProps(info.Properties,
             {Prop<&TBevel::Style, &TBevel::SetStyle>("Style").WithDefault(bsLowered)});
    AddProps(info.Properties, CommonProps({"Visible"}));
}

KVR_IMPLEMENT_CLASS(TCustomPanel, TCustomControl) {}
KVR_IMPLEMENT_CLASS(TPanel, TCustomPanel) {
    info.Properties = CommonProps({"Align"});
    AddProps(info.Properties,
             {Prop<&TPanel::Alignment, &TPanel::SetAlignment>("Alignment").WithDefault(taCenter)});
    AddProps(info.Properties, CommonProps({"Anchors", "BiDiMode"}));
    AddProps(
        info.Properties,
        {
            Prop<&TPanel::BevelInner, &TPanel::SetBevelInner>("BevelInner").WithDefault(bvNone),
            Prop<&TPanel::BevelOuter, &TPanel::SetBevelOuter>("BevelOuter").WithDefault(bvRaised),
            Prop<&TPanel::BevelWidth, &TPanel::SetBevelWidth>("BevelWidth").WithDefault(1),
            Prop<&TPanel::BorderWidth, &TPanel::SetBorderWidth>("BorderWidth").WithDefault(0),
            Prop<&TPanel::BorderStyle, &TPanel::SetBorderStyle>("BorderStyle",
                                                                TypeInfoTBorderStyle())
                .WithDefault(bsNone),
        });
    AddProps(info.Properties, CommonProps({"Caption", "Color", "Constraints", "Ctl3D", "DragCursor",
                                           "DragKind", "DragMode", "Enabled", "Font"}));
    AddProps(
        info.Properties,
        {Prop<&TPanel::FullRepaint, &TPanel::SetFullRepaint>("FullRepaint").WithDefault(true)});
    AddProps(info.Properties,
             CommonProps({"ParentBiDiMode", "ParentColor", "ParentCtl3D", "ParentFont",
                          "ParentShowHint", "PopupMenu",   "ShowHint",    "TabOrder",
                          "TabStop",        "Visible",     "OnClick",     "OnContextPopup",
                          "OnDblClick",     "OnDragDrop",  "OnDragOver",  "OnEndDock",
                          "OnEndDrag",      "OnEnter",     "OnExit",      "OnMouseDown",
                          "OnMouseMove",    "OnMouseUp",   "OnResize",    "OnStartDock",
                          "OnStartDrag"}));
}

KVR_IMPLEMENT_CLASS(TImage, TGraphicControl) {
    info.Properties = CommonProps({"Align", "Anchors"});
    AddProps(info.Properties,
             {
                 Prop<&TControl::AutoSize, &TControl::SetAutoSize>("AutoSize").WithDefault(false),
                 Prop<&TImage::Center, &TImage::SetCenter>("Center").WithDefault(false),
             });
    AddProps(info.Properties, CommonProps({"Constraints", "DragCursor", "DragKind", "DragMode",
                                           "Enabled", "ParentShowHint"}));
    AddProps(info.Properties, {Prop<&TImage::Picture, &TImage::SetPicture>("Picture")});
    AddProps(info.Properties, CommonProps({"PopupMenu"}));
    AddProps(info.Properties,
             {
                 Prop<&TImage::Proportional, &TImage::SetProportional>("Proportional")
                     .WithDefault(false),
             });
    AddProps(info.Properties, CommonProps({"ShowHint"}));
    AddProps(
        info.Properties,
        {
            Prop<&TImage::Stretch, &TImage::SetStretch>("Stretch").WithDefault(false),
            Prop<&TImage::Transparent, &TImage::SetTransparent>("Transparent").WithDefault(false),
        });
    AddProps(info.Properties,
             CommonProps({"Visible", "OnClick", "OnContextPopup", "OnDblClick", "OnDragDrop",
                          "OnDragOver", "OnEndDock", "OnEndDrag", "OnMouseDown", "OnMouseMove",
                          "OnMouseUp", "OnStartDock", "OnStartDrag"}));
}

KVR_IMPLEMENT_CLASS(TShape, TGraphicControl) {
    info.Properties = CommonProps({"Align", "Anchors"});
    AddProps(info.Properties, {Prop<&TShape::Brush, &TShape::SetBrush>("Brush")});
    AddProps(info.Properties, CommonProps({"DragCursor", "DragKind", "DragMode", "Enabled",
                                           "Constraints", "ParentShowHint"}));
    AddProps(info.Properties,
             {Prop<&TShape::Pen, &TShape::SetPen>("Pen"),
              Prop<&TShape::Shape, &TShape::SetShape>("Shape").WithDefault(stRectangle)});
    AddProps(info.Properties, CommonProps({"ShowHint", "Visible", "OnDragDrop", "OnDragOver",
                                           "OnEndDock", "OnEndDrag", "OnMouseDown", "OnMouseMove",
                                           "OnMouseUp", "OnStartDock", "OnStartDrag"}));
}

// ---- ComCtrls.

KVR_IMPLEMENT_CLASS(TTabSheet, TCustomControl) {
    info.Properties = CommonProps({"BorderWidth", "Caption", "DragMode", "Enabled", "Font"});
    AddProps(
        info.Properties,
        {
            Prop<&TTabSheet::Highlighted, &TTabSheet::SetHighlighted>("Highlighted")
                .WithDefault(false),
            Prop<&TTabSheet::ImageIndex, &TTabSheet::SetImageIndex>("ImageIndex").WithDefault(0),
            Prop<&TTabSheet::PageIndex, &TTabSheet::SetPageIndex>("PageIndex").Stored(false),
        });
    AddProps(info.Properties,
             CommonProps({"ParentFont", "ParentShowHint", "PopupMenu", "ShowHint"}));
    AddProps(
        info.Properties,
        {Prop<&TTabSheet::TabVisible, &TTabSheet::SetTabVisible>("TabVisible").WithDefault(true)});
    AddProps(info.Properties, CommonProps({"Visible", "OnContextPopup", "OnDragDrop", "OnDragOver",
                                           "OnEndDrag", "OnEnter", "OnExit"}));
    AddProps(info.Properties, {
                                  Prop<&TTabSheet::OnHide, &TTabSheet::OnHide>("OnHide"),
                                  Prop<&TTabSheet::OnShow, &TTabSheet::OnShow>("OnShow"),
                              });
    AddProps(info.Properties,
             CommonProps({"OnMouseDown", "OnMouseMove", "OnMouseUp", "OnResize", "OnStartDrag"}));
}

KVR_IMPLEMENT_CLASS(TPageControl, TCustomControl) {
    info.Properties = CommonProps({"Align", "Anchors", "BiDiMode", "Constraints", "Ctl3D",
                                   "DragCursor", "DragKind", "DragMode", "Enabled", "Font"});
    AddProps(info.Properties,
             {
                 Prop<&TPageControl::HotTrack, &TPageControl::SetHotTrack>("HotTrack")
                     .WithDefault(false),
                 Prop<&TPageControl::MultiLine, &TPageControl::SetMultiLine>("MultiLine")
                     .WithDefault(false),
             });
    AddProps(info.Properties, CommonProps({"ParentBiDiMode", "ParentCtl3D", "ParentFont",
                                           "ParentShowHint", "PopupMenu", "ShowHint"}));
    AddProps(
        info.Properties,
        {
            Prop<&TPageControl::Style, &TPageControl::SetStyle>("Style").WithDefault(tsTabs),
            Prop<&TPageControl::TabHeight, &TPageControl::SetTabHeight>("TabHeight").WithDefault(0),
        });
    AddProps(info.Properties, CommonProps({"TabOrder"}));
    AddProps(info.Properties,
             {
                 Prop<&TPageControl::TabPosition, &TPageControl::SetTabPosition>("TabPosition")
                     .WithDefault(tpTop),
             });
    AddProps(info.Properties, CommonProps({"TabStop", "Visible"}));
    AddProps(info.Properties,
             {
                 Prop<&TPageControl::ActivePage, &TPageControl::SetActivePage>("ActivePage"),
                 Prop<&TPageControl::OnChange, &TPageControl::OnChange>("OnChange"),
                 Prop<&TPageControl::OnChanging, &TPageControl::OnChanging>("OnChanging"),
             });
    AddProps(info.Properties,
             CommonProps({"OnContextPopup", "OnDragDrop", "OnDragOver", "OnEndDock", "OnEndDrag",
                          "OnEnter", "OnExit", "OnMouseDown", "OnMouseMove", "OnMouseUp",
                          "OnResize", "OnStartDock", "OnStartDrag"}));
}

namespace {
// Form resources create the controls by class name.
const bool Registered = [] {
    RegisterClasses({TLabel::StaticClass(), TEdit::StaticClass(), TMemo::StaticClass(),
                     TButton::StaticClass(), TCheckBox::StaticClass(), TRadioButton::StaticClass(),
                     TListBox::StaticClass(), TComboBox::StaticClass(),
                     TCheckListBox::StaticClass(), TBevel::StaticClass(), TPanel::StaticClass(),
                     TImage::StaticClass(), TShape::StaticClass(), TPageControl::StaticClass(),
                     TTabSheet::StaticClass()});
    return true;
}();
} // namespace
