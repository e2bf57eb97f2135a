/*
 * Implements a combo box that paints itself and keeps its own text, items and selection, answering
 * the standard combo box messages without a native control behind it. FItemIndex, FItems and FEdit
 * hold the state, and FList points to the drop-down window only while that is open. Keys, wheel
 * and mouse all end in SelectByUser, which updates the state first and then sends a notification
 * through the parent; WndProc raises the events when the same code arrives as CN_COMMAND.
 * SetItemIndex and the CB_ messages change the selection without that notification. The closed
 * field, the drop-down rows and the rows of a simple combo box all go through PaintItem.
 */
#include <algorithm>
#include <cctype>
#include <cstring>

#include "controls/ControlPaint.h"
#include "controls/ControlsPrivate.h"

#include "controls/PublishedProps.h"
#include "controls/StdCtrls.h"

using kvr_detail::FontLineHeight;

using kvr_detail::TItemsChange;

// The list that drops down below a combo box: a pop-up window of its own, so that it can
// reach beyond the form. It holds the mouse while it is open.
class TComboListWindow : public TCustomControl {
    KVR_CLASS(TComboListWindow, TCustomControl)
public:
    explicit TComboListWindow(TComponent* AOwner) : TCustomControl(AOwner) {}
    // Must be set right after creation: the sizing, painting and mouse code here uses it without a
    // null check.
    TCustomComboBox* Combo = nullptr;
    // Index of the first row shown; painting and hit testing both start from it.
    int Top = 0;

    // Never below one, so an empty list still has a row and divisions stay defined. With a
    // DropDownCount of 8, 3 items give 3 rows and 20 items give 8.
    int VisibleRows() const {
        return std::max(1, std::min(Combo->DropDownCount(), Combo->Items()->Count()));
    }
    // Adds up the heights from Top, since rows may differ in height. A point below the last item
    // gives -1, but a negative y would give Top, so callers check first that the point is inside
    // the window.
    int RowAt(int y) const {
        int yy = 0;
        for (int i = Top; i < Combo->Items()->Count(); ++i) {
            int h = Combo->HeightOf(i);
            if (y < yy + h) return i;
            yy += h;
        }
        return -1;
    }
    // Shown without taking the activation (and so the focus) from the combo box's form.
    void ShowNoActivate() {
        // Hidden first, so that creating the handle does not show the window. FVisible is then set
        // directly, which leaves the showing to SW_SHOWNA, the call that does not activate.
        SetVisible(false);
        HandleNeeded();
        FVisible = true;
        ShowWindow(Handle(), SW_SHOWNA);
    }
    // Scrolls no further than needed to bring the index into view. With Top 0 and 8 visible rows,
    // index 10 moves Top to 3, showing rows 3 to 10. A negative index, meaning no selection,
    // leaves the position alone.
    void Reveal(int index) {
        if (index < 0) return;
        if (index < Top) Top = index;
        while (index >= Top + VisibleRows())
            ++Top;
        Invalidate();
    }

protected:
    void CreateParams(TCreateParams& params) override {
        inherited::CreateParams(params);
        // The inherited styles are replaced, not extended: with WS_POPUP and no parent the window
        // is not clipped to the form, and its bounds are screen coordinates, as SetDroppedDown
        // passes them.
        params.Style = WS_POPUP | WS_BORDER | WS_CLIPSIBLINGS;
        params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
        params.WndParent = nullptr;
    }
    void PaintWindow(HDC DC) override {
        TRect client = ClientRect();
        HBRUSH back = CreateSolidBrush(static_cast<COLORREF>(ColorToRGB(Combo->Color())));
        FillRect(DC, &client, back);
        DeleteObject(back);
        const int count = Combo->Items()->Count();
        const bool scroll = count > Combo->DropDownCount();
        TRect area = client;
        // The scroll strip takes its width from the rows, and the mouse code below tests for the
        // same strip with the same condition and width.
        if (scroll) area.Right -= kvr_detail::ScrollBarSize();
        int y = 0;
        for (int i = Top; i < count && y < area.Bottom; ++i) {
            int h = Combo->HeightOf(i);
            TOwnerDrawState state;
            if (i == Combo->ItemIndex()) state = TOwnerDrawState{odSelected, odFocused};
            Combo->PaintItem(DC, i, Rect(area.Left, y, area.Right, y + h), state);
            y += h;
        }
        if (scroll) {
            // PaintItem detaches the combo box's shared canvas when it ends, so the canvas has to
            // be attached again for the scroll bar.
            TCanvas* canvas = Combo->Canvas();
            canvas->SetHandle(DC);
            // The largest value Top can reach, kept at one or more because it is a divisor. With
            // 20 items, 8 visible rows and Top 6, the position is 6/12 = 0.5 and the visible share
            // is 8/20 = 0.4.
            int range = std::max(1, count - VisibleRows());
            kvr_detail::DrawScrollBar(canvas, Rect(area.Right, 0, client.Right, client.Bottom),
                                      true, true, static_cast<double>(Top) / range,
                                      static_cast<double>(VisibleRows()) / count);
            canvas->SetHandle(nullptr);
        }
    }
    void WndProc(TMessage& Message) override {
        switch (Message.Msg) {
        case WM_MOUSEMOVE: {
            TWMMouse m(Message);
            TRect client = ClientRect();
            // The capture also delivers moves from outside the window, so the point is checked.
            // Dragging with the left button held selects each new row it meets, and each such
            // change is notified.
            if (PtInRect(&client, m.Pos()) && (m.Keys & MK_LBUTTON)) {
                int row = RowAt(m.YPos);
                if (row >= 0 && row != Combo->ItemIndex()) Combo->SelectByUser(row);
            }
            return;
        }
        case WM_LBUTTONDOWN: {
            TWMMouse m(Message);
            TRect client = ClientRect();
            if (!PtInRect(&client, m.Pos())) {
                // A press anywhere else closes the list and leaves the selection alone.
                Combo->SetDroppedDown(false);
                // Closing has freed this window, so nothing after that call may use a member.
                return;
            }
            if (Combo->Items()->Count() > Combo->DropDownCount() &&
                m.XPos >= client.Right - kvr_detail::ScrollBarSize()) {
                // A press in the upper half of the strip scrolls one row up, in the lower half one
                // row down. With 20 items and 8 visible rows Top stays within 0 to 12. The
                // selection does not change.
                Top = std::clamp(Top + (m.YPos < client.Height() / 2 ? -1 : 1), 0,
                                 Combo->Items()->Count() - VisibleRows());
                Invalidate();
                return;
            }
            // The press selects but leaves the list open; the release closes it.
            int row = RowAt(m.YPos);
            if (row >= 0 && row != Combo->ItemIndex()) Combo->SelectByUser(row);
            return;
        }
        case WM_LBUTTONUP: {
            TWMMouse m(Message);
            TRect client = ClientRect();
            // Only a release over a row area closes the list. The press that opened it hands the
            // capture to this window, so its release arrives here with a point outside and must
            // not close the list again. A release on the scroll strip is left out as well.
            if (PtInRect(&client, m.Pos()) &&
                !(Combo->Items()->Count() > Combo->DropDownCount() &&
                  m.XPos >= client.Right - kvr_detail::ScrollBarSize())) {
                int row = RowAt(m.YPos);
                if (row >= 0 && row != Combo->ItemIndex()) Combo->SelectByUser(row);
                Combo->SetDroppedDown(false);
            }
            return;
        }
        case WM_MOUSEWHEEL: {
            TWMMouseWheel m(Message);
            // One row for each full wheel notch; the integer division turns a smaller delta into
            // no movement. The inner max matters for an empty list, where 0 items less 1 visible
            // row would give an upper bound of -1, below the lower one.
            Top = std::clamp(Top - m.WheelDelta / WHEEL_DELTA, 0,
                             std::max(0, Combo->Items()->Count() - VisibleRows()));
            Invalidate();
            return;
        }
        // Swallowed here, so losing the capture does not close the list. SetDroppedDown causes
        // this message itself when it releases the capture during a close.
        case WM_CAPTURECHANGED:
            return;
        default:
            break;
        }
        inherited::WndProc(Message);
    }
};

