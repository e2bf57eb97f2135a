/*
 * Turns a category's display name into its class and registers properties under that class. The
 * registration functions differ only in how they describe the properties; each resolves the name
 * through CategoryClassByName and forwards the rest. That lookup walks the table from
 * CategoryNameOrder, which pairs resource strings with classes. Three category classes are also
 * implemented here, taking their names from the same resource strings, so a class's name and its
 * lookup key cannot drift apart.
 */
#include "editors/pKVRDsgnCategories.h"

// The ids must stay in step with the string table. CategoryNameOrder keeps the addresses of these
// objects, not their texts.
KVR_RESOURCESTRING(sKVRCategoryName, 65522);
KVR_RESOURCESTRING(sActionCategoryName, 65523);
KVR_RESOURCESTRING(sDataCategoryName, 65524);
KVR_RESOURCESTRING(sDatabaseCategoryName, 65525);
KVR_RESOURCESTRING(sDragNDropCategoryName, 65526);
KVR_RESOURCESTRING(sHelpCategoryName, 65527);
KVR_RESOURCESTRING(sLayoutCategoryName, 65528);
KVR_RESOURCESTRING(sLegacyCategoryName, 65529);
KVR_RESOURCESTRING(sLinkageCategoryName, 65530);
KVR_RESOURCESTRING(sLocaleCategoryName, 65531);
KVR_RESOURCESTRING(sLocalizableCategoryName, 65532);
KVR_RESOURCESTRING(sMiscellaneousCategoryName, 65533);
KVR_RESOURCESTRING(sVisualCategoryName, 65534);
KVR_RESOURCESTRING(sInputCategoryName, 65535);

KVR_IMPLEMENT_CLASS(TKVRCategory, TPropertyCategory) {}
std::string TKVRCategory::Name() const {
    return LoadResString(&sKVRCategoryName);
}
// Name() is virtual, so a descendant's description carries the descendant's name.
std::string TKVRCategory::Description() const {
    return Name() + " Properties";
}

KVR_IMPLEMENT_CLASS(TDataCategory, TPropertyCategory) {}
std::string TDataCategory::Name() const {
    return LoadResString(&sDataCategoryName);
}

KVR_IMPLEMENT_CLASS(TLocaleCategory, TPropertyCategory) {}
std::string TLocaleCategory::Name() const {
    return LoadResString(&sLocaleCategoryName);
}

// The table is built on the first call and then shared by reference. It stores the address of each
// StaticClass function, so a class is asked for only when its entry is chosen. A new category
// needs an entry here, or its name falls to Miscellaneous.
const std::vector<kvr_detail::TCategoryNameEntry>& kvr_detail::CategoryNameOrder() {
    static const std::vector<TCategoryNameEntry> order = {
        {&sKVRCategoryName, &TKVRCategory::StaticClass},
        {&sActionCategoryName, &TActionCategory::StaticClass},
        {&sDatabaseCategoryName, &TDatabaseCategory::StaticClass},
        {&sDragNDropCategoryName, &TDragNDropCategory::StaticClass},
        {&sHelpCategoryName, &THelpCategory::StaticClass},
        {&sLayoutCategoryName, &TLayoutCategory::StaticClass},
        {&sLegacyCategoryName, &TLegacyCategory::StaticClass},
        {&sLinkageCategoryName, &TLinkageCategory::StaticClass},
        {&sLocalizableCategoryName, &TLocalizableCategory::StaticClass},
        {&sMiscellaneousCategoryName, &TMiscellaneousCategory::StaticClass},
        {&sVisualCategoryName, &TVisualCategory::StaticClass},
        {&sInputCategoryName, &TInputCategory::StaticClass},
        {&sDataCategoryName, &TDataCategory::StaticClass},
        {&sLocaleCategoryName, &TLocaleCategory::StaticClass},
    };
    return order;
}

// The first match wins: should two resource strings hold the same text, the earlier entry decides.
// Callers must pass the text as the current string table has it, so translating the table changes
// which names match.
TPropertyCategoryClass kvr_detail::CategoryClassByName(const std::string& categoryName) {
    // Each text is loaded just before it is compared: the string table decides.
    for (const TCategoryNameEntry& e : CategoryNameOrder())
        if (LoadResString(e.Text) == categoryName) return e.Class();
    // A misspelled name ends here without an error and gets the same class as the real
    // Miscellaneous name.
    return TMiscellaneousCategory::StaticClass();
}

TPropertyCategory* KVRRegisterPropertiesInCategory(const std::string& categoryName,
                                                   const std::vector<TCategoryFilter>& filters) {
    return RegisterPropertiesInCategory(kvr_detail::CategoryClassByName(categoryName), filters);
}

TPropertyCategory* KVRRegisterPropertiesInCategory(const std::string& categoryName,
                                                   TClass componentClass,
                                                   const std::vector<std::string>& propertyNames) {
    return RegisterPropertiesInCategory(kvr_detail::CategoryClassByName(categoryName),
                                        componentClass, propertyNames);
}

// The second argument's type picks the overload: type info here, a component class above.
TPropertyCategory* KVRRegisterPropertiesInCategory(const std::string& categoryName,
                                                   PTypeInfo propertyType,
                                                   const std::vector<std::string>& propertyNames) {
    return RegisterPropertiesInCategory(kvr_detail::CategoryClassByName(categoryName), propertyType,
                                        propertyNames);
}
