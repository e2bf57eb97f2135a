// A form read from its text lays out as the same form built live, and a memo's lines taken
// in one batch reach the memo as one change.
#include "StdCtrlsFixture.h"

#include "classes/Reader.h"

namespace {
// Panels aligned to every side, with anchored controls inside the client one.
const char* const kAlignedForm = R"(object Form1: TForm
  Left = 0
  Top = 0
  Width = 400
  Height = 300
  object Top1: TPanel
    Left = 0
    Top = 0
    Width = 392
    Height = 30
    Align = alTop
  end
  object Top2: TPanel
    Left = 0
    Top = 30
    Width = 392
    Height = 20
    Align = alTop
  end
  object Bottom1: TPanel
    Left = 0
    Top = 240
    Width = 392
    Height = 25
    Align = alBottom
  end
  object Left1: TPanel
    Left = 0
    Top = 50
    Width = 40
    Height = 190
    Align = alLeft
  end
  object Right1: TPanel
    Left = 340
    Top = 50
    Width = 52
    Height = 190
    Align = alRight
  end
  object Client1: TPanel
    Left = 40
    Top = 50
    Width = 300
    Height = 190
    Align = alClient
    object Ok: TButton
      Left = 210
      Top = 150
      Width = 75
      Height = 25
      Anchors = [akRight, akBottom]
    end
    object Name1: TEdit
      Left = 8
      Top = 8
      Width = 280
      Height = 21
      Anchors = [akLeft, akTop, akRight]
    end
    object Note: TLabel
      Left = 8
      Top = 40
      Width = 30
      Height = 13
      Caption = 'Note'
    end
  end
end
)";

struct TLiveControl {
    const char* Name;
    TClass Class;
    const char* Parent;
    TAlign Align;
    TRect Bounds;
    TAnchors Anchors;
};

// The same form, made in code in the order a user would put it together.
void BuildLive(TForm* form) {
    const TLiveControl controls[] = {
        {"Top1", TPanel::StaticClass(), "", alTop, {0, 0, 392, 30}, {akLeft, akTop}},
        {"Top2", TPanel::StaticClass(), "", alTop, {0, 30, 392, 50}, {akLeft, akTop}},
        {"Bottom1", TPanel::StaticClass(), "", alBottom, {0, 240, 392, 265}, {akLeft, akTop}},
        {"Left1", TPanel::StaticClass(), "", alLeft, {0, 50, 40, 240}, {akLeft, akTop}},
        {"Right1", TPanel::StaticClass(), "", alRight, {340, 50, 392, 240}, {akLeft, akTop}},
        {"Client1", TPanel::StaticClass(), "", alClient, {40, 50, 340, 240}, {akLeft, akTop}},
        {"Ok",
         TButton::StaticClass(),
         "Client1",
         alNone,
         {210, 150, 285, 175},
         {akRight, akBottom}},
        {"Name1",
         TEdit::StaticClass(),
         "Client1",
         alNone,
         {8, 8, 288, 29},
         {akLeft, akTop, akRight}},
        {"Note", TLabel::StaticClass(), "Client1", alNone, {8, 40, 38, 53}, {akLeft, akTop}},
    };
    form->SetBounds(0, 0, 400, 300);
    for (const TLiveControl& c : controls) {
        auto* control = static_cast<TControl*>(c.Class->NewInstance(form));
        control->SetName(c.Name);
        TWinControl* parent =
            *c.Parent ? static_cast<TWinControl*>(form->FindComponent(c.Parent)) : form;
        control->SetParent(parent);
        control->SetBounds(c.Bounds.Left, c.Bounds.Top, c.Bounds.Width(), c.Bounds.Height());
        control->SetAnchors(c.Anchors);
        control->SetAlign(c.Align);
        if (auto* label = dynamic_cast<TLabel*>(control)) {
            label->SetCaption("");
            label->SetCaption(c.Name); // sized to its text, as after reading
        }
    }
}

void ExpectSameLayout(TForm* read, TForm* live, const char* when) {
    SCOPED_TRACE(when);
    ASSERT_EQ(read->ComponentCount(), live->ComponentCount());
    for (int i = 0; i < live->ComponentCount(); ++i) {
        auto* expected = static_cast<TControl*>(live->Components(i));
        auto* got = static_cast<TControl*>(read->FindComponent(expected->Name()));
        ASSERT_NE(got, nullptr) << expected->Name();
        EXPECT_EQ(got->BoundsRect(), expected->BoundsRect()) << expected->Name();
    }
}
} // namespace

