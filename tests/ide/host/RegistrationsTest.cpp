/*
 * Checks that the free registration calls reach whichever TRegistrationTable is installed, and
 * raise when there is none. A test that needs a table builds one on the stack, installs it, makes
 * its calls and reads the result back from the records or the lookup methods. The installed
 * registrar is shared by the whole process, so a table left installed would be seen by the tests
 * after it. The checks of category names and of name patterns work without a table.
 */
#include <gtest/gtest.h>

#include "Registrations.h"
#include "classes/Classes.h"
#include "rtti/TypInfo.h"

namespace {
class TRegTestComponent : public TComponent {
    KVR_CLASS(TRegTestComponent, TComponent)
public:
    using TComponent::TComponent;
};
KVR_IMPLEMENT_CLASS(TRegTestComponent, TComponent) {}

class TRegTestEditor : public TObject {
    KVR_CLASS(TRegTestEditor, TObject)
};
KVR_IMPLEMENT_CLASS(TRegTestEditor, TObject) {}

class TRegTestCategory : public TVisualCategory {
    KVR_CLASS(TRegTestCategory, TVisualCategory)
public:
    // Builds on the inherited name, so "Visual" becomes "SubVisual". The tests below use the
    // difference to see which class a name was asked of.
    std::string Name() const override { return "Sub" + inherited::Name(); }
};
KVR_IMPLEMENT_CLASS(TRegTestCategory, TVisualCategory) {}
} // namespace

TEST(Registrations, WithoutAHostTheCallsRaise) {
    // An assertion rather than an expectation: with a registrar still installed the two calls
    // below would record instead of raising.
    ASSERT_EQ(GetDesignRegistrar(), nullptr);
    EXPECT_THROW(
        RegisterComponentEditor(TRegTestComponent::StaticClass(), TRegTestEditor::StaticClass()),
        EInvalidOperation);
    EXPECT_THROW(RegisterPropertiesInCategory(TVisualCategory::StaticClass(), {"Color"}),
                 EInvalidOperation);
}

TEST(Registrations, CallsReachTheInstalledTableInOrderWithTheirPackage) {
    TRegistrationTable table;
    table.Install();
    TClass component = TRegTestComponent::StaticClass(), editor = TRegTestEditor::StaticClass();
    // Made before a package is set, so the record carries an empty package name. The null
    // component class and the empty property name are accepted and leave the registration open to
    // any class and any property.
    RegisterPropertyEditor(TypeInfoString(), nullptr, "", editor); // outside any package
    // Package state lives in the table: the records made from here until it is set back to "" are
    // tagged "pkg". There are six of them.
    table.SetCurrentPackage("pkg", 0);
    RegisterPropertyEditor(TypeInfoTCaption(), component, "Caption", editor);
    RegisterComponentEditor(component, editor);
    RegisterComponents("Page", {component});
    // One list may mix kinds of filter: a string is a name pattern, a type info stands for a
    // property type and a class for a component class. The call makes a single record with three
    // filters, not three records.
    TPropertyCategory* a = RegisterPropertiesInCategory(TVisualCategory::StaticClass(),
                                                        {"Col*", TypeInfoString(), component});
    TPropertyCategory* b =
        RegisterPropertiesInCategory(TVisualCategory::StaticClass(), component, {"Left", "Top"});
    TPropertyCategory* c =
        RegisterPropertiesInCategory(TRegTestCategory::StaticClass(), TypeInfo<int32_t>(), {"Tag"});
    table.SetCurrentPackage("", 0);

    const auto& r = table.Registrations();
    // One record from outside the package and six from inside it. The assertion stops the test
    // here if the count is off, because the indexes below run up to 6.
    ASSERT_EQ(r.size(), 7u);
    EXPECT_EQ(r[0].Package, "");
    EXPECT_EQ(r[0].PropertyType, TypeInfoString());
    EXPECT_EQ(r[0].ComponentClass, nullptr);
    EXPECT_EQ(r[1].Package, "pkg");
    EXPECT_EQ(r[1].Kind, TRegistrationKind::PropertyEditor);
    EXPECT_EQ(r[1].PropertyName, "Caption");
    EXPECT_EQ(r[1].ComponentClass, component);
    EXPECT_EQ(r[2].Kind, TRegistrationKind::ComponentEditor);
    EXPECT_EQ(r[3].Kind, TRegistrationKind::Components);
    EXPECT_EQ(r[3].Page, "Page");
    EXPECT_EQ(GetClass("TRegTestComponent"), component); // palette classes stream by name
    ASSERT_EQ(r[4].Filters.size(), 3u);
    EXPECT_EQ(r[4].Filters[0].Kind, TCategoryFilter::fkPropertyName);
    EXPECT_EQ(r[4].Filters[1].Kind, TCategoryFilter::fkPropertyType);
    EXPECT_EQ(r[4].Filters[2].Kind, TCategoryFilter::fkComponentClass);
    // The shape tells which overload was called: a class with names here, a property type with
    // names in the next record.
    EXPECT_EQ(r[5].Shape, TCategoryShape::ComponentClass);
    EXPECT_EQ(r[5].PropertyNames, (std::vector<std::string>{"Left", "Top"}));
    EXPECT_EQ(r[6].Shape, TCategoryShape::PropertyType);

    // One category object per class, handed back by every registration into it.
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_EQ(a->ClassType(), TVisualCategory::StaticClass());
    EXPECT_EQ(c->Name(), "SubVisual");
    // Looking a category up by its class gives the object that the registration returned, not a
    // second one.
    EXPECT_EQ(table.FindCategory(TRegTestCategory::StaticClass()), c);

    EXPECT_EQ(table.RegistrationsOf("pkg").size(), 6u);
    // Only the records tagged "pkg" go: of the seven, the one with the empty package name stays.
    table.RemovePackage("pkg", 0);
    EXPECT_EQ(table.Registrations().size(), 1u);
    // RegisterComponents also entered the class for lookup by name, so it is taken out again and
    // GetClass does not find it in later tests.
    UnRegisterClass(component);
}

