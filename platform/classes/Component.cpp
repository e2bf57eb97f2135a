#include "classes/Component.h"

#include <algorithm>
#include <cstddef>
#include <mutex>
#include <unordered_map>

#include "rtl/ScopeGuard.h"

KVR_IMPLEMENT_CLASS(TComponent, TPersistent) {
    info.Properties = {
        Prop<&TComponent::Name, &TComponent::SetName>("Name").Stored(false),
        Prop<&TComponent::Tag, &TComponent::SetTag>("Tag").WithDefault(0),
    };
}

TComponent::TComponent(TComponent* AOwner) {
    if (AOwner) AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
    Release();
}

void TComponent::BeforeDestruction() {
    Release();
}

void TComponent::Release() {
    if (FReleased) return;
    FReleased = true;
    Destroying();
    // Tell everyone who asked; each removes itself from our list as it is told.
    while (!FFreeNotifies.empty()) {
        TComponent* other = FFreeNotifies.back();
        FFreeNotifies.pop_back();
        other->DropFreeNotifier(this);
        other->Notification(this, opRemove);
    }
    DestroyComponents();
    if (FOwner) FOwner->RemoveComponent(this);
}

void TComponent::Destroying() {
    if (FComponentState.Contains(csDestroying)) return;
    FComponentState.Include(csDestroying);
    DropNameIndex();
    for (TComponent* c : FComponents)
        c->Destroying();
}

// Every owned component is about to go (the owner is destroyed, or DestroyComponents runs): the
// name index goes at once rather than name by name, and a name looked up meanwhile is looked
// for in the list of those still here.
void TComponent::DropNameIndex() {
    FNameIndex.Clear();
    FNamesUnindexed = true;
}

void TComponent::DestroyComponents() {
    if (FComponents.empty()) return;
    const bool destroying = FComponentState.Contains(csDestroying);
    DropNameIndex();
    // An owner that lives on takes new components after this one, and finds them by name.
    auto reindex = ScopeExit([this, destroying] {
        if (destroying) return;
        FNamesUnindexed = false;
        for (TComponent* c : FComponents)
            IndexName(c);
    });
    while (!FComponents.empty()) {
        TComponent* last = FComponents.back();
        RemoveComponent(last);
        last->Free();
    }
}

TComponent* TComponent::Components(int index) const {
    if (index < 0 || index >= ComponentCount())
        throw EListError("List index out of bounds (" + IntToStr(index) + ")");
    return FComponents[static_cast<size_t>(index)];
}

int TComponent::ComponentIndex() const {
    if (!FOwner) return -1;
    auto& list = FOwner->FComponents;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

std::string_view kvr_detail::ComponentNameKey(const TComponent* component) {
    return component->Name();
}

TComponent* TComponent::FindComponent(const std::string& name) const {
    if (name.empty()) return nullptr;
    if (FNamesUnindexed) {
        for (TComponent* c : FComponents)
            if (SameText(c->FName, name)) return c;
        return nullptr;
    }
    return FNameIndex.Find(name);
}

void TComponent::IndexName(TComponent* component) {
    if (!component->FName.empty() && !FNamesUnindexed) FNameIndex.Add(component, true);
}

void TComponent::UnindexName(TComponent* component) {
    if (!component->FName.empty() && !FNamesUnindexed) FNameIndex.Remove(component);
}

void TComponent::InsertComponent(TComponent* component) {
    if (!component) return;
    // Checked first: a refused name leaves the component with its old owner.
    ValidateRename(component, "", component->FName);
    if (component->FOwner) component->FOwner->RemoveComponent(component);
    component->FOwnerSlot = FComponents.size();
    FComponents.push_back(component);
    component->FOwner = this;
    IndexName(component);
    if (component->FHearsInsertions) AddInsertionHearer(component);
    if (FComponentState.Contains(csDesigning)) component->SetDesigning(true);
    Notification(component, opInsert);
}

void TComponent::RemoveComponent(TComponent* component) {
    // The list only grows at its end and shrinks, so a component is at or below the place
    // it was put in: looked for from there down.
    auto find = [&] {
        if (FComponents.empty()) return FComponents.end();
        size_t i = std::min(component->FOwnerSlot, FComponents.size() - 1);
        for (;; --i) {
            if (FComponents[i] == component)
                return FComponents.begin() + static_cast<std::ptrdiff_t>(i);
            if (i == 0) return FComponents.end();
        }
    };
    if (find() == FComponents.end()) return;
    Notification(component, opRemove);
    // Notification may have changed the list.
    auto it = find();
    if (it != FComponents.end()) {
        FComponents.erase(it);
        UnindexName(component);
        if (component->FHearsInsertions) std::erase(FInsertionHearers, component);
    }
    component->FOwner = nullptr;
}

bool IsValidIdent(const std::string& name) {
    if (name.empty()) return false;
    auto alpha = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    };
    if (!alpha(name[0])) return false;
    return std::all_of(name.begin(), name.end(),
                       [&](char c) { return alpha(c) || (c >= '0' && c <= '9'); });
}

void TComponent::ValidateRename(TComponent* component, const std::string& currentName,
                                const std::string& newName) {
    if (!newName.empty() && !SameText(currentName, newName)) {
        TComponent* other = FindComponent(newName);
        if (other && other != component)
            throw EComponentError("A component named " + newName + " already exists");
    }
}

void TComponent::SetName(const std::string& name) {
    if (FName == name) return;
    if (!name.empty() && !IsValidIdent(name))
        throw EComponentError("'" + name + "' is not a valid component name");
    if (FOwner) {
        FOwner->ValidateRename(this, FName, name);
        FOwner->UnindexName(this);
    }
    FName = name;
    if (FOwner) FOwner->IndexName(this);
}

