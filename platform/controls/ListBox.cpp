/*
 * Implements a list box control that keeps its items in a string list, does its own scrolling and
 * painting, and answers the Win32 LB_ messages from that state. Changes to the strings come back
 * through ItemsChanged, which keeps the current index and top index in step. Mouse and keyboard
 * input reaches DefaultHandler, passes through SelectByUser, and leaves as a WM_COMMAND
 * notification to the parent; WndProc turns CN_COMMAND into Click or DblClick. Layout, hit testing
 * and scrolling share FTopIndex and HeightOf, so painted rows and clicked rows agree. The end of
 * the code lists the published properties.
 */
#include <algorithm>
#include <cctype>
#include <cstring>

#include "controls/ControlPaint.h"
#include "controls/ControlsPrivate.h"

#include "controls/PublishedProps.h"
#include "controls/StdCtrls.h"
#include "controls/WindowScroll.h"

using kvr_detail::FontLineHeight;

using kvr_detail::TItemsChange;

TCustomListBox::TCustomListBox(TComponent* AOwner)
    : TWinControl(AOwner), FItems(kvr_detail::TItemStrings::Create()), FCanvas(TCanvas::Create()) {
    // From here on, edits to the strings reach ItemsChanged through this hook. It captures the
    // control itself, so the list must not report changes after the control is gone.
    FItems->OnItemsChange = [this](TItemsChange change, int index) { ItemsChanged(change, index); };
    SetControlStyle(TControlStyle{csSetCaption, csDoubleClicks});
    FTabStop = true;
    FParentColor = false;
    FColor = clWindow;
    SetBounds(Left(), Top(), 121, 97);
}

TCustomListBox::~TCustomListBox() {
    // The string list is held by plain pointer and has to be freed by hand, while FCanvas sits in
    // a smart pointer and needs no line here.
    FItems->Free();
}

TStrings* TCustomListBox::Items() const {
    return FItems;
}
void TCustomListBox::SetItems(TStrings* value) {
    // The contents are assigned into the existing list rather than the pointer being swapped, so
    // the OnItemsChange hook set in the constructor stays in place.
    FItems->Assign(value);
}

// Translates the properties into window style bits. They are read only when the window is created,
// which is why setters such as SetStyle, SetMultiSelect and SetBorderStyle call RecreateWnd.
void TCustomListBox::CreateParams(TCreateParams& params) {
    inherited::CreateParams(params);
    CreateSubClass(params, "LISTBOX");
    params.Style |=
        static_cast<DWORD>(WS_TABSTOP) | static_cast<DWORD>(LBS_NOTIFY | LBS_HASSTRINGS);
    if (FStyle == lbOwnerDrawFixed) params.Style |= LBS_OWNERDRAWFIXED;
    if (FStyle == lbOwnerDrawVariable) params.Style |= LBS_OWNERDRAWVARIABLE;
    // FExtendedSelect counts only together with FMultiSelect; a single-selection list gets neither
    // bit.
    if (FMultiSelect) params.Style |= FExtendedSelect ? LBS_EXTENDEDSEL : LBS_MULTIPLESEL;
    if (!FIntegralHeight) params.Style |= LBS_NOINTEGRALHEIGHT;
    if (FItems->Sorted()) params.Style |= LBS_SORT;
    if (FColumns > 0) params.Style |= LBS_MULTICOLUMN;
    kvr_detail::AddBorderStyle(params, FBorderStyle, Ctl3D());
}

// ---- Properties.

void TCustomListBox::Loaded() {
    inherited::Loaded();
    // An index set during loading was parked by SetItemIndex, because the items may not have been
    // there yet. The inherited call comes first, since SetItemIndex would just park the value
    // again while csLoading is set. A negative value means nothing is waiting.
    if (FPendingIndex >= 0) SetItemIndex(FPendingIndex);
    FPendingIndex = -1;
    ApplyIntegralHeight();
}

// Sets the current item from code. Unlike SelectByUser it sends no selection notification, so
// assigning the property does not by itself raise Click. It also moves the anchor, so a later
// Shift+click extends from the new item.
void TCustomListBox::SetItemIndex(int value) {
    if (ComponentState().Contains(csLoading)) {
        FPendingIndex = value;
        return;
    }
    // An index out of range clears the selection instead of raising an error: with 5 items, both 5
    // and -7 become -1.
    if (value < -1 || value >= Count()) value = -1;
    if (FMultiSelect) {
        // A multi-selection list selects the new current item alone.
        for (int i = 0; i < Count(); ++i)
            FItems->Item(i).Selected = i == value;
    }
    if (FItemIndex == value) return;
    FItemIndex = value;
    FAnchorIndex = value;
    if (value >= 0) MakeVisible(value);
    Invalidate();
}

// The standard style follows the font, and the stored FItemHeight matters only for the owner-drawn
// styles. For variable heights this is just the starting value; HeightOf gives the real one for an
// item.
int TCustomListBox::ItemHeight() const {
    return FStyle == lbStandard ? FontLineHeight(Font()) : FItemHeight;
}

