// The views of the pack: a component's rows as a list or a tree, the network enumerator's
// resources as a tree, and the event log as a list. Each view is bound to its component by a
// published property (the information views also by SetSysControl); a bound component that is
// freed unbinds itself through free notification, after which the view shows nothing. A view
// fills itself again each time its component has read anew.
#pragma once

// The package's interface: seen by the packages and programs built on it.
#pragma GCC visibility push(default)

#include "controls/ListView.h"
#include "controls/TreeView.h"
#include "pKVRSysNet.h"
#include "pKVRSysSoftware.h"

// The lines a view shows: a group (level 0) heads its rows (level 1); the network tree nests
// deeper.
struct TKVRSysViewLine {
    int Level = 0;
    std::string Caption;
    std::string Value;
    bool operator==(const TKVRSysViewLine&) const = default;
};

// A view's binding to its source: free notification both ways and the source's list of views.
class TKVRSysViewLink {
public:
    TKVRSysViewLink(TComponent* view, IKVRSysInfoClient* client) : FView(view), FClient(client) {}
    TComponent* Source() const { return FSource; }
    // Leaves the old source (if any) and joins the new one (if any).
    void Bind(TComponent* source, TKVRSysClients* clients);
    // From the view's Notification: true when the source is being freed (it is forgotten then,
    // without touching it further).
    bool SourceRemoved(TComponent* component, TOperation operation);
    // What the view was last filled with.
    std::vector<TKVRSysViewLine> Lines;

private:
    TComponent* FView;
    IKVRSysInfoClient* FClient;
    TComponent* FSource = nullptr;
    TKVRSysClients* FClients = nullptr;
};

// A component's rows: name and value columns, each group's name heading its rows.
class TKVRSysInfoListView : public TListView, public IKVRSysInfoClient {
    KVR_CLASS(TKVRSysInfoListView, TListView)
public:
    explicit TKVRSysInfoListView(TComponent* AOwner);
    ~TKVRSysInfoListView() override;
    // Shows the component's rows (read first if it has never read); none: shows nothing.
    void SetSysControl(TKVRSysBaseComponent* component);
    TKVRSysBaseComponent* SysControl() const;
    TKVRSysAboutVar About() const { return {}; }
    void SetAbout(const TKVRSysAboutVar&) {}
    void Notification(TComponent* component, TOperation operation) override;
    void SysInfoChanged(TComponent* source) override;
    // What the view shows now, line by line.
    const std::vector<TKVRSysViewLine>& Lines() const { return FLink.Lines; }

private:
    TKVRSysViewLink FLink;
};

// A component's rows as a tree: a node per group with "name: value" nodes below.
class TKVRSysInfoTreeView : public TTreeView, public IKVRSysInfoClient {
    KVR_CLASS(TKVRSysInfoTreeView, TTreeView)
public:
    explicit TKVRSysInfoTreeView(TComponent* AOwner);
    ~TKVRSysInfoTreeView() override;
    void SetSysControl(TKVRSysBaseComponent* component);
    TKVRSysBaseComponent* SysControl() const;
    TKVRSysAboutVar About() const { return {}; }
    void SetAbout(const TKVRSysAboutVar&) {}
    void Notification(TComponent* component, TOperation operation) override;
    void SysInfoChanged(TComponent* source) override;
    // What the view shows now, line by line.
    const std::vector<TKVRSysViewLine>& Lines() const { return FLink.Lines; }

private:
    TKVRSysViewLink FLink;
};

// What a network enumerator found, as a tree.
class TKVRSysNetTreeView : public TTreeView, public IKVRSysInfoClient {
    KVR_CLASS(TKVRSysNetTreeView, TTreeView)
public:
    explicit TKVRSysNetTreeView(TComponent* AOwner);
    ~TKVRSysNetTreeView() override;
    void SetEnumerator(TKVRSysNetworkEnumerator* enumerator);
    TKVRSysNetworkEnumerator* Enumerator() const;
    TKVRSysAboutVar About() const { return {}; }
    void SetAbout(const TKVRSysAboutVar&) {}
    void Notification(TComponent* component, TOperation operation) override;
    void SysInfoChanged(TComponent* source) override;
    // What the view shows now, line by line.
    const std::vector<TKVRSysViewLine>& Lines() const { return FLink.Lines; }

private:
    TKVRSysViewLink FLink;
};

// The entries of an event log: the time, and the host, source and message as its DlgOptions
// choose.
class TKVRSysEventListView : public TListView, public IKVRSysInfoClient {
    KVR_CLASS(TKVRSysEventListView, TListView)
public:
    explicit TKVRSysEventListView(TComponent* AOwner);
    ~TKVRSysEventListView() override;
    void SetEventLog(TKVRSysEventLog* log);
    TKVRSysEventLog* EventLog() const;
    TKVRSysAboutVar About() const { return {}; }
    void SetAbout(const TKVRSysAboutVar&) {}
    void Notification(TComponent* component, TOperation operation) override;
    void SysInfoChanged(TComponent* source) override;
    // What the view shows now, line by line.
    const std::vector<TKVRSysViewLine>& Lines() const { return FLink.Lines; }

private:
    TKVRSysViewLink FLink;
};

// The lines of a component's rows (an error as one line "Error" with the message), of an
// enumerator's resources and of an event log's entries; none for none.
std::vector<TKVRSysViewLine> KVRSysInfoLines(TKVRSysBaseComponent* component);
std::vector<TKVRSysViewLine> KVRSysNetLines(const TKVRSysNetworkEnumerator* enumerator);
std::vector<TKVRSysViewLine> KVRSysEventLines(TKVRSysEventLog* log);

#pragma GCC visibility pop