void TComponent::SetDesigning(bool designing, bool setChildren) {
    if (designing)
        FComponentState.Include(csDesigning);
    else
        FComponentState.Exclude(csDesigning);
    if (setChildren)
        for (TComponent* c : FComponents)
            c->SetDesigning(designing);
}

void TComponent::AddFreeNotifier(TComponent* component) {
    if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), component) == FFreeNotifies.end())
        FFreeNotifies.push_back(component);
}

void TComponent::DropFreeNotifier(TComponent* component) {
    FFreeNotifies.erase(std::remove(FFreeNotifies.begin(), FFreeNotifies.end(), component),
                        FFreeNotifies.end());
}

void TComponent::FreeNotification(TComponent* component) {
    if (!component || component == this) return;
    // Both sides keep the other, so whichever is freed first tells the other.
    AddFreeNotifier(component);
    component->AddFreeNotifier(this);
    FComponentState.Include(csFreeNotification);
}

void TComponent::RemoveFreeNotification(TComponent* component) {
    if (!component) return;
    DropFreeNotifier(component);
    component->DropFreeNotifier(this);
}

void TComponent::GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) {
    if (root != this) return;
    for (TComponent* c : FComponents)
        if (!c->HasParent()) proc(c);
}

void TComponent::Updating() {
    FComponentState.Include(csUpdating);
}

void TComponent::Updated() {
    FComponentState.Exclude(csUpdating);
}

void TComponent::Loaded() {
    FComponentState.Exclude(csLoading);
}

void TComponent::HearInsertions() {
    if (FHearsInsertions) return;
    FHearsInsertions = true;
    if (FOwner) FOwner->AddInsertionHearer(this);
}

void TComponent::AddInsertionHearer(TComponent* component) {
    // Kept in the owned order, which the slots follow; the owner passes them on, so it hears too.
    auto at = std::upper_bound(
        FInsertionHearers.begin(), FInsertionHearers.end(), component,
        [](const TComponent* a, const TComponent* b) { return a->FOwnerSlot < b->FOwnerSlot; });
    FInsertionHearers.insert(at, component);
    HearInsertions();
}

void TComponent::Notification(TComponent* component, TOperation operation) {
    if (operation == opRemove && component) DropFreeNotifier(component);
    // While this owner is read from a form file its components hear of nothing new: what they
    // refer to is settled when every component has been read, before their Loaded.
    if (operation == opInsert && FComponentState.Contains(csLoading)) return;
    // An owner on its way out does not tell the rest of each one that goes. Whoever keeps a
    // pointer to another component asked for a free notification, and those are told anyway.
    if (operation == opRemove && FComponentState.Contains(csDestroying) && component &&
        !component->FComponentState.Contains(csFreeNotification))
        return;
    // By index, not over a copy: a receiver may free or re-own components while being told.
    // When the one just told is no longer in its place, a removal moved the rest down.
    std::vector<TComponent*>& told = operation == opInsert ? FInsertionHearers : FComponents;
    for (std::ptrdiff_t i = 0; i < static_cast<std::ptrdiff_t>(told.size()); ++i) {
        TComponent* c = told[static_cast<size_t>(i)];
        if (c == component) continue;
        c->Notification(component, operation);
        if (i >= static_cast<std::ptrdiff_t>(told.size()) || told[static_cast<size_t>(i)] != c) --i;
    }
}

// ---- The class registry.
namespace {
struct ClassRegistry {
    std::mutex Lock;
    std::unordered_map<std::string, TClass, kvr_detail::TTextHash, kvr_detail::TTextEqual> ByName;
};
ClassRegistry& Registry() {
    static ClassRegistry* registry =
        new ClassRegistry; // outlives the libraries' static destructors
    return *registry;
}
} // namespace

void RegisterClass(TClass klass) {
    if (!klass) return;
    ClassRegistry& r = Registry();
    std::lock_guard<std::mutex> guard(r.Lock);
    auto [it, inserted] = r.ByName.emplace(klass->Name, klass);
    if (!inserted && it->second != klass)
        throw EFilerError(std::string("A class named ") + klass->Name + " already exists");
}

void RegisterClasses(std::initializer_list<TClass> classes) {
    for (TClass c : classes)
        RegisterClass(c);
}

void UnRegisterClass(TClass klass) {
    if (!klass) return;
    ClassRegistry& r = Registry();
    std::lock_guard<std::mutex> guard(r.Lock);
    auto it = r.ByName.find(std::string_view(klass->Name));
    if (it != r.ByName.end() && it->second == klass) r.ByName.erase(it);
}

void UnRegisterModuleClasses(HMODULE module) {
    ClassRegistry& r = Registry();
    std::lock_guard<std::mutex> guard(r.Lock);
    for (auto it = r.ByName.begin(); it != r.ByName.end();)
        it = it->second->Module == module ? r.ByName.erase(it) : std::next(it);
}

std::vector<TClass> RegisteredClasses() {
    ClassRegistry& r = Registry();
    std::lock_guard<std::mutex> guard(r.Lock);
    std::vector<TClass> classes;
    classes.reserve(r.ByName.size());
    for (const auto& entry : r.ByName)
        classes.push_back(entry.second);
    return classes;
}

TClass GetClass(const std::string& name) {
    ClassRegistry& r = Registry();
    std::lock_guard<std::mutex> guard(r.Lock);
    auto it = r.ByName.find(name);
    return it == r.ByName.end() ? nullptr : it->second;
}

TClass FindClass(const std::string& name) {
    TClass klass = GetClass(name);
    if (!klass) throw EClassNotFound("Class " + name + " not found");
    return klass;
}