void TCustomListBox::SetItemHeight(int value) {
    // Zero and negative heights are ignored, which keeps the layout divisions and row counts
    // meaningful.
    if (value <= 0 || FItemHeight == value) return;
    FItemHeight = value;
    ApplyIntegralHeight();
    Invalidate();
}

void TCustomListBox::SetStyle(TListBoxStyle value) {
    if (FStyle == value) return;
    FStyle = value;
    // Zero marks a height as not yet measured, so HeightOf asks for it again under the new style.
    for (int i = 0; i < Count(); ++i)
        FItems->Item(i).Height = 0;
    RecreateWnd();
}

void TCustomListBox::SetTopIndex(int value) {
    // The inner max keeps the upper bound at 0 for an empty list, because std::clamp needs a lower
    // bound no greater than the upper. With 10 items, 15 becomes 9 and -3 becomes 0, so callers
    // can pass an unchecked sum such as FTopIndex - 1.
    value = std::clamp(value, 0, std::max(0, Count() - 1));
    if (FTopIndex == value) return;
    FTopIndex = value;
    Invalidate();
}

void TCustomListBox::SetIntegralHeight(bool value) {
    if (FIntegralHeight == value) return;
    FIntegralHeight = value;
    ApplyIntegralHeight();
}

void TCustomListBox::SetMultiSelect(bool value) {
    if (FMultiSelect == value) return;
    FMultiSelect = value;
    RecreateWnd();
}

// In a multi-selection list each item carries its own flag; otherwise the answer comes from
// FItemIndex alone. An invalid index raises EListError.
bool TCustomListBox::Selected(int index) const {
    if (!FItems->ValidIndex(index))
        throw EListError("List index out of bounds (" + IntToStr(index) + ")");
    return FMultiSelect ? FItems->Item(index).Selected : index == FItemIndex;
}

void TCustomListBox::SetSelected(int index, bool value) {
    if (!FItems->ValidIndex(index))
        throw EListError("List index out of bounds (" + IntToStr(index) + ")");
    if (FMultiSelect) {
        FItems->Item(index).Selected = value;
    } else if (value) {
        SetItemIndex(index);
    } else if (FItemIndex == index) {
        SetItemIndex(-1);
    }
    Invalidate();
}

int TCustomListBox::SelCount() const {
    // A single-selection list reports -1, which is also the value of LB_ERR that LB_GETSELCOUNT
    // passes on.
    if (!FMultiSelect) return -1;
    int n = 0;
    for (int i = 0; i < Count(); ++i)
        n += FItems->Item(i).Selected ? 1 : 0;
    return n;
}

bool TCustomListBox::Sorted() const {
    return FItems->Sorted();
}

void TCustomListBox::SetSorted(bool value) {
    if (Sorted() == value) return;
    std::string current = FItemIndex >= 0 ? FItems->Get(FItemIndex) : std::string();
    // Remembered separately because the current item may itself have empty text, which the string
    // alone could not tell from having no current item.
    bool had = FItemIndex >= 0;
    FItems->SetSorted(value);
    // Sorting can move the item, so its index is looked up again by text. The field is assigned
    // directly, so the list neither scrolls nor notifies.
    if (had) FItemIndex = FItems->IndexOf(current);
    Invalidate();
}

void TCustomListBox::SetColumns(int value) {
    if (value < 0 || FColumns == value) return;
    FColumns = value;
    Invalidate();
}

void TCustomListBox::SetBorderStyle(TBorderStyle value) {
    if (FBorderStyle == value) return;
    FBorderStyle = value;
    RecreateWnd();
}

// ---- Geometry.

int TCustomListBox::HeightOf(int index) const {
    if (FStyle == lbStandard) return FontLineHeight(Font());
    if (FStyle == lbOwnerDrawFixed) return FItemHeight;
    kvr_detail::TItemRecord& item = FItems->Item(index);
    if (item.Height <= 0) {
        int h = FItemHeight;
        const_cast<TCustomListBox*>(this)->MeasureItem(index, h);
        item.Height = std::max(1, h);
    }
    return item.Height;
}

// The client area less the scroll bar strip on the right. NeedsScrollBar and VisibleCount measure
// against ClientRect instead; if NeedsScrollBar called this method, the two would recurse without
// end.
TRect TCustomListBox::ItemsArea() const {
    TRect r = ClientRect();
    if (NeedsScrollBar()) r.Right = std::max(r.Left, r.Right - kvr_detail::ScrollBarSize());
    return r;
}

// Adds heights from the first item and stops as soon as they exceed the client height, so a long
// list is not measured to its end. A multi-column list has no vertical bar.
bool TCustomListBox::NeedsScrollBar() const {
    if (MultiColumn()) return false;
    TRect r = ClientRect();
    int total = 0;
    for (int i = 0; i < Count(); ++i) {
        total += HeightOf(i);
        if (total > r.Height()) return true;
    }
    // Even when all items would fit, a list that is scrolled down keeps its bar so the user can
    // get back to the top.
    return FTopIndex > 0;
}

