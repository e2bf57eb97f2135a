/*
 * Draws and drives a list of rows that in report style also has columns under a header. Items and
 * columns pass their changes up to the control, where ItemsChanged refreshes the scroll bars and
 * repaints unless an update block or destruction is under way. Mouse and key messages become
 * selection changes through ClickItem, SetSelected and SelectItem, and SelectItem raises the
 * events. Handlers of those events may delete items or the whole control, so loops run over copies
 * of the item vector and test an alive token after each event. Painting reads the same column
 * geometry as hit testing, so the two agree on where a column lies.
 */
#include "controls/ListView.h"

#include <algorithm>

#include "controls/PublishedProps.h"
#include "controls/WinManager.h"

using kvr_detail::AddProps;
using kvr_detail::CommonProps;
using kvr_detail::InputDefaults;

// ---- Published tables.

KVR_IMPLEMENT_CLASS(TListColumn, TCollectionItem) {
    // The defaults repeat the initial values of the fields in the class. Keep the two in step,
    // since a published default describes what a newly created object already has.
    info.Properties = {
        Prop<&TListColumn::Alignment, &TListColumn::SetAlignment>("Alignment")
            .WithDefault(taLeftJustify),
        Prop<&TListColumn::Caption, &TListColumn::SetCaption>("Caption", TypeInfoTCaption()),
        Prop<&TListColumn::Width, &TListColumn::SetWidth>("Width").WithDefault(50),
    };
}
KVR_IMPLEMENT_CLASS(TListColumns, TOwnedCollection) {}
KVR_IMPLEMENT_CLASS(TListItem, TPersistent) {}
KVR_IMPLEMENT_CLASS(TListItems, TPersistent) {}
KVR_IMPLEMENT_CLASS(TCustomListView, TCustomRowView) {}

KVR_IMPLEMENT_CLASS(TListView, TCustomListView) {
    std::vector<TPropInfo> p = CommonProps({"Align", "Anchors", "BiDiMode"});
    // The list's own properties are added between groups of common ones to set their order in the
    // table, with the events after the properties. As above, the defaults must match the initial
    // values of the fields.
    AddProps(p, {Prop<&TListView::BorderStyle, &TListView::SetBorderStyle>("BorderStyle",
                                                                           TypeInfoTBorderStyle())
                     .WithDefault(bsSingle),
                 Prop<&TListView::Columns, &TListView::SetColumns>("Columns")});
    AddProps(p, CommonProps({"Color", "Constraints", "Ctl3D", "DragCursor", "DragKind", "DragMode",
                             "Enabled", "Font"},
                            InputDefaults));
    AddProps(
        p,
        {
            Prop<&TListView::GridLines, &TListView::SetGridLines>("GridLines").WithDefault(false),
            Prop<&TListView::HideSelection, &TListView::SetHideSelection>("HideSelection")
                .WithDefault(true),
            Prop<&TListView::MultiSelect, &TListView::SetMultiSelect>("MultiSelect")
                .WithDefault(false),
        });
    AddProps(p, CommonProps(
                    {"ParentBiDiMode", "ParentColor", "ParentFont", "ParentShowHint", "PopupMenu"},
                    InputDefaults));
    AddProps(
        p,
        {
            Prop<&TListView::ReadOnly, &TListView::SetReadOnly>("ReadOnly").WithDefault(false),
            Prop<&TListView::RowSelect, &TListView::SetRowSelect>("RowSelect").WithDefault(false),
            Prop<&TListView::ShowColumnHeaders, &TListView::SetShowColumnHeaders>(
                "ShowColumnHeaders")
                .WithDefault(true),
        });
    AddProps(p, CommonProps({"ShowHint", "TabOrder", "TabStop"}, InputDefaults));
    AddProps(
        p,
        {Prop<&TListView::ViewStyle, &TListView::SetViewStyle>("ViewStyle").WithDefault(vsIcon)});
    AddProps(p, CommonProps({"Visible"}));
    AddProps(p, {Prop<&TListView::OnChange, &TListView::OnChange>("OnChange")});
    AddProps(p, CommonProps({"OnClick"}));
    AddProps(p, {Prop<&TListView::OnColumnClick, &TListView::OnColumnClick>("OnColumnClick")});
    AddProps(p, CommonProps({"OnContextPopup", "OnDblClick", "OnEnter", "OnExit", "OnKeyDown",
                             "OnKeyPress", "OnKeyUp", "OnMouseDown", "OnMouseMove", "OnMouseUp"}));
    AddProps(p, {Prop<&TListView::OnSelectItem, &TListView::OnSelectItem>("OnSelectItem")});
    info.Properties = std::move(p);
}

