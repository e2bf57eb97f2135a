/*
 * Fills the pack's views from the components they are bound to. A setter binds the view's link to
 * a source and calls SysInfoChanged, which turns the source's data into flat lines with a level
 * each, keeps them in the link and writes them into the list or tree. The same path runs when the
 * source reports new data. When the source is freed, Notification forgets it first, so the refill
 * finds no source and empties the view.
 */
#include "pKVRSysViews.h"

#include "controls/PublishedProps.h"

using kvr_detail::AddProps;

// ---- The binding

void TKVRSysViewLink::Bind(TComponent* source, TKVRSysClients* clients) {
    // The old source is left before the fields are overwritten, since leaving needs the old
    // FClients. Binding to null only leaves, and does nothing when there was no source.
    if (FSource) {
        FClients->Remove(FClient);
        FSource->RemoveFreeNotification(FView);
    }
    FSource = source;
    // Kept null whenever FSource is null, so that testing FSource alone is enough before either is
    // used.
    FClients = source ? clients : nullptr;
    if (FSource) {
        FClients->Add(FClient);
        FSource->FreeNotification(FView);
    }
}

bool TKVRSysViewLink::SourceRemoved(TComponent* component, TOperation operation) {
    // A view's Notification also reports insertions and the removal of other components; those
    // must not unbind it.
    if (operation != opRemove || !FSource || component != FSource) return false;
    FSource = nullptr;
    FClients = nullptr;
    return true;
}

// ---- The lines

std::vector<TKVRSysViewLine> KVRSysInfoLines(TKVRSysBaseComponent* component) {
    std::vector<TKVRSysViewLine> lines;
    if (!component) return lines;
    TKVRSysInfoGroups groups;
    try {
        // Lines are added only after this returns, so an error line stands alone and is never
        // mixed with rows. Exceptions of other kinds pass through to the caller.
        groups = component->GetInfo();
    } catch (const EKVRSysError& e) {
        // A view has nobody to raise to while it fills itself; it shows the reason instead.
        lines.push_back({0, "Error", e.Message()});
        return lines;
    }
    for (const TKVRSysInfoGroup& group : groups) {
        // A group "Memory" with the rows "Total" and "Free" gives three lines with levels 0, 1, 1.
        lines.push_back({0, group.Name, ""});
        for (const TKVRSysInfoRow& row : group.Rows)
            lines.push_back({1, row.Name, row.Value});
    }
    return lines;
}

namespace {
// Writes a resource before its children, depth first. FillTree finds a node's parent from this
// order alone.
void AddNetLines(const TKVRSysNetResource& resource, int level,
                 std::vector<TKVRSysViewLine>& lines) {
    lines.push_back({level, resource.Name, resource.Comment});
    for (const TKVRSysNetResource& child : resource.Children)
        AddNetLines(child, level + 1, lines);
}
} // namespace

// Starts the children of the root at level 0, so the root itself gets no line. Unlike the other
// two builders it calls no GetInfo and makes no error line.
std::vector<TKVRSysViewLine> KVRSysNetLines(const TKVRSysNetworkEnumerator* enumerator) {
    std::vector<TKVRSysViewLine> lines;
    // The enumerator's root stands for the network itself; its children are the top nodes.
    if (enumerator)
        for (const TKVRSysNetResource& child : enumerator->Resources().Children)
            AddNetLines(child, 0, lines);
    return lines;
}

std::vector<TKVRSysViewLine> KVRSysEventLines(TKVRSysEventLog* log) {
    std::vector<TKVRSysViewLine> lines;
    if (!log) return lines;
    // A log that has been read is shown from the events it holds, without reading it again at each
    // fill.
    if (!log->Refreshed()) {
        try {
            log->GetInfo(); // reads the log once
        } catch (const EKVRSysError& e) {
            lines.push_back({0, "Error", e.Message()});
            return lines;
        }
    }
    const TKVRSysEventDlgOptions options = log->DlgOptions();
    for (const TKVRSysEvent& event : log->Events()) {
        std::string text;
        // Joins the chosen parts with one space and skips empty ones. Host "pc1", source "cron"
        // and message "started" give "pc1 cron: started"; without edoHost the text is "cron:
        // started".
        const auto add = [&](bool shown, const std::string& part) {
            if (shown && !part.empty()) text += (text.empty() ? "" : " ") + part;
        };
        add(options.Contains(edoHost), event.Host);
        // The colon is added only to a source that has text; otherwise a lone ":" would pass as a
        // part that is not empty.
        add(options.Contains(edoSource), event.Source.empty() ? "" : event.Source + ":");
        add(options.Contains(edoMessage), event.Message);
        // Every event keeps its line, even with the time switched off: the caption is then empty
        // and the text stays in the second column.
        lines.push_back({0, options.Contains(edoTime) ? event.Time : "", text});
    }
    return lines;
}