TEST_F(StdCtrlsTest, FormReadLaysOutAsTheSameFormBuiltLive) {
    TOwned<TForm> read(TCustomForm::CreateNew<TForm>(nullptr));
    ReadComponentFromText(kAlignedForm, read.get(), nullptr, "aligned");
    TOwned<TForm> live(TCustomForm::CreateNew<TForm>(nullptr));
    BuildLive(live.get());
    ExpectSameLayout(read.get(), live.get(), "as read");
    // The anchors were taken from the places after reading: both follow a resize alike, the
    // button anchored right and bottom keeping its distance to those edges.
    auto* ok = static_cast<TControl*>(read->FindComponent("Ok"));
    auto* client = static_cast<TControl*>(read->FindComponent("Client1"));
    const int right = client->Width() - ok->Left(), bottom = client->Height() - ok->Top();
    for (TForm* f : {read.get(), live.get()})
        f->SetBounds(0, 0, 520, 380);
    ExpectSameLayout(read.get(), live.get(), "after a resize");
    EXPECT_EQ(client->Width() - ok->Left(), right);
    EXPECT_EQ(client->Height() - ok->Top(), bottom);
    EXPECT_GT(ok->Left(), 210);
}

TEST_F(StdCtrlsTest, MemoLinesInOneBatchAreOneChange) {
    TForm* form = NewForm();
    TCountingMemo* memo = TCountingMemo::Create(form);
    memo->SetParent(form);
    memo->SetText("first\r\nsecond");
    memo->TextChanges = 0;
    TStrings* lines = memo->Lines();

    // Every kind of change, once inside a batch and once line by line on a twin.
    auto script = [](TStrings* l) {
        l->Add("third");
        l->Insert(0, "zero");
        l->Put(2, "SECOND");
        l->Delete(1);
        l->Add("");
        l->Add("last");
        l->Insert(l->Count(), "after last");
    };
    TCountingMemo* twin = TCountingMemo::Create(form);
    twin->SetParent(form);
    twin->SetText("first\r\nsecond");
    script(twin->Lines());

    lines->BeginUpdate();
    script(lines);
    // Inside the batch the lines and the memo's text already tell the new state.
    EXPECT_EQ(lines->Count(), twin->Lines()->Count());
    EXPECT_EQ(lines->Strings(0), "zero");
    EXPECT_EQ(memo->Text(), twin->Text());
    EXPECT_EQ(memo->TextChanges, 0);
    lines->EndUpdate();
    EXPECT_EQ(memo->TextChanges, 1);
    EXPECT_EQ(memo->Text(), twin->Text());
    EXPECT_EQ(lines->Text(), twin->Lines()->Text());

    // Text set on the memo itself during a batch is what the batch goes on from.
    memo->TextChanges = 0;
    lines->BeginUpdate();
    lines->Add("dropped");
    memo->SetText("fresh\r\n");
    lines->Add("kept");
    lines->EndUpdate();
    EXPECT_EQ(memo->Text(), "fresh\r\nkept\r\n");
    EXPECT_EQ(memo->TextChanges, 2);

    // A batch that changes nothing is no change.
    memo->TextChanges = 0;
    lines->BeginUpdate();
    EXPECT_EQ(lines->Count(), 2);
    lines->EndUpdate();
    EXPECT_EQ(memo->TextChanges, 0);
}

TEST_F(StdCtrlsTest, MemoLinesReadFromAFormAreThoseStored) {
    TOwned<TForm> form(TCustomForm::CreateNew<TForm>(nullptr));
    ReadComponentFromText("object Form1: TForm\n"
                          "  object Memo1: TMemo\n"
                          "    Lines.Strings = (\n"
                          "      'one'\n"
                          "      ''\n"
                          "      'three')\n"
                          "  end\n"
                          "end\n",
                          form.get(), nullptr, "memo");
    auto* memo = static_cast<TMemo*>(form->FindComponent("memo1"));
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->Text(), "one\r\n\r\nthree\r\n");
    ASSERT_EQ(memo->Lines()->Count(), 3);
    EXPECT_EQ(memo->Lines()->Strings(2), "three");
}

