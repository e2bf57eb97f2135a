#include "pKVRSysViews.h"

#include "controls/PublishedProps.h"

using kvr_detail::AddProps;
using kvr_detail::CommonProps;

// ---- The shared part

KVR_IMPLEMENT_CLASS(TKVRSysViewBase, TCustomControl) {}

TKVRSysViewBase::TKVRSysViewBase(TComponent* AOwner) : TCustomControl(AOwner) {}

void TKVRSysViewBase::SysInfoChanged(TComponent*) {
    Rebuild();
}

void TKVRSysViewBase::Rebuild() {
    FLines = BuildLines();
    Invalidate();
}

void TKVRSysViewBase::SwitchSource(TComponent* oldSource, TKVRSysClients* oldClients,
                                   TComponent* newSource, TKVRSysClients* newClients) {
    if (oldSource) {
        oldClients->Remove(this);
        oldSource->RemoveFreeNotification(this);
    }
    if (newSource) {
        newClients->Add(this);
        newSource->FreeNotification(this);
    }
}

namespace {
std::vector<TKVRSysViewLine> InfoLines(TKVRSysBaseComponent* component) {
    std::vector<TKVRSysViewLine> lines;
    if (!component) return lines;
    TKVRSysInfoGroups groups;
    try {
        groups = component->GetInfo();
    } catch (const EKVRSysError& e) {
        // A view has nobody to raise to while it paints; it shows the reason instead.
        lines.push_back({0, "Error", e.Message()});
        return lines;
    }
    for (const TKVRSysInfoGroup& group : groups) {
        lines.push_back({0, group.Name, ""});
        for (const TKVRSysInfoRow& row : group.Rows)
            lines.push_back({1, row.Name, row.Value});
    }
    return lines;
}

void NetLines(const TKVRSysNetResource& resource, int level, std::vector<TKVRSysViewLine>& lines) {
    lines.push_back({level, resource.Name, resource.Comment});
    for (const TKVRSysNetResource& child : resource.Children)
        NetLines(child, level + 1, lines);
}

std::vector<TPropInfo> ViewProps() {
    std::vector<TPropInfo> props = {Prop<&TKVRSysViewBase::About, &TKVRSysViewBase::SetAbout>(
                                        "About", TypeInfoTKVRSysAboutVar())
                                        .Stored(false)};
    AddProps(props, CommonProps({"Align", "Anchors", "Color", "Constraints", "Enabled", "Font",
                                 "ParentColor", "ParentFont", "ParentShowHint", "PopupMenu",
                                 "ShowHint", "TabOrder", "TabStop", "Visible"}));
    return props;
}
} // namespace

// ---- Info list view

KVR_IMPLEMENT_CLASS(TKVRSysInfoListView, TKVRSysViewBase) {
    info.Properties = ViewProps();
    AddProps(info.Properties,
             {Prop<&TKVRSysInfoListView::SysControl, &TKVRSysInfoListView::SetSysControl>(
                 "SysControl")});
}

TKVRSysInfoListView::TKVRSysInfoListView(TComponent* AOwner) : TKVRSysViewBase(AOwner) {}

TKVRSysInfoListView::~TKVRSysInfoListView() {
    if (FSysControl) SwitchSource(FSysControl, &FSysControl->Clients(), nullptr, nullptr);
}

void TKVRSysInfoListView::SetSysControl(TKVRSysBaseComponent* component) {
    if (component == FSysControl) return;
    SwitchSource(FSysControl, FSysControl ? &FSysControl->Clients() : nullptr, component,
                 component ? &component->Clients() : nullptr);
    FSysControl = component;
    Rebuild();
}

void TKVRSysInfoListView::Notification(TComponent* component, TOperation operation) {
    TKVRSysViewBase::Notification(component, operation);
    if (operation == opRemove && component == FSysControl) {
        FSysControl = nullptr;
        Rebuild();
    }
}

std::vector<TKVRSysViewLine> TKVRSysInfoListView::BuildLines() {
    return InfoLines(FSysControl);
}

// ---- Info tree view

KVR_IMPLEMENT_CLASS(TKVRSysInfoTreeView, TKVRSysViewBase) {
    info.Properties = ViewProps();
    AddProps(info.Properties,
             {Prop<&TKVRSysInfoTreeView::SysControl, &TKVRSysInfoTreeView::SetSysControl>(
                 "SysControl")});
}

TKVRSysInfoTreeView::TKVRSysInfoTreeView(TComponent* AOwner) : TKVRSysViewBase(AOwner) {}

TKVRSysInfoTreeView::~TKVRSysInfoTreeView() {
    if (FSysControl) SwitchSource(FSysControl, &FSysControl->Clients(), nullptr, nullptr);
}