// ---- TListColumn.

void TListColumn::Assign(TPersistent* source) {
    // Copies the fields directly rather than through the setters, so three changes give a single
    // notification.
    if (source && source->Is<TListColumn>()) {
        auto* other = static_cast<TListColumn*>(source);
        FCaption = other->FCaption;
        FWidth = other->FWidth;
        FAlignment = other->FAlignment;
        Changed(false);
        return;
    }
    inherited::Assign(source);
}

void TListColumn::SetCaption(const std::string& value) {
    if (FCaption == value) return;
    FCaption = value;
    Changed(false);
}

void TListColumn::SetWidth(int value) {
    // The clamp comes before the comparison, so setting -5 on a column already 0 wide counts as no
    // change. Dragging a divider far to the left relies on this too.
    value = std::max(0, value);
    if (FWidth == value) return;
    FWidth = value;
    Changed(false);
}

void TListColumn::SetAlignment(TAlignment value) {
    if (FAlignment == value) return;
    FAlignment = value;
    Changed(false);
}

std::string TListColumn::GetDisplayName() const {
    // A column without a caption falls back to the inherited name, so it still has something to be
    // shown by.
    return FCaption.empty() ? inherited::GetDisplayName() : FCaption;
}

TListColumns::TListColumns(TCustomListView* owner)
    : TOwnedCollection(owner, TListColumn::StaticClass()), FListView(owner) {}

// The changed column doesn't matter: a width affects the scroll range and the place of every
// column after it, so the whole list is refreshed. A collection made without a list has nothing to
// refresh.
void TListColumns::Update(TCollectionItem* /*item*/) {
    if (FListView) FListView->ItemsChanged();
}

// ---- TListItem.

TListItem::TListItem(TListItems* owner) : FOwner(owner), FSubItems(TStringList::Create()) {
    // The string list is owned by the item and freed in its destructor, so the captured pointer
    // doesn't outlive its use.
    FSubItems->OnChange = [this](TObject* sender) { SubItemsChanged(sender); };
}

TListItem::~TListItem() {
    // Leaving the owner comes first, while the item is still whole: Remove lets the list drop its
    // focus and anchor pointers to it. This is also what makes a plain Free enough to take an item
    // off the list.
    if (FOwner) FOwner->Remove(this);
    FSubItems->Free();
}

void TListItem::Assign(TPersistent* source) {
    if (source && source->Is<TListItem>()) {
        auto* other = static_cast<TListItem*>(source);
        // The caption is set without SetCaption, so OnChange isn't raised with ctText here. The
        // selected state isn't copied; it stays that of the receiving item.
        FCaption = other->FCaption;
        FSubItems->Assign(other->FSubItems);
        Data = other->Data;
        if (TCustomListView* lv = ListView()) lv->ItemsChanged();
        return;
    }
    inherited::Assign(source);
}

TCustomListView* TListItem::ListView() const {
    return FOwner ? FOwner->Owner() : nullptr;
}

int TListItem::Index() const {
    // A linear search on each call, since items don't store their position. An item without an
    // owner, or one not in its owner's vector, gives -1.
    return FOwner ? FOwner->IndexOf(this) : -1;
}

void TListItem::SetCaption(const std::string& value) {
    if (FCaption == value) return;
    FCaption = value;
    if (TCustomListView* lv = ListView()) {
        // A repaint is enough, as captions don't affect the scroll range. The event comes last
        // because its handler may delete this item; nothing of the item is used after it.
        lv->Invalidate();
        lv->Change(this, ctText);
    }
}

void TListItem::SubItemsChanged(TObject* /*sender*/) {
    if (TCustomListView* lv = ListView()) lv->Invalidate();
}

void TListItem::SetSelected(bool value) {
    TCustomListView* lv = ListView();
    // With no list there are no other items to deselect and no events to raise, so only the flag
    // is kept.
    if (!lv) {
        FSelected = value;
        return;
    }
    // In a single-selection list the list must do the selecting, so that the previously selected
    // item is cleared first. Deselecting, or selecting with MultiSelect on, touches this item
    // alone.
    if (value && !lv->FMultiSelect) {
        lv->SetSelected(this);
        return;
    }
    lv->SelectItem(this, value);
}

bool TListItem::Focused() const {
    TCustomListView* lv = ListView();
    return lv && lv->FFocused == this;
}