KVR_IMPLEMENT_CLASS(TComboListWindow, TCustomControl) {}

TCustomComboBox::TCustomComboBox(TComponent* AOwner)
    : TWinControl(AOwner), FItems(kvr_detail::TItemStrings::Create()), FCanvas(TCanvas::Create()) {
    // Lets ItemsChanged keep FItemIndex on the same item whenever the list is edited, whether
    // through Items or through a CB_ message.
    FItems->OnItemsChange = [this](TItemsChange change, int index) { ItemsChanged(change, index); };
    SetControlStyle(TControlStyle{csSetCaption, csDoubleClicks, csFixedHeight});
    FTabStop = true;
    // Without this the parent's colour could take the place of the window colour set next.
    FParentColor = false;
    FColor = clWindow;
    FItemHeight = 16;
    SetBounds(Left(), Top(), 145, EditHeight());
}

// FList is cleared before the window is freed, so anything triggered meanwhile finds the list
// closed. No CBN_CLOSEUP is sent on this path. The items go last, because the list window reads
// them through its Combo pointer.
TCustomComboBox::~TCustomComboBox() {
    if (FList) {
        TComboListWindow* list = FList;
        FList = nullptr;
        list->Free();
    }
    FItems->Free();
}

TStrings* TCustomComboBox::Items() const {
    return FItems;
}
// Assigns into the existing list instead of swapping the pointer, so the change hook set in the
// constructor stays attached.
void TCustomComboBox::SetItems(TStrings* value) {
    FItems->Assign(value);
}

void TCustomComboBox::CreateParams(TCreateParams& params) {
    inherited::CreateParams(params);
    CreateSubClass(params, "COMBOBOX");
    // The text lives in FEdit, not in the window, so a window that is created again starts with
    // the current text.
    params.Caption = FEdit.Text();
    params.Style |=
        static_cast<DWORD>(WS_TABSTOP) | static_cast<DWORD>(CBS_HASSTRINGS | CBS_AUTOHSCROLL);
    // Both owner-draw styles build on CBS_DROPDOWNLIST, so they have no edit part.
    switch (FStyle) {
    case csDropDown:
        params.Style |= CBS_DROPDOWN;
        break;
    case csSimple:
        params.Style |= CBS_SIMPLE;
        break;
    case csDropDownList:
        params.Style |= CBS_DROPDOWNLIST;
        break;
    case csOwnerDrawFixed:
        params.Style |= static_cast<DWORD>(CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED);
        break;
    case csOwnerDrawVariable:
        params.Style |= static_cast<DWORD>(CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE);
        break;
    }
    if (FItems->Sorted()) params.Style |= CBS_SORT;
    if (Ctl3D())
        params.ExStyle |= WS_EX_CLIENTEDGE;
    else
        params.Style |= WS_BORDER;
}

void TCustomComboBox::CreateWnd() {
    inherited::CreateWnd();
}

