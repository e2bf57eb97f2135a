/*
 * Checks how a component tree is turned into form text by WriteComponentToText. Two tests first
 * fill a form from kSource with ReadComponentFromText, then write it; the second also reads the
 * written text into a fresh form and compares the two. The last builds its form in code, so that
 * it can hold handlers and references which form text cannot name. Reading needs the test classes
 * registered, which the fixture does before each test.
 */
#include <gtest/gtest.h>

#include "FilerTestClasses.h"

namespace {

// FocusControl names ok before the text has reached that control, so reading has to resolve the
// reference later. The property order and the colour 255 also differ from what the writer gives.
const char* const kSource = R"(object Dialog: TTestForm
  Caption = 'Dialog'
  Font.Color = tclBtnFace
  Font.Style = [tfsBold]
  OnClick = FormCreate
  FocusControl = ok
  object Panel1: TTestPanel
    Left = 8
    Align = taClient
    Visible = False
    Ratio = 1.500000000000000000
    Small = -3
    Accel = 'x'
    Lines.Strings = (
      'first'
      'it''s'#9'second')
    object ok: TTestControl
      Caption = 'OK'
      Width = 75
      Font.Height = -13
      Font.Color = 255
      OnClick = okClick
      OnKey = KeyPressed
    end
  end
  object Timer1: TTestTimer
  end
end
)";

struct Writer : testing::Test {
    void SetUp() override { RegisterFilerTestClasses(); }
};

} // namespace

TEST_F(Writer, StoresWhatDiffersFromTheDefault) {
    TOwned<TTestForm> form(TTestForm::Create(nullptr));
    ReadComponentFromText(kSource, form.get(), nullptr, "source.dfm");
    // Not a copy of kSource: Left, Top and Font.Name appear although the source leaves them out,
    // properties come in the writer's own order (FocusControl before OnClick), and the colour 255
    // comes out as tclRed.
    EXPECT_EQ(WriteComponentToText(form.get()), R"(object Dialog: TTestForm
  Left = 0
  Top = 0
  Caption = 'Dialog'
  Font.Name = 'MS Sans Serif'
  Font.Color = tclBtnFace
  Font.Style = [tfsBold]
  FocusControl = ok
  OnClick = FormCreate
  object Panel1: TTestPanel
    Left = 8
    Top = 0
    Align = taClient
    Visible = False
    Ratio = 1.500000000000000000
    Small = -3
    Accel = 'x'
    Font.Name = 'MS Sans Serif'
    Lines.Strings = (
      'first'
      'it''s'#9'second')
    object ok: TTestControl
      Left = 0
      Top = 0
      Width = 75
      Caption = 'OK'
      Font.Name = 'MS Sans Serif'
      Font.Height = -13
      Font.Color = tclRed
      OnClick = okClick
      OnKey = KeyPressed
    end
  end
  object Timer1: TTestTimer
  end
end
)");
}

TEST_F(Writer, WritingThenReadingGivesTheSameValues) {
    TOwned<TTestForm> form(TTestForm::Create(nullptr));
    ReadComponentFromText(kSource, form.get(), nullptr, "source.dfm");
    // Values the source does not have, set in code.
    form->ok->FCaption = std::string(100, 'w') + "\r\n'quoted'";
    form->FRatio = 1e-300;
    // The lowest int, written as a subtraction because 2147483648 does not fit an int.
    form->Panel1->FTop = -2147483647 - 1;
    form->GetFont()->FStyle = TTestFontStyles{tfsBold, tfsItalic, tfsUnderline};
    std::string text = WriteComponentToText(form.get());

    TOwned<TTestForm> again(TTestForm::Create(nullptr));
    ReadComponentFromText(text, again.get(), nullptr, "written.dfm");
    // Equal text alone could hide a value the writer dropped both times, so the fields are
    // compared too.
    EXPECT_EQ(WriteComponentToText(again.get()), text);
    EXPECT_EQ(again->ok->FCaption, form->ok->FCaption);
    EXPECT_EQ(again->FRatio, 1e-300);
    EXPECT_EQ(again->Panel1->FTop, form->Panel1->FTop);
    EXPECT_EQ(again->GetFont()->FStyle, form->GetFont()->FStyle);
    EXPECT_EQ(again->FFocusControl, again->ok);
    EXPECT_TRUE(again->Panel1->GetLines()->Equals(form->Panel1->GetLines()));
    // The handler must be bound to the form just read: the click is counted in again, not in form.
    again->ok->FOnClick(again->ok);
    EXPECT_EQ(again->Clicks, 1);
}

TEST_F(Writer, HandlersThatAreNotTheRootsMethodsAreNotStored) {
    TOwned<TTestForm> form(TTestForm::Create(nullptr));
    form->SetName("F");
    TTestControl* a = TTestControl::Create(form.get());
    a->SetName("a");
    a->SetParentComponent(form.get());
    TOwned<TTestForm> other(TTestForm::Create(nullptr));
    // The method is one that form has as well; only the object it is bound to differs, so the
    // writer must compare the object and not just the method.
    a->FOnClick = Bind<&TTestForm::okClick>(other.get()); // another object's method
    a->FOnKey = [](TObject*, int) {};                     // a closure
    TOwned<TTestControl> stranger(TTestControl::Create(nullptr));
    a->FFocusControl = stranger.get(); // not part of this form
    std::string text = WriteComponentToText(form.get());
    EXPECT_EQ(text.find("OnClick"), std::string::npos) << text;
    EXPECT_EQ(text.find("OnKey"), std::string::npos) << text;
    EXPECT_EQ(text.find("FocusControl"), std::string::npos) << text;
    // Leaving out the three properties must not drop the control itself.
    EXPECT_NE(text.find("  object a: TTestControl\n"), std::string::npos) << text;
}
