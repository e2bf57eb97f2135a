/*
 * Checks the category names, the lookup from a name to a category class, and the registration
 * calls built on that lookup. The tests climb in that order: first the resource strings and their
 * texts, then CategoryClassByName over those texts, then KVRRegisterPropertiesInCategory, whose
 * results are read back from a TRegistrationTable installed for each test. A name that matches no
 * string exactly is not an error at any level; it ends at TMiscellaneousCategory.
 */
#include <gtest/gtest.h>

#include "Registrations.h"
#include "editors/pKVRDsgnCategories.h"

namespace {
// Takes the module from one resource string, which makes that string the reference the other
// strings are compared with.
HMODULE SharedModule() {
    return *sKVRCategoryName.Module;
}

// Overrides Name and nothing else, so a description containing "Sub" can only come from an
// inherited description that calls Name virtually.
class TSubKVRCategory : public TKVRCategory {
    KVR_CLASS(TSubKVRCategory, TKVRCategory)
public:
    std::string Name() const override { return "Sub"; }
};
KVR_IMPLEMENT_CLASS(TSubKVRCategory, TKVRCategory) {}
} // namespace

TEST(CategoryNames, EachIsAStringOfThePackagesTable) {
    struct Case {
        const TResourceString* Name;
        int Id;
        const char* Text;
    };
    // Rows run by identifier, 65522 to 65535 without a gap. This is not the order in which names
    // are compared: here Data stands before Database, while the lookup tries Database early and
    // Data next to last.
    const Case cases[] = {
        {&sKVRCategoryName, 65522, "Brixo"},
        {&sActionCategoryName, 65523, "Action"},
        {&sDataCategoryName, 65524, "Data"},
        {&sDatabaseCategoryName, 65525, "Database"},
        {&sDragNDropCategoryName, 65526, "Drag, Drop and Docking"},
        {&sHelpCategoryName, 65527, "Help and Hints"},
        {&sLayoutCategoryName, 65528, "Layout"},
        {&sLegacyCategoryName, 65529, "Legacy"},
        {&sLinkageCategoryName, 65530, "Linkage"},
        {&sLocaleCategoryName, 65531, "Locale"},
        {&sLocalizableCategoryName, 65532, "Localizable"},
        {&sMiscellaneousCategoryName, 65533, "Miscellaneous"},
        {&sVisualCategoryName, 65534, "Visual"},
        {&sInputCategoryName, 65535, "Input"},
    };
    // With a zero module the equality checks below could pass on strings that were never bound to
    // a module, so the test stops here.
    ASSERT_NE(SharedModule(), 0u);
    for (const Case& c : cases) {
        EXPECT_EQ(c.Name->Identifier, c.Id);
        EXPECT_EQ(*c.Name->Module, SharedModule());
        // The text is fetched by two routes, through the string record and through module plus
        // number. Both must agree, or a record could carry the right number and still load
        // something else.
        EXPECT_EQ(LoadResString(c.Name), c.Text);
        EXPECT_EQ(LoadStr(SharedModule(), unsigned(c.Id)), c.Text);
    }
}