void TCustomComboBox::DestroyWnd() {
    // Closed while the handle still exists, since Notify drops the CBN_CLOSEUP once there is none.
    SetDroppedDown(false);
    inherited::DestroyWnd();
}

// ---- Properties.

void TCustomComboBox::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    // The closed control is as high as its selection field; only a simple one is sized freely.
    if (FStyle != csSimple) AHeight = EditHeight();
    inherited::SetBounds(ALeft, ATop, AWidth, AHeight);
}

// Applies the index that SetItemIndex held back during loading, now that the items are there. The
// inherited call comes first because it ends the loading state; otherwise the index would only be
// stored again. The bounds are set once more because a style or font read from the form can change
// the height of the field.
void TCustomComboBox::Loaded() {
    inherited::Loaded();
    if (FPendingIndex >= 0) SetItemIndex(FPendingIndex);
    FPendingIndex = -1;
    SetBounds(Left(), Top(), Width(), Height());
}

// The selection as set by code: no notification is sent, so no change event follows. An index
// outside the items becomes -1.
void TCustomComboBox::SetItemIndex(int value) {
    if (ComponentState().Contains(csLoading)) {
        // The items of a form resource come after the index.
        FPendingIndex = value;
        return;
    }
    if (value < -1 || value >= FItems->Count()) value = -1;
    FItemIndex = value;
    SyncTextToItem();
    if (FList) FList->Reveal(value);
    Invalidate();
}

// Copies the selected item into the text. With nothing selected, a style with an edit part keeps
// what was typed, while a list-only style shows an empty field. Selecting the whole text lets the
// next typed character replace it.
void TCustomComboBox::SyncTextToItem() {
    if (FItemIndex >= 0)
        FEdit.SetText(FItems->Get(FItemIndex));
    else if (!HasEdit())
        FEdit.SetText("");
    if (HasEdit()) FEdit.SelectAll();
}

// A height of 0 marks an item as not measured, so HeightOf measures it again under the new style.
// The window is recreated because CreateParams turns the style into window style bits.
void TCustomComboBox::SetStyle(TComboBoxStyle value) {
    if (FStyle == value) return;
    FStyle = value;
    for (int i = 0; i < FItems->Count(); ++i)
        FItems->Item(i).Height = 0;
    if (value != csSimple) SetBounds(Left(), Top(), Width(), EditHeight());
    RecreateWnd();
}

// Plain styles follow the font and ignore FItemHeight, so a height set through SetItemHeight shows
// only in the owner-draw styles.
int TCustomComboBox::ItemHeight() const {
    if (IsOwnerDraw()) return FItemHeight;
    return FontLineHeight(Font());
}

void TCustomComboBox::SetItemHeight(int value) {
    if (value <= 0 || value == FItemHeight) return;
    FItemHeight = value;
    for (int i = 0; i < FItems->Count(); ++i)
        FItems->Item(i).Height = 0;
    if (FStyle != csSimple) SetBounds(Left(), Top(), Width(), EditHeight());
    Invalidate();
}

// The selection field is an item high (two more for the plain styles), inside a sunken edge
// and a one-pixel margin.
int TCustomComboBox::EditHeight() const {
    // A font line of 13 pixels gives a plain combo box 13 + 2 + 6 = 21 pixels; an owner-drawn one
    // with an item height of 16 gets 16 + 0 + 6 = 22. Code that subtracts 4 or 6 from this value
    // relies on the same parts.
    return ItemHeight() + (IsOwnerDraw() ? 0 : 2) + 6;
}

bool TCustomComboBox::Sorted() const {
    return FItems->Sorted();
}

// Sorting moves the items, so the selected one is found again by its text; among equal texts it
// may be another one than before. The separate flag tells a selected empty string from no
// selection. No notification is sent.
void TCustomComboBox::SetSorted(bool value) {
    if (Sorted() == value) return;
    std::string current = FItemIndex >= 0 ? FItems->Get(FItemIndex) : std::string();
    bool had = FItemIndex >= 0;
    FItems->SetSorted(value);
    if (had) FItemIndex = FItems->IndexOf(current);
    Invalidate();
}

void TCustomComboBox::SelectAll() {
    FEdit.SelectAll();
    Invalidate();
}

// Clearing the items resets the selection through ItemsChanged, which leaves the text of an edit
// part in place, so the text is emptied here too.
void TCustomComboBox::Clear() {
    FItems->Clear();
    FEdit.SetText("");
    Invalidate();
}

// Only the variable style has heights of its own. Each is measured on first use and kept in the
// item record until a style, font or item height change sets it to 0. Measuring starts from
// FItemHeight, which stands if there is no OnMeasureItem handler, and the result is at least 1 so
// that it counts as measured.
int TCustomComboBox::HeightOf(int index) const {
    if (FStyle != csOwnerDrawVariable) return ItemHeight();
    kvr_detail::TItemRecord& item = FItems->Item(index);
    if (item.Height <= 0) {
        int h = FItemHeight;
        const_cast<TCustomComboBox*>(this)->MeasureItem(index, h);
        item.Height = std::max(1, h);
    }
    return item.Height;
}

