/*
 * Records the registrations made through the design interface while the table is installed as its
 * registrar, and answers queries from them. The Register methods append their records through Add,
 * which stamps them with the current package, so SetCurrentPackage must be called before a package
 * registers anything. Records stay in the order made, which decides the order of the query
 * results. Category objects are kept apart from the records, one for each category class, and are
 * shared by the registrations that name it.
 */
#include "Registrations.h"

#include <algorithm>
#include <cctype>

#include "InspectorEditorRule.h"
#include "classes/Classes.h"
#include "designintf/CompEdits.h"

const char* RegistrationKindName(TRegistrationKind kind) {
    switch (kind) {
    case TRegistrationKind::PropertyEditor:
        return "PropertyEditor";
    case TRegistrationKind::ComponentEditor:
        return "ComponentEditor";
    case TRegistrationKind::Components:
        return "Components";
    case TRegistrationKind::PropertiesInCategory:
        return "PropertiesInCategory";
    }
    // Reached only by a value outside the enumeration; callers get an empty string, not a null
    // pointer.
    return "";
}

const char* CategoryShapeName(TCategoryShape shape) {
    switch (shape) {
    case TCategoryShape::Filters:
        return "filters";
    case TCategoryShape::ComponentClass:
        return "componentClass";
    case TCategoryShape::PropertyType:
        return "propertyType";
    }
    return "";
}

