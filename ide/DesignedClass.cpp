/*
 * Builds run-time class descriptions for form classes that no compiled code supplies, and roots
 * that report such a class as their own. A TDesignedClass borrows module and type info from its
 * parent and gains a method entry for each new handler name. DesignedRootBase picks a parent for
 * it, and CreateDesignedRoot then makes the object on the matching base.
 */
#include "DesignedClass.h"

TDesignedClass::TDesignedClass(const std::string& name, TClass parent) : FName(name) {
    FInfo.Name = FName.c_str();
    FInfo.Parent = parent;
    FInfo.Module = parent ? parent->Module : 0;
    FInfo.TypeInfo = parent ? parent->TypeInfo : nullptr;
}

const TMethodEntry* TDesignedClass::Method(const std::string& name, PTypeInfo eventType) {
    for (const TMethodEntry& m : FInfo.Methods)
        if (SameText(m.Name, name)) return &m;
    // The count covers this class and all its ancestors: with two methods in the parent and one
    // here, the new one gets DesignTimeCode + 3.
    size_t count = 0;
    for (TClass c = &FInfo; c; c = c->Parent)
        count += c->Methods.size();
    if (count >= kvr_detail::kDesignTimeCodeCount) return nullptr;
    FMethodNames.push_back(name);
    // Codes count on down the ancestors' designed methods, so no two of a chain share one.
    void* code = const_cast<char*>(kvr_detail::DesignTimeCode + count);
    FInfo.Methods.push_back({FMethodNames.back().c_str(), eventType, code});
    return &FInfo.Methods.back();
}

TClass DesignedRootBase(const TFormObjectNode& root) {
    bool formLines = false, createOrder = false, tabOrder = false;
    for (const TFormProperty& p : root.Properties) {
        for (const char* name : {"Caption", "ClientHeight", "ClientWidth", "PixelsPerInch",
                                 "TextHeight", "BorderStyle", "Position", "FormStyle", "Menu"})
            if (SameText(p.Name, name)) formLines = true;
        if (SameText(p.Name, "OldCreateOrder")) createOrder = true;
        if (SameText(p.Name, "TabOrder")) tabOrder = true;
    }
    // A file with OldCreateOrder and ClientWidth gives TForm; OldCreateOrder without form lines
    // gives TDataModule, even beside a TabOrder.
    if (!formLines && createOrder) return TDataModule::StaticClass();
    if (!formLines && tabOrder) return TFrame::StaticClass();
    return TForm::StaticClass();
}

TComponent* CreateDesignedRoot(TClass designedClass) {
    if (designedClass->InheritsFrom(TFrame::StaticClass()))
        return CreateObject<TDesignedRoot<TFrame>>(nullptr, designedClass);
    if (designedClass->InheritsFrom(TDataModule::StaticClass()))
        return CreateObject<TDesignedRoot<TDataModule>>(nullptr, designedClass);
    kvr_detail::CreatingNewForm = true;
    try {
        return CreateObject<TDesignedForm>(nullptr, designedClass);
    } catch (...) {
        kvr_detail::CreatingNewForm = false;
        throw;
    }
}