void TCustomComboBox::SetDroppedDown(bool value) {
    if (value == DroppedDown()) return;
    if (value) {
        if (!HandleAllocated() || FStyle == csSimple) return;
        // Sent before the rows are counted, so an OnDropDown handler can still fill or change the
        // items and the window is sized for the result.
        Notify(CBN_DROPDOWN);
        TComboListWindow* list = TComboListWindow::Create(nullptr);
        list->Combo = this;
        list->SetColor(Color());
        int h = 0;
        int rows = std::max(1, std::min(FDropDownCount, FItems->Count()));
        // An empty list gets one blank row of the normal height.
        for (int i = 0; i < rows; ++i)
            h += i < FItems->Count() ? HeightOf(i) : ItemHeight();
        TRect window;
        GetWindowRect(Handle(), &window);
        // GetWindowRect gives screen coordinates, which the pop-up needs. The two extra pixels are
        // its border, one above and one below.
        list->SetBounds(window.Left, window.Bottom, Width(), h + 2);
        FList = list;
        FDropIndex = FItemIndex;
        list->Reveal(std::max(0, FItemIndex));
        list->ShowNoActivate();
        // The capture sends presses made elsewhere to the list window too, which is how a click
        // outside closes it.
        SetCapture(list->Handle());
        Invalidate();
    } else {
        TComboListWindow* list = FList;
        // Cleared before the capture is released and the window freed, as both can send messages
        // that come back here. The close is notified last, so that an OnCloseUp handler finds the
        // list gone.
        FList = nullptr;
        if (list->HandleAllocated() && GetCapture() == list->Handle()) ReleaseCapture();
        list->Free();
        Invalidate();
        Notify(CBN_CLOSEUP);
    }
}

std::vector<HWND> TCustomComboBox::OpenPopups() const {
    if (FList && FList->HandleAllocated()) return {FList->Handle()};
    return {};
}

// ---- Items and selection.

void TCustomComboBox::ItemsChanged(TItemsChange change, int index) {
    // Keeps the selection on the same item without notifying. With index 3 selected, an insertion
    // at 1 makes it 4 and a deletion at 1 brings it back to 3; deleting the selected item itself
    // gives -1. Text in an edit part survives the loss of its item.
    switch (change) {
    case TItemsChange::BeginUpdate:
        return;
    case TItemsChange::Inserted:
        if (FItemIndex >= index && FItemIndex >= 0) ++FItemIndex;
        break;
    case TItemsChange::Deleted:
        if (FItemIndex == index) {
            FItemIndex = -1;
            if (!HasEdit()) FEdit.SetText("");
        } else if (FItemIndex > index) {
            --FItemIndex;
        }
        break;
    case TItemsChange::Cleared:
        FItemIndex = -1;
        if (!HasEdit()) FEdit.SetText("");
        break;
    default:
        break;
    }
    // During a batch update the index is still adjusted for each change, but repainting waits
    // until the update count is zero.
    if (FItems->UpdateCount() == 0) {
        Invalidate();
        if (FList) FList->Invalidate();
    }
}

// Sends the code to the parent in the form a native combo box uses, with the handle in LParam to
// identify the sender. SendMessage returns only after the handlers have run. Without a parent
// window nothing is sent, and so no event is raised.
void TCustomComboBox::Notify(int code) {
    if (!HandleAllocated() || !Parent() || !Parent()->HandleAllocated()) return;
    SendMessage(Parent()->Handle(), WM_COMMAND, MAKEWPARAM(0, static_cast<WORD>(code)),
                reinterpret_cast<LPARAM>(Handle()));
}

// The common path for keys, wheel and mouse. The index is clamped, so callers may step past either
// end: 10 in a list of 10 items becomes 9. Choosing the current item again does nothing. Notify
// comes last, so handlers already see the new index and text.
void TCustomComboBox::SelectByUser(int index) {
    if (FItems->Count() == 0) return;
    index = std::clamp(index, 0, FItems->Count() - 1);
    if (index == FItemIndex) return;
    FItemIndex = index;
    SyncTextToItem();
    if (FList) FList->Reveal(index);
    Invalidate();
    Notify(CBN_SELCHANGE);
}

void TCustomComboBox::Change() {
    if (OnChange) OnChange(this);
}

void TCustomComboBox::Select() {
    if (OnSelect) OnSelect(this);
}

void TCustomComboBox::DropDown() {
    if (OnDropDown) OnDropDown(this);
}

void TCustomComboBox::CloseUp() {
    if (OnCloseUp) OnCloseUp(this);
}

// ---- Owner draw.

void TCustomComboBox::MeasureItem(int index, int& height) {
    if (OnMeasureItem) OnMeasureItem(this, index, height);
}

// A handler takes over the whole drawing. Otherwise the background is filled with the brush
// PaintItem has set, and an index of -1 leaves it at that. The text is centred by the height of a
// fixed sample, so it sits level in every row: 14 pixels of text in a 20-pixel row start 3 pixels
// down.
void TCustomComboBox::DrawItem(int index, TRect rect, TOwnerDrawState state) {
    if (OnDrawItem) {
        OnDrawItem(this, index, rect, state);
        return;
    }
    FCanvas->FillRect(rect);
    if (index >= 0 && index < FItems->Count()) {
        std::string text = FItems->Get(index);
        FCanvas->TextOut(rect.Left + 2, rect.Top + (rect.Height() - FCanvas->TextHeight("Wg")) / 2,
                         text);
    }
}