TEST(CategoryClassByName, MapsExactNamesAndEverythingElseToMiscellaneous) {
    using kvr_detail::CategoryClassByName;
    struct Case {
        const char* Name;
        TClass Class;
    };
    const Case cases[] = {
        {"Brixo", TKVRCategory::StaticClass()},
        {"Action", TActionCategory::StaticClass()},
        {"Database", TDatabaseCategory::StaticClass()},
        {"Drag, Drop and Docking", TDragNDropCategory::StaticClass()},
        {"Help and Hints", THelpCategory::StaticClass()},
        {"Layout", TLayoutCategory::StaticClass()},
        {"Legacy", TLegacyCategory::StaticClass()},
        {"Linkage", TLinkageCategory::StaticClass()},
        {"Localizable", TLocalizableCategory::StaticClass()},
        {"Miscellaneous", TMiscellaneousCategory::StaticClass()},
        {"Visual", TVisualCategory::StaticClass()},
        {"Input", TInputCategory::StaticClass()},
        {"Data", TDataCategory::StaticClass()},
        {"Locale", TLocaleCategory::StaticClass()},
        // Not equal byte for byte: Miscellaneous.
        {"visual", TMiscellaneousCategory::StaticClass()},
        {" Visual", TMiscellaneousCategory::StaticClass()},
        {"Visual ", TMiscellaneousCategory::StaticClass()},
        {"", TMiscellaneousCategory::StaticClass()},
        {"BRIXO", TMiscellaneousCategory::StaticClass()},
        {"Drag Drop and Docking", TMiscellaneousCategory::StaticClass()},
        {"Drag, Drop and Docking ", TMiscellaneousCategory::StaticClass()},
        {"Nothing of the kind", TMiscellaneousCategory::StaticClass()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CategoryClassByName(c.Name), c.Class) << "\"" << c.Name << "\"";
    // The explicit length 5 keeps the null byte in the string. Built from a plain literal it would
    // end after four characters and match "Data", which is why this case can't be a row of the
    // table above, where Name is a const char*.
    EXPECT_EQ(CategoryClassByName(std::string("Data\0", 5)), TMiscellaneousCategory::StaticClass());
}

TEST(CategoryClassByName, GoesThroughTheResourceStringsInOrder) {
    // The comparison order, each text an exported resource string of the table.
    const auto& order = kvr_detail::CategoryNameOrder();
    const TResourceString* expected[] = {
        &sKVRCategoryName,           &sActionCategoryName,  &sDatabaseCategoryName,
        &sDragNDropCategoryName,     &sHelpCategoryName,    &sLayoutCategoryName,
        &sLegacyCategoryName,        &sLinkageCategoryName, &sLocalizableCategoryName,
        &sMiscellaneousCategoryName, &sVisualCategoryName,  &sInputCategoryName,
        &sDataCategoryName,          &sLocaleCategoryName};
    // The loop below indexes expected by the size of order, so unequal sizes must end the test
    // before it starts.
    ASSERT_EQ(order.size(), std::size(expected));
    for (size_t i = 0; i < order.size(); ++i) {
        // Compares addresses, not texts: the entry has to refer to the exported string object
        // itself, and a copy with equal text would fail.
        EXPECT_EQ(order[i].Text, expected[i]) << i;
        // Whatever the table holds is the name that maps to the class.
        EXPECT_EQ(kvr_detail::CategoryClassByName(LoadResString(order[i].Text)), order[i].Class())
            << i;
    }
}

TEST(OwnCategories, NamesAndDescriptions) {
    EXPECT_EQ(CategoryName(TKVRCategory::StaticClass()), "Brixo");
    EXPECT_EQ(CategoryDescription(TKVRCategory::StaticClass()), "Brixo Properties");
    EXPECT_EQ(CategoryName(TDataCategory::StaticClass()), "Data");
    // Only TKVRCategory adds " Properties" to its name; for Data and Locale the description equals
    // the name.
    EXPECT_EQ(CategoryDescription(TDataCategory::StaticClass()), "Data"); // the platform's
    EXPECT_EQ(CategoryName(TLocaleCategory::StaticClass()), "Locale");
    EXPECT_EQ(CategoryDescription(TLocaleCategory::StaticClass()), "Locale");
    // The description asks the name through the class it was asked of.
    EXPECT_EQ(CategoryDescription(TSubKVRCategory::StaticClass()), "Sub Properties");
    // Data and Locale sit beside TKVRCategory, not below it. Deriving them from it would hand them
    // its description, giving "Data Properties" instead of "Data".
    for (TClass c : {TKVRCategory::StaticClass(), TDataCategory::StaticClass(),
                     TLocaleCategory::StaticClass()})
        EXPECT_EQ(c->Parent, TPropertyCategory::StaticClass());
}

// GoogleTest builds a new fixture object for each test, so each one starts with its own Table, and
// indexes into the registrations can count from 0.
class KVRRegisterTest : public ::testing::Test {
protected:
    void SetUp() override { Table.Install(); }
    TRegistrationTable Table;
};

TEST_F(KVRRegisterTest, TheThreeShapesForwardTheMappedClassAndTheArguments) {
    TClass component = TComponent::StaticClass();
    // The argument types choose the shape: one braced list mixing a property name, a type and a
    // class gives Filters; a class followed by names gives ComponentClass; a type followed by
    // names gives PropertyType. The lower-case "visual" is deliberate, since it shows the fallback
    // class reaching the registration too.
    TPropertyCategory* a =
        KVRRegisterPropertiesInCategory("Brixo", {"About", TypeInfoString(), component});
    TPropertyCategory* b = KVRRegisterPropertiesInCategory("Data", component, {"Tag", "Name"});
    TPropertyCategory* c = KVRRegisterPropertiesInCategory("visual", TypeInfo<int32_t>(), {"Left"});
    const auto& r = Table.Registrations();
    ASSERT_EQ(r.size(), 3u);

    EXPECT_EQ(r[0].CategoryClass, TKVRCategory::StaticClass());
    EXPECT_EQ(r[0].Shape, TCategoryShape::Filters);
    // Filters keep the order of the braced list, and each element fills the field that fits its
    // type: text the PropertyName, type information the PropertyType, a class the ComponentClass.
    ASSERT_EQ(r[0].Filters.size(), 3u);
    EXPECT_EQ(r[0].Filters[0].PropertyName, "About");
    EXPECT_EQ(r[0].Filters[1].PropertyType, TypeInfoString());
    EXPECT_EQ(r[0].Filters[2].ComponentClass, component);

    EXPECT_EQ(r[1].CategoryClass, TDataCategory::StaticClass());
    EXPECT_EQ(r[1].Shape, TCategoryShape::ComponentClass);
    EXPECT_EQ(r[1].ComponentClass, component);
    EXPECT_EQ(r[1].PropertyNames, (std::vector<std::string>{"Tag", "Name"}));

    EXPECT_EQ(r[2].CategoryClass, TMiscellaneousCategory::StaticClass());
    EXPECT_EQ(r[2].Shape, TCategoryShape::PropertyType);
    EXPECT_EQ(r[2].PropertyType, TypeInfo<int32_t>());

    // Each returns what the platform call returns: the host's category object.
    EXPECT_EQ(a, Table.FindCategory(TKVRCategory::StaticClass()));
    EXPECT_EQ(b, Table.FindCategory(TDataCategory::StaticClass()));
    EXPECT_EQ(c, Table.FindCategory(TMiscellaneousCategory::StaticClass()));
    // c came from the unmatched "visual", yet the exact name returns the same pointer, so there is
    // one category object per class, not one per call. This further call must stay below the check
    // for three registrations.
    EXPECT_EQ(c, KVRRegisterPropertiesInCategory("Miscellaneous", {"X"}));
}
