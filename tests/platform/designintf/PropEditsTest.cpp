/*
 * Tests the property editors from selection to write: which editor class a property gets, how
 * values turn into text and back, and what a selection of several components shows. Most tests
 * collect rows for a selection, call SetValue or Edit, and compare the fields and the designer's
 * change count. An accepted write reaches every selected component and counts once; a refused one
 * raises and leaves the fields alone. The last tests create editors straight from their metaclass
 * and cover designer lifetime and component editors.
 */
#include <gtest/gtest.h>

#include <map>

#include "DesignFixtures.h"

namespace {

class PropEdits : public DesignTest {
protected:
    void SetUp() override {
        DesignTest::SetUp();
        // The names matter to the reference tests: Form1 is a component that exists but has the
        // wrong class for Buddy, and Gadget1 must not appear in its value list.
        Form->SetName("Form1");
        G = TTestGadget::Create(Form.get());
        G->SetName("Gadget1");
    }

    // Every editor the selection shows, by name.
    std::map<std::string, TOwned<TPropertyEditor>> Rows(std::vector<TPersistent*> selection) {
        std::map<std::string, TOwned<TPropertyEditor>> rows;
        GetComponentProperties(selection, Designer.get(),
                               [&](TPropertyEditor* e) { rows[e->GetName()].reset(e); });
        return rows;
    }
    static std::vector<std::string> Values(TPropertyEditor& e) {
        std::vector<std::string> v;
        e.GetValues([&](const std::string& s) { v.push_back(s); });
        return v;
    }

    TTestGadget* G = nullptr;
};

TEST_F(PropEdits, DefaultEditorAndAttributesPerProperty) {
    struct Case {
        const char* Property;
        const char* Editor;
        // The ordinal of the attribute set, one bit for each member: value list 1, sub-properties
        // 2, dialog 4, multi-select 8, auto-update 16, sorted 32, read-only 64, revertable 128.
        // Caption is 8 + 16 + 128 = 152, and Font is 2 + 4 + 8 + 64 = 78.
        uint32_t Attributes;
    } cases[] = {
        {"Caption", "TCaptionProperty", 152}, // multi-select, auto-update, revertable
        {"Text", "TStringProperty", 136},     // multi-select, revertable
        {"Count", "TIntegerProperty", 136},
        {"Letter", "TCharProperty", 136},
        {"Shade", "TEnumProperty", 169}, // value list, multi-select, sorted, revertable
        {"Flag", "TEnumProperty", 169},
        {"Wide", "TBoolProperty", 169},
        {"Ratio", "TFloatProperty", 136},
        {"Shades", "TSetProperty", 202}, // sub-properties, multi-select, read-only, revertable
        {"Inner", "TClassProperty", 74}, // sub-properties, multi-select, read-only
        {"Buddy", "TComponentProperty", 169},
        {"OnPing", "TMethodProperty", 169},
        {"Name", "TComponentNameProperty", 128},
        {"Color", "TColorProperty", 141}, // value list, dialog, multi-select, revertable
        {"Cursor", "TCursorProperty", 169},
        {"Font", "TFontProperty", 78},      // sub-properties, dialog, multi-select, read-only
        {"Picture", "TPictureProperty", 4}, // dialog
        {"Glyph", "TGraphicProperty", 4},
    };
    auto rows = Rows({A});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Property);
        // Must come before the lookup below, where [] would add an empty editor for an unknown
        // name and the dereference would then fail.
        ASSERT_TRUE(rows.count(c.Property));
        TPropertyEditor& e = *rows[c.Property];
        EXPECT_EQ(e.ClassName(), c.Editor);
        EXPECT_EQ(e.GetAttributes().ToOrd(), c.Attributes);
    }
    EXPECT_FALSE(rows.count("ReadOnlyCount")) << "a read-only ordinal has no row";
    // Ties the numbers to the enum: paRevertable is member 7, and bit 7 is worth 128.
    EXPECT_EQ(TypeInfo<TPropertyAttribute>()->Data.NameList.at(7), "paRevertable");
}