void TCustomComboBox::PaintItem(HDC dc, int index, const TRect& rect, TOwnerDrawState state) {
    // The clipping keeps a handler that draws too much out of the neighbouring rows, and RestoreDC
    // lifts it again for the next item.
    int saved = SaveDC(dc);
    IntersectClipRect(dc, rect.Left, rect.Top, rect.Right, rect.Bottom);
    FCanvas->SetHandle(dc);
    FCanvas->SetFont(Font());
    FCanvas->Brush()->SetStyle(bsSolid);
    if (!Enabled()) state.Include(odDisabled);
    if (state.Contains(odSelected)) {
        FCanvas->Brush()->SetColor(clHighlight);
        FCanvas->Font()->SetColor(clHighlightText);
    } else {
        FCanvas->Brush()->SetColor(Color());
        if (!Enabled()) FCanvas->Font()->SetColor(clGrayText);
    }
    // Transparent text, so that a plain TextOut in DrawItem keeps the item's background.
    FCanvas->RequiredState({csHandleValid, csFontValid, csBrushValid});
    SetBkMode(dc, TRANSPARENT);
    DrawItem(index, rect, state);
    if (state.Contains(odFocused)) {
        // DrawItem may have left another brush style on the canvas, so it is set back before the
        // focus frame is drawn.
        FCanvas->Brush()->SetStyle(bsSolid);
        FCanvas->DrawFocusRect(rect);
    }
    // The canvas lets go of the DC before the saved state is restored, and the DC itself belongs
    // to the caller.
    FCanvas->SetHandle(nullptr);
    RestoreDC(dc, saved);
}

// ---- Painting.

TRect TCustomComboBox::ButtonRect() const {
    TRect client = ClientRect();
    int w = GetSystemMetrics(SM_CXVSCROLL);
    // In a simple combo box the edit part is only the top strip of the client area, EditHeight()
    // less 4 pixels. PaintWindow and the mouse code use the same figure, so the three must change
    // together.
    int bottom = FStyle == csSimple ? std::min(client.Bottom, EditHeight() - 4) : client.Bottom;
    return Rect(client.Right - w, client.Top, client.Right, bottom);
}

void TCustomComboBox::WMPaint(TWMPaint& Message) {
    PaintHandler(Message);
}

void TCustomComboBox::PaintWindow(HDC DC) {
    TRect client = ClientRect();
    const bool focused = HandleAllocated() && GetFocus() == Handle();
    HBRUSH back =
        CreateSolidBrush(static_cast<COLORREF>(ColorToRGB(Enabled() ? Color() : clBtnFace)));
    FillRect(DC, &client, back);
    DeleteObject(back);
    TRect field = client;
    if (FStyle != csSimple) {
        TRect button = ButtonRect();
        UINT state = DFCS_SCROLLCOMBOBOX;
        if (FButtonDown || FList) state |= DFCS_PUSHED;
        if (!Enabled()) state |= DFCS_INACTIVE;
        DrawFrameControl(DC, &button, DFC_SCROLL, state);
        field.Right = button.Left;
    } else {
        field.Bottom = std::min(client.Bottom, EditHeight() - 4);
    }
    // List-only styles draw the selected item as if it were a row; odComboBoxEdit lets a handler
    // tell the field from the list. The highlight is left to the open list while there is one.
    // With the focus and no selection the index passed on is -1, which an OnDrawItem handler has
    // to expect.
    if (!HasEdit()) {
        TRect item = field;
        InflateRect(&item, -1, -1);
        TOwnerDrawState state{odComboBoxEdit};
        if (focused && !FList) state = state + TOwnerDrawState{odSelected, odFocused};
        if (FItemIndex >= 0 || focused) PaintItem(DC, FItemIndex, item, state);
        return;
    }
    // The edit part: the text with its selection and caret.
    FCanvas->SetHandle(DC);
    FCanvas->SetFont(Font());
    TRect text = field;
    InflateRect(&text, -2, -1);
    int saved = SaveDC(DC);
    IntersectClipRect(DC, text.Left, text.Top, text.Right, text.Bottom);
    FCanvas->RequiredState({csHandleValid, csFontValid, csBrushValid});
    SetBkMode(DC, TRANSPARENT);
    const std::string& s = FEdit.Text();
    int y = text.Top + (text.Height() - FCanvas->TextHeight("Wg")) / 2;
    SetTextColor(DC, static_cast<COLORREF>(ColorToRGB(Enabled() ? Font()->Color() : clGrayText)));
    TextOut(DC, text.Left, y, s.c_str(), static_cast<int>(s.size()));
    // The full text is already drawn, and the selected part is painted over it. Its edges come
    // from the widths of the text before them: for characters 1 to 3 of "hello" these are the
    // widths of "h" and "hel".
    if (focused && FEdit.HasSelection()) {
        int xa = text.Left + FCanvas->TextWidth(s.substr(0, static_cast<size_t>(FEdit.SelStart())));
        int xb = text.Left + FCanvas->TextWidth(s.substr(0, static_cast<size_t>(FEdit.SelEnd())));
        TRect sel = Rect(xa, y, xb, y + FCanvas->TextHeight("Wg"));
        FCanvas->Brush()->SetColor(clHighlight);
        FCanvas->FillRect(sel);
        SetBkMode(DC, TRANSPARENT);
        SetTextColor(DC, static_cast<COLORREF>(ColorToRGB(clHighlightText)));
        std::string part = FEdit.SelText();
        TextOut(DC, xa, y, part.c_str(), static_cast<int>(part.size()));
    } else if (focused) {
        // The caret is a filled bar one pixel wide, painted with the rest and only when focused
        // without a selection, so each caret move needs an Invalidate.
        int x = text.Left + FCanvas->TextWidth(s.substr(0, static_cast<size_t>(FEdit.Caret())));
        TRect caret = Rect(x, y, x + 1, y + FCanvas->TextHeight("Wg"));
        FCanvas->Brush()->SetColor(Font()->Color());
        FCanvas->FillRect(caret);
    }
    RestoreDC(DC, saved);
    FCanvas->SetHandle(nullptr);
    if (FStyle == csSimple) {
        // The list of a simple combo box stays open below the edit.
        TRect list = Rect(client.Left, field.Bottom + 1, client.Right, client.Bottom);
        HBRUSH frame = CreateSolidBrush(static_cast<COLORREF>(ColorToRGB(clWindowFrame)));
        FrameRect(DC, &list, frame);
        DeleteObject(frame);
        InflateRect(&list, -1, -1);
        // Rows always start at item 0 and stop at the bottom edge, where the last one is cut off.
        // The click code in DefaultHandler walks the same heights, so both must agree.
        int yy = list.Top;
        for (int i = 0; i < FItems->Count() && yy < list.Bottom; ++i) {
            int h = HeightOf(i);
            TOwnerDrawState state;
            if (i == FItemIndex) state.Include(odSelected);
            PaintItem(DC, i, Rect(list.Left, yy, list.Right, std::min(yy + h, list.Bottom)), state);
            yy += h;
        }
    }
}

