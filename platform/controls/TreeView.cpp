/*
 * Implements a tree of text nodes and the control that shows it as a scrolling list of rows. Each
 * node holds its children, the node collection holds the roots, and changes to either reach the
 * view through StructureChanged, which drops the cached list of visible rows and refreshes scroll
 * bars and picture. Rows rebuilds that list on demand, and painting, hit testing and the keyboard
 * work from it. Mouse, keyboard and program calls meet in SelectByUser and SetExpandedByUser,
 * which ask the events for leave before they change anything. Because a handler may destroy the
 * view, these two return whether it still exists.
 */
#include "controls/TreeView.h"

#include <algorithm>

#include "controls/PublishedProps.h"
#include "controls/WinManager.h"

using kvr_detail::AddProps;
using kvr_detail::CommonProps;
using kvr_detail::InputDefaults;

KVR_IMPLEMENT_CLASS(TTreeNode, TPersistent) {}
KVR_IMPLEMENT_CLASS(TTreeNodes, TPersistent) {}
KVR_IMPLEMENT_CLASS(TCustomTreeView, TCustomRowView) {}

KVR_IMPLEMENT_CLASS(TTreeView, TCustomTreeView) {
    std::vector<TPropInfo> p = CommonProps({"Align", "Anchors", "BiDiMode"});
    AddProps(p, {Prop<&TTreeView::BorderStyle, &TTreeView::SetBorderStyle>("BorderStyle",
                                                                           TypeInfoTBorderStyle())
                     .WithDefault(bsSingle)});
    AddProps(p, CommonProps({"Color", "Constraints", "Ctl3D", "DragCursor", "DragKind", "DragMode",
                             "Enabled", "Font"},
                            InputDefaults));
    AddProps(p, {
                    Prop<&TTreeView::HideSelection, &TTreeView::SetHideSelection>("HideSelection")
                        .WithDefault(true),
                    Prop<&TTreeView::Indent, &TTreeView::SetIndent>("Indent").WithDefault(19),
                });
    AddProps(p, CommonProps(
                    {"ParentBiDiMode", "ParentColor", "ParentFont", "ParentShowHint", "PopupMenu"},
                    InputDefaults));
    AddProps(
        p, {
               Prop<&TTreeView::ReadOnly, &TTreeView::SetReadOnly>("ReadOnly").WithDefault(false),
               Prop<&TTreeView::ShowButtons, &TTreeView::SetShowButtons>("ShowButtons")
                   .WithDefault(true),
               Prop<&TTreeView::ShowLines, &TTreeView::SetShowLines>("ShowLines").WithDefault(true),
               Prop<&TTreeView::ShowRoot, &TTreeView::SetShowRoot>("ShowRoot").WithDefault(true),
           });
    AddProps(p, CommonProps({"ShowHint", "TabOrder", "TabStop", "Visible"}, InputDefaults));
    AddProps(p, {
                    Prop<&TTreeView::OnChange, &TTreeView::OnChange>("OnChange"),
                    Prop<&TTreeView::OnChanging, &TTreeView::OnChanging>("OnChanging"),
                });
    AddProps(p, CommonProps({"OnClick"}));
    AddProps(p, {
                    Prop<&TTreeView::OnCollapsed, &TTreeView::OnCollapsed>("OnCollapsed"),
                    Prop<&TTreeView::OnCollapsing, &TTreeView::OnCollapsing>("OnCollapsing"),
                });
    AddProps(p, CommonProps({"OnContextPopup", "OnDblClick", "OnEnter", "OnExit"}));
    AddProps(p, {
                    Prop<&TTreeView::OnExpanded, &TTreeView::OnExpanded>("OnExpanded"),
                    Prop<&TTreeView::OnExpanding, &TTreeView::OnExpanding>("OnExpanding"),
                });
    AddProps(p, CommonProps({"OnKeyDown", "OnKeyPress", "OnKeyUp", "OnMouseDown", "OnMouseMove",
                             "OnMouseUp"}));
    info.Properties = std::move(p);
}

// ---- TTreeNode.

TTreeNode::~TTreeNode() {
    // Children first, newest first, each taking itself out.
    while (!FChildren.empty())
        FChildren.back()->Free();
    // Comes after the children, each of which has used Unlink to leave this node's list; the loop
    // above ends because of that.
    if (FOwner) FOwner->Unlink(this);
}