void TListItem::SetFocused(bool value) {
    TCustomListView* lv = ListView();
    if (!lv) return;
    // Taking the focus away works only on the item that has it; otherwise clearing one item would
    // unfocus another.
    if (value)
        lv->SetItemFocused(this);
    else if (lv->FFocused == this)
        lv->SetItemFocused(nullptr);
}

void TListItem::MakeVisible(bool /*partialOK*/) {
    if (TCustomListView* lv = ListView()) lv->MakeRowVisible(Index());
}

TRect TListItem::DisplayRect() const {
    TCustomListView* lv = ListView();
    return lv ? lv->RowRect(Index()) : Rect(0, 0, 0, 0);
}

void TListItem::Delete() {
    // The destructor removes the item from its owner, so the pointer is dead once this returns.
    Free();
}

// ---- TListItems.

TListItems::~TListItems() {
    // The items must go while this object is still alive, because each one's destructor calls back
    // into Remove.
    Clear();
}

void TListItems::Assign(TPersistent* source) {
    if (source && source->Is<TListItems>()) {
        auto* other = static_cast<TListItems*>(source);
        // Without this check, assigning a list to itself would clear the very items about to be
        // copied.
        if (other == this) return;
        // The update block turns the clearing, the adding and the copying of each item into one
        // refresh at the end.
        BeginUpdate();
        Clear();
        for (TListItem* item : other->FItems)
            Add()->Assign(item);
        EndUpdate();
        return;
    }
    inherited::Assign(source);
}

TListItem* TListItems::Item(int index) const {
    if (index < 0 || index >= Count())
        throw EListError("List index out of bounds (" + IntToStr(index) + ")");
    return FItems[static_cast<size_t>(index)];
}

TListItem* TListItems::Add() {
    return Insert(Count());
}

TListItem* TListItems::Insert(int index) {
    // Count itself is a valid position and means append; Add relies on that. With 3 items, 0 to 3
    // are accepted and 4 raises EListError.
    if (index < 0 || index > Count())
        throw EListError("List index out of bounds (" + IntToStr(index) + ")");
    TListItem* item = TListItem::Create(this);
    // Creating an item with an owner only stores the owner pointer; this line is what puts it in
    // the list.
    FItems.insert(FItems.begin() + index, item);
    if (FOwner && FUpdateCount == 0) FOwner->ItemsChanged();
    return item;
}

void TListItems::Delete(int index) {
    // Item checks the range, so a bad index raises EListError before anything is freed.
    Item(index)->Free();
}

void TListItems::Clear() {
    if (FItems.empty()) return;
    BeginUpdate();
    // Each Free leads through the destructor to Remove, which shortens the vector and so ends the
    // loop. Going from the back means the erase has no later items to move.
    while (!FItems.empty())
        FItems.back()->Free();
    EndUpdate();
}

