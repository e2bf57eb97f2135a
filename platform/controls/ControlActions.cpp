// Controls linked to actions: what a control takes over from its action and what it then
// leaves out of form files.
#include <algorithm>

#include "controls/ActnList.h"
#include "controls/Controls.h"

// ---- TBasicAction.

KVR_IMPLEMENT_CLASS(TBasicAction, TComponent) {}

TBasicAction::~TBasicAction() {
    // Controls still linked let go of the action before it goes.
    std::vector<TControl*> clients = std::move(FClients);
    for (TControl* client : clients)
        if (client->Action() == this) client->SetAction(nullptr);
}

bool TBasicAction::Execute() {
    if (!OnExecute) return false;
    OnExecute(this);
    return true;
}

bool TBasicAction::Update() {
    if (!OnUpdate) return false;
    OnUpdate(this);
    return true;
}

void TBasicAction::RegisterChanges(TControl* client) {
    if (std::find(FClients.begin(), FClients.end(), client) == FClients.end())
        FClients.push_back(client);
}

void TBasicAction::UnRegisterChanges(TControl* client) {
    FClients.erase(std::remove(FClients.begin(), FClients.end(), client), FClients.end());
}

void TBasicAction::Change() {
    // A client may drop its link while hearing of the change.
    std::vector<TControl*> clients = FClients;
    for (TControl* client : clients)
        if (std::find(FClients.begin(), FClients.end(), client) != FClients.end())
            client->ActionChange(this, false);
}

// ---- TControl's side.

namespace {
const TCustomAction* LinkedAction(const TControl* control) {
    return dynamic_cast<const TCustomAction*>(control->Action());
}
} // namespace

void TControl::SetAction(TBasicAction* value) {
    if (FAction == value) return;
    if (FAction) {
        FAction->UnRegisterChanges(this);
        FAction->RemoveFreeNotification(this);
    }
    FAction = value;
    if (!value) return;
    value->FreeNotification(this);
    value->RegisterChanges(this);
    ActionChange(value, ComponentState().Contains(csLoading));
}

void TControl::ActionChange(TBasicAction* sender, bool checkDefaults) {
    const auto* action = dynamic_cast<const TCustomAction*>(sender);
    if (!action) return;
    if (!checkDefaults || Caption().empty() || Caption() == Name()) SetCaption(action->Caption());
    if (!checkDefaults || Enabled()) SetEnabled(action->Enabled());
    if (!checkDefaults || Hint().empty()) SetHint(action->Hint());
    if (!checkDefaults || Visible()) SetVisible(action->Visible());
    // A handler named in a form is taken over; one given as a function stays the action's, and
    // Click runs it through the action.
    if ((!checkDefaults || !OnClick) && action->OnExecute.Code) OnClick = action->OnExecute;
}

bool TControl::IsCaptionStored() const {
    const TCustomAction* a = LinkedAction(this);
    return !a || Caption() != a->Caption();
}
bool TControl::IsEnabledStored() const {
    const TCustomAction* a = LinkedAction(this);
    return !a || Enabled() != a->Enabled();
}
bool TControl::IsHintStored() const {
    const TCustomAction* a = LinkedAction(this);
    return !a || Hint() != a->Hint();
}
bool TControl::IsVisibleStored() const {
    const TCustomAction* a = LinkedAction(this);
    return !a || Visible() != a->Visible();
}
bool TControl::IsOnClickStored() const {
    const TCustomAction* a = LinkedAction(this);
    return !a || !OnClick.Code || OnClick.Method() != a->OnExecute.Method();
}

// A handler of the control's own runs; one taken over from the action runs the action, so
// that its list sees it and a disabled action does nothing.
void TControl::Click() {
    const bool ownHandler =
        OnClick && !(FAction && OnClick.Code && OnClick.Method() == FAction->OnExecute.Method());
    if (ownHandler)
        OnClick(this);
    else if (FAction && !ComponentState().Contains(csDesigning))
        FAction->Execute();
    else if (OnClick)
        OnClick(this);
}
