// The root of the object model: TObject and its metaclass.
//
// A metaclass (TClass) is a static record per class: name, parent, the module that declared
// it, a factory for classes with a virtual constructor, and the published property and method
// tables. Construction is two-phase: the C++ constructor, then AfterConstruction(); the
// static Create of every class (from KVR_CLASS) does both.
#pragma once

// The platform's interface, seen by every library (packages hide their own by default).
#pragma GCC visibility push(default)

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "rtl/SysUtils.h"

// Seen by every library of the process. Package libraries hide what they do not mean to share;
// a record that must be one for the whole process (a type's record, reached from an inline
// function every library compiles) and a package's interface are marked with this.
#define KVR_SHARED __attribute__((visibility("default")))

class TObject;
class TComponent;
struct TClassInfo;
struct TTypeInfo;
struct TPropInfo;
using TClass = const TClassInfo*;
using PTypeInfo = const TTypeInfo*;
using HMODULE = uint32_t;
using HINSTANCE = HMODULE;

// A published method: an event handler that form files bind by name.
struct TMethodEntry {
    const char* Name;
    PTypeInfo EventType; // the event type (tkMethod) whose signature the code has
    void* Code;          // a thunk taking (TObject* self, args...)
};

namespace kvr_detail {
struct TPropertyTable;
}

// The published properties or methods a class declares itself. The class's publishing function
// fills them when they are first read, not when the class record is made: starting a program
// or loading a library makes the records of its classes, and most tables are never read.
// Reading goes through TClass (a const record) and publishes first; the publishing function,
// or code building a record by hand, fills the table through a non-const record.
template <class T> class TPublishedTable {
public:
    explicit TPublishedTable(const TClassInfo* owner) : FOwner(owner) {}
    TPublishedTable(const TPublishedTable&) = delete;
    TPublishedTable& operator=(const TPublishedTable&) = delete;

    // Filling.
    TPublishedTable& operator=(std::vector<T> items) {
        FItems = std::move(items);
        return *this;
    }
    operator std::vector<T>&() { return FItems; }
    void push_back(T item) { FItems.push_back(std::move(item)); }
    T& back() { return FItems.back(); }
    auto begin() { return FItems.begin(); }
    auto end() { return FItems.end(); }
    size_t size() { return FItems.size(); }
    bool empty() { return FItems.empty(); }

    // Reading, published.
    const std::vector<T>& Items() const;
    operator const std::vector<T>&() const { return Items(); }
    auto begin() const { return Items().begin(); }
    auto end() const { return Items().end(); }
    size_t size() const { return Items().size(); }
    bool empty() const { return Items().empty(); }
    const T& operator[](size_t i) const { return Items()[i]; }
    const T& front() const { return Items().front(); }
    const T& back() const { return Items().back(); }

private:
    const TClassInfo* FOwner;
    std::vector<T> FItems;
};

struct TClassInfo {
    TClassInfo();
    TClassInfo(const TClassInfo&) = delete;
    TClassInfo& operator=(const TClassInfo&) = delete;
    ~TClassInfo();

    const char* Name = "";
    TClass Parent = nullptr;
    HMODULE Module = 0;
    // Present for classes with a virtual constructor: TComponent descendants take the owner,
    // other persistent classes ignore it.
    TObject* (*Factory)(TComponent* owner) = nullptr;
    TPublishedTable<TPropInfo> Properties; // its own published properties, declaration order
    TPublishedTable<TMethodEntry> Methods; // its own published methods
    PTypeInfo TypeInfo = nullptr;          // the tkClass type record of this class
    // Fills Properties and Methods; run once, when either is first read.
    void (*Publish)(TClassInfo& info) = nullptr;

    bool InheritsFrom(TClass ancestor) const {
        for (TClass c = this; c; c = c->Parent)
            if (c == ancestor) return true;
        return false;
    }
    // Every published property, inherited ones first.
    std::vector<const TPropInfo*> AllProperties() const;
    // Case-insensitive; hashed through a table of every property, made on first use (the
    // published tables do not change once the metaclass is made).
    const TPropInfo* FindProperty(std::string_view name) const;
    const TMethodEntry* FindMethod(const std::string& name) const; // case-insensitive
    // Runs the factory; EAbstractError when the class has none.
    TObject* NewInstance(TComponent* owner) const;
    // Runs Publish unless it has run. Other threads wait for it; a publishing function that
    // reads its own class's tables sees what it has filled so far. When it fails, the error
    // passes to the reader and the next read runs it again.
    void EnsurePublished() const {
        if (FPublishState.load(std::memory_order_acquire) != kPublished) PublishNow();
    }

private:
    static constexpr uint8_t kUnpublished = 0, kPublishing = 1, kPublished = 2;
    void PublishNow() const;
    mutable std::atomic<const kvr_detail::TPropertyTable*> FPropertyTable{nullptr};
    mutable std::atomic<uint8_t> FPublishState{kUnpublished};
};

template <class T> const std::vector<T>& TPublishedTable<T>::Items() const {
    FOwner->EnsurePublished();
    return FItems;
}