namespace {

// Replaces the whole content, so no lines means an empty list. The caption fills the first column
// and the only subitem the second, which is why the list views add exactly two columns.
void FillList(TCustomListView* list, const std::vector<TKVRSysViewLine>& lines) {
    TListItems* items = list->Items();
    items->BeginUpdate();
    items->Clear();
    for (const TKVRSysViewLine& line : lines) {
        TListItem* item = items->Add();
        // Rows stand indented under the name of their group.
        item->SetCaption(line.Level > 0 && !line.Caption.empty() ? "  " + line.Caption
                                                                 : line.Caption);
        item->SubItems()->Add(line.Value);
    }
    items->EndUpdate();
}

// Rebuilds the tree from the flat lines. The separator stands only between a caption and a value
// that is not empty, so a group heading shows its bare name.
void FillTree(TCustomTreeView* tree, const std::vector<TKVRSysViewLine>& lines,
              const char* separator) {
    TTreeNodes* nodes = tree->Items();
    nodes->BeginUpdate();
    nodes->Clear();
    std::vector<TTreeNode*> parents; // the last node of each level
    for (const TKVRSysViewLine& line : lines) {
        // Cutting the stack to the line's level leaves its parent on top. For levels 0, 1, 1, 0 it
        // is cut to 0, 1, 1 and 0 entries: both rows go under the first node and the last line
        // starts a new top node. A level deeper than the stack is lowered to fit, so a first line
        // with level 1 becomes a top node.
        const size_t level = std::min(static_cast<size_t>(line.Level), parents.size());
        parents.resize(level);
        const std::string text =
            line.Value.empty() ? line.Caption : line.Caption + separator + line.Value;
        TTreeNode* node = nodes->AddChild(parents.empty() ? nullptr : parents.back(), text);
        parents.push_back(node);
    }
    // The groups (the top level) open, so that the rows show at once.
    for (TTreeNode* node = nodes->GetFirstNode(); node; node = node->GetNextSibling())
        node->SetExpanded(true);
    nodes->EndUpdate();
}

void AddColumn(TCustomListView* list, const char* caption, int width) {
    TListColumn* column = list->Columns()->Add();
    column->SetCaption(caption);
    column->SetWidth(width);
}

// The About pseudo-property of a view, as the components have it.
template <class V> std::vector<TPropInfo> WithAbout() {
    // Not stored, as SetAbout ignores whatever it is given.
    return {Prop<&V::About, &V::SetAbout>("About", TypeInfoTKVRSysAboutVar()).Stored(false)};
}

} // namespace

// ---- Info list view

KVR_IMPLEMENT_CLASS(TKVRSysInfoListView, TListView) {
    // This assignment replaces the property list, so it has to come before AddProps, which extends
    // it.
    info.Properties = WithAbout<TKVRSysInfoListView>();
    AddProps(info.Properties,
             {Prop<&TKVRSysInfoListView::SysControl, &TKVRSysInfoListView::SetSysControl>(
                 "SysControl")});
}

// The link gets the view twice: as the component for free notification and as the client told of
// new data. The columns match the caption and value FillList writes.
TKVRSysInfoListView::TKVRSysInfoListView(TComponent* AOwner)
    : TListView(AOwner), FLink(this, this) {
    SetViewStyle(vsReport);
    SetReadOnly(true);
    SetRowSelect(true);
    AddColumn(this, "Name", 160);
    AddColumn(this, "Value", 240);
}

TKVRSysInfoListView::~TKVRSysInfoListView() {
    // Takes the view out of its source's client list, so that a source living longer does not call
    // a view that is gone. Nothing happens if the source was freed first.
    FLink.Bind(nullptr, nullptr);
}

TKVRSysBaseComponent* TKVRSysInfoListView::SysControl() const {
    // The cast holds because SetSysControl is the only place that binds a source here, and it
    // takes this type.
    return static_cast<TKVRSysBaseComponent*>(FLink.Source());
}

void TKVRSysInfoListView::SetSysControl(TKVRSysBaseComponent* component) {
    // Setting the same component again neither rejoins its client list nor refills the view.
    if (component == SysControl()) return;
    FLink.Bind(component, component ? &component->Clients() : nullptr);
    // Fills the view at once; with null it empties it.
    SysInfoChanged(component);
}

void TKVRSysInfoListView::Notification(TComponent* component, TOperation operation) {
    TListView::Notification(component, operation);
    // The source is already forgotten here, so the refill produces no lines.
    if (FLink.SourceRemoved(component, operation)) SysInfoChanged(nullptr);
}

void TKVRSysInfoListView::SysInfoChanged(TComponent*) {
    // An owner being destroyed marks all its components before freeing them, so a view can hear of
    // its source's end while it is going itself. It must not fill its control then.
    if (ComponentState().Contains(csDestroying)) return;
    FLink.Lines = KVRSysInfoLines(SysControl());
    FillList(this, FLink.Lines);
}

// ---- Info tree view

KVR_IMPLEMENT_CLASS(TKVRSysInfoTreeView, TTreeView) {
    info.Properties = WithAbout<TKVRSysInfoTreeView>();
    AddProps(info.Properties,
             {Prop<&TKVRSysInfoTreeView::SysControl, &TKVRSysInfoTreeView::SetSysControl>(
                 "SysControl")});
}