TEST_F(PropEdits, ValueTextsAndWrites) {
    A->FCount = -12;
    // A control character has no printable form, so it shows as # and its code: tab is #9. Writing
    // takes the same form, so #65 stores A.
    A->FLetter = '\t';
    A->FShade = tsDark;
    // Neither 0 nor -1, to show that 5 still reads as True. Writing True later stores -1.
    A->FWide.Value = 5;
    A->FRatio = 2.25;
    A->FShades = {tsLight, tsDark};
    A->FCaption = "Hello";
    auto rows = Rows({A});
    EXPECT_EQ(rows["Count"]->GetValue(), "-12");
    EXPECT_EQ(rows["Letter"]->GetValue(), "#9");
    EXPECT_EQ(rows["Shade"]->GetValue(), "tsDark");
    EXPECT_EQ(rows["Wide"]->GetValue(), "True");
    EXPECT_EQ(rows["Ratio"]->GetValue(), "2.25");
    EXPECT_EQ(rows["Shades"]->GetValue(), "[tsLight,tsDark]");
    EXPECT_EQ(rows["Caption"]->GetValue(), "Hello");
    EXPECT_EQ(rows["Inner"]->GetValue(), "(TTestInner)");
    EXPECT_EQ(rows["Buddy"]->GetValue(), "");

    // The dollar sign marks hexadecimal, so $10 is 16.
    rows["Count"]->SetValue("$10");
    EXPECT_EQ(A->FCount, 16);
    rows["Letter"]->SetValue("#65");
    EXPECT_EQ(A->FLetter, 'A');
    rows["Letter"]->SetValue("z");
    EXPECT_EQ(A->FLetter, 'z');
    // Enum names are matched without regard to case.
    rows["Shade"]->SetValue("TSBLACK");
    EXPECT_EQ(A->FShade, tsBlack);
    rows["Wide"]->SetValue("False");
    EXPECT_EQ(A->FWide.Value, 0);
    rows["Wide"]->SetValue("true");
    EXPECT_EQ(A->FWide.Value, -1);
    rows["Flag"]->SetValue("True");
    EXPECT_TRUE(A->FFlag);
    rows["Ratio"]->SetValue("0.125");
    EXPECT_DOUBLE_EQ(A->FRatio, 0.125);
    rows["Shades"]->SetValue("[tsMedium]");
    EXPECT_EQ(A->FShades, TTestShades{tsMedium});
    // Nine SetValue calls above, with Letter and Wide written twice; reading values adds nothing.
    EXPECT_EQ(D().ModifiedCount, 9);

    // GetValues reports declaration order even though the attributes include sorted; sorting is
    // left to the caller.
    EXPECT_EQ(Values(*rows["Shade"]),
              (std::vector<std::string>{"tsLight", "tsMedium", "tsDark", "tsBlack"}));
    EXPECT_EQ(Values(*rows["Wide"]), (std::vector<std::string>{"False", "True"}));
}

TEST_F(PropEdits, BadValuesRaiseAndWriteNothing) {
    auto rows = Rows({A, B});
    struct Case {
        const char* Property;
        const char* Value;
        const char* Message; // "" when only the exception class matters
    } cases[] = {
        {"Small", "256", "Value must be between 0 and 255"},
        {"Small", "-1", "Value must be between 0 and 255"},
        {"Shade", "tsPink", "Invalid property value"},
        {"Letter", "ab", "Invalid property value"},
        {"Buddy", "NoSuchThing", "Invalid property value"},
        {"Buddy", "Form1", "Invalid property value"}, // not a TTestWidget
        {"Count", "twelve", ""},
        {"Ratio", "1,5x", ""},
        {"OnPing", "Missing", ""},
        {"OnPing", "1abc", ""},
        {"Shades", "[tsPink]", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Property) + "=" + c.Value);
        try {
            // Uses at, so a row missing from the table raises instead of adding an empty editor.
            rows.at(c.Property)->SetValue(c.Value);
            ADD_FAILURE() << "no error";
        } catch (const Exception& e) {
            // The text is compared only when the case gives one; otherwise it is enough that an
            // Exception was raised.
            if (*c.Message) {
                EXPECT_EQ(e.Message(), c.Message);
            }
        }
    }
    // Checks after all the cases that no refused value caused a notification or changed these
    // fields, not even on the first of the two components.
    EXPECT_EQ(D().ModifiedCount, 0);
    EXPECT_EQ(A->FSmall, 0);
    EXPECT_EQ(B->FShade, tsLight);
    EXPECT_EQ(A->FBuddy, nullptr);
}

