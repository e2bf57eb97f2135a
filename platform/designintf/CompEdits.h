// The form designer interface and component editors.
//
// IFormDesigner is what editors see of the host's form designer: the root being designed, the
// selection, the methods of the root, and Modified. It is reference-counted: whoever keeps a
// designer (an editor, the inspector) holds a TDesignerRef, and the designer frees itself when
// the last reference goes.
//
// Editor classes are metaclasses like every other class. The host creates them through
// CreatePropertyEditor / CreateComponentEditor, which find the constructor of the exact class
// in a side table: a class implemented with KVR_IMPLEMENT_DESIGN_CLASS enters its factory
// there when its metaclass is first asked for (TClassInfo::Factory only takes an owner).
#pragma once

// The platform's interface, seen by every library (packages hide their own by default).
#pragma GCC visibility push(default)

#include <functional>
#include <string>
#include <vector>

#include "classes/Component.h"

class TPropertyEditor;
class TComponentEditor;
class TMenuItem;

using TGetStrProc = std::function<void(const std::string&)>;

class IFormDesigner {
public:
    virtual void AddRef() = 0;
    virtual void Release() = 0;

    // The designed form changed: the host marks it modified.
    virtual void Modified() = 0;
    virtual TComponent* GetRoot() = 0;
    virtual std::vector<TPersistent*> GetSelections() = 0;
    virtual void SetSelections(const std::vector<TPersistent*>& selection) = 0;
    // A name no component of the root has yet: base name plus the first free number.
    virtual std::string UniqueName(const std::string& baseName);

    // Methods of the root, by their published names.
    virtual bool MethodExists(const std::string& name);
    // The root's method of that name bound to the root; EPropertyError when the root's class
    // has none (code cannot be written at design time).
    virtual TMethod CreateMethod(const std::string& name, PTypeInfo eventType);
    // The published name of a method of the root, "" for none or an unknown method.
    virtual std::string GetMethodName(const TMethod& method);
    // The root's published methods of the given event type, in declaration order.
    virtual void GetMethods(PTypeInfo eventType, const TGetStrProc& proc);
    virtual void ShowMethod(const std::string& /*name*/) {}

    // Components of the root by name (the root itself included).
    virtual TComponent* GetComponent(const std::string& name);
    virtual std::string GetComponentName(TComponent* component);
    // Names of the root's components of the class (or descended from it), root first.
    virtual void GetComponentNames(TClass componentClass, const TGetStrProc& proc);

protected:
    virtual ~IFormDesigner() = default;
};

// An intrusive reference to a designer.
class TDesignerRef {
public:
    TDesignerRef() = default;
    TDesignerRef(IFormDesigner* designer) : FDesigner(designer) {
        if (FDesigner) FDesigner->AddRef();
    }
    TDesignerRef(const TDesignerRef& other) : TDesignerRef(other.FDesigner) {}
    TDesignerRef(TDesignerRef&& other) noexcept : FDesigner(other.FDesigner) {
        other.FDesigner = nullptr;
    }
    TDesignerRef& operator=(TDesignerRef other) noexcept {
        std::swap(FDesigner, other.FDesigner);
        return *this;
    }
    ~TDesignerRef() {
        if (FDesigner) FDesigner->Release();
    }
    IFormDesigner* get() const { return FDesigner; }
    IFormDesigner* operator->() const { return FDesigner; }
    explicit operator bool() const { return FDesigner != nullptr; }

private:
    IFormDesigner* FDesigner = nullptr;
};

// A reference-counted designer base: starts at count 0, deletes itself when it falls to 0.
class TDesignerBase : public IFormDesigner {
public:
    void AddRef() override { ++FRefCount; }
    void Release() override {
        if (--FRefCount == 0) delete this;
    }
    int RefCount() const { return FRefCount; }

private:
    int FRefCount = 0;
};

// A context-menu item, as PrepareItem sees it.
class TMenuItemInfo {
public:
    std::string Caption;
    bool Enabled = true;
    bool Checked = false;
    bool Visible = true;
};