// Fonts as a form file gives them: a control with its own font passes it on to the controls
// inside that take their parent's, however deep; auto-sized labels are measured with the font
// they end up with; a later change of the form's font reaches every control that takes it.
TEST_F(StdCtrlsTest, FontsReadFromAFormReachTheControlsThatTakeTheirParents) {
    const char* text = R"(object Form1: TForm
  Width = 400
  Height = 300
  Font.Name = 'Arial'
  Font.Height = -16
  object Outer: TPanel
    Width = 300
    Height = 200
    object Inner: TPanel
      Width = 200
      Height = 100
      object Deep: TLabel
        Caption = 'Deep text'
      end
    end
    object Own: TPanel
      Top = 120
      Width = 200
      Height = 60
      Font.Name = 'Courier New'
      Font.Height = -20
      ParentFont = False
      object UnderOwn: TLabel
        Caption = 'Deep text'
      end
    end
  end
end
)";
    TOwned<TForm> form(TCustomForm::CreateNew<TForm>(nullptr));
    ReadComponentFromText(text, form.get(), nullptr, "fonts");
    auto control = [&](const char* name) {
        return static_cast<TControl*>(form->FindComponent(name));
    };
    struct Expect {
        const char* name;
        const char* font;
        int height;
    };
    auto check = [&](std::initializer_list<Expect> expected, const char* when) {
        for (const Expect& e : expected) {
            SCOPED_TRACE(std::string(e.name) + " " + when);
            EXPECT_EQ(control(e.name)->Font()->Name(), e.font);
            EXPECT_EQ(control(e.name)->Font()->Height(), e.height);
        }
    };
    check({{"Outer", "Arial", -16},
           {"Inner", "Arial", -16},
           {"Deep", "Arial", -16},
           {"Own", "Courier New", -20},
           {"UnderOwn", "Courier New", -20}},
          "as read");
    // Measured with their own fonts: the larger font gives the larger label.
    EXPECT_GT(control("UnderOwn")->Height(), control("Deep")->Height());
    TLabel* twin = TLabel::Create(form.get());
    twin->Font()->SetName("Arial");
    twin->Font()->SetHeight(-16);
    twin->SetCaption("Deep text");
    EXPECT_EQ(control("Deep")->Width(), twin->Width());
    EXPECT_EQ(control("Deep")->Height(), twin->Height());

    form->Font()->SetName("Times New Roman");
    check({{"Outer", "Times New Roman", -16},
           {"Inner", "Times New Roman", -16},
           {"Deep", "Times New Roman", -16},
           {"Own", "Courier New", -20},
           {"UnderOwn", "Courier New", -20}},
          "after the form's font changed");
}

// The tab order of controls read from a form: the places the file gives, also when they are
// not one each (missing, repeated or past the end, where the controls move to them in turn).
TEST_F(StdCtrlsTest, TabOrderReadFromAFormIsThePlacesTheFileGives) {
    struct Case {
        std::vector<int> orders; // per edit in file order; -1 writes none
        std::vector<const char*> expected;
    };
    const Case cases[] = {
        {{2, 0, 1}, {"E2", "E3", "E1"}},   {{4, 3, 2, 1, 0}, {"E5", "E4", "E3", "E2", "E1"}},
        {{0, 1, 2}, {"E1", "E2", "E3"}},   {{0, 0, 1}, {"E1", "E3", "E2"}},
        {{-1, 0, -1}, {"E2", "E1", "E3"}}, {{5, 1, 0}, {"E3", "E2", "E1"}},
    };
    for (const Case& c : cases) {
        std::string text = "object Form1: TForm\n";
        for (size_t i = 0; i < c.orders.size(); ++i) {
            text += "  object E" + IntToStr(static_cast<int>(i + 1)) + ": TEdit\n";
            if (c.orders[i] >= 0) text += "    TabOrder = " + IntToStr(c.orders[i]) + "\n";
            text += "  end\n";
        }
        text += "end\n";
        SCOPED_TRACE(text);
        TOwned<TForm> form(TCustomForm::CreateNew<TForm>(nullptr));
        ReadComponentFromText(text, form.get(), nullptr, "tabs");
        std::vector<std::string> names;
        for (TWinControl* w : form->TabList())
            names.push_back(w->Name());
        EXPECT_EQ(names, std::vector<std::string>(c.expected.begin(), c.expected.end()));
        for (size_t i = 0; i < names.size(); ++i)
            EXPECT_EQ(static_cast<TWinControl*>(form->FindComponent(names[i]))->TabOrder(),
                      static_cast<int>(i));
    }
}
