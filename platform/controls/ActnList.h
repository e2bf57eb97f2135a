// The platform's ActnList unit: actions kept in action lists; a form runs an action by its
// shortcut when no menu item has the key. A control linked to an action by
// its Action property takes over the action's Caption, Enabled, Hint, Visible, Checked and its
// OnExecute as OnClick, follows the action's later changes, and does not store a linked value
// that equals the action's. Clicking the control executes the action.
#pragma once

// The platform's interface, seen by every library (packages hide their own by default).
#pragma GCC visibility push(default)

#include <string>
#include <vector>

#include "controls/Controls.h"
#include "controls/Menus.h"

class TCustomActionList;
class TCustomImageList;

KVR_EVENT(TActionEvent, TBasicAction*, bool&)
KVR_EVENT(THintEvent, std::string&, bool&)

// An action that belongs to an action list (its parent in form files).
class TContainedAction : public TBasicAction {
    KVR_CLASS(TContainedAction, TBasicAction)
public:
    explicit TContainedAction(TComponent* AOwner) : TBasicAction(AOwner) {}
    ~TContainedAction() override;

    TCustomActionList* ActionList() const { return FActionList; }
    void SetActionList(TCustomActionList* value);
    const std::string& Category() const { return FCategory; }
    void SetCategory(const std::string& value);
    // The position in the action list, -1 without one.
    int Index() const;

    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* value) override;

private:
    friend class TCustomActionList;
    TCustomActionList* FActionList = nullptr;
    std::string FCategory;
};

class TCustomAction : public TContainedAction {
    KVR_CLASS(TCustomAction, TContainedAction)
public:
    explicit TCustomAction(TComponent* AOwner) : TContainedAction(AOwner) {}

    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& value);
    bool Checked() const { return FChecked; }
    void SetChecked(bool value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value);
    int HelpContext() const { return FHelpContext; }
    void SetHelpContext(int value);
    const std::string& Hint() const { return FHint; }
    void SetHint(const std::string& value);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int value);
    TShortCut ShortCut() const { return FShortCut; }
    void SetShortCut(TShortCut value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool value);

    // Runs the action unless it is disabled: the list's OnExecute first, then the action's.
    bool Execute() override;
    // The list's OnUpdate, or else the action's.
    bool Update() override;

    THintEvent OnHint;

protected:
    void Change() override;

private:
    std::string FCaption;
    std::string FHint;
    bool FChecked = false;
    bool FEnabled = true;
    bool FVisible = true;
    int FHelpContext = 0;
    int FImageIndex = -1;
    TShortCut FShortCut = 0;
};

class TAction : public TCustomAction {
    KVR_CLASS(TAction, TCustomAction)
public:
    using TCustomAction::TCustomAction;
};

class TCustomActionList : public TComponent {
    KVR_CLASS(TCustomActionList, TComponent)
public:
    explicit TCustomActionList(TComponent* AOwner);
    ~TCustomActionList() override;

    int ActionCount() const { return static_cast<int>(FActions.size()); }
    TContainedAction* Actions(int index) const;
    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* value);

    // The list's handlers see every action first; true when one handled it.
    virtual bool ExecuteAction(TBasicAction* action);
    virtual bool UpdateAction(TBasicAction* action);
    // Runs each action's update, as the application does when it runs out of messages.
    void UpdateActions();
    // Executes the enabled action with that shortcut; true when there was one.
    bool IsShortCut(WORD key, TShiftState shift);

    void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) override;
    void Notification(TComponent* component, TOperation operation) override;

    TNotifyEvent OnChange;
    TActionEvent OnExecute;
    TActionEvent OnUpdate;

protected:
    friend class TContainedAction;
    friend class TCustomAction;
    void AddAction(TContainedAction* action);
    void RemoveAction(TContainedAction* action);
    virtual void Change();

private:
    std::vector<TContainedAction*> FActions;
    TCustomImageList* FImages = nullptr;
};

class TActionList : public TCustomActionList {
    KVR_CLASS(TActionList, TCustomActionList)
public:
    using TCustomActionList::TCustomActionList;
};

namespace kvr_detail {
// Updates the actions of every list that is not being designed (the application's idle time).
void UpdateActionLists();
} // namespace kvr_detail

#pragma GCC visibility pop
