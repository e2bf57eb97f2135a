/*
 * Free registration functions that pass each call, arguments unchanged, to the one registrar held
 * in the file-level pointer Registrar. The host has to call SetDesignRegistrar before packages
 * register, because Host raises EInvalidOperation while the pointer is null. Nothing is queued
 * here, so a call that failed has to be repeated once a registrar is in place.
 */
#include "designintf/DesignRegistration.h"

namespace {
IDesignRegistrar* Registrar = nullptr;

// Puts the public function's name in front of the message, so a call that comes too early reads
// "RegisterComponents: no design host is installed...". The reference is good only as long as the
// installed object lives.
IDesignRegistrar& Host(const char* call) {
    if (!Registrar)
        throw EInvalidOperation(std::string(call) +
                                ": no design host is installed to take the registration");
    return *Registrar;
}
} // namespace

// Stores the bare pointer and deletes neither registrar: ownership stays with the caller, who can
// hand the returned one back later to restore it.
IDesignRegistrar* SetDesignRegistrar(IDesignRegistrar* registrar) {
    IDesignRegistrar* previous = Registrar;
    Registrar = registrar;
    return previous;
}

IDesignRegistrar* GetDesignRegistrar() {
    return Registrar;
}

void RegisterPropertyEditor(PTypeInfo propertyType, TClass componentClass,
                            const std::string& propertyName, TPropertyEditorClass editorClass) {
    Host("RegisterPropertyEditor")
        .RegisterPropertyEditor(propertyType, componentClass, propertyName, editorClass);
}

void RegisterComponentEditor(TClass componentClass, TComponentEditorClass editorClass) {
    Host("RegisterComponentEditor").RegisterComponentEditor(componentClass, editorClass);
}

void RegisterComponents(const std::string& page, const std::vector<TClass>& componentClasses) {
    Host("RegisterComponents").RegisterComponents(page, componentClasses);
}

TPropertyCategory* RegisterPropertiesInCategory(TPropertyCategoryClass category,
                                                const std::vector<TCategoryFilter>& filters) {
    return Host("RegisterPropertiesInCategory").RegisterPropertiesInCategory(category, filters);
}

TPropertyCategory* RegisterPropertiesInCategory(TPropertyCategoryClass category,
                                                TClass componentClass,
                                                const std::vector<std::string>& propertyNames) {
    return Host("RegisterPropertiesInCategory")
        .RegisterPropertiesInCategory(category, componentClass, propertyNames);
}

TPropertyCategory* RegisterPropertiesInCategory(TPropertyCategoryClass category,
                                                PTypeInfo propertyType,
                                                const std::vector<std::string>& propertyNames) {
    return Host("RegisterPropertiesInCategory")
        .RegisterPropertiesInCategory(category, propertyType, propertyNames);
}
