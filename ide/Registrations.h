// The host's registration tables: every registration a package made, in the order made,
// with the package that made it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "designintf/DesignRegistration.h"

enum class TRegistrationKind { PropertyEditor, ComponentEditor, Components, PropertiesInCategory };
// Which of the three RegisterPropertiesInCategory shapes a category registration used.
enum class TCategoryShape { Filters, ComponentClass, PropertyType };

const char* RegistrationKindName(TRegistrationKind kind);
const char* CategoryShapeName(TCategoryShape shape);
// Case-insensitive match of a name against a pattern with "*" (any run) and "?" (any one).
bool MatchesPropertyPattern(const std::string& pattern, const std::string& name);

struct TRegistration {
    TRegistrationKind Kind;
    std::string Package; // "" when made outside any package's Register
    HMODULE Module = 0;  // the module of that package
    // PropertyEditor: PropertyType, ComponentClass (nullptr = any), PropertyName ("" = any),
    // EditorClass. ComponentEditor: ComponentClass, EditorClass.
    PTypeInfo PropertyType = nullptr;
    TClass ComponentClass = nullptr;
    std::string PropertyName;
    TClass EditorClass = nullptr;
    // Components.
    std::string Page;
    std::vector<TClass> Classes;
    // PropertiesInCategory: the category class, the shape, and its arguments (ComponentClass
    // or PropertyType of the shape, Filters or PropertyNames).
    TPropertyCategoryClass CategoryClass = nullptr;
    TCategoryShape Shape = TCategoryShape::Filters;
    std::vector<TCategoryFilter> Filters;
    std::vector<std::string> PropertyNames;
};

// The component editor rule (InspectorEditorRule.h) reads only these among the records.
inline bool IsComponentEditorRecord(const TRegistration& r) {
    return r.Kind == TRegistrationKind::ComponentEditor;
}

class TRegistrationTable : public IDesignRegistrar {
public:
    TRegistrationTable() = default;
    ~TRegistrationTable() override;
    TRegistrationTable(const TRegistrationTable&) = delete;
    TRegistrationTable& operator=(const TRegistrationTable&) = delete;

    // Installs the table as the design interface's registrar for its lifetime.
    void Install();
    void Uninstall();

    // The package to which registrations are attributed from now on ("" for none).
    void SetCurrentPackage(const std::string& name, HMODULE module);
    const std::string& CurrentPackage() const { return FCurrentPackage; }

    const std::vector<TRegistration>& Registrations() const { return FRegistrations; }
    std::vector<const TRegistration*> RegistrationsOf(const std::string& package) const;
    // Drops the package's registrations and the category objects of its category classes.
    void RemovePackage(const std::string& package, HMODULE module);
    // The host's category object of a class, nullptr before any registration into it.
    TPropertyCategory* FindCategory(TPropertyCategoryClass category) const;
    // The categories a property of a component class is registered in, in the order of their
    // first matching registration; empty when none (the inspector shows it under
    // Miscellaneous). A registration matches by its shape: a filter list when any filter
    // does (a property name pattern, the property's exact type, or a class the component's
    // class descends from); the component-class shape when the component's class descends
    // from it and a name matches; the property-type shape when the type is the property's
    // and a name matches. Names match case-insensitively with "*" and "?" wildcards.
    // The component editor class that serves components of the class, by the host's rule
    // (InspectorEditorRule.h); TDefaultEditor when no registration applies.
    TComponentEditorClass ComponentEditorOf(TClass componentClass) const;
    std::vector<TPropertyCategoryClass> CategoriesOfProperty(TClass componentClass,
                                                             const std::string& propertyName,
                                                             PTypeInfo propertyType) const;

    void RegisterPropertyEditor(PTypeInfo propertyType, TClass componentClass,
                                const std::string& propertyName,
                                TPropertyEditorClass editorClass) override;
    void RegisterComponentEditor(TClass componentClass, TComponentEditorClass editorClass) override;
    void RegisterComponents(const std::string& page,
                            const std::vector<TClass>& componentClasses) override;
    TPropertyCategory*
    RegisterPropertiesInCategory(TPropertyCategoryClass category,
                                 const std::vector<TCategoryFilter>& filters) override;
    TPropertyCategory*
    RegisterPropertiesInCategory(TPropertyCategoryClass category, TClass componentClass,
                                 const std::vector<std::string>& propertyNames) override;
    TPropertyCategory*
    RegisterPropertiesInCategory(TPropertyCategoryClass category, PTypeInfo propertyType,
                                 const std::vector<std::string>& propertyNames) override;

private:
    TRegistration& Add(TRegistrationKind kind);
    TPropertyCategory* Category(TPropertyCategoryClass category);

    std::string FCurrentPackage;
    HMODULE FCurrentModule = 0;
    bool FInstalled = false;
    IDesignRegistrar* FPrevious = nullptr;
    std::vector<TRegistration> FRegistrations;
    std::vector<TOwned<TPropertyCategory>> FCategories;
};
