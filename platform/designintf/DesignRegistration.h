// The registration calls of the design interface. Packages call them from their Register
// procedures; they forward to the host through the IDesignRegistrar it installs, so the
// platform knows nothing of how the host keeps its tables.
#pragma once

// The platform's interface, seen by every library (packages hide their own by default).
#pragma GCC visibility push(default)

#include <initializer_list>
#include <string>
#include <vector>

#include "designintf/PropertyCategories.h"
#include "rtl/System.h"

using TPropertyEditorClass = TClass;
using TComponentEditorClass = TClass;

// One element of the open array of filters of RegisterPropertiesInCategory: a property name
// (wildcards "*" and "?" allowed), a property type, or a component class.
struct TCategoryFilter {
    enum TKind { fkPropertyName, fkPropertyType, fkComponentClass };

    TCategoryFilter(const char* propertyName) : Kind(fkPropertyName), PropertyName(propertyName) {}
    TCategoryFilter(std::string propertyName)
        : Kind(fkPropertyName), PropertyName(std::move(propertyName)) {}
    TCategoryFilter(PTypeInfo propertyType) : Kind(fkPropertyType), PropertyType(propertyType) {}
    TCategoryFilter(TClass componentClass)
        : Kind(fkComponentClass), ComponentClass(componentClass) {}

    TKind Kind;
    std::string PropertyName;
    PTypeInfo PropertyType = nullptr;
    TClass ComponentClass = nullptr;
};

// What the host does with the calls. All arguments are passed on as the package gave them.
class IDesignRegistrar {
public:
    virtual ~IDesignRegistrar() = default;
    virtual void RegisterPropertyEditor(PTypeInfo propertyType, TClass componentClass,
                                        const std::string& propertyName,
                                        TPropertyEditorClass editorClass) = 0;
    virtual void RegisterComponentEditor(TClass componentClass,
                                         TComponentEditorClass editorClass) = 0;
    virtual void RegisterComponents(const std::string& page,
                                    const std::vector<TClass>& componentClasses) = 0;
    // Each returns the host's category object for the class (the host owns it).
    virtual TPropertyCategory*
    RegisterPropertiesInCategory(TPropertyCategoryClass category,
                                 const std::vector<TCategoryFilter>& filters) = 0;
    virtual TPropertyCategory*
    RegisterPropertiesInCategory(TPropertyCategoryClass category, TClass componentClass,
                                 const std::vector<std::string>& propertyNames) = 0;
    virtual TPropertyCategory*
    RegisterPropertiesInCategory(TPropertyCategoryClass category, PTypeInfo propertyType,
                                 const std::vector<std::string>& propertyNames) = 0;
};

// The host installs its registrar (nullptr removes it) and gets the previous one back. A
// registration call while none is installed raises EInvalidOperation: nothing would keep it.
IDesignRegistrar* SetDesignRegistrar(IDesignRegistrar* registrar);
IDesignRegistrar* GetDesignRegistrar();

// From the call on, the host uses the editor class for properties of that type; a component
// class of nullptr means any class, an empty property name any name.
void RegisterPropertyEditor(PTypeInfo propertyType, TClass componentClass,
                            const std::string& propertyName, TPropertyEditorClass editorClass);
void RegisterComponentEditor(TClass componentClass, TComponentEditorClass editorClass);
// Puts the classes on the palette page; the host also registers them for streaming.
void RegisterComponents(const std::string& page, const std::vector<TClass>& componentClasses);
// The three shapes; each returns the category object of the class, which the host owns.
TPropertyCategory* RegisterPropertiesInCategory(TPropertyCategoryClass category,
                                                const std::vector<TCategoryFilter>& filters);
TPropertyCategory* RegisterPropertiesInCategory(TPropertyCategoryClass category,
                                                TClass componentClass,
                                                const std::vector<std::string>& propertyNames);
TPropertyCategory* RegisterPropertiesInCategory(TPropertyCategoryClass category,
                                                PTypeInfo propertyType,
                                                const std::vector<std::string>& propertyNames);

#pragma GCC visibility pop