int TListItems::IndexOf(const TListItem* item) const {
    auto it = std::find(FItems.begin(), FItems.end(), item);
    return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

void TListItems::BeginUpdate() {
    ++FUpdateCount;
}

void TListItems::EndUpdate() {
    // An EndUpdate without its BeginUpdate is ignored, so the count can't go negative. Blocks may
    // nest: after two BeginUpdate calls, only the second EndUpdate refreshes the list.
    if (FUpdateCount == 0) return;
    if (--FUpdateCount == 0 && FOwner) FOwner->ItemsChanged();
}

void TListItems::Remove(TListItem* item) {
    auto it = std::find(FItems.begin(), FItems.end(), item);
    if (it == FItems.end()) return;
    // The list forgets the item before it leaves the vector, so the focus and the anchor never
    // point at a freed item. No selection event is raised for an item that goes while selected.
    if (FOwner) FOwner->ItemRemoving(item);
    FItems.erase(it);
    // Cuts the link back, so the item no longer reaches the list while the rest of it is
    // destroyed.
    item->FOwner = nullptr;
    if (FOwner && FUpdateCount == 0) FOwner->ItemsChanged();
}

// ---- TCustomListView: state.

TCustomListView::TCustomListView(TComponent* AOwner)
    : TCustomRowView(AOwner), FColumns(TListColumns::Create(this)),
      FItems(TListItems::Create(this)) {
    SetBounds(Left(), Top(), 250, 150);
}

TCustomListView::~TCustomListView() {
    // The flag must be set before the two frees below. Items and columns report their removal to
    // this control, and ItemsChanged returns on the flag before it reads FItems, which is already
    // gone by the time the columns are freed.
    FDestroying = true;
    FItems->Free();
    FColumns->Free();
}

void TCustomListView::BeforeDestruction() {
    FDestroying = true;
    inherited::BeforeDestruction();
}

void TCustomListView::SetViewStyle(TViewStyle value) {
    if (FViewStyle == value) return;
    FViewStyle = value;
    // The style decides whether there is a header and how wide the content is, so the scroll bars
    // need updating as well as the picture.
    ItemsChanged();
}

void TCustomListView::SetMultiSelect(bool value) {
    if (FMultiSelect == value) return;
    FMultiSelect = value;
    if (!value) {
        // Only the first selected item stays so.
        TListItem* keep = Selected();
        // Each SelectItem runs the user's handlers, so the loop walks a copy of the vector and
        // looks each item up in the real one before reading it. When the token says that the
        // control itself was destroyed, the method returns at once without touching a member.
        auto alive = AliveToken();
        for (TListItem* item : std::vector<TListItem*>(FItems->FItems))
            if (FItems->IndexOf(item) >= 0 && item != keep && item->FSelected &&
                (!SelectItem(item, false) || !*alive))
                return;
    }
}

void TCustomListView::SetRowSelect(bool value) {
    if (FRowSelect == value) return;
    FRowSelect = value;
    Invalidate();
}

void TCustomListView::SetHideSelection(bool value) {
    if (FHideSelection == value) return;
    FHideSelection = value;
    Invalidate();
}

void TCustomListView::SetGridLines(bool value) {
    if (FGridLines == value) return;
    FGridLines = value;
    Invalidate();
}

void TCustomListView::SetShowColumnHeaders(bool value) {
    if (FShowColumnHeaders == value) return;
    FShowColumnHeaders = value;
    // Showing or hiding the header changes the room left for rows, so a repaint alone isn't
    // enough.
    ItemsChanged();
}

TListItem* TCustomListView::Selected() const {
    for (TListItem* item : FItems->FItems)
        if (item->FSelected) return item;
    return nullptr;
}

int TCustomListView::SelCount() const {
    return static_cast<int>(std::count_if(FItems->FItems.begin(), FItems->FItems.end(),
                                          [](const TListItem* i) { return i->FSelected; }));
}

void TCustomListView::SetSelected(TListItem* item) {
    // Items of another list are refused. Null passes and deselects everything, leaving the focus
    // and the anchor where they were.
    if (item && item->ListView() != this) return;
    auto alive = AliveToken();
    // The others are deselected first, so handlers never see two items selected on the way in a
    // single-selection list. The lookup must come before the flag is read, as an earlier handler
    // may have freed the item.
    for (TListItem* other : std::vector<TListItem*>(FItems->FItems))
        if (FItems->IndexOf(other) >= 0 && other != item && other->FSelected &&
            (!SelectItem(other, false) || !*alive))
            return;
    // A handler may have deleted the item meant to be selected.
    if (item && FItems->IndexOf(item) >= 0) {
        // The item is looked up again because the handlers of its own selection may have deleted
        // it; storing it then would leave the focus and the anchor dangling.
        if (!SelectItem(item, true) || FItems->IndexOf(item) < 0) return;
        FFocused = item;
        FAnchor = item;
    }
}

void TCustomListView::SetItemFocused(TListItem* item) {
    if (item && item->ListView() != this) return;
    if (FFocused == item) return;
    FFocused = item;
    Invalidate();
}

int TCustomListView::ItemIndex() const {
    TListItem* item = Selected();
    return item ? item->Index() : -1;
}

void TCustomListView::SetItemIndex(int value) {
    // An index out of range clears the selection instead of raising EListError, so -1, which
    // ItemIndex returns for no selection, can be passed back.
    SetSelected(value >= 0 && value < FItems->Count() ? FItems->Item(value) : nullptr);
}

TListItem* TCustomListView::TopItem() const {
    return TopIndex() < FItems->Count() ? FItems->Item(TopIndex()) : nullptr;
}

TListItem* TCustomListView::GetItemAt(int X, int Y) const {
    int row = RowAt(Y);
    if (row < 0) return nullptr;
    // Past the last column nothing is hit.
    if (IsReport() && X >= ColumnLeft(ColumnCount() - 1) + ColumnWidth(ColumnCount() - 1))
        return nullptr;
    return FItems->Item(row);
}

void TCustomListView::ClearSelection() {
    SetSelected(nullptr);
}

void TCustomListView::SelectAll() {
    if (!FMultiSelect) return;
    auto alive = AliveToken();
    // Items already selected are skipped and so get no event. The copy, the lookup and the token
    // guard against handlers, as in SetSelected.
    for (TListItem* item : std::vector<TListItem*>(FItems->FItems))
        if (FItems->IndexOf(item) >= 0 && !item->FSelected && (!SelectItem(item, true) || !*alive))
            return;
}

bool TCustomListView::SelectItem(TListItem* item, bool selected) {
    // No change means no events, and true, since the list is certainly still there.
    if (item->FSelected == selected) return true;
    // The flag is set before the events, so handlers that ask for Selected or SelCount see the new
    // state.
    item->FSelected = selected;
    Invalidate();
    if (FDestroying) return true;
    auto alive = AliveToken();
    Change(item, ctState);
    // OnChange runs first and may destroy the control; reading OnSelectItem afterwards would then
    // touch freed memory. The result tells callers whether they may go on using the list.
    if (!*alive) return false;
    if (OnSelectItem) OnSelectItem(this, item, selected);
    return *alive;
}

void TCustomListView::Change(TListItem* item, TItemChange change) {
    if (OnChange && !FDestroying) OnChange(this, item, change);
}

void TCustomListView::ColClick(TListColumn* column) {
    if (OnColumnClick) OnColumnClick(this, column);
}

void TCustomListView::ItemsChanged() {
    // The order of the tests matters: during destruction FItems may already be freed, and the
    // first test keeps it from being read.
    if (FDestroying || FItems->FUpdateCount > 0) return;
    UpdateScrollBars();
    Invalidate();
}

void TCustomListView::ItemRemoving(TListItem* item) {
    if (FFocused == item) FFocused = nullptr;
    if (FAnchor == item) FAnchor = nullptr;
}

// ---- Geometry.

int TCustomListView::RowHeight() const {
    return FontHeight() + 1;
}

int TCustomListView::HeaderHeight() const {
    return HeaderShown() ? FontHeight() + 4 : 0;
}

int TCustomListView::ColumnCount() const {
    // At least one column is reported even when none is defined, so callers can ask for column
    // ColumnCount() - 1 without getting -1.
    return IsReport() ? std::max(1, FColumns->Count()) : 1;
}

int TCustomListView::ColumnWidth(int column) const {
    if (!IsReport()) return ClientWidth();
    // Goes with the minimum of one in ColumnCount: column 0 can be asked for when the collection
    // is empty, and it then has no width.
    if (FColumns->Count() == 0) return 0;
    return FColumns->Items(column)->Width();
}

int TCustomListView::ColumnLeft(int column) const {
    // Starts left of the client area by the scrolled distance. With widths 50 and 120 and a scroll
    // of 30, column 0 is at -30, column 1 at 20, and column 2 would be at 140.
    int x = -ScrollX();
    for (int i = 0; i < column; ++i)
        x += ColumnWidth(i);
    return x;
}

int TCustomListView::ContentWidth() const {
    // Outside report style the single column is as wide as the client area, so there is nothing to
    // scroll sideways.
    if (!IsReport()) return 0;
    int width = 0;
    for (int i = 0; i < FColumns->Count(); ++i)
        width += FColumns->Items(i)->Width();
    return width;
}

TRect TCustomListView::HeaderRect(int column) const {
    int left = ColumnLeft(column);
    return Rect(left, 0, left + ColumnWidth(column), HeaderHeight());
}

int TCustomListView::ColumnAt(int X) const {
    if (!IsReport()) return -1;
    for (int i = 0; i < FColumns->Count(); ++i) {
        TRect r = HeaderRect(i);
        // The right edge belongs to the next column, so neighbours don't overlap and a column of
        // width 0 is never hit.
        if (X >= r.Left && X < r.Right) return i;
    }
    return -1;
}

// The divider a few pixels either side of a column's right edge; the rightmost one wins, so
// that a column dragged down to nothing can be widened again.
int TCustomListView::DividerAt(int X, int Y) const {
    if (!HeaderShown() || Y < 0 || Y >= HeaderHeight()) return -1;
    for (int i = FColumns->Count() - 1; i >= 0; --i) {
        int edge = HeaderRect(i).Right;
        // For an edge at x 100 this accepts 96 to 103. The zone reaches into the neighbouring
        // column, which is why the mouse handler tries the divider before the header button.
        if (X >= edge - 4 && X <= edge + 3) return i;
    }
    return -1;
}

int TCustomListView::FocusRow() const {
    return FFocused ? FFocused->Index() : -1;
}

// ---- The user's selection.

bool TCustomListView::ClickItem(TListItem* item, TShiftState shift) {
    auto alive = AliveToken();
    // Ctrl toggles this one item and moves the anchor to it, leaving the rest of the selection as
    // it is.
    if (FMultiSelect && shift.Contains(ssCtrl)) {
        SetItemFocused(item);
        FAnchor = item;
        return SelectItem(item, !item->FSelected);
    }
    // Shift selects the range between the anchor and the clicked item and deselects everything
    // else. The anchor stays put: from an anchor at 2, a click on 5 selects 2 to 5, and a
    // following one on 1 selects 1 to 2 and drops 3 to 5. Without an anchor, the click counts as a
    // plain one, which sets it.
    if (FMultiSelect && shift.Contains(ssShift) && FAnchor) {
        int a = FAnchor->Index(), b = item->Index();
        int low = std::min(a, b), high = std::max(a, b);
        SetItemFocused(item);
        for (TListItem* other : std::vector<TListItem*>(FItems->FItems)) {
            int i = FItems->IndexOf(other);
            if (i < 0) continue;
            bool want = i >= low && i <= high;
            if (!SelectItem(other, want) || !*alive) return false;
        }
        return true;
    }
    SetSelected(item);
    return *alive;
}

void TCustomListView::GoToRow(int row, TShiftState shift) {
    // The row must exist, or Item raises EListError.
    TListItem* item = FItems->Item(row);
    // Ctrl alone moves only the focus, so the user can walk to another item without losing the
    // selection and then toggle it with Ctrl+Space.
    if (FMultiSelect && shift.Contains(ssCtrl) && !shift.Contains(ssShift)) {
        SetItemFocused(item);
        return;
    }
    ClickItem(item, FMultiSelect ? shift : TShiftState{});
}

// ---- Messages.

void TCustomListView::DefaultHandler(TMessage& Message) {
    switch (Message.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        TWMMouse m(Message);
        auto alive = AliveToken();
        // Taking the focus can run handlers that destroy the control, hence the token test before
        // any member is read again.
        if (HandleAllocated() && GetFocus() != Handle() && CanFocus()) SetFocus();
        if (!*alive) return;
        Message.Result = 0;
        // The header is handled before double-clicks are filtered out, so a quick second click
        // still presses a column or grabs its divider.
        if (HeaderShown() && m.YPos < HeaderHeight()) {
            int divider = DividerAt(m.XPos, m.YPos);
            if (divider >= 0) {
                // The starting width and position are kept, so each mouse move works out the width
                // afresh instead of adding up small steps.
                FSizingColumn = divider;
                FSizingStartX = m.XPos;
                FSizingStartWidth = FColumns->Items(divider)->Width();
                return;
            }
            FPressedColumn = ColumnAt(m.XPos);
            FPressedInside = FPressedColumn >= 0;
            if (FPressedInside) Invalidate();
            return;
        }
        // The first click of the pair has already made the selection; running ClickItem again
        // would toggle an item back under Ctrl.
        if (Message.Msg == WM_LBUTTONDBLCLK) return; // the double-click event comes from TControl
        TListItem* item = GetItemAt(m.XPos, m.YPos);
        // The handlers of the selection may delete the item, or the list.
        if (item)
            ClickItem(item, KeysToShiftState(m.Keys));
        else if (!(KeysToShiftState(m.Keys).Contains(ssCtrl) && FMultiSelect))
            ClearSelection();
        // Only the token and the local pointer's being non-null are tested before members; the
        // item itself may be gone, so the row comes from FFocused, which is cleared when its item
        // is removed.
        if (*alive && item && FFocused) MakeRowVisible(FFocused->Index());
        return;
    }
    case WM_MOUSEMOVE: {
        TWMMouse m(Message);
        if (FSizingColumn >= 0) {
            // The column may have been deleted during the drag, so its index is checked on each
            // move. A width of 50 grabbed at x 52 and moved to 82 gives 80; moved to -10 it gives
            // -12, which SetWidth raises to 0.
            if (FSizingColumn < FColumns->Count())
                FColumns->Items(FSizingColumn)
                    ->SetWidth(FSizingStartWidth + m.XPos - FSizingStartX);
        } else if (FPressedColumn >= 0) {
            // A pressed column that no longer exists gets an empty rectangle, so the pointer
            // counts as outside it.
            TRect r =
                FPressedColumn < FColumns->Count() ? HeaderRect(FPressedColumn) : Rect(0, 0, 0, 0);
            bool inside = PtInRect(&r, m.Pos());
            if (inside != FPressedInside) {
                FPressedInside = inside;
                Invalidate();
            }
        }
        Message.Result = 0;
        return;
    }
    case WM_LBUTTONUP: {
        Message.Result = 0;
        if (FSizingColumn >= 0) {
            FSizingColumn = -1;
            return;
        }
        if (FPressedColumn >= 0) {
            // The state is copied and reset before ColClick, whose handler may delete columns or
            // the control itself. Nothing of the control is touched after the call.
            int column = FPressedColumn;
            bool inside = FPressedInside;
            FPressedColumn = -1;
            FPressedInside = false;
            Invalidate();
            // The click counts only if the button is released over the same header, so moving off
            // it cancels the click.
            if (inside && column < FColumns->Count()) ColClick(FColumns->Items(column));
        }
        return;
    }
    // The system is ending the mouse operation: the drag or press is dropped without a column
    // click, and the message still goes on to the inherited handler.
    case WM_CANCELMODE:
        FSizingColumn = -1;
        if (FPressedColumn >= 0) {
            FPressedColumn = -1;
            Invalidate();
        }
        break;
    case WM_KEYDOWN:
        // Ctrl+A selects every item of a multi-selection list; Space selects the focused one.
        if (Message.WParam == 'A' && FMultiSelect && (GetKeyState(VK_CONTROL) & 0x8000)) {
            SelectAll();
            Message.Result = 0;
            return;
        }
        if (Message.WParam == VK_SPACE && FFocused) {
            // Ctrl+Space toggles the focused item; plain Space selects it alone. Plain Space on an
            // item already selected changes nothing, but the key still counts as handled.
            if (FMultiSelect && (GetKeyState(VK_CONTROL) & 0x8000))
                SelectItem(FFocused, !FFocused->FSelected);
            else if (!FFocused->FSelected)
                ClickItem(FFocused, {});
            Message.Result = 0;
            return;
        }
        break;
    default:
        break;
    }
    inherited::DefaultHandler(Message);
}

