// Property categories: the groups the Object Inspector can sort properties into.
//
// A category is a class derived from TPropertyCategory; the class is what registrations name
// (a TPropertyCategoryClass is its metaclass). Name and Description are class functions on
// the platform we stand in for. Here they are virtual functions of the category object that
// depend on nothing but its class, and CategoryName/CategoryDescription ask a class by making
// a throwaway instance of it. So a description that calls Name() gets the name of the class
// it was asked through, a descendant's included.
#pragma once

// The platform's interface, seen by every library (packages hide their own by default).
#pragma GCC visibility push(default)

#include <string>

#include "rtl/System.h"

using TPropertyCategoryClass = TClass;

class TPropertyCategory : public TObject {
    KVR_CLASS(TPropertyCategory, TObject)

public:
    TPropertyCategory() = default;
    // The name the Object Inspector shows for the category.
    virtual std::string Name() const { return ""; }
    // Unless a category says otherwise, its description is its name.
    virtual std::string Description() const { return Name(); }

    // Host state: whether the Object Inspector shows the category's properties.
    bool Visible() const { return FVisible; }
    void SetVisible(bool value) { FVisible = value; }

private:
    bool FVisible = true;
};

// The class functions, asked of a category class (EInvalidCast when it is no category class).
std::string CategoryName(TPropertyCategoryClass category);
std::string CategoryDescription(TPropertyCategoryClass category);
// A new instance of the category class, owned by the caller.
TPropertyCategory* NewPropertyCategory(TPropertyCategoryClass category);

// The platform's categories.
#define KVR_PLATFORM_CATEGORY(Self)                                                                \
    class Self : public TPropertyCategory {                                                        \
        KVR_CLASS(Self, TPropertyCategory)                                                         \
                                                                                                   \
    public:                                                                                        \
        std::string Name() const override;                                                         \
    }

KVR_PLATFORM_CATEGORY(TActionCategory);
KVR_PLATFORM_CATEGORY(TDatabaseCategory);
KVR_PLATFORM_CATEGORY(TDragNDropCategory);
KVR_PLATFORM_CATEGORY(THelpCategory);
KVR_PLATFORM_CATEGORY(TLayoutCategory);
KVR_PLATFORM_CATEGORY(TLegacyCategory);
KVR_PLATFORM_CATEGORY(TLinkageCategory);
KVR_PLATFORM_CATEGORY(TLocalizableCategory);
KVR_PLATFORM_CATEGORY(TMiscellaneousCategory);
KVR_PLATFORM_CATEGORY(TVisualCategory);
KVR_PLATFORM_CATEGORY(TInputCategory);

#undef KVR_PLATFORM_CATEGORY

#pragma GCC visibility pop
