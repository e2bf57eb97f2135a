/*
 * Keeps actions and their lists linked both ways, carries changes up and runs actions down. A
 * change to an action goes through its own Change and then to the list's OnChange, while Execute
 * and Update offer the action to the list's handlers before its own. The vector of a list and the
 * back pointer of an action are altered together in AddAction and RemoveAction, so neither names a
 * partner that does not name it back. Living lists are also held in one shared vector, which the
 * idle-time pass walks.
 */
#include "controls/ActnList.h"

#include <algorithm>

#include "graphics/ImgList.h"

namespace {
// The lists alive, for the application's idle time.
std::vector<TCustomActionList*>& LiveLists() {
    // Built on first call, so a list constructed during static initialisation in another file
    // still finds it ready.
    static std::vector<TCustomActionList*> lists;
    return lists;
}
} // namespace

// ---- TContainedAction.

TContainedAction::~TContainedAction() {
    if (FActionList) FActionList->RemoveAction(this);
}

// The old list is left before the new one is joined, so an action is in one list at most. The
// equality test also matters because AddAction does not look for duplicates. Null just detaches.
void TContainedAction::SetActionList(TCustomActionList* value) {
    if (FActionList == value) return;
    if (FActionList) FActionList->RemoveAction(this);
    if (value) value->AddAction(this);
}

void TContainedAction::SetCategory(const std::string& value) {
    if (FCategory == value) return;
    FCategory = value;
    if (FActionList) FActionList->Change();
}

int TContainedAction::Index() const {
    if (!FActionList) return -1;
    const auto& actions = FActionList->FActions;
    auto it = std::find(actions.begin(), actions.end(), this);
    return it == actions.end() ? -1 : static_cast<int>(it - actions.begin());
}

TComponent* TContainedAction::GetParentComponent() const {
    return FActionList;
}

// A parent that is not an action list, null included, is ignored and the action stays where it
// was.
void TContainedAction::SetParentComponent(TComponent* value) {
    if (auto* list = dynamic_cast<TCustomActionList*>(value)) SetActionList(list);
}

// ---- TCustomAction.

void TCustomAction::SetCaption(const std::string& value) {
    // Here and in the setters below, an equal value returns early, so handlers that assign the
    // same state on each update cause no notifications.
    if (FCaption == value) return;
    FCaption = value;
    Change();
}

void TCustomAction::SetChecked(bool value) {
    if (FChecked == value) return;
    FChecked = value;
    Change();
}

void TCustomAction::SetEnabled(bool value) {
    if (FEnabled == value) return;
    FEnabled = value;
    Change();
}

void TCustomAction::SetHelpContext(int value) {
    if (FHelpContext == value) return;
    FHelpContext = value;
    Change();
}

void TCustomAction::SetHint(const std::string& value) {
    if (FHint == value) return;
    FHint = value;
    Change();
}

void TCustomAction::SetImageIndex(int value) {
    if (FImageIndex == value) return;
    FImageIndex = value;
    Change();
}

void TCustomAction::SetShortCut(TShortCut value) {
    if (FShortCut == value) return;
    FShortCut = value;
    Change();
}

void TCustomAction::SetVisible(bool value) {
    if (FVisible == value) return;
    FVisible = value;
    Change();
}

void TCustomAction::Change() {
    inherited::Change();
    if (ActionList()) ActionList()->Change();
}

// Update runs first so that the enabled state is current: if an OnUpdate handler disables the
// action here, the test below stops it and no OnExecute runs. The action's own handler is reached
// only when the list did not report the action as handled.
bool TCustomAction::Execute() {
    if (ComponentState().Contains(csDesigning)) return false;
    Update();
    if (!FEnabled) return false;
    if (ActionList() && ActionList()->ExecuteAction(this)) return true;
    return inherited::Execute();
}

bool TCustomAction::Update() {
    if (ActionList() && ActionList()->UpdateAction(this)) return true;
    return inherited::Update();
}

// ---- TCustomActionList.

TCustomActionList::TCustomActionList(TComponent* AOwner) : TComponent(AOwner) {
    LiveLists().push_back(this);
}

// The back pointers are cleared directly, since RemoveAction would erase from the vector being
// walked and fire OnChange for each action. Without this, an action outliving the list would call
// into freed memory from its destructor.
TCustomActionList::~TCustomActionList() {
    auto& lists = LiveLists();
    lists.erase(std::remove(lists.begin(), lists.end(), this), lists.end());
    // The actions stay with their owner; they only leave the list.
    for (TContainedAction* action : FActions)
        action->FActionList = nullptr;
    FActions.clear();
}

TContainedAction* TCustomActionList::Actions(int index) const {
    // Valid indexes run from 0 to ActionCount() - 1, so an empty list throws even for 0.
    if (index < 0 || index >= ActionCount())
        throw EListError("Action index out of bounds (" + IntToStr(index) + ")");
    return FActions[static_cast<size_t>(index)];
}

void TCustomActionList::SetImages(TCustomImageList* value) {
    if (SetWatched(FImages, value)) Change();
}

void TCustomActionList::AddAction(TContainedAction* action) {
    FActions.push_back(action);
    action->FActionList = this;
    // Asks the action to report its destruction, which arrives in Notification; the two may have
    // different owners.
    action->FreeNotification(this);
    Change();
}

