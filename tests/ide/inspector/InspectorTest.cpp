#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "Designer.h"
#include "Inspector.h"
#include "InspectorEditorRule.h"
#include "InspectorFixtures.h"
#include "controls/Forms.h"

namespace {

const char* const kForm = R"(object Form1: TTestDesignForm
  Caption = 'Designed'
  object Button1: TTestButton
    Caption = 'OK'
    Hint = 'Short|Long'
    Left = 10
    Edges = [teLeft, teRight]
    Style.Face = 'Tahoma'
  end
  object Button2: TTestButton
    Caption = 'Cancel'
    Left = 10
    Style.Face = 'Tahoma'
  end
  object Panel1: TTestPanel
    Caption = 'Cancel'
    Left = 3
  end
end
)";

class Inspector : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        RegisterClasses({TTestDesignForm::StaticClass(), TTestButton::StaticClass(),
                         TTestPanel::StaticClass()});
    }
    void SetUp() override {
        Designer = TFormDesigner::LoadFromText(kForm, "test.dfm");
        Form = static_cast<TFormDesigner*>(Designer.get());
    }
    TObjectInspector Inspect(const std::string& names) {
        Form->SelectByNames(SplitNames(names));
        return TObjectInspector(Form);
    }
    static std::vector<std::string> Names(const TObjectInspector& inspector) {
        std::vector<std::string> out;
        for (TInspectorRow* r : inspector.VisibleRows())
            out.push_back(std::string(static_cast<size_t>(r->Depth()) * 2, ' ') + r->Name());
        return out;
    }
    TDesignerRef Designer;
    TFormDesigner* Form = nullptr;
};

TEST_F(Inspector, ReadsTheFormInDesignState) {
    TComponent* root = Form->GetRoot();
    EXPECT_EQ(root->ClassName(), "TTestDesignForm");
    EXPECT_TRUE(root->ComponentState().Contains(csDesigning));
    ASSERT_NE(root->FindComponent("Button1"), nullptr);
    EXPECT_TRUE(root->FindComponent("Button1")->ComponentState().Contains(csDesigning));
    EXPECT_FALSE(Form->IsModified());
    EXPECT_THROW(Form->SelectByNames({"Button1", "Nope"}), EComponentError);
    EXPECT_THROW(TFormDesigner::LoadFromText("object X: TNoSuchClass\nend\n", "bad.dfm", ""),
                 EReadError);
    EXPECT_THROW(TFormDesigner::LoadFromFile("/nonexistent/form.dfm"), EStreamError);

    // A form class the host does not know is designed as a class of its name made from
    // TForm, and saved under its name.
    TDesignerRef unknown = TFormDesigner::LoadFromText(
        "object Form2: TForm2\n  Caption = 'Mine'\n  object Panel1: TTestPanel\n  end\nend\n",
        "mine.dfm");
    auto* design = static_cast<TFormDesigner*>(unknown.get());
    EXPECT_EQ(design->GetRoot()->ClassName(), "TForm2");
    EXPECT_TRUE(design->GetRoot()->InheritsFrom(TForm::StaticClass()));
    EXPECT_NE(design->GetRoot()->FindComponent("Panel1"), nullptr);
    std::string saved = design->SaveToText();
    EXPECT_EQ(saved.rfind("object Form2: TForm2", 0), 0u) << saved;
    EXPECT_NE(saved.find("Caption = 'Mine'"), std::string::npos) << saved;
}

TEST_F(Inspector, RowsInNameOrderWithSubRowsByPath) {
    TObjectInspector inspector = Inspect("Button1");
    EXPECT_EQ(Names(inspector), (std::vector<std::string>{"Caption", "Default", "Edges", "Hint",
                                                          "Left", "Name", "Style", "Tag", "Text"}));
    TInspectorRow& bit = inspector.Row("Edges.teRight");
    EXPECT_EQ(bit.Value(), "True");
    EXPECT_EQ(bit.Depth(), 1);
    EXPECT_EQ(bit.Path(), "Edges.teRight");
    EXPECT_EQ(inspector.Row("style.face").Value(), "Tahoma");
    EXPECT_EQ(Names(inspector),
              (std::vector<std::string>{"Caption", "Default", "Edges", "  teLeft", "  teTop",
                                        "  teRight", "  teBottom", "Hint", "Left", "Name", "Style",
                                        "  Edges", "  Face", "  Weight", "Tag", "Text"}))
        << "element rows in element order, class sub-rows by name";
    EXPECT_EQ(inspector.Row("Style").Value(), "(TTestStyle)");
    EXPECT_EQ(inspector.Row("Style").EditorClassName(), "TClassProperty");
    EXPECT_EQ(inspector.Row("Edges").Attributes().ToOrd(), 202u);
    EXPECT_EQ(AttributeNames(inspector.Row("Edges").Attributes()),
              "paSubProperties,paMultiSelect,paReadOnly,paRevertable");
    EXPECT_EQ(inspector.Values("Default"), (std::vector<std::string>{"False", "True"}));
    EXPECT_EQ(inspector.FindRow("Style.Nope"), nullptr);
    EXPECT_THROW(inspector.Row("Nope"), EPropertyError);
}