// Counts the items that fit whole, starting at FTopIndex: in a height of 50 with items of 16 it is
// 3, as a fourth would reach 64. The result is at least 1, so paging always moves.
int TCustomListBox::VisibleCount() const {
    if (MultiColumn()) return RowsPerColumn() * FColumns;
    TRect area = ClientRect();
    int y = 0, n = 0;
    for (int i = FTopIndex; i < Count(); ++i) {
        y += HeightOf(i);
        if (y > area.Height()) break;
        ++n;
    }
    return std::max(1, n);
}

bool TCustomListBox::MultiColumn() const {
    // Columns need rows of equal height, so the variable style falls back to a single column
    // whatever FColumns holds.
    return FColumns > 0 && FStyle != lbOwnerDrawVariable;
}

int TCustomListBox::RowsPerColumn() const {
    int ih = FStyle == lbStandard ? FontLineHeight(Font()) : FItemHeight;
    // A partly visible row is not counted: a height of 93 with items of 16 gives 5 rows. Both max
    // calls guard the edges, one against dividing by zero and the other against a zero row count
    // that callers divide by.
    return std::max(1, ClientRect().Height() / std::max(1, ih));
}

// Rectangle of an item in client coordinates relative to FTopIndex. Items scrolled off the top get
// positions above or left of the area, and an index at or past the end still gets a rectangle of
// default height, which PaintWindow uses for the focus frame of an empty list.
TRect TCustomListBox::ItemRect(int index) const {
    TRect area = ItemsArea();
    if (index < 0) return Rect(0, 0, 0, 0);
    if (MultiColumn()) {
        // Items run down a column, then on in the next one.
        int rows = RowsPerColumn();
        int ih = FStyle == lbStandard ? FontLineHeight(Font()) : FItemHeight;
        int width = std::max(1, area.Width() / FColumns);
        int rel = index - FTopIndex;
        // Rounds toward minus infinity, since plain division would put items just before the top
        // into column 0. With 5 rows, rel -1 gives column -((1 + 4) / 5) = -1 and row -1 + 5 = 4,
        // the bottom of the previous column; rel 7 gives column 1, row 2.
        int col = rel >= 0 ? rel / rows : -((-rel + rows - 1) / rows);
        int row = rel - col * rows;
        return Bounds(area.Left + col * width, area.Top + row * ih, width, ih);
    }
    int y = area.Top;
    if (index >= FTopIndex) {
        for (int i = FTopIndex; i < index && i < Count(); ++i)
            y += HeightOf(i);
    } else {
        for (int i = index; i < FTopIndex; ++i)
            y -= HeightOf(i);
    }
    int h = index < Count() ? HeightOf(index)
                            : (FStyle == lbStandard ? FontLineHeight(Font()) : FItemHeight);
    return Rect(area.Left, y, area.Right, y + h);
}

// Finds the item under a point, the reverse of ItemRect. A miss returns -1 when an existing item
// is required and Count() otherwise, which suits a caller looking for a place to append.
int TCustomListBox::ItemAtPos(TPoint pos, bool existing) const {
    TRect area = ItemsArea();
    if (pos.X < area.Left || pos.X >= area.Right || pos.Y < area.Top)
        return existing ? -1 : Count();
    if (MultiColumn()) {
        int rows = RowsPerColumn();
        int ih = FStyle == lbStandard ? FontLineHeight(Font()) : FItemHeight;
        int width = std::max(1, area.Width() / FColumns);
        int row = (pos.Y - area.Top) / std::max(1, ih);
        // Whole columns to the left count a full set of rows each. With top index 0, 5 rows and
        // width 60, a point at x 70 in row 2 gives 70 / 60 * 5 + 2 = 7; the division has to come
        // first.
        int index = FTopIndex + (pos.X - area.Left) / width * rows + row;
        // The strip below the last full row belongs to no item; without the row test it would be
        // taken for the first item of the next column.
        if (row >= rows || index >= Count()) return existing ? -1 : Count();
        return index;
    }
    int y = area.Top;
    for (int i = FTopIndex; i < Count(); ++i) {
        int h = HeightOf(i);
        if (pos.Y < y + h) return i;
        y += h;
        if (y >= area.Bottom) break;
    }
    return existing ? -1 : Count();
}

// Scrolls by the smallest step that brings the item into view and leaves FTopIndex alone if it is
// already visible. It does not repaint; SetItemIndex and SelectByUser call Invalidate afterwards.
void TCustomListBox::MakeVisible(int index) {
    if (index < 0 || index >= Count()) return;
    if (MultiColumn()) {
        int rows = RowsPerColumn();
        // A multi-column list moves by whole columns, so items keep their row. With 5 rows, 2
        // columns and top 0, item 12 lies past the 10 shown; one step makes the top 5 and the
        // range 5 to 14 includes it.
        while (index < FTopIndex)
            FTopIndex = std::max(0, FTopIndex - rows);
        while (index >= FTopIndex + rows * FColumns)
            FTopIndex += rows;
        return;
    }
    if (index < FTopIndex) {
        FTopIndex = index;
        return;
    }
    TRect area = ClientRect();
    // Drops items from the top until everything down to the wanted item fits. An item taller than
    // the client area ends the loop by becoming the top item itself.
    while (FTopIndex < index) {
        int y = 0;
        for (int i = FTopIndex; i <= index; ++i)
            y += HeightOf(i);
        if (y <= area.Height()) break;
        ++FTopIndex;
    }
}