class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;

    static constexpr const char* KvrClassName = "TObject";
    static TClass StaticClass();
    virtual TClass ClassType() const { return StaticClass(); }
    std::string ClassName() const { return ClassType()->Name; }
    bool InheritsFrom(TClass ancestor) const { return ClassType()->InheritsFrom(ancestor); }

    template <class T> bool Is() const { return InheritsFrom(T::StaticClass()); }
    // A class-tested cast: EInvalidCast when the object is not a T.
    template <class T> T* As() {
        if (!Is<T>()) ThrowInvalidCast(T::StaticClass());
        return static_cast<T*>(this);
    }
    template <class T> const T* As() const { return const_cast<TObject*>(this)->As<T>(); }

    virtual void AfterConstruction() {}
    virtual void BeforeDestruction() {}
    // BeforeDestruction, then delete. Safe on a null pointer through FreeAndNil.
    void Free() {
        BeforeDestruction();
        delete this;
    }

private:
    [[noreturn]] void ThrowInvalidCast(TClass target) const;
};

// Two-phase creation: constructor, then AfterConstruction; a failure in the second phase frees
// the object before the error passes on.
template <class T, class... A> T* CreateObject(A&&... args) {
    T* object = new T(std::forward<A>(args)...);
    try {
        object->AfterConstruction();
    } catch (...) {
        delete object;
        throw;
    }
    return object;
}

template <class T> void FreeAndNil(T*& object) {
    T* doomed = object;
    object = nullptr;
    if (doomed) doomed->Free();
}

// Holds an object that nobody owns and frees it with Free (the "guaranteed clean-up block").
struct TObjectFree {
    void operator()(TObject* object) const {
        if (object) object->Free();
    }
};
template <class T> using TOwned = std::unique_ptr<T, TObjectFree>;

namespace kvr_detail {
// The module handle of the library a class is compiled into: every library and executable
// defines its own (see kvr_module in cmake/), hidden from the others.
__attribute__((visibility("hidden"))) HMODULE CurrentModule();
template <class T> TObject* Factory(TComponent* owner) {
    if constexpr (std::is_abstract_v<T>) {
        return nullptr;
    } else if constexpr (std::is_constructible_v<T, TComponent*>) {
        return CreateObject<T>(owner);
    } else if constexpr (std::is_default_constructible_v<T>) {
        (void)owner;
        return CreateObject<T>();
    } else {
        return nullptr;
    }
}
template <class T>
constexpr bool HasFactory = !std::is_abstract_v<T> && (std::is_constructible_v<T, TComponent*> ||
                                                       std::is_default_constructible_v<T>);
TClass MakeClassInfo(TClassInfo& info, const char* name, TClass parent, HMODULE module,
                     TObject* (*factory)(TComponent*), void (*publish)(TClassInfo&),
                     PTypeInfo typeInfo = nullptr);
template <class C> PTypeInfo ClassTypeRecord();

// Enters a class of KVR_IMPLEMENT_CLASS in the list of defined classes while its library is
// loaded, so that the classes of a module can be listed; the metaclass is made on first use.
class TClassEntry {
public:
    // The module is that of the library the entry is compiled into, so that listing a
    // module's classes does not build the records of every other class of the process.
    explicit TClassEntry(TClass (*staticClass)(), HMODULE module = CurrentModule());
    ~TClassEntry();
    TClassEntry(const TClassEntry&) = delete;
    TClassEntry& operator=(const TClassEntry&) = delete;

private:
    TClass (*FStaticClass)();
};
} // namespace kvr_detail

// The classes a module (the platform, a package, the host) defines, by name.
std::vector<TClass> ModuleClasses(HMODULE module);

// Inside a class body: the metaclass, ClassType, `inherited` and the two-phase `Create`.
#define KVR_CLASS(Self, Parent)                                                                    \
public:                                                                                            \
    using inherited = Parent;                                                                      \
    static constexpr const char* KvrClassName = #Self;                                             \
    static TClass StaticClass();                                                                   \
    TClass ClassType() const override {                                                            \
        return StaticClass();                                                                      \
    }                                                                                              \
    template <class... A> static Self* Create(A&&... args) {                                       \
        return CreateObject<Self>(std::forward<A>(args)...);                                       \
    }                                                                                              \
    static void KvrPublish(TClassInfo& info);                                                      \
                                                                                                   \
private:

// Lists the class among those its module defines (see ModuleClasses).
#define KVR_CLASS_ENTRY(Self)                                                                      \
    static const kvr_detail::TClassEntry KvrClassEntry_##Self(&Self::StaticClass)

// In the class's source file: the metaclass record. The body that follows fills the published
// tables when they are first read: `KVR_IMPLEMENT_CLASS(TControl, TComponent) {
// info.Properties = {...}; }`.
#define KVR_IMPLEMENT_CLASS(Self, Parent)                                                          \
    KVR_CLASS_ENTRY(Self);                                                                         \
    TClass Self::StaticClass() {                                                                   \
        static TClassInfo info;                                                                    \
        static TClass klass = kvr_detail::MakeClassInfo(                                           \
            info, #Self, Parent::StaticClass(), kvr_detail::CurrentModule(),                       \
            kvr_detail::HasFactory<Self> ? &kvr_detail::Factory<Self> : nullptr,                   \
            &Self::KvrPublish, kvr_detail::ClassTypeRecord<Self>());                               \
        return klass;                                                                              \
    }                                                                                              \
    void Self::KvrPublish([[maybe_unused]] TClassInfo& info)

#pragma GCC visibility pop