// ---- Painting.

namespace {

void DrawCellText(TCanvas* canvas, const std::string& text, TRect r, TAlignment alignment,
                  TColor color) {
    // Left alignment needs no flag, as DT_LEFT is 0. Text too long for its cell ends in an
    // ellipsis.
    UINT format = DT_END_ELLIPSIS;
    if (alignment == taRightJustify) format |= DT_RIGHT;
    if (alignment == taCenter) format |= DT_CENTER;
    TCustomRowView::DrawRowText(canvas, text, r, format, color);
}

} // namespace

void TCustomListView::PaintHeader(TCanvas* canvas) {
    HDC dc = canvas->Handle();
    const int h = HeaderHeight();
    const int count = FColumns->Count();
    int right = ColumnLeft(0);
    for (int i = 0; i < count; ++i) {
        TRect r = HeaderRect(i);
        // Recorded before empty columns are skipped, so the filler after the loop starts at the
        // true end of the last column. With no columns it starts at the left edge.
        right = r.Right;
        if (r.Right <= r.Left) continue;
        const bool pressed = i == FPressedColumn && FPressedInside;
        canvas->Brush()->SetStyle(bsSolid);
        canvas->Brush()->SetColor(clBtnFace);
        canvas->FillRect(r);
        TRect edge = r;
        if (pressed) {
            canvas->Brush()->SetColor(clBtnShadow);
            canvas->FrameRect(edge);
        } else {
            DrawEdge(dc, &edge, EDGE_RAISED, BF_RECT);
        }
        TListColumn* column = FColumns->Items(i);
        TRect text = Rect(r.Left + 6, r.Top + 1, r.Right - 6, r.Bottom - 1);
        // The text moves by one pixel along with the pressed look of the button.
        if (pressed) OffsetRect(&text, 1, 1);
        DrawCellText(canvas, column->Caption(), text, column->Alignment(),
                     Enabled() ? clBtnText : clGrayText);
    }
    // The header goes on past the last column as an empty button.
    TRect rest = Rect(std::max(right, 0), 0, ClientWidth() + 2, h);
    if (rest.Right > rest.Left) {
        canvas->Brush()->SetStyle(bsSolid);
        canvas->Brush()->SetColor(clBtnFace);
        canvas->FillRect(rest);
        DrawEdge(dc, &rest, EDGE_RAISED, BF_RECT);
    }
}