// Resizes the control so that only whole rows show. A client height of 93 with rows of 13 gives 7
// rows, so the client becomes 91 plus the border. Variable heights have no common row to round to,
// and during loading the final size and font may not be set yet, so both are left alone.
void TCustomListBox::ApplyIntegralHeight() {
    if (!FIntegralHeight || FStyle == lbOwnerDrawVariable || ComponentState().Contains(csLoading))
        return;
    int ih = FStyle == lbStandard ? FontLineHeight(Font()) : FItemHeight;
    if (ih <= 0) return;
    int border = Height() - ClientHeight();
    int rows = std::max(1, ClientHeight() / ih);
    int wanted = rows * ih + border;
    // Resizing comes back here through WM_SIZE; the comparison stops that round, because a height
    // already rounded yields itself.
    if (wanted != Height()) SetBounds(Left(), Top(), Width(), wanted);
}

// ---- Items and selection.

void TCustomListBox::ItemsChanged(TItemsChange change, int index) {
    switch (change) {
    case TItemsChange::BeginUpdate:
        // Updates may nest, so they are counted. The early return leaves clamping and repainting
        // to the later events.
        ++FUpdating;
        return;
    case TItemsChange::EndUpdate:
        if (FUpdating > 0) --FUpdating;
        break;
    case TItemsChange::Inserted:
        // An item inserted at or before the current one pushes it down: current 3 with an
        // insertion at 1 becomes 4. The same item stays current and no notification is sent.
        if (FItemIndex >= index && FItemIndex >= 0) ++FItemIndex;
        break;
    case TItemsChange::Deleted:
        if (FItemIndex == index)
            FItemIndex = -1;
        else if (FItemIndex > index)
            --FItemIndex;
        break;
    case TItemsChange::Cleared:
        FItemIndex = -1;
        FAnchorIndex = -1;
        FTopIndex = 0;
        break;
    case TItemsChange::Changed:
        break;
    }
    // Deleting items can leave the top index past the end, so it is pulled back to the last item,
    // or 0 if the list is empty. During a nested update the repaint waits until the count is back
    // to 0.
    if (FTopIndex >= Count()) FTopIndex = std::max(0, Count() - 1);
    if (FUpdating == 0) Invalidate();
}

// Tells the parent about a selection change as a native list box would, with WM_COMMAND and
// LBN_SELCHANGE. SendMessage returns only after the parent has handled it, so event handlers run
// inside this call. Without both window handles it does nothing.
void TCustomListBox::NotifySelChange() {
    if (!HandleAllocated() || !Parent() || !Parent()->HandleAllocated()) return;
    SendMessage(Parent()->Handle(), WM_COMMAND, MAKEWPARAM(0, static_cast<WORD>(LBN_SELCHANGE)),
                reinterpret_cast<LPARAM>(Handle()));
}

// Applies a user's choice of item in all selection modes and notifies the parent at most once. The
// index is clamped, so an overshooting key move lands on an end item. In an extended list, a plain
// click selects one item, Ctrl toggles it and Shift selects a range; a plain multi-selection list
// toggles on each choice.
void TCustomListBox::SelectByUser(int index, TShiftState shift) {
    if (Count() == 0) return;
    index = std::clamp(index, 0, Count() - 1);
    bool changed = false;
    if (FMultiSelect) {
        if (FExtendedSelect && shift.Contains(ssShift) && FAnchorIndex >= 0) {
            // The range works in either direction from the anchor: anchor 5 and index 2 select 2
            // to 5. Ctrl together with Shift keeps selections outside it. The anchor stays put, so
            // another Shift+click reshapes the range from the same start.
            int a = std::min(FAnchorIndex, index), b = std::max(FAnchorIndex, index);
            for (int i = 0; i < Count(); ++i) {
                bool sel =
                    (i >= a && i <= b) || (shift.Contains(ssCtrl) && FItems->Item(i).Selected);
                if (FItems->Item(i).Selected != sel) changed = true;
                FItems->Item(i).Selected = sel;
            }
        } else if (!FExtendedSelect || shift.Contains(ssCtrl)) {
            FItems->Item(index).Selected = !FItems->Item(index).Selected;
            FAnchorIndex = index;
            changed = true;
        } else {
            for (int i = 0; i < Count(); ++i) {
                bool sel = i == index;
                if (FItems->Item(i).Selected != sel) changed = true;
                FItems->Item(i).Selected = sel;
            }
            FAnchorIndex = index;
        }
    } else {
        FAnchorIndex = index;
    }
    if (FItemIndex != index) changed = true;
    FItemIndex = index;
    MakeVisible(index);
    Invalidate();
    // This comes last because the handlers it runs may free the control; no member may be touched
    // after it.
    if (changed) NotifySelChange();
}