TCustomTreeView* TTreeNode::TreeView() const {
    return FOwner ? FOwner->Owner() : nullptr;
}

void TTreeNode::SetText(const std::string& value) {
    if (FText == value) return;
    FText = value;
    // -1 marks the width as not measured, so TextWidth measures the new text when next asked.
    FTextWidth = -1;
    if (TCustomTreeView* tv = TreeView()) tv->StructureChanged();
}

TTreeNode* TTreeNode::Item(int index) const {
    if (index < 0 || index >= Count())
        throw EListError("List index out of bounds (" + IntToStr(index) + ")");
    return FChildren[static_cast<size_t>(index)];
}

// Searches the siblings from the start, so the cost grows with their number. Gives -1 for a node
// without an owner.
int TTreeNode::Index() const {
    if (!FOwner) return -1;
    const auto& siblings = FParent ? FParent->FChildren : FOwner->FRoots;
    auto it = std::find(siblings.begin(), siblings.end(), this);
    return it == siblings.end() ? -1 : static_cast<int>(it - siblings.begin());
}

int TTreeNode::Level() const {
    int level = 0;
    for (TTreeNode* p = FParent; p; p = p->FParent)
        ++level;
    return level;
}

// Counts in the order of GetNext, children of collapsed nodes included, so it differs from the row
// number once a branch above is closed. The walk starts at the first node on each call.
int TTreeNode::AbsoluteIndex() const {
    if (!FOwner) return -1;
    int index = 0;
    for (TTreeNode* n = FOwner->GetFirstNode(); n; n = n->GetNext(), ++index)
        if (n == this) return index;
    return -1;
}

// Can be set on a node without children: the button then appears, and an OnExpanding handler can
// add the children when the user opens it. Rows don't change, so a repaint is enough.
void TTreeNode::SetHasChildren(bool value) {
    if (FHasChildren == value) return;
    FHasChildren = value;
    if (TCustomTreeView* tv = TreeView()) tv->Invalidate();
}

void TTreeNode::SetExpanded(bool value) {
    if (value)
        Expand(false);
    else
        Collapse(false);
}

void TTreeNode::Expand(bool recurse) {
    if (TCustomTreeView* tv = TreeView()) {
        // Event handlers run inside the call below and may destroy the view; the token is kept
        // outside it and tells afterwards.
        auto alive = tv->AliveToken();
        if (!tv->SetExpandedByUser(this, true, false) || !*alive) return;
    } else if (!FChildren.empty()) {
        FExpanded = true;
    }
    // Goes on to the children even if this node was already open or OnExpanding refused it, as the
    // result above speaks of the view and not of the node. The loop runs over a copy because
    // handlers may add children to the list.
    if (recurse)
        for (TTreeNode* child : std::vector<TTreeNode*>(FChildren))
            child->Expand(true);
}

void TTreeNode::Collapse(bool recurse) {
    // Works from the deepest level up. A selection inside a closing branch therefore climbs one
    // collapsed node at a time, with the selection events at each step.
    if (recurse)
        for (TTreeNode* child : std::vector<TTreeNode*>(FChildren))
            child->Collapse(true);
    if (TCustomTreeView* tv = TreeView())
        tv->SetExpandedByUser(this, false, false);
    else
        FExpanded = false;
}

bool TTreeNode::Selected() const {
    TCustomTreeView* tv = TreeView();
    return tv && tv->FSelected == this;
}

void TTreeNode::SetSelected(bool value) {
    TCustomTreeView* tv = TreeView();
    if (!tv) return;
    // Setting false clears the selection just when it is this node, leaving any other one alone.
    if (value)
        tv->SetSelected(this);
    else if (tv->FSelected == this)
        tv->SetSelected(nullptr);
}

// Means that all ancestors are expanded; the row may still be scrolled out of sight.
bool TTreeNode::IsVisible() const {
    for (TTreeNode* p = FParent; p; p = p->FParent)
        if (!p->FExpanded) return false;
    return true;
}

// Opens the closed ancestors from the parent outwards. Each goes through Expand with its events,
// so OnExpanding can refuse one, and the node then has no row.
void TTreeNode::MakeVisible() {
    for (TTreeNode* p = FParent; p; p = p->FParent)
        if (!p->FExpanded) p->Expand(false);
    if (TCustomTreeView* tv = TreeView()) tv->MakeRowVisible(tv->RowOf(this));
}

