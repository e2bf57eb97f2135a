// Radio groups: a group box that makes a radio button for each of its items and keeps
// ItemIndex and the checked button in step.
#include <algorithm>

#include "controls/ControlPaint.h"
#include "controls/ExtCtrls.h"
#include "controls/PublishedProps.h"

// ---- TGroupButton.

TGroupButton::TGroupButton(TCustomRadioGroup* group) : TRadioButton(group), FGroup(group) {
    SetParent(group);
}

void TGroupButton::Click() {
    inherited::Click();
    // A click that leaves the button unchecked is no choice, so the group hears only of checked
    // ones.
    if (Checked()) FGroup->ButtonClicked(this);
}

namespace {
bool ArrowKeyHeld() {
    // GetKeyState sets the high bit of its result while a key is down, which makes the value
    // negative.
    for (int key : {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN})
        if (GetKeyState(key) < 0) return true;
    return false;
}
} // namespace

// The focus change is handled first, then the check. Focus that comes by Tab or the mouse, with no
// arrow key down, leaves the choice alone.
void TGroupButton::WndProc(TMessage& Message) {
    inherited::WndProc(Message);
    // As in a dialog: a radio button reached by the arrow keys is checked.
    if (Message.Msg == WM_SETFOCUS && !Checked() && ArrowKeyHeld()) SetChecked(true);
}

// ---- TCustomRadioGroup.

TCustomRadioGroup::TCustomRadioGroup(TComponent* AOwner)
    : TCustomGroupBox(AOwner), FItems(TStringList::Create()) {
    // Replaces the inherited style instead of adding to it, so flags set by the base class last
    // only if listed here.
    SetControlStyle(TControlStyle{csSetCaption, csDoubleClicks, csReplicatable});
    FItems->OnChange = [this](TObject* sender) { ItemsChanged(sender); };
}

TCustomRadioGroup::~TCustomRadioGroup() {
    FItems->Free();
}

// Keeps freed buttons out of FButtons. UpdateButtons depends on it: its shrinking loop frees the
// last button and ends only because the list gets shorter here.
void TCustomRadioGroup::Notification(TComponent* AComponent, TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    // The buttons go with the group's children, or by themselves.
    if (Operation == opRemove)
        FButtons.erase(std::remove(FButtons.begin(), FButtons.end(), AComponent), FButtons.end());
}

void TCustomRadioGroup::SetItemIndex(int value) {
    if (ComponentState().Contains(csLoading)) {
        // Kept unchecked for now, as the items may not have been read yet; Loaded brings it into
        // range.
        FItemIndex = value;
        return;
    }
    // With three buttons, 7 becomes 2 and -5 becomes -1, which means none checked. With no buttons
    // the result is -1.
    value = std::clamp(value, -1, ButtonCount() - 1);
    if (value == FItemIndex) return;
    if (FItemIndex >= 0) Buttons(FItemIndex)->SetChecked(false);
    FItemIndex = value;
    // Checking the button is a click of it: OnClick follows.
    if (FItemIndex >= 0) Buttons(FItemIndex)->SetChecked(true);
    // A new index of -1 brings no click, so this is what moves the tab stop back to the first
    // button.
    UpdateButtons();
}

void TCustomRadioGroup::SetColumns(int value) {
    // The lower limit also protects ArrangeButtons, which divides by FColumns.
    value = std::clamp(value, 1, 16);
    if (value == FColumns) return;
    FColumns = value;
    ArrangeButtons();
    Invalidate();
}

void TCustomRadioGroup::ItemsChanged(TObject*) {
    if (ComponentState().Contains(csLoading)) return;
    // If the list shrinks from three items to two with index 2, the index becomes 1; an emptied
    // list gives -1. The field is set directly, so OnClick is not raised.
    if (FItemIndex >= FItems->Count()) FItemIndex = FItems->Count() - 1;
    UpdateButtons();
}

void TCustomRadioGroup::Loaded() {
    inherited::Loaded();
    // Measured against the items, not the buttons: none are made from the items while loading, and
    // UpdateButtons creates them next.
    FItemIndex = std::clamp(FItemIndex, -1, FItems->Count() - 1);
    UpdateButtons();
}

