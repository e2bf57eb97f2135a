/*
 * Checks how an editor class is chosen from registration records, for properties and for whole
 * components. Two table-driven tests call the search functions directly with small record lists.
 * The others install a rule through TEditorRuleScope or use a host TRegistrationTable, then ask
 * GetEditorClass or ComponentEditorOf for the answer. A rule holds only while its scope object
 * lives, and the built-in defaults answer where no record applies.
 */
#include <gtest/gtest.h>

#include "InspectorEditorRule.h"
#include "InspectorFixtures.h"
#include "rtl/ScopeGuard.h"

namespace {

// Editor classes only serve as tokens here.
TClass E(int n) {
    // The index is not checked, so the numbers in the tables must stay between 0 and 6. Only the
    // identity of the class counts, not what the editor does.
    static const TClass tokens[] = {TIntegerProperty::StaticClass(), TStringProperty::StaticClass(),
                                    TCaptionProperty::StaticClass(), TEnumProperty::StaticClass(),
                                    TSetProperty::StaticClass(),     TClassProperty::StaticClass(),
                                    TFloatProperty::StaticClass()};
    return tokens[n];
}

// The rows fix an order of precedence. The property type weighs most: an exact type beats an
// inherited one, even one registered for a named property, and a nearer ancestor beats a farther
// one. Next, a record that names the property beats one that only names a component class. Then
// the more derived component class wins, and any class beats none. Only on a full tie does the
// later record win.
TEST(EditorRule, PrecedenceTable) {
    // String and TCaption are distinct types to the rule, so a record for one does not serve the
    // other. Inheritance counts for class types only.
    PTypeInfo str = TypeInfoString();
    PTypeInfo caption = TypeInfoTCaption();
    // These three form a chain: the style descends from the style base, which descends from
    // TPersistent. The rows on inherited types depend on it.
    PTypeInfo styleBase = ClassTypeInfo<TTestStyleBase>();
    PTypeInfo style = ClassTypeInfo<TTestStyle>();
    PTypeInfo persistent = ClassTypeInfo<TPersistent>();
    // The rows rely on the button descending from the control and the panel not doing so. A record
    // for the control therefore applies to the button and is skipped for the panel.
    TClass control = TTestControl::StaticClass();
    TClass button = TTestButton::StaticClass();
    TClass panel = TTestPanel::StaticClass();
    struct Case {
        const char* What;
        // Each record gives the property type, the component class, the property name and the
        // editor. A null class or an empty name means any, whereas a null type or a null editor
        // keeps the record from applying.
        std::vector<TEditorRegistrationRecord> Records;
        PTypeInfo Type;
        TClass Component;
        const char* Name;
        int Expected; // -1: nothing applies
    } cases[] = {
        {"any class, any name", {{str, nullptr, "", E(1)}}, str, button, "Text", 1},
        {"named property over any name",
         {{str, nullptr, "", E(1)}, {str, control, "Hint", E(2)}},
         str,
         button,
         "Hint",
         2},
        {"named property, case-insensitive",
         {{str, control, "Hint", E(2)}, {str, nullptr, "", E(1)}},
         str,
         button,
         "HINT",
         2},
        {"a name that differs does not apply",
         {{str, nullptr, "", E(1)}, {str, control, "Hint", E(2)}},
         str,
         button,
         "Text",
         1},
        {"a component class that the component does not descend from",
         {{str, nullptr, "", E(1)}, {str, control, "Hint", E(2)}},
         str,
         panel,
         "Hint",
         1},
        {"more derived component class over less derived",
         {{str, button, "", E(3)}, {str, control, "", E(4)}},
         str,
         button,
         "Text",
         3},
        {"more derived component class over less derived, other order",
         {{str, control, "", E(4)}, {str, button, "", E(3)}},
         str,
         button,
         "Text",
         3},
        {"a component class over none",
         {{str, control, "", E(4)}, {str, nullptr, "", E(1)}},
         str,
         button,
         "Text",
         4},
        {"named property over a component class",
         {{str, button, "", E(3)}, {str, nullptr, "Text", E(6)}},
         str,
         button,
         "Text",
         6},
        {"later registration on a tie",
         {{str, nullptr, "", E(1)}, {str, nullptr, "", E(5)}},
         str,
         button,
         "Text",
         5},
        {"later registration on a tie, named",
         {{str, control, "Text", E(1)}, {str, control, "text", E(2)}},
         str,
         button,
         "Text",
         2},
        {"distinct named types do not match",
         {{caption, nullptr, "", E(1)}},
         str,
         button,
         "Text",
         -1},
        {"exact class type over inherited class type",
         {{styleBase, nullptr, "", E(1)},
          {style, nullptr, "", E(2)},
          {styleBase, nullptr, "", E(3)}},
         style,
         button,
         "Style",
         2},
        {"exact type over a named inherited class type",
         {{styleBase, control, "Style", E(1)}, {style, nullptr, "", E(2)}},
         style,
         button,
         "Style",
         2},
        {"nearer ancestor class over farther",
         {{styleBase, nullptr, "", E(2)}, {persistent, nullptr, "", E(1)}},
         style,
         button,
         "Style",
         2},
        {"inherited class type applies",
         {{persistent, nullptr, "", E(5)}},
         style,
         button,
         "Style",
         5},
        {"a derived class type does not serve its ancestor",
         {{style, nullptr, "", E(2)}},
         styleBase,
         button,
         "Style",
         -1},
        {"records without a type or editor never apply",
         {{nullptr, control, "", E(1)}, {str, nullptr, "", nullptr}},
         str,
         button,
         "Text",
         -1},
    };
    // Several rows repeat the same records in the other order, or put a weaker record on both
    // sides of the winner, so that a search which simply took the first or the last match would
    // fail.
    for (const Case& c : cases) {
        // Adds the row's description to a failure message, since the lines below are the same for
        // all rows.
        SCOPED_TRACE(c.What);
        TClass found = FindPropertyEditorClass(c.Records, c.Type, c.Component, c.Name);
        // The case of no result is kept apart because E(-1) would read outside the token array.
        if (c.Expected < 0)
            EXPECT_EQ(found, nullptr);
        else
            EXPECT_EQ(found, E(c.Expected)) << (found ? found->Name : "nullptr");
    }
}

// Here only the distance between classes counts: the nearest registered ancestor wins, and the
// later record wins only between equals. For a button with records for button, control and control
// again, the result is the first, since the exact class beats both later ones.
TEST(EditorRule, ComponentEditorTable) {
    TClass component = TComponent::StaticClass();
    TClass control = TTestControl::StaticClass();
    TClass button = TTestButton::StaticClass();
    TClass panel = TTestPanel::StaticClass();
    struct Case {
        const char* What;
        std::vector<TComponentEditorRecord> Records;
        TClass Component;
        int Expected; // -1: nothing applies
    } cases[] = {
        {"the exact class", {{button, E(1)}}, button, 1},
        {"an ancestor class serves its descendants", {{control, E(1)}}, button, 1},
        {"a descendant class does not serve its ancestor", {{button, E(1)}}, control, -1},
        {"an unrelated class does not apply", {{control, E(1)}}, panel, -1},
        {"most derived over less derived", {{button, E(1)}, {control, E(2)}}, button, 1},
        {"most derived over less derived, other order",
         {{control, E(2)}, {button, E(1)}},
         button,
         1},
        {"most derived over a far ancestor", {{component, E(3)}, {control, E(2)}}, button, 2},
        {"the later registration on a tie", {{control, E(1)}, {control, E(2)}}, button, 2},
        {"a later tie loses to a more derived one",
         {{button, E(1)}, {control, E(2)}, {control, E(3)}},
         button,
         1},
        {"each component its own nearest", {{component, E(3)}, {control, E(2)}}, panel, 3},
        {"records without an editor or a class never apply",
         {{control, nullptr}, {nullptr, E(4)}},
         button,
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // No default comes into play at this level: when no record applies the search gives null,
        // while the host table turns that into TDefaultEditor, as the last test shows.
        TClass found = FindComponentEditorClass(c.Records, c.Component);
        if (c.Expected < 0)
            EXPECT_EQ(found, nullptr);
        else
            EXPECT_EQ(found, E(c.Expected)) << (found ? found->Name : "nullptr");
    }
}

TEST(EditorRule, InstalledRuleServesTheInspectorAndFallsBackToTheDefaults) {
    // Declared outside the block so that it outlives the rule, which reads this vector and not a
    // copy of it.
    std::vector<TEditorRegistrationRecord> records = {
        {TypeInfoString(), TTestControl::StaticClass(), "Hint", TTestHintEditor::StaticClass()},
    };
    TOwned<TTestButton> b(TTestButton::Create(nullptr));
    {
        TEditorRuleScope rule(records);
        EXPECT_EQ(GetEditorClass(GetPropInfo(b.get(), "Hint"), b->ClassType()),
                  TTestHintEditor::StaticClass());
        // No record fits Text, because the only one is for Hint, so the default editor for strings
        // answers.
        EXPECT_EQ(GetEditorClass(GetPropInfo(b.get(), "Text"), b->ClassType()),
                  TStringProperty::StaticClass());
        // Caption has the type TCaption, which has a default editor of its own.
        EXPECT_EQ(GetEditorClass(GetPropInfo(b.get(), "Caption"), b->ClassType()),
                  TCaptionProperty::StaticClass());
        // Added while the rule is in force and found by the very next lookup. It fits any String
        // property of any class, so Text changes its editor.
        records.push_back({TypeInfoString(), nullptr, "", TCaptionProperty::StaticClass()});
        EXPECT_EQ(GetEditorClass(GetPropInfo(b.get(), "Text"), b->ClassType()),
                  TCaptionProperty::StaticClass());
        EXPECT_EQ(GetEditorClass(GetPropInfo(b.get(), "Name"), b->ClassType()),
                  TComponentNameProperty::StaticClass())
            << "the Name is a TComponentName, not a String";
    }
    // The rule ended with the block, so Hint is back at the default although its record is still
    // in the vector.
    EXPECT_EQ(GetEditorClass(GetPropInfo(b.get(), "Hint"), b->ClassType()),
              TStringProperty::StaticClass());
}

} // namespace

#include "Registrations.h"

namespace {

TEST(EditorRule, ServesTheHostsRegistrationTable) {
    TRegistrationTable table;
    table.Install();
    // Runs however the test ends. Being declared before the rule, it is destroyed after it, so the
    // rule is gone before the table is uninstalled.
    auto uninstall = ScopeExit([&] { table.Uninstall(); });
    // The rule is given the table's records while there are none yet. The registrations below must
    // still be seen through it.
    TEditorRuleScope rule(table.Registrations());
    // Puts a record of another kind into the same list, which the search for property editors has
    // to pass over.
    RegisterComponentEditor(TTestButton::StaticClass(), TDefaultEditor::StaticClass());
    RegisterPropertyEditor(TypeInfoString(), nullptr, "", TTestHintEditor::StaticClass());
    RegisterPropertyEditor(TypeInfoString(), TTestControl::StaticClass(), "Text",
                           TStringProperty::StaticClass());
    TOwned<TTestButton> b(TTestButton::Create(nullptr));
    // Hint takes the record for any String, Text the one that names it, and Caption neither, as
    // its type is TCaption.
    EXPECT_EQ(GetEditorClass(GetPropInfo(b.get(), "Hint"), b->ClassType()),
              TTestHintEditor::StaticClass());
    EXPECT_EQ(GetEditorClass(GetPropInfo(b.get(), "Text"), b->ClassType()),
              TStringProperty::StaticClass());
    EXPECT_EQ(GetEditorClass(GetPropInfo(b.get(), "Caption"), b->ClassType()),
              TCaptionProperty::StaticClass());
}

TEST(EditorRule, HostTableChoosesComponentEditorsAmongItsOtherRecords) {
    TRegistrationTable table;
    table.Install();
    // A property editor registration naming a component class is no component editor.
    RegisterPropertyEditor(TypeInfoString(), TTestButton::StaticClass(), "",
                           TStringProperty::StaticClass());
    // The only record names the button's class but is for a property editor, so the button still
    // gets the default.
    EXPECT_EQ(table.ComponentEditorOf(TTestButton::StaticClass()), TDefaultEditor::StaticClass());
    RegisterComponentEditor(TTestControl::StaticClass(), TComponentEditor::StaticClass());
    // A record for the control serves the button below it. The panel does not descend from the
    // control and keeps the default.
    EXPECT_EQ(table.ComponentEditorOf(TTestButton::StaticClass()), TComponentEditor::StaticClass());
    EXPECT_EQ(table.ComponentEditorOf(TTestPanel::StaticClass()), TDefaultEditor::StaticClass());
    table.Uninstall();
}

} // namespace
