// The component editors of the information components ("Refresh", "View Info") and of the
// network enumerator ("Browse Network...").
#pragma once

// The package's interface: seen by the packages and programs built on it.
#pragma GCC visibility push(default)

#include "designintf/DsgnIntf.h"

// Serves TKVRSysBaseComponent and its descendants; TKVRSysSystemInfo gets "Refresh" only.
class TKVRSystemComponentEditor : public TComponentEditor {
    KVR_CLASS(TKVRSystemComponentEditor, TComponentEditor)
public:
    using TComponentEditor::TComponentEditor;
    // 0 refreshes; 1 refreshes and shows the rows in "View Infos..." until it is closed.
    // Every verb then tells the designer that the form changed; an error skips that.
    void ExecuteVerb(int index) override;
    std::string GetVerb(int index) override;
    int GetVerbCount() override;
};

// Serves TKVRSysNetworkEnumerator: "Browse Network..." enumerates with the component's
// settings in a dialog of its own. The component itself is left as it is.
class TKVRSysNetComponentEditor : public TComponentEditor {
    KVR_CLASS(TKVRSysNetComponentEditor, TComponentEditor)
public:
    using TComponentEditor::TComponentEditor;
    void ExecuteVerb(int index) override;
    std::string GetVerb(int index) override;
    int GetVerbCount() override;
};

#pragma GCC visibility pop