void TCustomListView::PaintItem(TCanvas* canvas, TListItem* item, const TRect& row, bool focused) {
    // Without the focus, a selection is shown only when HideSelection is off, and then in the
    // button colour with normal text.
    const bool showSelection = item->FSelected && (focused || !FHideSelection);
    const TColor normalText = Enabled() ? Font()->Color() : clGrayText;
    const TColor selBack = focused ? clHighlight : clBtnFace;
    const TColor selText = focused ? clHighlightText : normalText;
    const int first = ColumnLeft(0);
    const int firstWidth = ColumnWidth(0);
    // The label of the first column: its text and a little room, never past the column.
    canvas->SetFont(Font());
    int textWidth = canvas->TextWidth(item->FCaption);
    TRect label = Rect(first + 2, row.Top, 0, row.Bottom);
    // For a column at 0 that is 50 wide, a 30 pixel text gives a label from 2 to 36, and an 80
    // pixel text stops at 50 instead of 86.
    label.Right = std::min(first + firstWidth, label.Left + textWidth + 4);
    // With RowSelect the highlight and the focus rectangle reach to the end of the last column.
    if (IsReport() && FRowSelect)
        label.Right = ColumnLeft(ColumnCount() - 1) + ColumnWidth(ColumnCount() - 1);
    // A column narrower than the 2 pixel margin would give a reversed rectangle; it becomes an
    // empty one.
    if (label.Right < label.Left) label.Right = label.Left;
    if (showSelection) {
        canvas->Brush()->SetStyle(bsSolid);
        canvas->Brush()->SetColor(selBack);
        canvas->FillRect(label);
    }
    DrawCellText(canvas, item->FCaption,
                 Rect(label.Left + 2, row.Top, first + firstWidth - 2, row.Bottom), taLeftJustify,
                 showSelection ? selText : normalText);
    if (IsReport()) {
        for (int c = 1; c < FColumns->Count(); ++c) {
            int left = ColumnLeft(c);
            int width = ColumnWidth(c);
            if (left >= row.Right) break;
            // Column 0 shows the caption, so column c shows sub-item c - 1. An item with fewer
            // sub-items than columns leaves the remaining cells blank.
            if (c - 1 >= item->FSubItems->Count()) break;
            TRect cell = Rect(left + 6, row.Top, left + width - 6, row.Bottom);
            DrawCellText(canvas, item->FSubItems->Get(c - 1), cell, FColumns->Items(c)->Alignment(),
                         showSelection && FRowSelect ? selText : normalText);
        }
    }
    // Drawn last, as the highlight would otherwise paint over it.
    if (focused && item == FFocused) DrawRowFocus(canvas, label);
}

