#include "rtl/System.h"

#include "rtti/TypInfo.h"

TClass TObject::StaticClass() {
    static TClassInfo info;
    static TClass klass =
        kvr_detail::MakeClassInfo(info, "TObject", nullptr, kvr_detail::CurrentModule(), nullptr,
                                  nullptr, ClassTypeInfo<TObject>());
    return klass;
}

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

const TPropInfo* TClassInfo::FindProperty(const std::string& name) const {
    for (TClass c = this; c; c = c->Parent)
        for (const TPropInfo& p : c->Properties)
            if (SameText(p.Name, name)) return &p;
    return nullptr;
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
