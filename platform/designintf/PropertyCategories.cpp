/*
 * Creates property category objects from their class and supplies the name of the platform's own
 * categories. NewPropertyCategory checks the class and makes the instance; CategoryName and
 * CategoryDescription ask such an instance for its text and let TOwned free it. The macro below
 * generates the class registration and the Name override for a category.
 */
#include "designintf/PropertyCategories.h"

#include "rtti/TypInfo.h"

KVR_IMPLEMENT_CLASS(TPropertyCategory, TObject) {}

TPropertyCategory* NewPropertyCategory(TPropertyCategoryClass category) {
    // The null test has to come first, because InheritsFrom is called through the pointer. A null
    // class is reported as "nil".
    if (!category || !category->InheritsFrom(TPropertyCategory::StaticClass()))
        throw EInvalidCast(std::string("Invalid class typecast: ") +
                           (category ? category->Name : "nil") + " is not a TPropertyCategory");
    return static_cast<TPropertyCategory*>(category->NewInstance(nullptr));
}

std::string CategoryName(TPropertyCategoryClass category) {
    TOwned<TPropertyCategory> instance(NewPropertyCategory(category));
    return instance->Name();
}

std::string CategoryDescription(TPropertyCategoryClass category) {
    TOwned<TPropertyCategory> instance(NewPropertyCategory(category));
    return instance->Description();
}

// Description is not overridden here, so the base class answers with this Name.
#define KVR_PLATFORM_CATEGORY_IMPL(Self, Text)                                                     \
    KVR_IMPLEMENT_CLASS(Self, TPropertyCategory) {}                                                \
    std::string Self::Name() const {                                                               \
        return Text;                                                                               \
    }

KVR_PLATFORM_CATEGORY_IMPL(TActionCategory, "Action")
KVR_PLATFORM_CATEGORY_IMPL(TDatabaseCategory, "Database")
KVR_PLATFORM_CATEGORY_IMPL(TDragNDropCategory, "Drag, Drop and Docking")
KVR_PLATFORM_CATEGORY_IMPL(THelpCategory, "Help and Hints")
KVR_PLATFORM_CATEGORY_IMPL(TLayoutCategory, "Layout")
KVR_PLATFORM_CATEGORY_IMPL(TLegacyCategory, "Legacy")
KVR_PLATFORM_CATEGORY_IMPL(TLinkageCategory, "Linkage")
KVR_PLATFORM_CATEGORY_IMPL(TLocalizableCategory, "Localizable")
KVR_PLATFORM_CATEGORY_IMPL(TMiscellaneousCategory, "Miscellaneous")
KVR_PLATFORM_CATEGORY_IMPL(TVisualCategory, "Visual")
KVR_PLATFORM_CATEGORY_IMPL(TInputCategory, "Input")