void TCustomListView::Paint() {
    TCanvas* canvas = Canvas();
    const bool focused = PaintBackground(canvas);
    TRect area = RowsArea();
    const int count = FItems->Count();
    const int rowH = RowHeight();
    for (int i = TopIndex(); i < count; ++i) {
        TRect row = RowRect(i);
        // A row that starts inside the area is still painted when only part of it fits; the first
        // one starting below it ends the loop.
        if (row.Top >= area.Bottom) break;
        PaintItem(canvas, FItems->Item(i), row, focused);
    }
    if (FGridLines && IsReport()) {
        TPen* pen = canvas->Pen();
        pen->SetStyle(psSolid);
        pen->SetWidth(1);
        pen->SetColor(clBtnFace);
        int right = ColumnLeft(ColumnCount() - 1) + ColumnWidth(ColumnCount() - 1);
        // Lines follow the row height, not the items, so the grid goes on below the last item.
        // With rows 14 high from y 17, the lines are at 30, 44 and so on, the last pixel of each
        // row.
        for (int y = area.Top + rowH - 1; y < area.Bottom; y += rowH) {
            canvas->MoveTo(area.Left, y);
            canvas->LineTo(std::min(right, area.Right), y);
        }
        for (int c = 0; c < FColumns->Count(); ++c) {
            int x = ColumnLeft(c) + ColumnWidth(c) - 1;
            canvas->MoveTo(x, area.Top);
            canvas->LineTo(x, area.Bottom);
        }
    }
    if (HeaderShown()) PaintHeader(canvas);
}

namespace {
// Form files create list views by class name.
const bool ListViewRegistered = (RegisterClass(TListView::StaticClass()), true);
} // namespace