TEST_F(PropEdits, SetElementRowsToggleEverySelectedComponent) {
    // Both sets hold tsMedium and only B holds tsBlack. The element rows therefore read False,
    // True, False and blank, the blank marking the one element on which the widgets disagree.
    A->FShades = {tsMedium};
    B->FShades = {tsMedium, tsBlack};
    auto set = Row({A, B}, "Shades");
    ASSERT_TRUE(set);
    EXPECT_EQ(set->GetVisualValue(), "") << "the sets differ";
    std::vector<TOwned<TPropertyEditor>> elements;
    set->GetProperties([&](TPropertyEditor* e) { elements.emplace_back(e); });
    ASSERT_EQ(elements.size(), 4u);
    std::vector<std::string> names, values;
    for (auto& e : elements) {
        EXPECT_EQ(e->ClassName(), "TSetElementProperty");
        // 1 + 8 + 32: value list, multi-select and sorted, but not revertable, unlike the row of
        // the whole set.
        EXPECT_EQ(e->GetAttributes().ToOrd(), 41u);
        EXPECT_EQ(e->PropCount(), 2);
        names.push_back(e->GetName());
        values.push_back(e->GetVisualValue());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"tsLight", "tsMedium", "tsDark", "tsBlack"}));
    EXPECT_EQ(values, (std::vector<std::string>{"False", "True", "False", ""}));
    EXPECT_EQ(Values(*elements[0]), (std::vector<std::string>{"False", "True"}));

    // A gains tsBlack and B already has it, so both become tsMedium and tsBlack. Only the named
    // element changes, and tsMedium stays as it was.
    elements[3]->SetValue("True");
    EXPECT_EQ(A->FShades, (TTestShades{tsMedium, tsBlack}));
    EXPECT_EQ(B->FShades, (TTestShades{tsMedium, tsBlack}));
    elements[1]->SetValue("False");
    EXPECT_EQ(A->FShades, TTestShades{tsBlack});
    EXPECT_EQ(B->FShades, TTestShades{tsBlack});
    EXPECT_EQ(D().ModifiedCount, 2);
    EXPECT_EQ(set->GetVisualValue(), "[tsBlack]");
    EXPECT_THROW(elements[0]->SetValue("maybe"), EPropertyError);
    // The element rows outlive nothing of the set editor.
    set.reset();
    EXPECT_EQ(elements[3]->GetValue(), "True");
}

TEST_F(PropEdits, MultiSelectionShowsCommonMultiSelectPropertiesWithBlanksWhereTheyDiffer) {
    A->FCaption = "same";
    G->FCaption = "same";
    A->FCount = 1;
    G->FCount = 2;
    // Different classes, so a row needs a property that both publish and an editor that allows
    // multi-select. Tag comes from the common base class.
    auto rows = Rows({A, G});
    std::vector<std::string> names;
    for (auto& [name, e] : rows)
        names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"Caption", "Count", "Flag", "Tag"}))
        << "Name has no multi-select; the widget's own properties are not common";
    EXPECT_EQ(rows["Caption"]->GetVisualValue(), "same");
    EXPECT_EQ(rows["Count"]->GetVisualValue(), "");
    // GetValue reads the first selected component even when the others differ; GetVisualValue is
    // the one that goes blank.
    EXPECT_EQ(rows["Count"]->GetValue(), "1") << "the value of the first component";
    EXPECT_EQ(rows["Flag"]->GetVisualValue(), "False");

    rows["Count"]->SetValue("7");
    EXPECT_EQ(A->FCount, 7);
    EXPECT_EQ(G->FCount, 7);
    EXPECT_EQ(rows["Count"]->GetVisualValue(), "7");
    EXPECT_EQ(D().ModifiedCount, 1);
}

