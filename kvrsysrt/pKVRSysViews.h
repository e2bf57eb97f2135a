// The views of the pack: a component's rows as a list or a tree, the network enumerator's
// resources as a tree, and the event log as a list. Each view is bound to its component by a
// published property; a bound component that is freed unbinds itself through free
// notification, after which the view shows nothing.
#pragma once

#include "controls/Controls.h"
#include "pKVRSysNet.h"
#include "pKVRSysSoftware.h"

// The lines a view shows: for a list, one per row (a group's name heads its rows); for a tree,
// the same with the level of each line.
struct TKVRSysViewLine {
    int Level = 0; // 0: a group, 1: a row
    std::string Caption;
    std::string Value;
    bool operator==(const TKVRSysViewLine&) const = default;
};

class TKVRSysViewBase : public TCustomControl, public IKVRSysInfoClient {
    KVR_CLASS(TKVRSysViewBase, TCustomControl)
public:
    explicit TKVRSysViewBase(TComponent* AOwner);
    // What the view shows now.
    const std::vector<TKVRSysViewLine>& Lines() const { return FLines; }
    TKVRSysAboutVar About() const { return {}; }
    void SetAbout(const TKVRSysAboutVar&) {} // a pseudo-property, as on the components

    void SysInfoChanged(TComponent* source) override;

protected:
    // Builds the lines from the bound component (none: no lines).
    virtual std::vector<TKVRSysViewLine> BuildLines() = 0;
    void Rebuild();
    // Leaves the old source (if any) and joins the new one (if any): free notification and
    // the source's list of views.
    void SwitchSource(TComponent* oldSource, TKVRSysClients* oldClients, TComponent* newSource,
                      TKVRSysClients* newClients);

private:
    std::vector<TKVRSysViewLine> FLines;
};

// A component's rows: name and value columns, each group's name heading its rows.
class TKVRSysInfoListView : public TKVRSysViewBase {
    KVR_CLASS(TKVRSysInfoListView, TKVRSysViewBase)
public:
    explicit TKVRSysInfoListView(TComponent* AOwner);
    ~TKVRSysInfoListView() override;
    // Shows the component's rows (read first if it has never read); none: shows nothing.
    void SetSysControl(TKVRSysBaseComponent* component);
    TKVRSysBaseComponent* SysControl() const { return FSysControl; }
    void Notification(TComponent* component, TOperation operation) override;

protected:
    std::vector<TKVRSysViewLine> BuildLines() override;

private:
    TKVRSysBaseComponent* FSysControl = nullptr;
};

// A component's rows as a tree: a node per group with its rows below.
class TKVRSysInfoTreeView : public TKVRSysViewBase {
    KVR_CLASS(TKVRSysInfoTreeView, TKVRSysViewBase)
public:
    explicit TKVRSysInfoTreeView(TComponent* AOwner);
    ~TKVRSysInfoTreeView() override;
    void SetSysControl(TKVRSysBaseComponent* component);
    TKVRSysBaseComponent* SysControl() const { return FSysControl; }
    void Notification(TComponent* component, TOperation operation) override;

protected:
    std::vector<TKVRSysViewLine> BuildLines() override;

private:
    TKVRSysBaseComponent* FSysControl = nullptr;
};

// What a network enumerator found, as a tree.
class TKVRSysNetTreeView : public TKVRSysViewBase {
    KVR_CLASS(TKVRSysNetTreeView, TKVRSysViewBase)
public:
    explicit TKVRSysNetTreeView(TComponent* AOwner);
    ~TKVRSysNetTreeView() override;
    void SetEnumerator(TKVRSysNetworkEnumerator* enumerator);
    TKVRSysNetworkEnumerator* Enumerator() const { return FEnumerator; }
    void Notification(TComponent* component, TOperation operation) override;

protected:
    std::vector<TKVRSysViewLine> BuildLines() override;

private:
    TKVRSysNetworkEnumerator* FEnumerator = nullptr;
};

// The entries of an event log, in the columns its DlgOptions name.
class TKVRSysEventListView : public TKVRSysViewBase {
    KVR_CLASS(TKVRSysEventListView, TKVRSysViewBase)
public:
    explicit TKVRSysEventListView(TComponent* AOwner);
    ~TKVRSysEventListView() override;
    void SetEventLog(TKVRSysEventLog* log);
    TKVRSysEventLog* EventLog() const { return FEventLog; }
    void Notification(TComponent* component, TOperation operation) override;

protected:
    std::vector<TKVRSysViewLine> BuildLines() override;

private:
    TKVRSysEventLog* FEventLog = nullptr;
};