// ---- Owner draw.

void TCustomListBox::MeasureItem(int index, int& height) {
    // The height arrives holding the default from HeightOf, so without a handler that default
    // stands.
    if (OnMeasureItem) OnMeasureItem(this, index, height);
}

void TCustomListBox::DrawItem(int index, TRect rect, TOwnerDrawState state) {
    // A handler replaces the default drawing entirely. PaintWindow has already set the font, the
    // brush and the colours for the item's state.
    if (OnDrawItem) {
        OnDrawItem(this, index, rect, state);
        return;
    }
    FCanvas->FillRect(rect);
    if (index < Count()) {
        std::string text = FItems->Get(index);
        rect.Left += 2;
        HDC dc = FCanvas->Handle();
        // The text is drawn with GDI directly, so the canvas must first select its font and brush
        // into the DC.
        FCanvas->RequiredState({csHandleValid, csFontValid, csBrushValid});
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(FCanvas->Font()->Color())));
        // DT_NOPREFIX shows an ampersand as it is instead of underlining the next letter. The
        // rectangle was passed by value, so the left inset does not shift the focus frame drawn by
        // the caller.
        DrawText(dc, text.c_str(), static_cast<int>(text.size()), &rect,
                 DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
}

// ---- Painting.

void TCustomListBox::WMPaint(TWMPaint& Message) {
    PaintHandler(Message);
}

// Fills the background, then draws items from FTopIndex until one starts beyond the bottom or
// right edge, and finally the scroll bar. The DC belongs to the caller, so the canvas only borrows
// it and lets go at the end.
void TCustomListBox::PaintWindow(HDC DC) {
    TCanvas* canvas = FCanvas.get();
    canvas->SetHandle(DC);
    TRect client = ClientRect();
    TRect area = ItemsArea();
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(client);
    const bool focused = HandleAllocated() && GetFocus() == Handle();
    for (int i = FTopIndex; i < Count(); ++i) {
        TRect r = ItemRect(i);
        if (r.Top >= area.Bottom || r.Left >= area.Right) break;
        TOwnerDrawState state;
        bool selected = FMultiSelect ? FItems->Item(i).Selected : i == FItemIndex;
        if (selected) state.Include(odSelected);
        if (focused && i == FItemIndex) state.Include(odFocused);
        if (!Enabled()) state.Include(odDisabled);
        // Each item is drawn between SaveDC and RestoreDC, so its clip region and anything a draw
        // handler changes in the DC do not leak into the next item. The canvas is detached before
        // the restore because the DC's selected objects change beneath it.
        int saved = SaveDC(DC);
        IntersectClipRect(DC, r.Left, r.Top, r.Right, std::min(r.Bottom, area.Bottom));
        canvas->SetHandle(nullptr);
        canvas->SetHandle(DC);
        canvas->SetFont(Font());
        canvas->Brush()->SetStyle(bsSolid);
        canvas->Brush()->SetColor(Color());
        int indent = ItemIndent();
        if (indent > 0) {
            // The indent strip is filled and drawn before the highlight colours are set, so it
            // keeps the list's own background even in a selected row.
            TRect box = Rect(r.Left, r.Top, r.Left + indent, r.Bottom);
            canvas->FillRect(box);
            DrawIndent(i, box);
            r.Left += indent;
        }
        if (selected) {
            canvas->Brush()->SetColor(clHighlight);
            canvas->Font()->SetColor(clHighlightText);
        } else if (!Enabled()) {
            canvas->Font()->SetColor(clGrayText);
        }
        DrawItem(i, r, state);
        if (state.Contains(odFocused)) {
            // Set again because a draw handler may have left the brush in another style.
            canvas->Brush()->SetStyle(bsSolid);
            canvas->DrawFocusRect(r);
        }
        canvas->SetHandle(nullptr);
        RestoreDC(DC, saved);
        canvas->SetHandle(DC);
    }
    if (focused && Count() == 0) {
        TRect r = ItemRect(0);
        canvas->DrawFocusRect(r);
    }
    if (NeedsScrollBar()) {
        TRect bar = Rect(area.Right, client.Top, client.Right, client.Bottom);
        int visible = VisibleCount();
        // With 20 items, 5 visible and top index 3, the thumb takes 5 / 20 = 0.25 of the track and
        // stands at 3 / 15 = 0.2. The lower limit of 1 on the range avoids dividing by zero when
        // everything fits.
        double page = Count() > 0 ? static_cast<double>(visible) / Count() : 1;
        int range = std::max(1, Count() - visible);
        kvr_detail::DrawScrollBar(canvas, bar, true, Enabled(),
                                  static_cast<double>(FTopIndex) / range, page);
    }
    canvas->SetHandle(nullptr);
}

// ---- Messages.