class TComponentEditor : public TObject {
    KVR_CLASS(TComponentEditor, TObject)
public:
    TComponentEditor(TComponent* component, IFormDesigner* designer);

    // Double-click on the component: the first verb when there is one.
    virtual void Edit();
    virtual void ExecuteVerb(int index);
    virtual std::string GetVerb(int index);
    virtual int GetVerbCount();
    virtual void PrepareItem(int index, TMenuItemInfo& item);
    // Copies the component to the clipboard; nothing by default.
    virtual void Copy();

    TComponent* Component() const { return FComponent; }
    IFormDesigner* Designer() const { return FDesigner.get(); }

private:
    TComponent* FComponent;
    TDesignerRef FDesigner;
};

// The editor of components without one of their own: Edit goes to the default event
// (OnCreate, OnChange, OnClick, or the first event) and shows or creates its handler.
class TDefaultEditor : public TComponentEditor {
    KVR_CLASS(TDefaultEditor, TComponentEditor)
public:
    using TComponentEditor::TComponentEditor;
    void Edit() override;

protected:
    // The event property Edit works on, nullptr when the component publishes none.
    virtual const TPropInfo* DefaultEvent();
};

// ---- Creating editors through their metaclasses.
using TPropertyEditorClass = TClass;
using TComponentEditorClass = TClass;
using TPropertyEditorFactory = TPropertyEditor* (*)(IFormDesigner* designer, int propCount);
using TComponentEditorFactory = TComponentEditor* (*)(TComponent* component,
                                                      IFormDesigner* designer);

// EAbstractError naming the class when it has no editor constructor of that shape.
TPropertyEditor* CreatePropertyEditor(TPropertyEditorClass editorClass, IFormDesigner* designer,
                                      int propCount);
TComponentEditor* CreateComponentEditor(TComponentEditorClass editorClass, TComponent* component,
                                        IFormDesigner* designer);
bool HasEditorFactory(TClass editorClass);
// Drops the factories of the classes a module declared (before the module unloads).
void UnRegisterModuleEditorFactories(HMODULE module);

namespace kvr_detail {
void RegisterPropertyEditorFactory(TClass klass, TPropertyEditorFactory factory);
void RegisterComponentEditorFactory(TClass klass, TComponentEditorFactory factory);
template <class T> TClass RegisterDesignFactory(TClass klass) {
    if constexpr (!std::is_abstract_v<T> && std::is_constructible_v<T, IFormDesigner*, int>)
        RegisterPropertyEditorFactory(klass, [](IFormDesigner* d, int n) -> TPropertyEditor* {
            return CreateObject<T>(d, n);
        });
    if constexpr (!std::is_abstract_v<T> && std::is_constructible_v<T, TComponent*, IFormDesigner*>)
        RegisterComponentEditorFactory(klass,
                                       [](TComponent* c, IFormDesigner* d) -> TComponentEditor* {
                                           return CreateObject<T>(c, d);
                                       });
    return klass;
}
} // namespace kvr_detail

// KVR_IMPLEMENT_CLASS for property and component editors: the metaclass record plus the entry
// of the class's editor constructor in the factory table.
#define KVR_IMPLEMENT_DESIGN_CLASS(Self, Parent)                                                   \
    KVR_CLASS_ENTRY(Self);                                                                         \
    TClass Self::StaticClass() {                                                                   \
        static TClassInfo info;                                                                    \
        static TClass klass = kvr_detail::RegisterDesignFactory<Self>(kvr_detail::MakeClassInfo(   \
            info, #Self, Parent::StaticClass(), kvr_detail::CurrentModule(), nullptr,              \
            &Self::KvrPublish, kvr_detail::ClassTypeRecord<Self>()));                              \
        return klass;                                                                              \
    }                                                                                              \
    void Self::KvrPublish([[maybe_unused]] TClassInfo& info)

#pragma GCC visibility pop
