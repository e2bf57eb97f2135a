/*
 * Fills in class records, finds published methods by name, creates objects through a record's
 * factory and lists the classes of a module. Static TClassEntry objects add each class's
 * StaticClass function to one shared list when constructed and remove it when destroyed;
 * ModuleClasses calls those functions to obtain the records.
 */
#include "rtl/System.h"

#include <algorithm>
#include <cstring>
#include <iterator>

void TObject::ThrowInvalidCast(TClass target) const {
    throw EInvalidCast("Invalid class typecast: " + ClassName() + " is not a " + target->Name);
}

TClass kvr_detail::MakeClassInfo(TClassInfo& info, const char* name, TClass parent, HMODULE module,
                                 TObject* (*factory)(TComponent*), void (*publish)(TClassInfo&),
                                 PTypeInfo typeInfo) {
    info.Name = name;
    info.TypeInfo = typeInfo;
    info.Parent = parent;
    info.Module = module;
    info.Factory = factory;
    // The publishing function is only stored here; it runs when a table is first read.
    info.Publish = publish;
    return &info;
}

const TMethodEntry* TClassInfo::FindMethod(const std::string& name) const {
    // The search goes from the class up to the root, so a descendant's method hides an ancestor's
    // of the same name.
    for (TClass c = this; c; c = c->Parent)
        for (const TMethodEntry& m : c->Methods)
            if (SameText(m.Name, name)) return &m;
    return nullptr;
}

TObject* TClassInfo::NewInstance(TComponent* owner) const {
    if (!Factory)
        throw EAbstractError(std::string("Cannot create an instance of the abstract class ") +
                             Name);
    return Factory(owner);
}

namespace {
// Leaked on purpose: libraries unloaded at exit still leave the list.
std::vector<std::pair<TClass (*)(), HMODULE>>& ClassEntries() {
    static auto* entries = new std::vector<std::pair<TClass (*)(), HMODULE>>;
    return *entries;
}
} // namespace

kvr_detail::TClassEntry::TClassEntry(TClass (*staticClass)(), HMODULE module)
    : FStaticClass(staticClass) {
    ClassEntries().emplace_back(staticClass, module);
}

kvr_detail::TClassEntry::~TClassEntry() {
    // Static objects go in the reverse order of their making: the entry is near the end.
    auto& entries = ClassEntries();
    auto it = std::find_if(entries.rbegin(), entries.rend(),
                           [&](const auto& entry) { return entry.first == FStaticClass; });
    // base() of a reverse iterator points one element past the one found, hence the extra step
    // before erasing.
    if (it != entries.rend()) entries.erase(std::next(it).base());
}

std::vector<TClass> ModuleClasses(HMODULE module) {
    std::vector<TClass> classes;
    for (const auto& [staticClass, entryModule] : ClassEntries()) {
        // Tested before the call below, which would build the record.
        if (entryModule != module) continue;
        TClass c = staticClass();
        if (c->Module == module) classes.push_back(c);
    }
    // Sorting by name makes the result independent of the order in which entries registered.
    std::sort(classes.begin(), classes.end(),
              [](TClass a, TClass b) { return std::strcmp(a->Name, b->Name) < 0; });
    return classes;
}
