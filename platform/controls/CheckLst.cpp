/*
 * Draws and toggles check boxes in front of list items, with each item's check, enabled and header
 * flags kept in the list's own item records. The setters repaint only on a real change and raise
 * no event. User input takes another path: a click in the indent or a space goes to
 * ToggleClickCheck, which picks the next state, stores it through SetState and then raises
 * OnClickCheck. DrawIndent paints the box, DrawItem the rest of the row.
 */
#include "controls/CheckLst.h"

#include "controls/PublishedProps.h"

#include <algorithm>

TCheckListBox::TCheckListBox(TComponent* AOwner) : TCustomListBox(AOwner) {}

TCheckBoxState TCheckListBox::State(int index) const {
    return static_cast<TCheckBoxState>(ItemList()->Item(index).State);
}

void TCheckListBox::SetState(int index, TCheckBoxState value) {
    kvr_detail::TItemRecord& item = ItemList()->Item(index);
    if (item.State == value) return;
    item.State = value;
    Invalidate();
}

bool TCheckListBox::ItemEnabled(int index) const {
    return ItemList()->Item(index).Enabled;
}

void TCheckListBox::SetItemEnabled(int index, bool value) {
    kvr_detail::TItemRecord& item = ItemList()->Item(index);
    if (item.Enabled == value) return;
    item.Enabled = value;
    Invalidate();
}

void TCheckListBox::SetFlat(bool value) {
    if (FFlat == value) return;
    FFlat = value;
    Invalidate();
}

bool TCheckListBox::Header(int index) const {
    return ItemList()->Item(index).Header;
}

void TCheckListBox::SetHeader(int index, bool value) {
    kvr_detail::TItemRecord& item = ItemList()->Item(index);
    if (item.Header == value) return;
    item.Header = value;
    Invalidate();
}

void TCheckListBox::SetHeaderColor(TColor value) {
    if (FHeaderColor == value) return;
    FHeaderColor = value;
    Invalidate();
}

void TCheckListBox::SetHeaderBackgroundColor(TColor value) {
    if (FHeaderBackgroundColor == value) return;
    FHeaderBackgroundColor = value;
    Invalidate();
}

void TCheckListBox::DrawItem(int index, TRect rect, TOwnerDrawState state) {
    // The range test comes first because Header looks the index up in the item records.
    if (index >= 0 && index < Count() && Header(index)) {
        // A header row: no check box, its own colours over the whole row.
        TCanvas* canvas = Canvas();
        // The text rectangle starts after the indent, so it grows left by 15 pixels to colour the
        // place of the missing box too.
        rect.Left -= CheckWidth();
        canvas->Brush()->SetColor(FHeaderBackgroundColor);
        canvas->Font()->SetColor(FHeaderColor);
        canvas->FillRect(rect);
        // Without odSelected the inherited drawing does not see a header as selected.
        state.Exclude(odSelected);
    }
    inherited::DrawItem(index, rect, state);
}

void TCheckListBox::DrawIndent(int index, const TRect& rect) {
    if (Header(index)) return;
    const int box = 13;
    // Centres the box: in an indent 15 wide and 16 high, the 13 pixel box starts 1 pixel in and 1
    // pixel down.
    TRect r = Bounds(rect.Left + (rect.Width() - box) / 2, rect.Top + (rect.Height() - box) / 2,
                     box, box);
    UINT state = DFCS_BUTTONCHECK;
    switch (State(index)) {
    case cbChecked:
        state |= DFCS_CHECKED;
        break;
    case cbGrayed:
        state |= DFCS_BUTTON3STATE | DFCS_CHECKED;
        break;
    case cbUnchecked:
        break;
    }
    if (FFlat) state |= DFCS_FLAT;
    if (!ItemEnabled(index) || !Enabled()) state |= DFCS_INACTIVE;
    DrawFrameControl(Canvas()->Handle(), &r, DFC_BUTTON, state);
}

void TCheckListBox::ToggleClickCheck(int index) {
    // An index of -1 (no item selected), a disabled item and a header are ignored, and no event is
    // raised.
    if (index < 0 || index >= Count() || !ItemEnabled(index) || Header(index)) return;
    TCheckBoxState next = cbUnchecked;
    switch (State(index)) {
    case cbUnchecked:
        next = cbChecked;
        break;
    case cbChecked:
        // With AllowGrayed the cycle is unchecked, checked, grayed, unchecked; without it a gray
        // state set by code still leaves to unchecked.
        next = FAllowGrayed ? cbGrayed : cbUnchecked;
        break;
    case cbGrayed:
        next = cbUnchecked;
        break;
    }
    // Stored before the event, so a handler reads the new state.
    SetState(index, next);
    ClickCheck();
}

void TCheckListBox::ClickCheck() {
    if (OnClickCheck) OnClickCheck(this);
}

bool TCheckListBox::IndentClick(int index, TPoint p) {
    TRect r = ItemRect(index);
    // The right edge is exclusive: with Left 0, X 14 hits the box and X 15 does not.
    if (p.X < r.Left || p.X >= r.Left + CheckWidth()) return false;
    ToggleClickCheck(index);
    return true;
}

void TCheckListBox::KeyPress(char& Key) {
    inherited::KeyPress(Key);
    // Key is read after the inherited call, so a key cleared there toggles nothing.
    if (Key == ' ') {
        ToggleClickCheck(ItemIndex());
        Key = 0;
    }
}

// ---- Published properties.
using kvr_detail::AddProps;

KVR_IMPLEMENT_CLASS(TCheckListBox, TCustomListBox) {
    info.Properties = {
        Prop<&TCheckListBox::AllowGrayed, &TCheckListBox::SetAllowGrayed>("AllowGrayed")
            .WithDefault(false),
    };
    AddProps(info.Properties, kvr_detail::ListProps(true));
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