bool MatchesPropertyPattern(const std::string& pattern, const std::string& name) {
    auto lower = [](char c) {
        // std::tolower is undefined for negative values, which a plain char may hold, hence the
        // cast.
        return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    };
    // Greedy with one backtrack point: the last "*" seen.
    size_t p = 0, n = 0, star = std::string::npos, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || lower(pattern[p]) == lower(name[n]))) {
            ++p, ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            // The star first stands for an empty run; resume remembers where in the name that run
            // ends.
            star = p++;
            resume = n;
        } else if (star != std::string::npos) {
            // On a mismatch the last star takes one more character and matching restarts after it.
            // With "*ab" and "aab", the "b" fails at the second "a", the star takes the first "a",
            // and "ab" then matches.
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    // The name is used up, so only stars, each matching an empty run, may remain: "Cap*" matches
    // "Cap", but "Cap?" does not.
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

TRegistrationTable::~TRegistrationTable() {
    // The design interface must not keep a pointer to a destroyed table.
    Uninstall();
}

void TRegistrationTable::Install() {
    // A second call would save the table as its own predecessor, and Uninstall would then put it
    // back instead of removing it.
    if (FInstalled) return;
    FPrevious = SetDesignRegistrar(this);
    FInstalled = true;
}

void TRegistrationTable::Uninstall() {
    if (!FInstalled) return;
    // Restores the registrar found by Install, so tables installed on top of each other must be
    // uninstalled in reverse order.
    SetDesignRegistrar(FPrevious);
    FPrevious = nullptr;
    FInstalled = false;
}

void TRegistrationTable::SetCurrentPackage(const std::string& name, HMODULE module) {
    FCurrentPackage = name;
    FCurrentModule = module;
}

std::vector<const TRegistration*>
TRegistrationTable::RegistrationsOf(const std::string& package) const {
    // The pointers lead into FRegistrations, so they hold only until a registration is added or a
    // package is removed.
    std::vector<const TRegistration*> result;
    for (const TRegistration& r : FRegistrations)
        if (r.Package == package) result.push_back(&r);
    return result;
}

void TRegistrationTable::RemovePackage(const std::string& package, HMODULE module) {
    std::erase_if(FRegistrations, [&](const TRegistration& r) { return r.Package == package; });
    // A category class of the package goes with its code; a category object of a platform
    // class stays for the other packages' registrations.
    std::erase_if(FCategories, [&](const TOwned<TPropertyCategory>& c) {
        // Records go by package name but category objects by module, and module 0 drops no object.
        // The object's class is read and its destructor run here, so the package's library must
        // still be loaded.
        return module != 0 && c->ClassType()->Module == module;
    });
}

TPropertyCategory* TRegistrationTable::FindCategory(TPropertyCategoryClass category) const {
    // Classes are compared by identity, so a descendant of a category class has an object of its
    // own.
    for (const auto& c : FCategories)
        if (c->ClassType() == category) return c.get();
    return nullptr;
}

std::vector<TPropertyCategoryClass>
TRegistrationTable::CategoriesOfProperty(TClass componentClass, const std::string& propertyName,
                                         PTypeInfo propertyType) const {
    auto anyName = [&](const std::vector<std::string>& patterns) {
        // An empty list of patterns matches no property, not every one.
        return std::any_of(patterns.begin(), patterns.end(), [&](const std::string& pattern) {
            return MatchesPropertyPattern(pattern, propertyName);
        });
    };
    auto descends = [&](TClass ancestor) {
        // A null class on either side matches nothing, so a record without a component class does
        // not stand for all components.
        return componentClass && ancestor && componentClass->InheritsFrom(ancestor);
    };
    std::vector<TPropertyCategoryClass> result;
    for (const TRegistration& r : FRegistrations) {
        if (r.Kind != TRegistrationKind::PropertiesInCategory) continue;
        bool matches = false;
        switch (r.Shape) {
        case TCategoryShape::Filters:
            matches =
                std::any_of(r.Filters.begin(), r.Filters.end(), [&](const TCategoryFilter& f) {
                    switch (f.Kind) {
                    case TCategoryFilter::fkPropertyName:
                        return MatchesPropertyPattern(f.PropertyName, propertyName);
                    case TCategoryFilter::fkPropertyType:
                        // Types match by identity, and a property passed without a type matches no
                        // type filter.
                        return propertyType && f.PropertyType == propertyType;
                    case TCategoryFilter::fkComponentClass:
                        return descends(f.ComponentClass);
                    }
                    return false;
                });
            break;
        case TCategoryShape::ComponentClass:
            matches = descends(r.ComponentClass) && anyName(r.PropertyNames);
            break;
        case TCategoryShape::PropertyType:
            matches = propertyType && r.PropertyType == propertyType && anyName(r.PropertyNames);
            break;
        }
        // Several records may name one category; it is listed once, at the place of its first
        // match.
        if (matches && std::find(result.begin(), result.end(), r.CategoryClass) == result.end())
            result.push_back(r.CategoryClass);
    }
    return result;
}

TRegistration& TRegistrationTable::Add(TRegistrationKind kind) {
    // The caller fills in the rest through the reference, which the next Add may invalidate
    // because the vector can move its records.
    TRegistration& r = FRegistrations.emplace_back();
    r.Kind = kind;
    r.Package = FCurrentPackage;
    r.Module = FCurrentModule;
    return r;
}

TPropertyCategory* TRegistrationTable::Category(TPropertyCategoryClass category) {
    if (TPropertyCategory* existing = FindCategory(category)) return existing;
    FCategories.emplace_back(NewPropertyCategory(category));
    // The vector holds owning pointers, so the returned object stays in place when FCategories
    // grows; it lives until RemovePackage drops it or the table is destroyed.
    return FCategories.back().get();
}

void TRegistrationTable::RegisterPropertyEditor(PTypeInfo propertyType, TClass componentClass,
                                                const std::string& propertyName,
                                                TPropertyEditorClass editorClass) {
    // Both checks come before Add, so a refused call leaves no half-filled record behind.
    if (!propertyType) throw EInvalidOperation("RegisterPropertyEditor: the property type is nil");
    if (!editorClass) throw EInvalidOperation("RegisterPropertyEditor: the editor class is nil");
    TRegistration& r = Add(TRegistrationKind::PropertyEditor);
    r.PropertyType = propertyType;
    r.ComponentClass = componentClass;
    r.PropertyName = propertyName;
    r.EditorClass = editorClass;
}

TComponentEditorClass TRegistrationTable::ComponentEditorOf(TClass componentClass) const {
    // The rule gets the records of all kinds and picks out the component editors itself through
    // IsComponentEditorRecord.
    TComponentEditorClass found = FindComponentEditorClass(FRegistrations, componentClass);
    return found ? found : TDefaultEditor::StaticClass();
}

void TRegistrationTable::RegisterComponentEditor(TClass componentClass,
                                                 TComponentEditorClass editorClass) {
    if (!componentClass || !editorClass)
        throw EInvalidOperation("RegisterComponentEditor: the component or editor class is nil");
    TRegistration& r = Add(TRegistrationKind::ComponentEditor);
    r.ComponentClass = componentClass;
    r.EditorClass = editorClass;
}

void TRegistrationTable::RegisterComponents(const std::string& page,
                                            const std::vector<TClass>& componentClasses) {
    // The whole list is checked before the first class is registered, so a nil at its end leaves
    // nothing registered.
    for (TClass c : componentClasses)
        if (!c) throw EInvalidOperation("RegisterComponents: a component class is nil");
    // The palette's components are created by name when forms are read.
    for (TClass c : componentClasses)
        RegisterClass(c);
    // Added last, so no record is left if RegisterClass raises. An empty class list still makes a
    // record, and PalettePages then shows an empty page.
    TRegistration& r = Add(TRegistrationKind::Components);
    r.Page = page;
    r.Classes = componentClasses;
}

TPropertyCategory*
TRegistrationTable::RegisterPropertiesInCategory(TPropertyCategoryClass category,
                                                 const std::vector<TCategoryFilter>& filters) {
    // The category object is made before the record, so a failure to make it adds no registration.
    // The table keeps ownership of the object it returns.
    TPropertyCategory* object = Category(category);
    TRegistration& r = Add(TRegistrationKind::PropertiesInCategory);
    r.CategoryClass = category;
    r.Shape = TCategoryShape::Filters;
    r.Filters = filters;
    return object;
}

TPropertyCategory*
TRegistrationTable::RegisterPropertiesInCategory(TPropertyCategoryClass category,
                                                 TClass componentClass,
                                                 const std::vector<std::string>& propertyNames) {
    TPropertyCategory* object = Category(category);
    TRegistration& r = Add(TRegistrationKind::PropertiesInCategory);
    r.CategoryClass = category;
    r.Shape = TCategoryShape::ComponentClass;
    // A null class is recorded without complaint, but CategoriesOfProperty never matches such a
    // record.
    r.ComponentClass = componentClass;
    r.PropertyNames = propertyNames;
    return object;
}

TPropertyCategory*
TRegistrationTable::RegisterPropertiesInCategory(TPropertyCategoryClass category,
                                                 PTypeInfo propertyType,
                                                 const std::vector<std::string>& propertyNames) {
    TPropertyCategory* object = Category(category);
    TRegistration& r = Add(TRegistrationKind::PropertiesInCategory);
    r.CategoryClass = category;
    r.Shape = TCategoryShape::PropertyType;
    // The shape tells CategoriesOfProperty which fields to read: here PropertyType and
    // PropertyNames, while ComponentClass and Filters keep their defaults.
    r.PropertyType = propertyType;
    r.PropertyNames = propertyNames;
    return object;
}