TEST_F(PropEdits, ClassPropertySubRowsCoverTheSubObjectsOfTheSelection) {
    A->Inner()->FSize = 10;
    B->Inner()->FSize = 12;
    auto inner = Row({A, B}, "Inner");
    ASSERT_TRUE(inner);
    EXPECT_EQ(inner->GetVisualValue(), "(TTestInner)");
    std::map<std::string, TOwned<TPropertyEditor>> sub;
    inner->GetProperties([&](TPropertyEditor* e) { sub[e->GetName()].reset(e); });
    ASSERT_EQ(sub.size(), 3u);
    EXPECT_EQ(sub["Size"]->GetVisualValue(), "");
    EXPECT_EQ(sub["Face"]->GetVisualValue(), "Arial");
    // The sub-rows work on the Inner objects of both widgets, so one write changes 10 and 12 to 9
    // and notifies the designer once.
    sub["Size"]->SetValue("9");
    EXPECT_EQ(A->Inner()->FSize, 9);
    EXPECT_EQ(B->Inner()->FSize, 9);
    EXPECT_EQ(D().ModifiedCount, 1);
}

TEST_F(PropEdits, ComponentReferencesByName) {
    auto buddy = Row({A}, "Buddy");
    // Offers only components that fit the property's class. The widget itself is among them, but
    // the form and the gadget are not.
    EXPECT_EQ(Values(*buddy), (std::vector<std::string>{"WidgetA", "WidgetB"}));
    // Names are found without regard to case, and reading gives the component's own spelling. An
    // empty text clears the reference.
    buddy->SetValue("widgetb");
    EXPECT_EQ(A->FBuddy, B);
    EXPECT_EQ(buddy->GetValue(), "WidgetB");
    buddy->SetValue("");
    EXPECT_EQ(A->FBuddy, nullptr);
}

TEST_F(PropEdits, MethodsOfTheRoot) {
    auto ping = Row({A, B}, "OnPing");
    ASSERT_TRUE(ping);
    EXPECT_EQ(Values(*ping), (std::vector<std::string>{"WidgetPing", "FormClick"}));
    ping->SetValue("WidgetPing");
    EXPECT_EQ(ping->GetVisualValue(), "WidgetPing");
    // The bound event has the root form as its object and the code from the form's method table,
    // so the handler runs on the form and not on the widget.
    EXPECT_EQ(B->FOnPing.Data, Form.get());
    EXPECT_EQ(B->FOnPing.Code, Form->ClassType()->FindMethod("WidgetPing")->Code);
    ping->SetValue("");
    EXPECT_FALSE(static_cast<bool>(A->FOnPing));
    EXPECT_EQ(D().ModifiedCount, 2);
    // Edit names a new handler after the component; the form class has none of that name.
    EXPECT_THROW(ping->Edit(), EPropertyError);
}

TEST_F(PropEdits, EditCyclesThroughTheValueList) {
    auto shade = Row({A}, "Shade");
    // Edit moves to the next value in sorted order and wraps at the end: from tsLight to tsMedium,
    // then round to tsBlack.
    shade->Edit(); // sorted: tsBlack, tsDark, tsLight, tsMedium
    EXPECT_EQ(A->FShade, tsMedium);
    shade->Edit();
    EXPECT_EQ(A->FShade, tsBlack);
}