// The calls share one table, and the single check at the end shows that none of them left a record
// behind before raising.
TEST(Registrations, BadArgumentsAreRefusedAndRecordNothing) {
    TRegistrationTable table;
    table.Install();
    EXPECT_THROW(RegisterPropertyEditor(nullptr, nullptr, "", TRegTestEditor::StaticClass()),
                 EInvalidOperation);
    // The type is present and the editor is missing. Both are required, while a null component
    // class is not an error.
    EXPECT_THROW(RegisterPropertyEditor(TypeInfoString(), nullptr, "", nullptr), EInvalidOperation);
    EXPECT_THROW(RegisterComponents("Page", {nullptr}), EInvalidOperation);
    // A class that is no category.
    EXPECT_THROW(RegisterPropertiesInCategory(TRegTestEditor::StaticClass(), {"X"}), EInvalidCast);
    EXPECT_TRUE(table.Registrations().empty());
}

TEST(Registrations, TheTableUninstallsItselfAndRestoresThePrevious) {
    TRegistrationTable outer;
    outer.Install();
    {
        TRegistrationTable inner;
        inner.Install();
        // The most recently installed table receives the calls. Leaving the block destroys it
        // while it is still installed, and its destructor has to put the outer one back.
        EXPECT_EQ(GetDesignRegistrar(), &inner);
    }
    EXPECT_EQ(GetDesignRegistrar(), &outer);
    // The explicit way out: nothing was installed before the outer table, so no registrar remains.
    outer.Uninstall();
    EXPECT_EQ(GetDesignRegistrar(), nullptr);
}

TEST(Categories, PlatformNamesAndClassLevelDescriptions) {
    struct Case {
        TClass Class;
        const char* Name;
    };
    const Case cases[] = {
        {TActionCategory::StaticClass(), "Action"},
        {TDatabaseCategory::StaticClass(), "Database"},
        {TDragNDropCategory::StaticClass(), "Drag, Drop and Docking"},
        {THelpCategory::StaticClass(), "Help and Hints"},
        {TLayoutCategory::StaticClass(), "Layout"},
        {TLegacyCategory::StaticClass(), "Legacy"},
        {TLinkageCategory::StaticClass(), "Linkage"},
        {TLocalizableCategory::StaticClass(), "Localizable"},
        {TMiscellaneousCategory::StaticClass(), "Miscellaneous"},
        {TVisualCategory::StaticClass(), "Visual"},
        {TInputCategory::StaticClass(), "Input"},
    };
    for (const Case& c : cases) {
        // Both functions take the class and not an object, so no category has to be registered or
        // created first.
        EXPECT_EQ(CategoryName(c.Class), c.Name);
        EXPECT_EQ(CategoryDescription(c.Class), c.Name); // the base describes by name
        EXPECT_TRUE(c.Class->InheritsFrom(TPropertyCategory::StaticClass()));
    }
    // Asked through a descendant, the inherited description uses the descendant's name.
    EXPECT_EQ(CategoryDescription(TRegTestCategory::StaticClass()), "SubVisual");
    // A class outside the category hierarchy and a null class are refused with the same exception.
    EXPECT_THROW(CategoryName(TRegTestEditor::StaticClass()), EInvalidCast);
    EXPECT_THROW(CategoryName(nullptr), EInvalidCast);
}