TRect TTreeNode::DisplayRect(bool textOnly) const {
    TCustomTreeView* tv = TreeView();
    int row = tv ? tv->RowOf(this) : -1;
    // A node inside a collapsed branch has no row and gets an empty rectangle.
    if (row < 0) return Rect(0, 0, 0, 0);
    return textOnly ? tv->TextRect(const_cast<TTreeNode*>(this), row) : tv->RowRect(row);
}

TTreeNode* TTreeNode::GetNextSibling() const {
    if (!FOwner) return nullptr;
    const auto& siblings = FParent ? FParent->FChildren : FOwner->FRoots;
    int i = Index();
    return i >= 0 && i + 1 < static_cast<int>(siblings.size())
               ? siblings[static_cast<size_t>(i + 1)]
               : nullptr;
}

TTreeNode* TTreeNode::GetPrevSibling() const {
    if (!FOwner) return nullptr;
    const auto& siblings = FParent ? FParent->FChildren : FOwner->FRoots;
    int i = Index();
    return i > 0 ? siblings[static_cast<size_t>(i - 1)] : nullptr;
}

// The next node in depth-first order: the first child, or else the next sibling of the node or of
// its nearest ancestor that has one. For roots A and D, with B and C under A, the walk is A, B, C,
// D.
TTreeNode* TTreeNode::GetNext() const {
    if (!FChildren.empty()) return FChildren.front();
    for (const TTreeNode* n = this; n; n = n->FParent)
        if (TTreeNode* next = n->GetNextSibling()) return next;
    return nullptr;
}

// Like GetNext, but steps over the children of a collapsed node. Rows builds its list with this.
TTreeNode* TTreeNode::GetNextVisible() const {
    if (FExpanded && !FChildren.empty()) return FChildren.front();
    for (const TTreeNode* n = this; n; n = n->FParent)
        if (TTreeNode* next = n->GetNextSibling()) return next;
    return nullptr;
}

// The reverse step: the last open descendant of the previous sibling, or the parent when there is
// no such sibling.
TTreeNode* TTreeNode::GetPrevVisible() const {
    TTreeNode* prev = GetPrevSibling();
    if (!prev) return FParent;
    while (prev->FExpanded && !prev->FChildren.empty())
        prev = prev->FChildren.back();
    return prev;
}

// True for any ancestor, not just the direct parent; a node doesn't count as its own.
bool TTreeNode::HasAsParent(const TTreeNode* node) const {
    for (TTreeNode* p = FParent; p; p = p->FParent)
        if (p == node) return true;
    return false;
}

void TTreeNode::Delete() {
    Free();
}

void TTreeNode::DeleteChildren() {
    // The update bracket turns the many removals into one refresh at the end. Removing the last
    // child also clears the parent's FHasChildren in Unlink, so its button goes as well.
    if (FOwner) FOwner->BeginUpdate();
    while (!FChildren.empty())
        FChildren.back()->Free();
    FExpanded = false;
    if (FOwner) FOwner->EndUpdate();
}

// ---- TTreeNodes.

TTreeNodes::~TTreeNodes() {
    Clear();
}

// Counts through the tree from the first node on each call, collapsed branches included, so a loop
// by index over a large tree is slow; GetNext is the cheaper way.
TTreeNode* TTreeNodes::Item(int index) const {
    if (index < 0 || index >= FCount)
        throw EListError("List index out of bounds (" + IntToStr(index) + ")");
    TTreeNode* n = GetFirstNode();
    for (int i = 0; i < index && n; ++i)
        n = n->GetNext();
    return n;
}

// No parent means the roots. The list is returned by reference, as InsertAt and Unlink change it
// in place.
std::vector<TTreeNode*>& TTreeNodes::SiblingsOf(TTreeNode* parent) {
    return parent ? parent->FChildren : FRoots;
}

// All ways of adding a node end here. The index is limited to the list, so 0 puts the node first
// and the list's size puts it last.
TTreeNode* TTreeNodes::InsertAt(TTreeNode* parent, int index, const std::string& text, void* data) {
    if (parent && parent->FOwner != this)
        throw EInvalidOperation("The node belongs to another tree");
    TTreeNode* node = TTreeNode::Create(this);
    node->FParent = parent;
    node->FText = text;
    node->Data = data;
    auto& siblings = SiblingsOf(parent);
    siblings.insert(siblings.begin() + std::clamp(index, 0, static_cast<int>(siblings.size())),
                    node);
    // FCount covers the nodes of all levels, not just the roots, and Unlink takes each one off
    // again.
    ++FCount;
    // Gives the parent its button but leaves it collapsed, so the new child may not be visible
    // yet.
    if (parent) parent->FHasChildren = true;
    Changed();
    return node;
}

