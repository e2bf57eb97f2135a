// The parts of the metaclass that need the type information: TObject's own metaclass and the
// published-property lookups.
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

const TPropInfo* TClassInfo::FindProperty(const std::string& name) const {
    for (TClass c = this; c; c = c->Parent)
        for (const TPropInfo& p : c->Properties)
            if (SameText(p.Name, name)) return &p;
    return nullptr;
}