void TCustomActionList::RemoveAction(TContainedAction* action) {
    auto it = std::find(FActions.begin(), FActions.end(), action);
    // An action already gone is no error: its destructor and Notification can both ask for the
    // same removal, and only the first one changes anything or notifies.
    if (it == FActions.end()) return;
    FActions.erase(it);
    action->FActionList = nullptr;
    Change();
}

void TCustomActionList::Change() {
    if (OnChange && !ComponentState().Contains(csDestroying)) OnChange(this);
}

bool TCustomActionList::ExecuteAction(TBasicAction* action) {
    // Starts false, so a handler has to set it to claim the action; without a handler the action
    // falls through to its own event.
    bool handled = false;
    if (OnExecute) OnExecute(action, handled);
    return handled;
}

bool TCustomActionList::UpdateAction(TBasicAction* action) {
    bool handled = false;
    if (OnUpdate) OnUpdate(action, handled);
    return handled;
}

void TCustomActionList::UpdateActions() {
    if (ComponentState().Contains(csDesigning)) return;
    // An update may free actions: walk a copy, skipping those gone meanwhile.
    const std::vector<TContainedAction*> actions = FActions;
    for (TContainedAction* action : actions)
        if (std::find(FActions.begin(), FActions.end(), action) != FActions.end()) action->Update();
}

bool TCustomActionList::IsShortCut(WORD key, TShiftState shift) {
    const TShortCut pressed = ::ShortCut(key, shift);
    // Without this test, a key that gives no shortcut could match actions that have none set.
    if (pressed == scNone) return false;
    // The first action with the shortcut decides. If two share it and the first is disabled, the
    // second is not tried and the result is false.
    for (TContainedAction* a : FActions) {
        auto* action = dynamic_cast<TCustomAction*>(a);
        if (!action || action->ShortCut() != pressed) continue;
        // A disabled action leaves the key to the control.
        return action->Execute();
    }
    return false;
}

void TCustomActionList::GetChildren(const std::function<void(TComponent*)>& proc,
                                    TComponent* root) {
    // Actions in this list but owned by another root are skipped, so they are not written as
    // children in this root's form.
    for (TContainedAction* action : FActions)
        if (action->Owner() == root) proc(action);
}

void TCustomActionList::Notification(TComponent* component, TOperation operation) {
    inherited::Notification(component, operation);
    if (operation != opRemove) return;
    // Drops the pointer before the image list is gone; OnChange is not fired for this.
    if (component == FImages) FImages = nullptr;
    if (auto* action = dynamic_cast<TContainedAction*>(component)) RemoveAction(action);
}

namespace kvr_detail {
void UpdateActionLists() {
    // Handlers may create or destroy lists, which would invalidate iterators into the live vector.
    // A destroyed list is found missing and skipped; a new one waits for the next pass.
    const std::vector<TCustomActionList*> lists = LiveLists();
    for (TCustomActionList* list : lists)
        if (std::find(LiveLists().begin(), LiveLists().end(), list) != LiveLists().end())
            list->UpdateActions();
}
} // namespace kvr_detail

// ---- Published properties and registration.

KVR_IMPLEMENT_CLASS(TContainedAction, TBasicAction) {
    info.Properties = {
        Prop<&TContainedAction::Category, &TContainedAction::SetCategory>("Category"),
    };
}
KVR_IMPLEMENT_CLASS(TCustomAction, TContainedAction) {}
KVR_IMPLEMENT_CLASS(TAction, TCustomAction) {
    using A = TAction;
    // The defaults must equal the field initialisers in the class. A value at its default is
    // normally not written, so a mismatch would come back changed after loading: ImageIndex -1 is
    // left out, 0 is stored.
    info.Properties = {
        Prop<&A::Caption, &A::SetCaption>("Caption", TypeInfoTCaption()),
        Prop<&A::Checked, &A::SetChecked>("Checked").WithDefault(false),
        Prop<&A::Enabled, &A::SetEnabled>("Enabled").WithDefault(true),
        Prop<&A::HelpContext, &A::SetHelpContext>("HelpContext").WithDefault(0),
        Prop<&A::Hint, &A::SetHint>("Hint"),
        Prop<&A::ImageIndex, &A::SetImageIndex>("ImageIndex").WithDefault(-1),
        Prop<&A::ShortCut, &A::SetShortCut>("ShortCut", TypeInfoTShortCut()).WithDefault(0),
        Prop<&A::Visible, &A::SetVisible>("Visible").WithDefault(true),
        Prop<&TBasicAction::OnExecute, &TBasicAction::OnExecute>("OnExecute"),
        Prop<&A::OnHint, &A::OnHint>("OnHint"),
        Prop<&TBasicAction::OnUpdate, &TBasicAction::OnUpdate>("OnUpdate"),
    };
}
KVR_IMPLEMENT_CLASS(TCustomActionList, TComponent) {}
KVR_IMPLEMENT_CLASS(TActionList, TCustomActionList) {
    using L = TActionList;
    info.Properties = {
        Prop<&L::Images, &L::SetImages>("Images"),
        Prop<&L::OnChange, &L::OnChange>("OnChange"),
        Prop<&L::OnExecute, &L::OnExecute>("OnExecute"),
        Prop<&L::OnUpdate, &L::OnUpdate>("OnUpdate"),
    };
}

namespace {
// The initialiser runs at load time for its side effect; the constant only gives it a place to
// run.
const bool Registered = [] {
    RegisterClasses({TActionList::StaticClass(), TAction::StaticClass()});
    return true;
}();
} // namespace