// A pattern has to cover the whole name, ignoring case. A star takes any run of characters, even
// an empty one, and a question mark exactly one. So "On*Click" matches "OnDblClick" with the star
// taking "Dbl", but fails on "OnClickX" because the X is left over.
TEST(Registrations, PropertyNamePatterns) {
    struct Case {
        const char* Pattern;
        const char* Name;
        bool Matches;
    };
    const Case cases[] = {
        {"Color", "Color", true},
        {"color", "COLOR", true},
        {"Col*", "Color", true},
        {"Col*", "Col", true},
        {"Col*", "Co", false},
        {"*Color", "ParentColor", true},
        {"*Color", "Colors", false},
        {"C?lor", "Color", true},
        {"C?lor", "Clor", false},
        {"*", "", true},
        {"", "", true},
        {"", "A", false},
        {"On*Click", "OnDblClick", true},
        {"On*Click", "OnClickX", false},
        {"a*b*c", "aXbYbZc", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchesPropertyPattern(c.Pattern, c.Name), c.Matches)
            << c.Pattern << " / " << c.Name;
}

TEST(Registrations, CategoriesOfAPropertyFollowTheShapesOfTheRegistrations) {
    TRegistrationTable table;
    table.Install();
    TClass component = TRegTestComponent::StaticClass(), base = TComponent::StaticClass();
    // Filters in one list are alternatives: a property belongs here if its name fits "Col*" or if
    // its type is TCaption.
    RegisterPropertiesInCategory(TVisualCategory::StaticClass(), {"Col*", TypeInfoTCaption()});
    // A class alone takes in whatever property that class has, by any name and of any type.
    RegisterPropertiesInCategory(TLinkageCategory::StaticClass(), {component});
    // With a class and names both must hold, and the class also stands for its descendants. A type
    // with names, as in the next call, works the same way.
    RegisterPropertiesInCategory(TLayoutCategory::StaticClass(), base, {"Left", "Top"});
    RegisterPropertiesInCategory(THelpCategory::StaticClass(), TypeInfoString(), {"Hint*"});
    RegisterPropertiesInCategory(TVisualCategory::StaticClass(), base, {"Visible", "Color"});

    using V = std::vector<TClass>;
    const TClass visual = TVisualCategory::StaticClass(), linkage = TLinkageCategory::StaticClass();
    // Color fits "Col*" and also the last registration, yet the category is listed once. Linkage
    // is absent because TComponent does not descend from the test component.
    EXPECT_EQ(table.CategoriesOfProperty(base, "Color", TypeInfo<int32_t>()), V{visual}); // once
    EXPECT_EQ(table.CategoriesOfProperty(base, "Caption", TypeInfoTCaption()), V{visual});
    EXPECT_EQ(table.CategoriesOfProperty(component, "Tag", TypeInfo<int32_t>()), V{linkage});
    // The result follows the order of registration, visual before linkage. The lower-case name
    // still matches.
    EXPECT_EQ(table.CategoriesOfProperty(component, "color", TypeInfo<int32_t>()),
              (V{visual, linkage}));
    EXPECT_EQ(table.CategoriesOfProperty(component, "left", TypeInfo<int32_t>()),
              (V{linkage, TLayoutCategory::StaticClass()}));
    EXPECT_EQ(table.CategoriesOfProperty(base, "HintText", TypeInfoString()),
              V{THelpCategory::StaticClass()});
    // The help registration wants a String, so it drops out. The visual one applies through its
    // TCaption filter, whatever the name.
    EXPECT_EQ(table.CategoriesOfProperty(base, "HintText", TypeInfoTCaption()),
              V{visual}); // type differs
    EXPECT_EQ(table.CategoriesOfProperty(base, "Visible", TypeInfo<bool>()), V{visual});
    // The type fits the help registration but the name does not fit "Hint*", and one of the two is
    // not enough.
    EXPECT_EQ(table.CategoriesOfProperty(base, "Name", TypeInfoString()), V{});
    // Null class and type are allowed in a query. The name Left alone does not satisfy the layout
    // registration, which also asks for a class.
    EXPECT_EQ(table.CategoriesOfProperty(nullptr, "Left", nullptr), V{});
}