// ---- Messages.

bool TCustomComboBox::ComboKey(WORD key, TShiftState shift) {
    // Returns true when the key has been used up; false leaves it to the edit part or the
    // inherited handling in WM_KEYDOWN.
    const int count = FItems->Count();
    if (key == VK_F4 || (shift.Contains(ssAlt) && (key == VK_DOWN || key == VK_UP))) {
        SetDroppedDown(!DroppedDown());
        return true;
    }
    if (FList && (key == VK_RETURN || key == VK_ESCAPE)) {
        if (key == VK_RETURN) Notify(CBN_SELENDOK);
        SetDroppedDown(false);
        return true;
    }
    // A page is one row less than is visible, so one row of the old page stays in view: 8 rows
    // move by 7, and never by less than 1.
    int page = std::max(1, (FList ? FList->VisibleRows() : FDropDownCount) - 1);
    int target = FItemIndex;
    bool listKeys = !HasEdit() || FList != nullptr;
    // With the edit in charge, Home and End move its caret instead.
    if ((key == VK_HOME || key == VK_END) && !listKeys) return false;
    if (!kvr_ctl::ListKeyTarget(key, FItemIndex, page, count, target)) {
        if (key != VK_LEFT && key != VK_RIGHT) return false;
        // Left and Right step through the items only in a closed, list-only combo box; an edit
        // part needs them for its caret.
        if (HasEdit() || FList) return false;
        target = key == VK_LEFT ? FItemIndex - 1 : FItemIndex + 1;
    }
    // The clamp covers steps past either end and steps from no selection: Left from -1 gives -2,
    // which selects item 0. With no items the key is still used up.
    if (count > 0) SelectByUser(std::clamp(target, 0, count - 1));
    return true;
}

void TCustomComboBox::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_GETDLGCODE:
        // While the list is open all keys are requested, so Enter and Escape reach ComboKey
        // instead of pressing the form's default or cancel button.
        Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS | (FList ? DLGC_WANTALLKEYS : LRESULT(0));
        return;
    case CN_COMMAND: {
        TWMCommand m(Message);
        switch (static_cast<int16_t>(m.NotifyCode)) {
        // The text is brought in line first, then Click, Select and Change run in that order.
        // Typing in the edit part arrives as CBN_EDITCHANGE and runs Change alone.
        case CBN_SELCHANGE:
            SyncTextToItem();
            Click();
            Select();
            Change();
            break;
        case CBN_EDITCHANGE:
            Change();
            break;
        case CBN_DROPDOWN:
            DropDown();
            break;
        case CBN_CLOSEUP:
            CloseUp();
            break;
        default:
            break;
        }
        return;
    }
    case WM_KILLFOCUS:
        // Opening the list does not trigger this, since its window is shown without activation and
        // the focus stays here.
        SetDroppedDown(false);
        Invalidate();
        break;
    case WM_SETFOCUS:
        Invalidate();
        break;
    case CM_FONTCHANGED:
        // Runs first, so that the heights worked out below already use the new font.
        inherited::WndProc(Message);
        for (int i = 0; i < FItems->Count(); ++i)
            FItems->Item(i).Height = 0;
        if (FStyle != csSimple) SetBounds(Left(), Top(), Width(), EditHeight());
        Invalidate();
        return;
    case CM_ENABLEDCHANGED:
        if (!Enabled()) SetDroppedDown(false);
        break;
    default:
        break;
    }
    inherited::WndProc(Message);
}