void TCustomListBox::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_GETDLGCODE:
        // Asks a dialog to leave arrow keys and characters to the list; otherwise it would use the
        // arrows to move between controls.
        Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
        return;
    case CN_COMMAND: {
        TWMCommand m(Message);
        if (m.NotifyCode == LBN_SELCHANGE) Click();
        if (m.NotifyCode == LBN_DBLCLK) DblClick();
        return;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // The focus frame is painted according to who has the focus, so gaining or losing it needs
        // a repaint.
        Invalidate();
        break;
    case WM_SIZE:
        // The base class handles the new size first, so the rounding works from the current client
        // height.
        inherited::WndProc(Message);
        ApplyIntegralHeight();
        return;
    case CM_FONTCHANGED:
        inherited::WndProc(Message);
        // Measured heights may depend on the font, so they are discarded before the layout is
        // worked out again.
        for (int i = 0; i < Count(); ++i)
            FItems->Item(i).Height = 0;
        ApplyIntegralHeight();
        Invalidate();
        return;
    default:
        break;
    }
    inherited::WndProc(Message);
}

// Answers the list box messages from the control's own items, and handles mouse and keyboard
// input. Anything not taken here goes on to the base class.
void TCustomListBox::DefaultHandler(TMessage& Message) {
    // A null pointer counts as empty text.
    auto text = [&]() {
        return std::string(Message.LParam ? reinterpret_cast<const char*>(Message.LParam) : "");
    };
    switch (Message.Msg) {
    case LB_ADDSTRING:
        Message.Result = FItems->Add(text());
        return;
    case LB_INSERTSTRING: {
        int index = static_cast<int>(static_cast<intptr_t>(Message.WParam));
        // A negative index, as in the Win32 convention of -1, appends. An index equal to Count()
        // is valid too and also lands at the end.
        if (index < 0) index = Count();
        if (index > Count()) {
            Message.Result = LB_ERR;
            return;
        }
        FItems->Insert(index, text());
        Message.Result = index;
        return;
    }
    case LB_DELETESTRING: {
        int index = static_cast<int>(Message.WParam);
        if (!FItems->ValidIndex(index)) {
            Message.Result = LB_ERR;
            return;
        }
        FItems->Delete(index);
        Message.Result = Count();
        return;
    }
    case LB_RESETCONTENT:
        FItems->Clear();
        Message.Result = 0;
        return;
    case LB_GETCOUNT:
        Message.Result = Count();
        return;
    case LB_GETCURSEL:
        Message.Result = FItemIndex;
        return;
    case LB_SETCURSEL: {
        int index = static_cast<int>(static_cast<intptr_t>(Message.WParam));
        SetItemIndex(index);
        // Setting -1 clears the selection and still answers LB_ERR, as the Win32 message does.
        Message.Result = FItems->ValidIndex(index) ? index : LB_ERR;
        return;
    }
    case LB_GETTEXT:
        Message.Result = FItems->TextMessage(Message.WParam, Message.LParam, LB_ERR);
        return;
    case LB_GETTEXTLEN:
        Message.Result = FItems->TextLengthMessage(Message.WParam, LB_ERR);
        return;
    case LB_GETITEMDATA:
        Message.Result = FItems->DataMessage(Message.WParam, LB_ERR);
        return;
    case LB_SETITEMDATA:
        Message.Result = FItems->SetDataMessage(Message.WParam, Message.LParam, LB_ERR);
        return;
    case LB_GETTOPINDEX:
        Message.Result = FTopIndex;
        return;
    case LB_SETTOPINDEX:
        SetTopIndex(static_cast<int>(Message.WParam));
        Message.Result = 0;
        return;
    case LB_GETSEL: {
        int index = static_cast<int>(Message.WParam);
        Message.Result = FItems->ValidIndex(index) ? (Selected(index) ? 1 : 0) : LB_ERR;
        return;
    }
    case LB_SETSEL: {
        int index = static_cast<int>(static_cast<intptr_t>(Message.LParam));
        // An index of -1 selects or clears all items at once, so it must be caught before the
        // range check.
        if (index == -1) {
            for (int i = 0; i < Count(); ++i)
                FItems->Item(i).Selected = Message.WParam != 0;
            Invalidate();
        } else if (FItems->ValidIndex(index)) {
            SetSelected(index, Message.WParam != 0);
        }
        Message.Result = 0;
        return;
    }
    case LB_GETSELCOUNT:
        Message.Result = SelCount();
        return;
    case LB_GETITEMHEIGHT: {
        int index = static_cast<int>(Message.WParam);
        Message.Result = FItems->ValidIndex(index)
                             ? HeightOf(index)
                             : (FStyle == lbStandard ? FontLineHeight(Font()) : FItemHeight);
        return;
    }
    case LB_SETITEMHEIGHT: {
        int index = static_cast<int>(Message.WParam);
        int h = static_cast<int>(LOWORD(static_cast<uintptr_t>(Message.LParam)));
        // Only the variable style keeps a height per item; the other styles change the common
        // height. A stored 0 makes HeightOf measure the item again.
        if (FStyle == lbOwnerDrawVariable && FItems->ValidIndex(index))
            FItems->Item(index).Height = h;
        else
            SetItemHeight(h);
        Invalidate();
        Message.Result = 0;
        return;
    }
    case LB_GETITEMRECT: {
        if (Message.LParam)
            *reinterpret_cast<TRect*>(Message.LParam) = ItemRect(static_cast<int>(Message.WParam));
        Message.Result = 1;
        return;
    }
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT: {
        std::string s = text();
        int start = static_cast<int>(static_cast<intptr_t>(Message.WParam));
        Message.Result = LB_ERR;
        for (int k = 1; k <= Count(); ++k) {
            // The search starts after the given item and wraps round to it last: with 3 items and
            // start 1 the order is 2, 0, 1. A negative start searches from the first item.
            // CompareText ignores case, and the prefix form cuts each item to the length of the
            // sought text.
            int i = (start + k) % std::max(1, Count());
            if (start < 0) i = k - 1;
            std::string item = FItems->Get(i);
            bool match = Message.Msg == LB_FINDSTRINGEXACT
                             ? CompareText(item, s) == 0
                             : CompareText(item.substr(0, s.size()), s) == 0;
            if (match) {
                Message.Result = i;
                break;
            }
        }
        return;
    }
    case LB_ITEMFROMPOINT: {
        // Each coordinate is a signed 16-bit half, so the cast keeps points left of or above the
        // client area negative: 0xFFFF is -1, not 65535.
        int x = static_cast<int16_t>(LOWORD(static_cast<uintptr_t>(Message.LParam)));
        int y = static_cast<int16_t>(HIWORD(static_cast<uintptr_t>(Message.LParam)));
        int index = ItemAtPos(Point(x, y), true);
        // A miss is flagged by 1 in the high word, with the item count in the low word; with 5
        // items that is 0x00010005.
        Message.Result = index < 0 ? MAKELONG(static_cast<WORD>(Count()), 1) : index;
        return;
    }
    case LB_GETCARETINDEX:
        Message.Result = FItemIndex;
        return;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        TWMMouse m(Message);
        if (HandleAllocated() && GetFocus() != Handle() && CanFocus()) SetFocus();
        TRect area = ItemsArea();
        // The scroll bar is painted by the control, so its clicks are worked out here. The top and
        // bottom squares move by one item, and the track between them pages up or down depending
        // on which half was hit. SetTopIndex clamps the result.
        if (m.XPos >= area.Right && NeedsScrollBar()) {
            int size = kvr_detail::ScrollBarSize();
            if (m.YPos < size)
                SetTopIndex(FTopIndex - 1);
            else if (m.YPos >= ClientHeight() - size)
                SetTopIndex(FTopIndex + 1);
            else
                SetTopIndex(FTopIndex +
                            (m.YPos < ClientHeight() / 2 ? -VisibleCount() : VisibleCount()));
            Message.Result = 0;
            return;
        }
        int index = ItemAtPos(m.Pos(), true);
        if (index >= 0) {
            if (Message.Msg == WM_LBUTTONDBLCLK) {
                // A double click in the indent goes to IndentClick first, and reaches the parent
                // as LBN_DBLCLK only if that returns false. Outside the indent the short circuit
                // skips the call.
                if (!(m.XPos < area.Left + ItemIndent() && IndentClick(index, m.Pos())) &&
                    Parent() && Parent()->HandleAllocated())
                    SendMessage(Parent()->Handle(), WM_COMMAND,
                                MAKEWPARAM(0, static_cast<WORD>(LBN_DBLCLK)),
                                reinterpret_cast<LPARAM>(Handle()));
            } else {
                TShiftState shift = KeysToShiftState(m.Keys);
                // OnClick and OnClickCheck may free the list: its window tells.
                HWND self = Handle();
                SelectByUser(index, shift);
                if (IsWindow(self) && m.XPos < area.Left + ItemIndent())
                    IndentClick(index, m.Pos());
                if (!IsWindow(self)) {
                    Message.Result = 0;
                    return;
                }
                // Dragging moves the selection only in single-selection lists. Capturing the mouse
                // keeps the moves coming when the pointer leaves the window, until the button is
                // released.
                FDragging = !FMultiSelect;
                if (FDragging && HandleAllocated()) SetCapture(Handle());
            }
        }
        Message.Result = 0;
        return;
    }
    case WM_MOUSEMOVE:
        if (FDragging) {
            TWMMouse m(Message);
            // The horizontal position is fixed inside the item area, so straying sideways during a
            // drag does not lose the row. The comparison with FItemIndex avoids selecting the same
            // item on each small move.
            int index = ItemAtPos(Point(ItemsArea().Left + ItemIndent(), m.YPos), true);
            if (index >= 0 && index != FItemIndex) SelectByUser(index, {});
        }
        Message.Result = 0;
        return;
    case WM_LBUTTONUP:
        if (FDragging) {
            FDragging = false;
            if (HandleAllocated() && GetCapture() == Handle()) ReleaseCapture();
        }
        Message.Result = 0;
        return;
    case WM_MOUSEWHEEL: {
        TWMMouseWheel m(Message);
        // One wheel notch of 120 scrolls three items: top index 10 becomes 7 when the wheel turns
        // away from the user.
        SetTopIndex(FTopIndex - m.WheelDelta / WHEEL_DELTA * 3);
        Message.Result = 0;
        return;
    }
    case WM_KEYDOWN: {
        WORD key = static_cast<WORD>(Message.WParam);
        const TShiftState shift = KeyboardShiftState();
        int current = FItemIndex;
        int target = current;
        // One less than the visible count, so a page move can keep an item of the old view in
        // sight.
        int page = std::max(1, VisibleCount() - 1);
        // ListKeyTarget reports whether it took the key and sets the target. Left, right and space
        // are handled below, and other keys go to the base class.
        if (!kvr_ctl::ListKeyTarget(key, current, page, Count(), target)) {
            switch (key) {
            case VK_LEFT:
            case VK_RIGHT:
                if (!MultiColumn()) {
                    inherited::DefaultHandler(Message);
                    return;
                }
                // The neighbouring column is a full set of rows away: with 5 rows, right from item
                // 3 goes to 8. Overshoot is clamped below.
                target = current + (key == VK_LEFT ? -RowsPerColumn() : RowsPerColumn());
                break;
            case VK_SPACE:
                if (FMultiSelect && FItemIndex >= 0 && !FExtendedSelect) {
                    FItems->Item(FItemIndex).Selected = !FItems->Item(FItemIndex).Selected;
                    Invalidate();
                    NotifySelChange();
                }
                Message.Result = 0;
                return;
            default:
                inherited::DefaultHandler(Message);
                return;
            }
        }
        if (Count() > 0) {
            target = std::clamp(target, 0, Count() - 1);
            // Modifier keys matter only in multi-selection lists, where Shift with a move key
            // extends from the anchor just as Shift+click does.
            if (target != current) SelectByUser(target, FMultiSelect ? shift : TShiftState{});
        }
        Message.Result = 0;
        return;
    }
    case WM_CHAR: {
        char c = static_cast<char>(Message.WParam);
        // Control characters and the space are left out, so space keeps its toggling role from
        // WM_KEYDOWN. The cast to unsigned keeps characters above 127 from turning negative, which
        // toupper does not accept.
        if (static_cast<unsigned char>(c) > 32 && Count() > 0) {
            // The next item starting with the typed character.
            for (int k = 1; k <= Count(); ++k) {
                // Starting after the current item lets repeated typing of a letter step through
                // its matches: with 4 items and current 2 the order is 3, 0, 1, 2. Without a
                // current item the search starts at 0.
                int i = (std::max(FItemIndex, 0) + k) % Count();
                if (FItemIndex < 0) i = k - 1;
                std::string item = FItems->Get(i);
                if (!item.empty() && std::toupper(static_cast<unsigned char>(item[0])) ==
                                         std::toupper(static_cast<unsigned char>(c))) {
                    SelectByUser(i, {});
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

KVR_IMPLEMENT_CLASS(TCustomListBox, TWinControl) {}

namespace kvr_detail {
// Builds the published property list for list box classes, in alphabetical order within the
// properties and then the events. With checkList true it leaves out ExtendedSelect and
// MultiSelect. The defaults given here describe values that need not be saved.
std::vector<TPropInfo> ListProps(bool checkList) {
    std::vector<TPropInfo> p = CommonProps(
        {"Align", "Anchors", "BevelEdges", "BevelInner", "BevelKind", "BevelOuter", "BiDiMode"});
    AddProps(
        p, {Prop<&TCustomListBox::BorderStyle, &TCustomListBox::SetBorderStyle>(
                "BorderStyle", TypeInfoTBorderStyle())
                .WithDefault(bsSingle),
            Prop<&TCustomListBox::Columns, &TCustomListBox::SetColumns>("Columns").WithDefault(0)});
    AddProps(p, CommonProps({"Color", "Constraints", "Ctl3D", "DragCursor", "DragKind", "DragMode",
                             "Enabled"},
                            kvr_detail::InputDefaults));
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
                             "ParentShowHint", "PopupMenu", "ShowHint"},
                            kvr_detail::InputDefaults));
    AddProps(p, {
                    Prop<&TCustomListBox::Sorted, &TCustomListBox::SetSorted>("Sorted").WithDefault(
                        false),
                    Prop<&TCustomListBox::Style, &TCustomListBox::SetStyle>("Style").WithDefault(
                        lbStandard),
                });
    AddProps(p, CommonProps({"TabOrder", "TabStop"}, kvr_detail::InputDefaults));
    // The scroll position, like ItemIndex above, is marked as not stored because it is run-time
    // state.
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
} // namespace kvr_detail

KVR_IMPLEMENT_CLASS(TListBox, TCustomListBox) {
    // The base class registers no properties of its own; they are published here, with both
    // multi-selection properties included.
    info.Properties = kvr_detail::ListProps(false);
}