TKVRSysInfoTreeView::TKVRSysInfoTreeView(TComponent* AOwner)
    : TTreeView(AOwner), FLink(this, this) {
    SetReadOnly(true);
}

TKVRSysInfoTreeView::~TKVRSysInfoTreeView() {
    FLink.Bind(nullptr, nullptr);
}

TKVRSysBaseComponent* TKVRSysInfoTreeView::SysControl() const {
    return static_cast<TKVRSysBaseComponent*>(FLink.Source());
}

// Binds and refills in the same way as the list view: null unbinds and empties the tree.
void TKVRSysInfoTreeView::SetSysControl(TKVRSysBaseComponent* component) {
    if (component == SysControl()) return;
    FLink.Bind(component, component ? &component->Clients() : nullptr);
    SysInfoChanged(component);
}

void TKVRSysInfoTreeView::Notification(TComponent* component, TOperation operation) {
    TTreeView::Notification(component, operation);
    if (FLink.SourceRemoved(component, operation)) SysInfoChanged(nullptr);
}

void TKVRSysInfoTreeView::SysInfoChanged(TComponent*) {
    if (ComponentState().Contains(csDestroying)) return;
    FLink.Lines = KVRSysInfoLines(SysControl());
    // Groups become top nodes and their rows child nodes such as "Total: 16 GB".
    FillTree(this, FLink.Lines, ": ");
}

// ---- Network tree view

KVR_IMPLEMENT_CLASS(TKVRSysNetTreeView, TTreeView) {
    info.Properties = WithAbout<TKVRSysNetTreeView>();
    AddProps(
        info.Properties,
        {Prop<&TKVRSysNetTreeView::Enumerator, &TKVRSysNetTreeView::SetEnumerator>("Enumerator")});
}

TKVRSysNetTreeView::TKVRSysNetTreeView(TComponent* AOwner) : TTreeView(AOwner), FLink(this, this) {
    SetReadOnly(true);
}

TKVRSysNetTreeView::~TKVRSysNetTreeView() {
    FLink.Bind(nullptr, nullptr);
}

TKVRSysNetworkEnumerator* TKVRSysNetTreeView::Enumerator() const {
    return static_cast<TKVRSysNetworkEnumerator*>(FLink.Source());
}

// The enumerator brings its own client list, through which the tree hears of later reads.
void TKVRSysNetTreeView::SetEnumerator(TKVRSysNetworkEnumerator* enumerator) {
    if (enumerator == Enumerator()) return;
    FLink.Bind(enumerator, enumerator ? &enumerator->Clients() : nullptr);
    SysInfoChanged(enumerator);
}

void TKVRSysNetTreeView::Notification(TComponent* component, TOperation operation) {
    TTreeView::Notification(component, operation);
    if (FLink.SourceRemoved(component, operation)) SysInfoChanged(nullptr);
}

void TKVRSysNetTreeView::SysInfoChanged(TComponent*) {
    if (ComponentState().Contains(csDestroying)) return;
    FLink.Lines = KVRSysNetLines(Enumerator());
    // Resources may nest to any depth; only the top nodes are opened by the fill.
    FillTree(this, FLink.Lines, " - ");
}

// ---- Event list view

KVR_IMPLEMENT_CLASS(TKVRSysEventListView, TListView) {
    info.Properties = WithAbout<TKVRSysEventListView>();
    AddProps(
        info.Properties,
        {Prop<&TKVRSysEventListView::EventLog, &TKVRSysEventListView::SetEventLog>("EventLog")});
}

TKVRSysEventListView::TKVRSysEventListView(TComponent* AOwner)
    : TListView(AOwner), FLink(this, this) {
    SetViewStyle(vsReport);
    SetReadOnly(true);
    SetRowSelect(true);
    // Host, source and message share the second column; DlgOptions is asked at each fill which of
    // them appear.
    AddColumn(this, "Time", 140);
    AddColumn(this, "Event", 360);
}

TKVRSysEventListView::~TKVRSysEventListView() {
    FLink.Bind(nullptr, nullptr);
}

TKVRSysEventLog* TKVRSysEventListView::EventLog() const {
    return static_cast<TKVRSysEventLog*>(FLink.Source());
}

// Filling right after binding may read the log, if it has not been read yet.
void TKVRSysEventListView::SetEventLog(TKVRSysEventLog* log) {
    if (log == EventLog()) return;
    FLink.Bind(log, log ? &log->Clients() : nullptr);
    SysInfoChanged(log);
}

void TKVRSysEventListView::Notification(TComponent* component, TOperation operation) {
    TListView::Notification(component, operation);
    if (FLink.SourceRemoved(component, operation)) SysInfoChanged(nullptr);
}

void TKVRSysEventListView::SysInfoChanged(TComponent*) {
    if (ComponentState().Contains(csDestroying)) return;
    FLink.Lines = KVRSysEventLines(EventLog());
    FillList(this, FLink.Lines);
}