void TCustomComboBox::DefaultHandler(TMessage& Message) {
    // A null LParam counts as an empty string.
    auto text = [&]() {
        return std::string(Message.LParam ? reinterpret_cast<const char*>(Message.LParam) : "");
    };
    switch (Message.Msg) {
    case WM_SETTEXT:
        if (text() == FEdit.Text()) {
            Message.Result = TRUE;
            return;
        }
        FEdit.SetText(text());
        // Without an edit part the text must be that of an item: a match selects it, anything else
        // clears both text and selection. Neither case notifies, so setting the text in code
        // raises no change event.
        if (!HasEdit()) {
            int index = FItems->IndexOf(FEdit.Text());
            FItemIndex = index;
            if (index < 0) FEdit.SetText("");
        }
        Invalidate();
        Message.Result = TRUE;
        return;
    case WM_GETTEXT:
        Message.Result = CopyTextToBuffer(FEdit.Text(), Message.WParam, Message.LParam);
        return;
    case WM_GETTEXTLENGTH:
        Message.Result = static_cast<LRESULT>(FEdit.Text().size());
        return;
    case CB_ADDSTRING:
        Message.Result = FItems->Add(text());
        return;
    case CB_INSERTSTRING: {
        int index = static_cast<int>(static_cast<intptr_t>(Message.WParam));
        // A negative index, such as the usual -1, appends to the end.
        if (index < 0) index = FItems->Count();
        if (index > FItems->Count()) {
            Message.Result = CB_ERR;
            return;
        }
        FItems->Insert(index, text());
        Message.Result = index;
        return;
    }
    case CB_DELETESTRING: {
        int index = static_cast<int>(Message.WParam);
        if (!FItems->ValidIndex(index)) {
            Message.Result = CB_ERR;
            return;
        }
        FItems->Delete(index);
        Message.Result = FItems->Count();
        return;
    }
    case CB_RESETCONTENT:
        FItems->Clear();
        Message.Result = 0;
        return;
    case CB_GETCOUNT:
        Message.Result = FItems->Count();
        return;
    case CB_GETCURSEL:
        Message.Result = FItemIndex;
        return;
    case CB_SETCURSEL: {
        int index = static_cast<int>(static_cast<intptr_t>(Message.WParam));
        SetItemIndex(index);
        // Clearing the selection with -1 takes effect but still returns CB_ERR, because -1 is not
        // a valid item index.
        Message.Result = FItems->ValidIndex(index) ? index : CB_ERR;
        return;
    }
    case CB_GETLBTEXT:
        Message.Result = FItems->TextMessage(Message.WParam, Message.LParam, CB_ERR);
        return;
    case CB_GETLBTEXTLEN:
        Message.Result = FItems->TextLengthMessage(Message.WParam, CB_ERR);
        return;
    case CB_GETITEMDATA:
        Message.Result = FItems->DataMessage(Message.WParam, CB_ERR);
        return;
    case CB_SETITEMDATA:
        Message.Result = FItems->SetDataMessage(Message.WParam, Message.LParam, CB_ERR);
        return;
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT:
    case CB_SELECTSTRING: {
        std::string s = text();
        int start = static_cast<int>(static_cast<intptr_t>(Message.WParam));
        int count = FItems->Count();
        Message.Result = CB_ERR;
        for (int k = 1; k <= count; ++k) {
            // The search begins after the start index and wraps, testing the start item last: with
            // 5 items and a start of 3 the order is 4, 0, 1, 2, 3. A negative start begins at item
            // 0. Case is ignored; only the exact message compares whole items, the other two
            // compare the beginning, so an empty text matches the first item tested.
            int i = start < 0 ? k - 1 : (start + k) % count;
            std::string item = FItems->Get(i);
            bool match = Message.Msg == CB_FINDSTRINGEXACT
                             ? CompareText(item, s) == 0
                             : CompareText(item.substr(0, s.size()), s) == 0;
            if (match) {
                Message.Result = i;
                if (Message.Msg == CB_SELECTSTRING) SetItemIndex(i);
                break;
            }
        }
        return;
    }
    case CB_SHOWDROPDOWN:
        SetDroppedDown(Message.WParam != 0);
        Message.Result = TRUE;
        return;
    case CB_GETDROPPEDSTATE:
        Message.Result = FList ? TRUE : FALSE;
        return;
    case CB_SETITEMHEIGHT: {
        int index = static_cast<int>(static_cast<intptr_t>(Message.WParam));
        int h = static_cast<int>(Message.LParam);
        if (h <= 0 || h > 255) {
            Message.Result = CB_ERR;
            return;
        }
        // Stored in the item record, where HeightOf finds it and so does not measure that item.
        if (FStyle == csOwnerDrawVariable && FItems->ValidIndex(index))
            FItems->Item(index).Height = h;
        else if (index == -1)
            SetItemHeight(std::max(1, h - 2));
        else
            SetItemHeight(h);
        Message.Result = 0;
        return;
    }
    case CB_GETITEMHEIGHT: {
        int index = static_cast<int>(static_cast<intptr_t>(Message.WParam));
        if (index == -1)
            Message.Result = EditHeight() - 6; // the selection field
        else
            Message.Result = FItems->ValidIndex(index) ? HeightOf(index) : ItemHeight();
        return;
    }
    case CB_GETTOPINDEX:
        Message.Result = FList ? FList->Top : 0;
        return;
    case CB_LIMITTEXT:
        FEdit.SetMaxLength(static_cast<int>(Message.WParam));
        Message.Result = TRUE;
        return;
    case CB_GETEDITSEL:
        Message.Result = static_cast<LRESULT>(
            MAKELONG(static_cast<WORD>(FEdit.SelStart()), static_cast<WORD>(FEdit.SelEnd())));
        return;
    case CB_SETEDITSEL:
        // The signed casts keep a half of 0xFFFF as -1 instead of 65535.
        FEdit.SetSel(static_cast<int16_t>(LOWORD(static_cast<uintptr_t>(Message.LParam))),
                     static_cast<int16_t>(HIWORD(static_cast<uintptr_t>(Message.LParam))));
        Invalidate();
        Message.Result = TRUE;
        return;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        TWMMouse m(Message);
        if (HandleAllocated() && GetFocus() != Handle() && CanFocus()) SetFocus();
        TRect button = ButtonRect();
        if (FStyle == csSimple) {
            int h = EditHeight() - 4;
            if (m.YPos > h) {
                // Matches the painting: with an edit strip of 17 pixels the frame is drawn at 18
                // and the first row starts at 19.
                int y = h + 2;
                for (int i = 0; i < FItems->Count(); ++i) {
                    int ih = HeightOf(i);
                    if (m.YPos < y + ih) {
                        SelectByUser(i);
                        break;
                    }
                    y += ih;
                }
            }
        } else if (!HasEdit() || PtInRect(&button, m.Pos())) {
            // List-only styles open from a press anywhere in the field, those with an edit part
            // only from the button. The pushed state is set for the button alone.
            FButtonDown = PtInRect(&button, m.Pos()) != 0;
            SetDroppedDown(!DroppedDown());
        }
        Message.Result = 0;
        return;
    }
    case WM_LBUTTONUP:
        if (FButtonDown) {
            FButtonDown = false;
            Invalidate();
        }
        Message.Result = 0;
        return;
    case WM_MOUSEWHEEL: {
        TWMMouseWheel m(Message);
        // One item per message, whatever the size of the delta; SelectByUser stops at both ends.
        if (FItems->Count() > 0)
            SelectByUser(std::max(0, FItemIndex) + (m.WheelDelta > 0 ? -1 : 1));
        Message.Result = 0;
        return;
    }
    case WM_SYSKEYDOWN:
        // Alt+Down and Alt+Up open and close the list.
        if (Message.WParam == VK_DOWN || Message.WParam == VK_UP) {
            SetDroppedDown(!DroppedDown());
            Message.Result = 0;
            return;
        }
        // Other Alt combinations go on to the inherited handler, which the system's menu and
        // window keys need.
        break;
    case WM_KEYDOWN: {
        WORD key = static_cast<WORD>(Message.WParam);
        const TShiftState shift = KeyboardShiftState();
        // The list has first claim on a key. In an edit style Up and Down therefore change the
        // item, while Left, Right and, with the list closed, Home and End reach the caret code
        // below.
        if (ComboKey(key, shift)) {
            Message.Result = 0;
            return;
        }
        if (HasEdit()) {
            int caret = FEdit.Caret();
            bool extend = shift.Contains(ssShift);
            switch (key) {
            case VK_LEFT:
                FEdit.MoveTo(FEdit.PrevPos(caret), extend);
                break;
            case VK_RIGHT:
                FEdit.MoveTo(FEdit.NextPos(caret), extend);
                break;
            case VK_HOME:
                FEdit.MoveTo(0, extend);
                break;
            case VK_END:
                FEdit.MoveTo(FEdit.Length(), extend);
                break;
            case VK_DELETE:
                // Notified only when something was really deleted, so Delete at the end of the
                // text raises no change event.
                if (FEdit.DeleteForward()) Notify(CBN_EDITCHANGE);
                break;
            default:
                inherited::DefaultHandler(Message);
                return;
            }
            Invalidate();
            Message.Result = 0;
            return;
        }
        break;
    }
    case WM_CHAR: {
        char c = static_cast<char>(Message.WParam);
        if (HasEdit()) {
            // Control characters below 32, apart from backspace, change nothing. The unsigned
            // comparison lets bytes from 128 up through, which would be negative as a signed char.
            bool changed = false;
            if (c == '\b')
                changed = FEdit.DeleteBack();
            else if (static_cast<unsigned char>(c) >= 32)
                changed = FEdit.ReplaceSel(std::string(1, c));
            Invalidate();
            if (changed) Notify(CBN_EDITCHANGE);
        } else if (static_cast<unsigned char>(c) > 32 && FItems->Count() > 0) {
            int count = FItems->Count();
            for (int k = 1; k <= count; ++k) {
                int i = FItemIndex < 0 ? k - 1 : (FItemIndex + k) % count;
                std::string item = FItems->Get(i);
                if (!item.empty() && std::toupper(static_cast<unsigned char>(item[0])) ==
                                         std::toupper(static_cast<unsigned char>(c))) {
                    SelectByUser(i);
                    break;
                }
            }
        }
        Message.Result = 0;
        return;
    }
    default:
        break;
    }
    inherited::DefaultHandler(Message);
}