TEST(DesignFactories, CreateThroughTheMetaclass) {
    // Made without a designer and with room for two components. Valid indexes are 0 and 1, so 2
    // and -1 raise EListError.
    TOwned<TPropertyEditor> e(CreatePropertyEditor(TStringProperty::StaticClass(), nullptr, 2));
    EXPECT_EQ(e->ClassType(), TStringProperty::StaticClass());
    EXPECT_EQ(e->PropCount(), 2);
    EXPECT_THROW(e->GetComponent(2), EListError);
    EXPECT_THROW(e->GetStrValueAt(-1), EListError);
    EXPECT_THROW(e->SetPropEntry(2, nullptr, nullptr), EListError);
    // A metaclass of the wrong kind raises EAbstractError: a component is no property editor, and
    // a property editor is no component editor.
    EXPECT_THROW(CreatePropertyEditor(TTestWidget::StaticClass(), nullptr, 1), EAbstractError);
    EXPECT_THROW(CreateComponentEditor(TStringProperty::StaticClass(), nullptr, nullptr),
                 EAbstractError);
    EXPECT_TRUE(HasEditorFactory(TDefaultEditor::StaticClass()));
    EXPECT_FALSE(HasEditorFactory(TSetElementProperty::StaticClass()))
        << "made by its set editor only";
}

TEST(DesignFactories, DesignerIsReleasedWithItsLastHolder) {
    bool destroyed = false;
    auto* designer = new TTestDesigner(nullptr);
    designer->Destroyed = &destroyed;
    {
        TDesignerRef ref(designer);
        TOwned<TPropertyEditor> e(
            CreatePropertyEditor(TIntegerProperty::StaticClass(), designer, 1));
        // One reference is held by ref and one by the editor. Clearing ref leaves the editor's, so
        // the designer lives until the editor is freed at the end of the block.
        EXPECT_EQ(designer->RefCount(), 2);
        ref = TDesignerRef();
        EXPECT_FALSE(destroyed);
    }
    EXPECT_TRUE(destroyed);
}

TEST_F(PropEdits, DefaultComponentEditorBindsTheDefaultEvent) {
    TOwned<TComponentEditor> editor(
        CreateComponentEditor(TDefaultEditor::StaticClass(), A, Designer.get()));
    EXPECT_EQ(editor->GetVerbCount(), 0);
    // WidgetAPing does not exist on the form class: nothing is bound.
    EXPECT_THROW(editor->Edit(), EPropertyError);
    EXPECT_FALSE(static_cast<bool>(A->FOnPing));
    // Binds an existing form method by hand. Edit then finds the event already set and does not
    // raise.
    A->FOnPing = TNotifyEvent(Designer->CreateMethod("FormClick", TypeInfo<TNotifyEvent>()));
    EXPECT_NO_THROW(editor->Edit());
    // A number is added even when the plain name is free: no component is called Widget, yet the
    // result is Widget1.
    EXPECT_EQ(Designer->UniqueName("WidgetA"), "WidgetA1");
    EXPECT_EQ(Designer->UniqueName("Widget"), "Widget1");
}

} // namespace

namespace {

// Records the verbs it is asked to run, so a test can check both which ones ran and their order.
class TTestVerbEditor : public TComponentEditor {
    KVR_CLASS(TTestVerbEditor, TComponentEditor)
public:
    using TComponentEditor::TComponentEditor;
    int GetVerbCount() override { return 2; }
    std::string GetVerb(int index) override { return index == 0 ? "Refresh" : "View Info"; }
    void ExecuteVerb(int index) override { Executed.push_back(index); }
    void PrepareItem(int index, TMenuItemInfo& item) override { item.Enabled = index == 0; }
    std::vector<int> Executed;
};
KVR_IMPLEMENT_DESIGN_CLASS(TTestVerbEditor, TComponentEditor) {}

TEST(ComponentEditors, DoubleClickRunsTheFirstVerb) {
    TOwned<TComponent> c(TComponent::Create(nullptr));
    TOwned<TComponentEditor> editor(
        CreateComponentEditor(TTestVerbEditor::StaticClass(), c.get(), nullptr));
    auto* e = editor->As<TTestVerbEditor>();
    EXPECT_EQ(e->Component(), c.get());
    EXPECT_EQ(e->GetVerb(1), "View Info");
    TMenuItemInfo item;
    e->PrepareItem(1, item);
    EXPECT_FALSE(item.Enabled);
    // Edit is the double-click action and runs verb 0. With the direct call for verb 1 the record
    // is 0, 1.
    e->Edit();
    e->ExecuteVerb(1);
    EXPECT_EQ(e->Executed, (std::vector<int>{0, 1}));
}

} // namespace