TTreeNode* TTreeNodes::Add(TTreeNode* sibling, const std::string& text) {
    return AddObject(sibling, text, nullptr);
}

TTreeNode* TTreeNodes::AddObject(TTreeNode* sibling, const std::string& text, void* data) {
    // The sibling serves to find the parent; the new node goes to the end of that list, not next
    // to the sibling.
    TTreeNode* parent = sibling ? sibling->FParent : nullptr;
    return InsertAt(parent, static_cast<int>(SiblingsOf(parent).size()), text, data);
}

TTreeNode* TTreeNodes::AddFirst(TTreeNode* sibling, const std::string& text) {
    return InsertAt(sibling ? sibling->FParent : nullptr, 0, text, nullptr);
}

TTreeNode* TTreeNodes::AddChild(TTreeNode* parent, const std::string& text) {
    return AddChildObject(parent, text, nullptr);
}

TTreeNode* TTreeNodes::AddChildObject(TTreeNode* parent, const std::string& text, void* data) {
    return InsertAt(parent, static_cast<int>(SiblingsOf(parent).size()), text, data);
}

TTreeNode* TTreeNodes::AddChildFirst(TTreeNode* parent, const std::string& text) {
    return InsertAt(parent, 0, text, nullptr);
}

TTreeNode* TTreeNodes::Insert(TTreeNode* sibling, const std::string& text) {
    // Without a sibling to go before, the node becomes the last root.
    if (!sibling) return Add(nullptr, text);
    return InsertAt(sibling->FParent, sibling->Index(), text, nullptr);
}

void TTreeNodes::Delete(TTreeNode* node) {
    // Ignores null and nodes that belong to another tree.
    if (node && node->FOwner == this) node->Free();
}

void TTreeNodes::Clear() {
    if (FRoots.empty()) return;
    BeginUpdate();
    while (!FRoots.empty())
        FRoots.back()->Free();
    EndUpdate();
}

void TTreeNodes::BeginUpdate() {
    ++FUpdateCount;
}

void TTreeNodes::EndUpdate() {
    // A call without a matching BeginUpdate does nothing. Brackets nest, and the outermost end
    // brings the refresh.
    if (FUpdateCount == 0) return;
    if (--FUpdateCount == 0) Changed();
}

void TTreeNodes::Unlink(TTreeNode* node) {
    auto& siblings = SiblingsOf(node->FParent);
    auto it = std::find(siblings.begin(), siblings.end(), node);
    if (it == siblings.end()) return;
    if (FOwner) FOwner->NodeRemoving(node);
    siblings.erase(it);
    --FCount;
    // A node that lost its last child is neither open nor shown with a button, in keeping with
    // SetExpandedByUser, which doesn't open a node that has no children and promises none.
    if (node->FParent && node->FParent->FChildren.empty()) {
        node->FParent->FHasChildren = false;
        node->FParent->FExpanded = false;
    }
    // Other code compares FOwner with the view's FItems to see whether a node still belongs to the
    // tree.
    node->FOwner = nullptr;
    Changed();
}

void TTreeNodes::Changed() {
    if (FOwner && FUpdateCount == 0) FOwner->StructureChanged();
}

// ---- TCustomTreeView: state.

TCustomTreeView::TCustomTreeView(TComponent* AOwner)
    : TCustomRowView(AOwner), FItems(TTreeNodes::Create(this)) {
    SetBounds(Left(), Top(), 121, 97);
}

TCustomTreeView::~TCustomTreeView() {
    // Freeing the nodes leads to StructureChanged for each; the flag keeps it from touching the
    // scroll bars and the window of a view that is going away.
    FDestroying = true;
    FItems->Free();
}

void TCustomTreeView::BeforeDestruction() {
    FDestroying = true;
    inherited::BeforeDestruction();
}

void TCustomTreeView::StructureChanged() {
    // Comes before the early return, so the row list is rebuilt on its next use even when the
    // refresh is put off.
    FRowsValid = false;
    if (FDestroying || FItems->FUpdateCount > 0) return;
    UpdateScrollBars();
    Invalidate();
}