void TCustomRadioGroup::UpdateButtons() {
    // While this is set ButtonClicked returns at once, so the SetChecked calls below neither
    // change ItemIndex nor raise OnClick. ScopeExit clears it even if a step throws.
    FUpdating = true;
    auto done = ScopeExit([this] { FUpdating = false; });
    while (ButtonCount() < FItems->Count())
        FButtons.push_back(TGroupButton::Create(this));
    while (ButtonCount() > FItems->Count())
        FButtons.back()->Free(); // leaves the list by Notification
    for (int i = 0; i < ButtonCount(); ++i) {
        TGroupButton* b = Buttons(i);
        b->SetCaption(FItems->Get(i));
        b->SetEnabled(Enabled());
        b->SetChecked(i == FItemIndex);
        // Tab reaches the group at its checked button (the first when none is).
        b->SetTabStop(i == std::max(FItemIndex, 0));
    }
    ArrangeButtons();
}

void TCustomRadioGroup::ArrangeButtons() {
    if (FButtons.empty() || ComponentState().Contains(csLoading)) return;
    const int lineHeight = kvr_detail::FontLineHeight(Font());
    // Rounded up, and filled column by column: five buttons in two columns give 3 per column, so
    // button 4 is in the second column, second row. With a width of 185, a height of 107 and a
    // line height of 13, buttons are 87 by 29 and button 4 stands at 95, 44. The early return for
    // an empty list keeps perColumn above zero.
    const int perColumn = (ButtonCount() + FColumns - 1) / FColumns;
    const int buttonWidth = std::max(0, (Width() - 10) / FColumns);
    const int room = std::max(0, Height() - lineHeight - 5);
    const int buttonHeight = room / perColumn;
    // What does not divide evenly is shared above and below the rows.
    const int top = lineHeight + 1 + (room % perColumn) / 2;
    for (int i = 0; i < ButtonCount(); ++i)
        Buttons(i)->SetBounds((i / perColumn) * buttonWidth + 8,
                              (i % perColumn) * buttonHeight + top, buttonWidth, buttonHeight);
}

void TCustomRadioGroup::ButtonClicked(TGroupButton* button) {
    if (FUpdating) return;
    auto it = std::find(FButtons.begin(), FButtons.end(), button);
    if (it == FButtons.end()) return;
    // Stored before Click, so that an OnClick handler reads the new ItemIndex.
    FItemIndex = static_cast<int>(it - FButtons.begin());
    for (int i = 0; i < ButtonCount(); ++i)
        Buttons(i)->SetTabStop(i == FItemIndex);
    Click();
}

void TCustomRadioGroup::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    inherited::SetBounds(ALeft, ATop, AWidth, AHeight);
    // Has to follow the inherited call, as the layout is worked out from the new Width and Height.
    ArrangeButtons();
}

void TCustomRadioGroup::WndProc(TMessage& Message) {
    inherited::WndProc(Message);
    switch (Message.Msg) {
    // The first row starts below a line of caption text, so a new font height moves all the rows.
    case CM_FONTCHANGED:
        ArrangeButtons();
        break;
    case CM_ENABLEDCHANGED:
        for (TGroupButton* b : FButtons)
            b->SetEnabled(Enabled());
        break;
    default:
        break;
    }
}

// ---- Published properties.
using kvr_detail::AddProps;
using kvr_detail::CommonProps;

KVR_IMPLEMENT_CLASS(TGroupButton, TRadioButton) {}
KVR_IMPLEMENT_CLASS(TCustomRadioGroup, TCustomGroupBox) {}
KVR_IMPLEMENT_CLASS(TRadioGroup, TCustomRadioGroup) {
    using R = TRadioGroup;
    info.Properties = CommonProps({"Align", "Anchors", "BiDiMode", "Caption", "Color"});
    AddProps(info.Properties, {Prop<&R::Columns, &R::SetColumns>("Columns").WithDefault(1)});
    AddProps(info.Properties, CommonProps({"Constraints", "Ctl3D", "DragCursor", "DragKind",
                                           "DragMode", "Enabled", "Font"}));
    // ItemIndex stands before Items here, so it can be read when there are no items yet;
    // SetItemIndex allows for that while loading.
    AddProps(info.Properties,
             {
                 Prop<&R::ItemIndex, &R::SetItemIndex>("ItemIndex").WithDefault(-1),
                 Prop<&R::Items, &R::SetItems>("Items"),
             });
    AddProps(info.Properties,
             CommonProps({"ParentBiDiMode", "ParentColor", "ParentCtl3D", "ParentFont",
                          "ParentShowHint", "PopupMenu",   "ShowHint",    "TabOrder",
                          "TabStop",        "Visible",     "OnClick",     "OnContextPopup",
                          "OnDragDrop",     "OnDragOver",  "OnEndDock",   "OnEndDrag",
                          "OnEnter",        "OnExit",      "OnStartDock", "OnStartDrag"}));
}