void TKVRSysInfoTreeView::SetSysControl(TKVRSysBaseComponent* component) {
    if (component == FSysControl) return;
    SwitchSource(FSysControl, FSysControl ? &FSysControl->Clients() : nullptr, component,
                 component ? &component->Clients() : nullptr);
    FSysControl = component;
    Rebuild();
}

void TKVRSysInfoTreeView::Notification(TComponent* component, TOperation operation) {
    TKVRSysViewBase::Notification(component, operation);
    if (operation == opRemove && component == FSysControl) {
        FSysControl = nullptr;
        Rebuild();
    }
}

std::vector<TKVRSysViewLine> TKVRSysInfoTreeView::BuildLines() {
    return InfoLines(FSysControl);
}

// ---- Network tree view

KVR_IMPLEMENT_CLASS(TKVRSysNetTreeView, TKVRSysViewBase) {
    info.Properties = ViewProps();
    AddProps(
        info.Properties,
        {Prop<&TKVRSysNetTreeView::Enumerator, &TKVRSysNetTreeView::SetEnumerator>("Enumerator")});
}

TKVRSysNetTreeView::TKVRSysNetTreeView(TComponent* AOwner) : TKVRSysViewBase(AOwner) {}

TKVRSysNetTreeView::~TKVRSysNetTreeView() {
    if (FEnumerator) SwitchSource(FEnumerator, &FEnumerator->Clients(), nullptr, nullptr);
}

void TKVRSysNetTreeView::SetEnumerator(TKVRSysNetworkEnumerator* enumerator) {
    if (enumerator == FEnumerator) return;
    SwitchSource(FEnumerator, FEnumerator ? &FEnumerator->Clients() : nullptr, enumerator,
                 enumerator ? &enumerator->Clients() : nullptr);
    FEnumerator = enumerator;
    Rebuild();
}

void TKVRSysNetTreeView::Notification(TComponent* component, TOperation operation) {
    TKVRSysViewBase::Notification(component, operation);
    if (operation == opRemove && component == FEnumerator) {
        FEnumerator = nullptr;
        Rebuild();
    }
}

std::vector<TKVRSysViewLine> TKVRSysNetTreeView::BuildLines() {
    std::vector<TKVRSysViewLine> lines;
    // The enumerator's root stands for the network itself; its children are the top nodes.
    if (FEnumerator)
        for (const TKVRSysNetResource& child : FEnumerator->Resources().Children)
            NetLines(child, 0, lines);
    return lines;
}

// ---- Event list view

KVR_IMPLEMENT_CLASS(TKVRSysEventListView, TKVRSysViewBase) {
    info.Properties = ViewProps();
    AddProps(
        info.Properties,
        {Prop<&TKVRSysEventListView::EventLog, &TKVRSysEventListView::SetEventLog>("EventLog")});
}

TKVRSysEventListView::TKVRSysEventListView(TComponent* AOwner) : TKVRSysViewBase(AOwner) {}

TKVRSysEventListView::~TKVRSysEventListView() {
    if (FEventLog) SwitchSource(FEventLog, &FEventLog->Clients(), nullptr, nullptr);
}

void TKVRSysEventListView::SetEventLog(TKVRSysEventLog* log) {
    if (log == FEventLog) return;
    SwitchSource(FEventLog, FEventLog ? &FEventLog->Clients() : nullptr, log,
                 log ? &log->Clients() : nullptr);
    FEventLog = log;
    Rebuild();
}

void TKVRSysEventListView::Notification(TComponent* component, TOperation operation) {
    TKVRSysViewBase::Notification(component, operation);
    if (operation == opRemove && component == FEventLog) {
        FEventLog = nullptr;
        Rebuild();
    }
}

std::vector<TKVRSysViewLine> TKVRSysEventListView::BuildLines() {
    std::vector<TKVRSysViewLine> lines;
    if (!FEventLog) return lines;
    if (!FEventLog->Refreshed()) {
        try {
            FEventLog->Refresh(); // tells this view, which builds its lines then
        } catch (const EKVRSysError& e) {
            lines.push_back({0, "Error", e.Message()});
        }
        return FEventLog->Refreshed() ? Lines() : lines;
    }
    const TKVRSysEventDlgOptions options = FEventLog->DlgOptions();
    for (const TKVRSysEvent& event : FEventLog->Events()) {
        std::string caption, value;
        const auto add = [](std::string& to, const std::string& part) {
            if (!part.empty()) to += (to.empty() ? "" : " ") + part;
        };
        if (options.Contains(edoTime)) add(caption, event.Time);
        if (options.Contains(edoHost)) add(value, event.Host);
        if (options.Contains(edoSource)) add(value, event.Source.empty() ? "" : event.Source + ":");
        if (options.Contains(edoMessage)) add(value, event.Message);
        lines.push_back({1, caption, value});
    }
    return lines;
}