// ---- Published properties.
using kvr_detail::AddProps;
using kvr_detail::CommonProps;

KVR_IMPLEMENT_CLASS(TCustomComboBox, TWinControl) {}
KVR_IMPLEMENT_CLASS(TComboBox, TCustomComboBox) {
    // Style comes first: it decides how the items that follow are read.
    info.Properties = {
        Prop<&TComboBox::Style, &TComboBox::SetStyle>("Style").WithDefault(csDropDown)};
    AddProps(info.Properties, CommonProps({"Anchors", "BevelEdges", "BevelInner", "BevelKind",
                                           "BevelOuter", "BiDiMode", "Color", "Constraints",
                                           "Ctl3D", "DragCursor", "DragKind", "DragMode"},
                                          kvr_detail::InputDefaults));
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
    AddProps(info.Properties, CommonProps({"ParentBiDiMode", "ParentColor", "ParentCtl3D",
                                           "ParentFont", "ParentShowHint", "PopupMenu", "ShowHint"},
                                          kvr_detail::InputDefaults));
    AddProps(info.Properties,
             {
                 Prop<&TComboBox::Sorted, &TComboBox::SetSorted>("Sorted").WithDefault(false),
             });
    AddProps(info.Properties,
             CommonProps({"TabOrder", "TabStop", "Text", "Visible"}, kvr_detail::InputDefaults));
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
    // Items stands after ItemIndex, so while a form loads the index arrives before there is
    // anything to select; SetItemIndex and Loaded depend on this order.
    AddProps(info.Properties, {Prop<&TComboBox::Items, &TComboBox::SetItems>("Items")});
}