void TCustomTreeView::NodeRemoving(TTreeNode* node) {
    // A deleted selection leaves nothing selected; no event, the node is half gone.
    if (FSelected && (FSelected == node || FSelected->HasAsParent(node))) FSelected = nullptr;
    // Must happen here too, since Changed does nothing within an update bracket and the cached
    // rows would keep a pointer to the freed node.
    FRowsValid = false;
}

// Builds the list on first use after a change. The reference shows other contents once the tree
// changes and Rows is called again, so don't hold it across calls that raise events.
const std::vector<TTreeNode*>& TCustomTreeView::Rows() const {
    if (!FRowsValid) {
        FRows.clear();
        for (TTreeNode* n = FItems->GetFirstNode(); n; n = n->GetNextVisible())
            FRows.push_back(n);
        FRowsValid = true;
    }
    return FRows;
}

// Gives -1 for null and for nodes inside collapsed branches. Searches the rows from the top.
int TCustomTreeView::RowOf(const TTreeNode* node) const {
    const auto& rows = Rows();
    auto it = std::find(rows.begin(), rows.end(), node);
    return it == rows.end() ? -1 : static_cast<int>(it - rows.begin());
}

int TCustomTreeView::RowCount() const {
    return static_cast<int>(Rows().size());
}

int TCustomTreeView::RowHeight() const {
    return FontHeight() + 3;
}

int TCustomTreeView::ButtonColumn(const TTreeNode* node) const {
    // Without ShowRoot each level moves one column left and the roots get -1. Callers test for
    // that and give such nodes neither lines nor a button.
    return node->Level() - (FShowRoot ? 0 : 1);
}

int TCustomTreeView::TextLeft(const TTreeNode* node) const {
    // The text starts one column after the button. A node of level 1 with ShowRoot and an indent
    // of 19 starts at (1 + 1) * 19 + 2 = 40 when not scrolled; a root without ShowRoot starts at
    // 2.
    return (ButtonColumn(node) + 1) * FIndent + 2 - ScrollX();
}

// Measures once with the view's font and keeps the result in the node until the text or the font
// changes.
int TCustomTreeView::TextWidth(TTreeNode* node) const {
    if (node->FTextWidth < 0) {
        HDC dc = GetDC(nullptr);
        HGDIOBJ old = SelectObject(dc, Font()->Handle());
        TSize size{0, 0};
        GetTextExtentPoint32(dc, node->FText.c_str(), static_cast<int>(node->FText.size()), &size);
        // The font has to leave the device context before that is released.
        SelectObject(dc, old);
        ReleaseDC(nullptr, dc);
        node->FTextWidth = size.cx;
    }
    return node->FTextWidth;
}

TRect TCustomTreeView::TextRect(TTreeNode* node, int row) const {
    TRect r = RowRect(row);
    int left = TextLeft(node);
    // The 4 extra pixels are 2 on each side of the text; PaintRow starts drawing at Left + 2.
    return Rect(left, r.Top, left + TextWidth(node) + 4, r.Bottom);
}

// The right edge of the widest visible row, by the same sums as TextLeft and TextRect but without
// the scroll offset. Nodes in collapsed branches don't count, so expanding one can widen the
// content.
int TCustomTreeView::ContentWidth() const {
    int width = 0;
    for (TTreeNode* n : Rows())
        width = std::max(width, (ButtonColumn(n) + 1) * FIndent + 2 + TextWidth(n) + 4);
    return width;
}

void TCustomTreeView::CMFontChanged(TMessage& Message) {
    // Clears the widths of hidden nodes too, and does so before the base class reacts, so that
    // nothing is laid out with widths of the old font.
    for (TTreeNode* n = FItems->GetFirstNode(); n; n = n->GetNext())
        n->FTextWidth = -1;
    inherited::CMFontChanged(Message);
}

TTreeNode* TCustomTreeView::TopItem() const {
    const auto& rows = Rows();
    // An empty tree has no top item and gives null.
    return TopIndex() < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(TopIndex())]
                                                      : nullptr;
}

void TCustomTreeView::SetTopItem(TTreeNode* node) {
    int row = node ? RowOf(node) : -1;
    if (row >= 0) SetTopIndex(row);
}

TTreeNode* TCustomTreeView::GetNodeAt(int /*X*/, int Y) const {
    // Only the height matters: a point beside the text still finds the row's node.
    int row = RowAt(Y);
    return row >= 0 ? Rows()[static_cast<size_t>(row)] : nullptr;
}

