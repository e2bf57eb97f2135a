#include "rtl/System.h"

#include <algorithm>
#include <cstring>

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
    if (publish) publish(info);
    return &info;
}

const TMethodEntry* TClassInfo::FindMethod(const std::string& name) const {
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
std::vector<TClass (*)()>& ClassEntries() {
    static auto* entries = new std::vector<TClass (*)()>;
    return *entries;
}
} // namespace

kvr_detail::TClassEntry::TClassEntry(TClass (*staticClass)()) : FStaticClass(staticClass) {
    ClassEntries().push_back(staticClass);
}

kvr_detail::TClassEntry::~TClassEntry() {
    auto& entries = ClassEntries();
    entries.erase(std::remove(entries.begin(), entries.end(), FStaticClass), entries.end());
}

std::vector<TClass> ModuleClasses(HMODULE module) {
    std::vector<TClass> classes;
    for (TClass (*staticClass)() : ClassEntries()) {
        TClass c = staticClass();
        if (c->Module == module) classes.push_back(c);
    }
    std::sort(classes.begin(), classes.end(),
              [](TClass a, TClass b) { return std::strcmp(a->Name, b->Name) < 0; });
    return classes;
}
