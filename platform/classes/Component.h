// TComponent: owner and owned components, names, component state, free notification, and the
// hooks the form reader and writer use.
#pragma once

// The platform's interface, seen by every library (packages hide their own by default).
#pragma GCC visibility push(default)

#include <functional>
#include <string>
#include <vector>

#include "classes/Persistent.h"
#include "rtl/TextIndex.h"

KVR_ENUM(TComponentStateItem, csLoading, csReading, csWriting, csDestroying, csDesigning,
         csAncestor, csUpdating, csFixups, csFreeNotification, csInline, csDesignInstance)
KVR_SET(TComponentState, TComponentStateItem)
KVR_ENUM(TOperation, opInsert, opRemove)

class TComponent;
namespace kvr_detail {
std::string_view ComponentNameKey(const TComponent* component);
}

class TComponent : public TPersistent {
    KVR_CLASS(TComponent, TPersistent)
public:
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;
    // Frees what this component owns and leaves its owner while every destructor is still to
    // run, so that notifications see whole objects.
    void BeforeDestruction() override;

    TComponent* Owner() const { return FOwner; }
    const std::string& Name() const { return FName; }
    // EComponentError for a name that is not an identifier or that a sibling already has.
    virtual void SetName(const std::string& name);
    int32_t Tag() const { return FTag; }
    void SetTag(int32_t tag) { FTag = tag; }
    // Where the designer shows a component that is no control: Left in the low 16 bits, Top
    // in the high ones, stored in form files as Left and Top.
    int32_t DesignInfo() const { return FDesignInfo; }
    void SetDesignInfo(int32_t info) { FDesignInfo = info; }

    int ComponentCount() const { return static_cast<int>(FComponents.size()); }
    TComponent* Components(int index) const;
    int ComponentIndex() const;
    // An owned component by name, case-insensitive; nullptr when none.
    TComponent* FindComponent(const std::string& name) const;
    void InsertComponent(TComponent* component);
    void RemoveComponent(TComponent* component);
    void DestroyComponents();
    void Destroying();

    const TComponentState& ComponentState() const { return FComponentState; }
    // For the form reader, the designer and the platform's own state changes.
    void IncludeState(TComponentStateItem item) { FComponentState.Include(item); }
    void ExcludeState(TComponentStateItem item) { FComponentState.Exclude(item); }
    // Sets or clears csDesigning on this component and, by default, everything it owns.
    void SetDesigning(bool designing, bool setChildren = true);

    // Asks to be told (Notification with opRemove) when component is freed, across owners.
    void FreeNotification(TComponent* component);
    void RemoveFreeNotification(TComponent* component);

    // Streaming: the parent relation the form reader restores (controls have parents).
    virtual bool HasParent() const { return false; }
    virtual TComponent* GetParentComponent() const { return nullptr; }
    virtual void SetParentComponent(TComponent* /*parent*/) {}
    // The components the writer stores below this one, in order. The default gives, for the
    // root, the owned components that have no parent.
    virtual void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root);

    std::string GetNamePath() const override { return FName; }

    // Called by the form reader after every component of a resource has been read; clears
    // csLoading.
    virtual void Loaded();
    // Around a batch of changes that should settle once at its end, such as the Loaded calls
    // of a form just read: Updating sets csUpdating, Updated clears it.
    virtual void Updating();
    virtual void Updated();
    // opRemove of a component in this one's owner tree or of one it asked FreeNotification
    // of, passed on to every owned component; opInsert only to those that hear insertions.
    virtual void Notification(TComponent* component, TOperation operation);

protected:
    virtual void ValidateRename(TComponent* component, const std::string& currentName,
                                const std::string& newName);
    // Points a reference at value, moving the free notification asked of what it pointed to;
    // false when it pointed there already. The Notification of opRemove still clears it.
    template <class T> bool SetWatched(T*& reference, T* value) {
        if (reference == value) return false;
        if (reference) reference->RemoveFreeNotification(this);
        reference = value;
        if (value) value->FreeNotification(this);
        return true;
    }
    // Asks to be told (Notification with opInsert) of components inserted into the owners
    // above this one. Few components care, and telling each of a form's components of every
    // new one would make building a form in code quadratic.
    void HearInsertions();

private:
    void Release();
    void AddFreeNotifier(TComponent* component);
    void DropFreeNotifier(TComponent* component);
    void IndexName(TComponent* component);
    void UnindexName(TComponent* component);
    void AddInsertionHearer(TComponent* component);
    void DropNameIndex();

    TComponent* FOwner = nullptr;
    size_t FOwnerSlot = 0; // where the owner put this one in its list; it is there or below
    std::string FName;
    int32_t FTag = 0;
    int32_t FDesignInfo = 0;
    std::vector<TComponent*> FComponents;
    std::vector<TComponent*> FFreeNotifies;
    std::vector<TComponent*> FInsertionHearers; // owned ones that hear, in the owned order
    // Owned components by name, case ignored, for FindComponent and ValidateRename.
    kvr_detail::TTextIndex<TComponent, &kvr_detail::ComponentNameKey> FNameIndex;
    TComponentState FComponentState;
    bool FReleased = false;
    bool FHearsInsertions = false;
    bool FNamesUnindexed = false; // from Destroying, and while DestroyComponents runs
};

using TComponentClass = TClass;

KVR_EXCEPTION(EFilerError, EStreamError);

// The class registry that form files create components through. Registering a class twice is
// harmless; a different class under a taken name raises EFilerError.
void RegisterClass(TClass klass);
void RegisterClasses(std::initializer_list<TClass> classes);
void UnRegisterClass(TClass klass);
// Removes every class that the given module declared (when a package unloads).
void UnRegisterModuleClasses(HMODULE module);
TClass GetClass(const std::string& name); // nullptr when unknown
// Every class registered for streaming, by name.
std::vector<TClass> RegisteredClasses();
TClass FindClass(const std::string& name); // EClassNotFound when unknown
bool IsValidIdent(const std::string& name);

#pragma GCC visibility pop