void TCustomTreeView::SetShowLines(bool value) {
    if (FShowLines == value) return;
    FShowLines = value;
    Invalidate();
}

void TCustomTreeView::SetShowButtons(bool value) {
    if (FShowButtons == value) return;
    FShowButtons = value;
    Invalidate();
}

void TCustomTreeView::SetShowRoot(bool value) {
    if (FShowRoot == value) return;
    FShowRoot = value;
    // The text moves sideways by a column, so the content's width changes and a repaint alone
    // wouldn't do.
    StructureChanged();
}

void TCustomTreeView::SetHideSelection(bool value) {
    if (FHideSelection == value) return;
    FHideSelection = value;
    Invalidate();
}

void TCustomTreeView::SetIndent(int value) {
    // Keeps the columns at least 3 pixels wide, whatever is asked for.
    value = std::max(value, 3);
    if (FIndent == value) return;
    FIndent = value;
    StructureChanged();
}

void TCustomTreeView::FullExpand() {
    for (TTreeNode* n : std::vector<TTreeNode*>(FItems->FRoots))
        n->Expand(true);
}

void TCustomTreeView::FullCollapse() {
    for (TTreeNode* n : std::vector<TTreeNode*>(FItems->FRoots))
        n->Collapse(true);
}

// ---- Selection and expansion, with their events.

bool TCustomTreeView::CanChange(TTreeNode* node) {
    // Without a handler the change is allowed; the same holds for expanding and collapsing.
    bool allow = true;
    if (OnChanging) OnChanging(this, node, allow);
    return allow;
}

void TCustomTreeView::Change(TTreeNode* node) {
    if (OnChange) OnChange(this, node);
}

bool TCustomTreeView::CanExpand(TTreeNode* node) {
    bool allow = true;
    if (OnExpanding) OnExpanding(this, node, allow);
    return allow;
}

bool TCustomTreeView::CanCollapse(TTreeNode* node) {
    bool allow = true;
    if (OnCollapsing) OnCollapsing(this, node, allow);
    return allow;
}

void TCustomTreeView::SetSelected(TTreeNode* node) {
    if (node && node->FOwner != FItems) return;
    // Opens the ancestors before OnChanging is asked, so they stay open even if the handler then
    // refuses the selection.
    if (node) node->MakeVisible();
    SelectByUser(node);
}

// The result tells whether the view still exists, not whether the selection moved: a refusal by
// OnChanging also gives true.
bool TCustomTreeView::SelectByUser(TTreeNode* node) {
    if (node == FSelected || FDestroying) return true;
    auto alive = AliveToken();
    if (!CanChange(node) || !*alive) return *alive;
    // OnChanging may have deleted the node.
    if (node && node->FOwner != FItems) return true;
    // The new selection is stored before OnChange runs, so the handler already finds it in place.
    FSelected = node;
    Invalidate();
    if (node) MakeRowVisible(RowOf(node));
    Change(node);
    return *alive;
}

// Opens or closes a node after asking the events. False means that a handler destroyed the view,
// and the caller must not touch it again; a refusal gives true.
bool TCustomTreeView::SetExpandedByUser(TTreeNode* node, bool expand, bool byUser) {
    if (node->FExpanded == expand) return true;
    // A node with neither children nor the promise of any can't be opened, and no event is raised
    // for it.
    if (expand && !node->FHasChildren && node->FChildren.empty()) return true;
    auto alive = AliveToken();
    bool allowed = expand ? CanExpand(node) : CanCollapse(node);
    if (!*alive) return false;
    // OnExpanding may have deleted the node, or filled it.
    if (!allowed || node->FOwner != FItems) return true;
    if (expand && node->FChildren.empty()) {
        // Nothing came of the promise of children: the button goes.
        node->FHasChildren = false;
        Invalidate();
        return true;
    }
    node->FExpanded = expand;
    // The rows have to be marked as outdated before the selection moves or rows are scrolled
    // below, since both look up row numbers.
    StructureChanged();
    if (!expand && FSelected && FSelected->HasAsParent(node)) {
        // The selection would be hidden: it moves up to the collapsed node.
        if (!SelectByUser(node)) return false;
    }
    if (expand && byUser) {
        // Show as many of the new children as fit, the node itself staying in view.
        int row = RowOf(node);
        // For a node in row 4 with 3 children this brings row 7 into view and then row 4. The
        // second call wins when not all of them fit.
        MakeRowVisible(row + node->Count());
        MakeRowVisible(row);
    }
    // Raised last, when flag, rows and selection have settled. The handler may destroy the view,
    // which the token then reports.
    if (expand && OnExpanded) OnExpanded(this, node);
    if (!expand && OnCollapsed) OnCollapsed(this, node);
    return *alive;
}

