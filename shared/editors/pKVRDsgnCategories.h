// Property categories by name: the vendor's packages put properties into Object Inspector
// categories by the category's name, which is mapped to the category class.
#pragma once

// The package's interface: seen by the packages and programs built on it.
#pragma GCC visibility push(default)

#include <string>
#include <vector>

#include "classes/Resources.h"
#include "designintf/DsgnIntf.h"

// The category names, loaded from the string table on every use.
KVR_RESOURCESTRING_DECL(sKVRCategoryName);
KVR_RESOURCESTRING_DECL(sActionCategoryName);
KVR_RESOURCESTRING_DECL(sDataCategoryName);
KVR_RESOURCESTRING_DECL(sDatabaseCategoryName);
KVR_RESOURCESTRING_DECL(sDragNDropCategoryName);
KVR_RESOURCESTRING_DECL(sHelpCategoryName);
KVR_RESOURCESTRING_DECL(sLayoutCategoryName);
KVR_RESOURCESTRING_DECL(sLegacyCategoryName);
KVR_RESOURCESTRING_DECL(sLinkageCategoryName);
KVR_RESOURCESTRING_DECL(sLocaleCategoryName);
KVR_RESOURCESTRING_DECL(sLocalizableCategoryName);
KVR_RESOURCESTRING_DECL(sMiscellaneousCategoryName);
KVR_RESOURCESTRING_DECL(sVisualCategoryName);
KVR_RESOURCESTRING_DECL(sInputCategoryName);

// The product family's category, "Brixo"; described as its name and " Properties".
class TKVRCategory : public TPropertyCategory {
    KVR_CLASS(TKVRCategory, TPropertyCategory)

public:
    std::string Name() const override;
    std::string Description() const override;
};

class TDataCategory : public TPropertyCategory {
    KVR_CLASS(TDataCategory, TPropertyCategory)

public:
    std::string Name() const override;
};

class TLocaleCategory : public TPropertyCategory {
    KVR_CLASS(TLocaleCategory, TPropertyCategory)

public:
    std::string Name() const override;
};

// Each maps the name to its category class (an unknown name to Miscellaneous) and passes the
// rest on to the design interface's call of the same shape, returning what it returns.
TPropertyCategory* KVRRegisterPropertiesInCategory(const std::string& categoryName,
                                                   const std::vector<TCategoryFilter>& filters);
TPropertyCategory* KVRRegisterPropertiesInCategory(const std::string& categoryName,
                                                   TClass componentClass,
                                                   const std::vector<std::string>& propertyNames);
TPropertyCategory* KVRRegisterPropertiesInCategory(const std::string& categoryName,
                                                   PTypeInfo propertyType,
                                                   const std::vector<std::string>& propertyNames);

namespace kvr_detail {
struct TCategoryNameEntry {
    const TResourceString* Text;
    TPropertyCategoryClass (*Class)();
};
// The names in the order they are compared, each with the class it maps to.
const std::vector<TCategoryNameEntry>& CategoryNameOrder();
// The class of a category name: exact, case-sensitive comparison with each name in turn.
TPropertyCategoryClass CategoryClassByName(const std::string& categoryName);
} // namespace kvr_detail

#pragma GCC visibility pop