TEST_F(Inspector, MultiSelectionShowsCommonRowsWithBlanksWhereValuesDiffer) {
    TObjectInspector both = Inspect("Button1,Button2");
    EXPECT_EQ(Names(both), (std::vector<std::string>{"Caption", "Default", "Edges", "Hint", "Left",
                                                     "Style", "Tag", "Text"}))
        << "no Name row for two components";
    EXPECT_EQ(both.Row("Caption").Value(), "");
    EXPECT_EQ(both.Row("Left").Value(), "10");
    EXPECT_EQ(both.Row("Edges").Value(), "");
    EXPECT_EQ(both.Row("Edges.teLeft").Value(), "True");
    EXPECT_EQ(both.Row("Edges.teRight").Value(), "");
    EXPECT_EQ(both.Row("Style.Face").Value(), "Tahoma");

    TObjectInspector mixed = Inspect("Button2,Panel1");
    EXPECT_EQ(Names(mixed), (std::vector<std::string>{"Caption", "Left", "Tag"}));
    EXPECT_EQ(mixed.Row("Caption").Value(), "Cancel");
    EXPECT_EQ(mixed.Row("Left").Value(), "");
}

TEST_F(Inspector, SettingValuesWritesEverySelectedComponentAndMarksTheFormModified) {
    TObjectInspector inspector = Inspect("Button1,Button2");
    inspector.SetValue("Caption", "Same");
    inspector.SetValue("Edges.teBottom", "True");
    inspector.SetValue("Style.Weight", "700");
    auto* b1 = static_cast<TTestButton*>(Form->GetRoot()->FindComponent("Button1"));
    auto* b2 = static_cast<TTestButton*>(Form->GetRoot()->FindComponent("Button2"));
    EXPECT_EQ(b1->FCaption, "Same");
    EXPECT_EQ(b2->FCaption, "Same");
    EXPECT_EQ(b1->FEdges, (TTestEdges{teLeft, teRight, teBottom}));
    EXPECT_EQ(b2->FEdges, (TTestEdges{teLeft, teTop, teBottom}));
    EXPECT_EQ(b2->Style()->FWeight, 700);
    EXPECT_TRUE(Form->IsModified());
    EXPECT_EQ(Form->ModifiedCount(), 3);
    EXPECT_EQ(inspector.Row("Caption").Value(), "Same");
    EXPECT_THROW(inspector.SetValue("Style", "x"), EPropertyError) << "read-only row";
    EXPECT_THROW(inspector.SetValue("Left", "ten"), EConvertError);
    EXPECT_EQ(Form->ModifiedCount(), 3);

    std::string text = Form->SaveToText();
    EXPECT_NE(text.find("Caption = 'Same'"), std::string::npos) << text;
    EXPECT_NE(text.find("Weight = 700"), std::string::npos) << text;
    EXPECT_NE(text.find("object Form1: TTestDesignForm"), std::string::npos) << text;
}

TEST_F(Inspector, SavedFormReadsBackAndClearsTheModifiedFlag) {
    TObjectInspector inspector = Inspect("Panel1");
    inspector.SetValue("Caption", "It's saved");
    std::string path =
        ::testing::TempDir() + "inspector_saved-" + std::to_string(getpid()) + ".dfm";
    Form->SaveToFile(path);
    EXPECT_FALSE(Form->IsModified());
    TDesignerRef again = TFormDesigner::LoadFromFile(path);
    auto* panel = static_cast<TTestPanel*>(again->GetRoot()->FindComponent("Panel1"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->FCaption, "It's saved");
    std::remove(path.c_str());
}

TEST_F(Inspector, RegisteredEditorsServeRowsAndEditRunsThem) {
    std::vector<TEditorRegistrationRecord> records = {
        {TypeInfoString(), TTestControl::StaticClass(), "Hint", TTestHintEditor::StaticClass()},
    };
    TEditorRuleScope rule(records);
    TObjectInspector inspector = Inspect("Button1,Button2");
    EXPECT_EQ(inspector.Row("Hint").EditorClassName(), "TTestHintEditor");
    EXPECT_EQ(inspector.Row("Hint").Attributes().ToOrd(), 140u);
    EXPECT_EQ(inspector.Row("Text").EditorClassName(), "TStringProperty");
    inspector.Edit("Hint");
    EXPECT_EQ(static_cast<TTestButton*>(Form->GetRoot()->FindComponent("Button2"))->FHint,
              "Short|Long|more")
        << "the editor reads the first component and writes all";
    EXPECT_TRUE(Form->IsModified());
}

TEST_F(Inspector, RefreshKeepsExpandedRowsAndTheDesignerLivesWhileHeld) {
    TObjectInspector inspector = Inspect("Button1");
    inspector.Expand("Style");
    inspector.Refresh();
    EXPECT_TRUE(inspector.Row("Style").Expanded());
    // The inspector holds the designer: dropping the test's reference keeps the form alive.
    Designer = TDesignerRef();
    EXPECT_EQ(inspector.Row("Caption").Value(), "OK");
}

} // namespace