bool TCustomTreeView::ToggleByUser(TTreeNode* node) {
    return SetExpandedByUser(node, !node->FExpanded, true);
}

int TCustomTreeView::FocusRow() const {
    return FSelected ? RowOf(FSelected) : -1;
}

void TCustomTreeView::GoToRow(int row, TShiftState /*shift*/) {
    // The shift state plays no part, as one node at most is selected.
    const auto& rows = Rows();
    if (row >= 0 && row < static_cast<int>(rows.size()))
        SelectByUser(rows[static_cast<size_t>(row)]);
}

bool TCustomTreeView::RowKey(WORD key, TShiftState shift) {
    TTreeNode* node = FSelected;
    // With nothing selected there is no node to act on, and the base class decides about the key.
    if (!node) return inherited::RowKey(key, shift);
    switch (key) {
    case VK_LEFT:
        // Collapse, or else go up to the parent.
        if (node->FExpanded)
            SetExpandedByUser(node, false, true);
        else if (node->FParent)
            SelectByUser(node->FParent);
        // The key counts as handled even if nothing happened, as on a collapsed root.
        return true;
    case VK_RIGHT:
        // Expand, or else go down to the first child.
        if (!node->FExpanded && node->FHasChildren)
            SetExpandedByUser(node, true, true);
        else if (node->FExpanded && !node->FChildren.empty())
            SelectByUser(node->FChildren.front());
        return true;
    case VK_ADD:
        SetExpandedByUser(node, true, true);
        return true;
    case VK_SUBTRACT:
        SetExpandedByUser(node, false, true);
        return true;
    case VK_MULTIPLY:
        // Opens the whole branch through the node itself, so the view doesn't scroll for each
        // opened level as it does for the plus key.
        node->Expand(true);
        return true;
    default:
        return false;
    }
}

// ---- Messages.

void TCustomTreeView::DefaultHandler(TMessage& Message) {
    switch (Message.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        TWMMouse m(Message);
        // Taking the focus runs handlers that may destroy the view, so this is checked before the
        // node is looked up.
        auto alive = AliveToken();
        if (HandleAllocated() && GetFocus() != Handle() && CanFocus()) SetFocus();
        Message.Result = 0;
        if (!*alive) return;
        TTreeNode* node = GetNodeAt(m.XPos, m.YPos);
        if (!node) return;
        // The button's column: a click there expands or collapses, and selects nothing.
        int column = ButtonColumn(node);
        // The whole column reacts, not just the drawn box: level 1 with ShowRoot and an indent of
        // 19 covers 19 to 37 when not scrolled. The test comes before the double click, so a quick
        // second click on a button toggles once more.
        int buttonLeft = column * FIndent - ScrollX();
        if (FShowButtons && column >= 0 && node->FHasChildren && m.XPos >= buttonLeft &&
            m.XPos < buttonLeft + FIndent) {
            ToggleByUser(node);
            return;
        }
        if (Message.Msg == WM_LBUTTONDBLCLK) {
            // The first press of the double click has already tried to select the node.
            ToggleByUser(node);
            return;
        }
        SelectByUser(node);
        return;
    }
    default:
        break;
    }
    inherited::DefaultHandler(Message);
}

// ---- Painting.

