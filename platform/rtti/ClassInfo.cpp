// The parts of the metaclass that need the type information: TObject's own metaclass and the
// published-property lookups.
#include <mutex>

#include "rtl/TextIndex.h"
#include "rtti/TypInfo.h"

static const kvr_detail::TClassEntry KvrClassEntry_TObject(&TObject::StaticClass);

TClass TObject::StaticClass() {
    static TClassInfo info;
    static TClass klass =
        kvr_detail::MakeClassInfo(info, "TObject", nullptr, kvr_detail::CurrentModule(), nullptr,
                                  nullptr, ClassTypeInfo<TObject>());
    return klass;
}

std::vector<const TPropInfo*> TClassInfo::AllProperties() const {
    std::vector<const TPropInfo*> result;
    if (Parent) result = Parent->AllProperties();
    for (const TPropInfo& p : Properties) {
        // A descendant may republish a property with another default: it replaces the inherited.
        bool replaced = false;
        for (auto& existing : result)
            if (SameText(existing->Name, p.Name)) {
                existing = &p;
                replaced = true;
            }
        if (!replaced) result.push_back(&p);
    }
    return result;
}

namespace {
std::string_view PropertyKey(const TPropInfo* p) {
    return p->Name;
}
} // namespace

// Every published property of a class by name, its own hiding its ancestors' of that name.
struct kvr_detail::TPropertyTable {
    TTextIndex<const TPropInfo, &PropertyKey> Index;

    explicit TPropertyTable(TClass klass) {
        // Nearest class first, declaration order within a class: the first entered stays.
        for (TClass c = klass; c; c = c->Parent)
            for (const TPropInfo& p : c->Properties)
                Index.Add(&p);
    }
};

TClassInfo::TClassInfo() : Properties(this), Methods(this) {}

void TClassInfo::PublishNow() const {
    // One lock for every class: publishing a class may read its ancestors' tables. Never
    // destroyed, as tables may be read while the program's static objects go.
    static auto* lock = new std::recursive_mutex;
    std::lock_guard<std::recursive_mutex> guard(*lock);
    if (FPublishState.load(std::memory_order_relaxed) != kUnpublished) return;
    if (Publish) {
        FPublishState.store(kPublishing, std::memory_order_relaxed);
        try {
            Publish(const_cast<TClassInfo&>(*this));
        } catch (...) {
            // The next read starts again from empty tables.
            auto& self = const_cast<TClassInfo&>(*this);
            static_cast<std::vector<TPropInfo>&>(self.Properties).clear();
            static_cast<std::vector<TMethodEntry>&>(self.Methods).clear();
            FPublishState.store(kUnpublished, std::memory_order_relaxed);
            throw;
        }
    }
    FPublishState.store(kPublished, std::memory_order_release);
}

TClassInfo::~TClassInfo() {
    delete FPropertyTable.load(std::memory_order_acquire);
}

const TPropInfo* TClassInfo::FindProperty(std::string_view name) const {
    const kvr_detail::TPropertyTable* table = FPropertyTable.load(std::memory_order_acquire);
    if (!table) {
        auto* made = new kvr_detail::TPropertyTable(this);
        if (FPropertyTable.compare_exchange_strong(table, made, std::memory_order_acq_rel)) {
            table = made;
        } else {
            delete made; // another thread made it first
        }
    }
    return table->Index.Find(name);
}