namespace {

// The classic dotted line: every other pixel, in step with the content, not the scroll.
void DottedLine(TCanvas* canvas, int x1, int y1, int x2, int y2, int phaseX, TColor color) {
    // Adding the scroll offset to x gives the content's coordinate, whose parity decides about the
    // dot. A line at x 12 unscrolled and at x 11 scrolled by 1 thus keeps the same dots. The far
    // end is left out, so lines of adjoining rows don't overlap.
    if (x1 == x2) {
        for (int y = std::min(y1, y2); y < std::max(y1, y2); ++y)
            if (((x1 + phaseX + y) & 1) == 0) canvas->SetPixels(x1, y, color);
    } else {
        for (int x = std::min(x1, x2); x < std::max(x1, x2); ++x)
            if (((x + phaseX + y1) & 1) == 0) canvas->SetPixels(x, y1, color);
    }
}

void DrawButton(TCanvas* canvas, int cx, int cy, bool expanded) {
    // A box of 9 by 9 pixels around the centre, as the right and bottom are exclusive.
    TRect box = Rect(cx - 4, cy - 4, cx + 5, cy + 5);
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(clWindow);
    canvas->FillRect(box);
    canvas->Brush()->SetColor(clBtnShadow);
    canvas->FrameRect(box);
    TPen* pen = canvas->Pen();
    pen->SetStyle(psSolid);
    pen->SetWidth(1);
    pen->SetColor(clWindowText);
    canvas->MoveTo(cx - 2, cy);
    canvas->LineTo(cx + 3, cy);
    // The upright stroke makes the minus a plus. LineTo leaves out its end, so both strokes are 5
    // pixels long.
    if (!expanded) {
        canvas->MoveTo(cx, cy - 2);
        canvas->LineTo(cx, cy + 3);
    }
}

} // namespace

void TCustomTreeView::PaintRow(TCanvas* canvas, TTreeNode* node, int row, bool focused) {
    TRect r = RowRect(row);
    const int cy = (r.Top + r.Bottom) / 2;
    const int column = ButtonColumn(node);
    const int half = FIndent / 2;
    const int sx = ScrollX();
    const TColor lineColor = clBtnShadow;
    if (FShowLines && column >= 0) {
        // The lines of the levels above go on where those nodes have siblings still to come.
        TTreeNode* ancestor = node->FParent;
        for (int c = column - 1; c >= 0 && ancestor; --c, ancestor = ancestor->FParent) {
            // Column and ancestor go up together, so c is the ancestor's own column. An ancestor
            // that is the last of its siblings has nothing below to connect, and its column stays
            // empty.
            if (!ancestor->GetNextSibling()) continue;
            int x = c * FIndent + half - sx;
            DottedLine(canvas, x, r.Top, x, r.Bottom, sx, lineColor);
        }
        int x = column * FIndent + half - sx;
        bool first = !node->FParent && !node->GetPrevSibling();
        // The first root starts at mid-height, having nothing above it, and a last sibling stops
        // there; cy + 1 keeps the middle pixel in. Other nodes run through the full row and join
        // their neighbours.
        DottedLine(canvas, x, first ? cy : r.Top, x, node->GetNextSibling() ? r.Bottom : cy + 1, sx,
                   lineColor);
        DottedLine(canvas, x, cy, (column + 1) * FIndent - sx, cy, sx, lineColor);
    }
    // Drawn after the lines, so that the filled box covers them where they cross.
    if (FShowButtons && column >= 0 && node->FHasChildren)
        DrawButton(canvas, column * FIndent + half - sx, cy, node->FExpanded);

    TRect text = TextRect(node, row);
    // HideSelection has an effect just while the view lacks the focus; the selection then either
    // vanishes or turns to the button colour.
    const bool showSelection = node == FSelected && (focused || !FHideSelection);
    TColor textColor = Enabled() ? Font()->Color() : clGrayText;
    if (showSelection) {
        canvas->Brush()->SetStyle(bsSolid);
        canvas->Brush()->SetColor(focused ? clHighlight : clBtnFace);
        canvas->FillRect(text);
        if (focused) textColor = clHighlightText;
    }
    canvas->SetFont(Font());
    DrawRowText(canvas, node->FText, Rect(text.Left + 2, text.Top, text.Right, text.Bottom), 0,
                textColor);
    if (focused && node == FSelected) DrawRowFocus(canvas, text);
}

void TCustomTreeView::Paint() {
    TCanvas* canvas = Canvas();
    const bool focused = PaintBackground(canvas);
    const TRect client = ClientRect();
    const auto& rows = Rows();
    for (int i = TopIndex(); i < static_cast<int>(rows.size()); ++i) {
        // Starting at the top row, it stops at the first one below the client area, so a long tree
        // costs no more than the rows in sight.
        if (RowRect(i).Top >= client.Bottom) break;
        PaintRow(canvas, rows[static_cast<size_t>(i)], i, focused);
    }
}

namespace {
// Form files create tree views by class name.
const bool TreeViewRegistered = (RegisterClass(TTreeView::StaticClass()), true);
} // namespace
