/*
 * Tests a numeric edit with a suffix, limits and an attached spin button, from its published
 * properties to its pixels. The number lives in the text: GetValue parses it and may rewrite it,
 * SetValue clamps and formats it, and typing is filtered by character but not checked as a number
 * until later. Keys, wheel and button clicks step that same text. Limits follow other rules while
 * a form is being read, so the loading tests read form text, while many others use NewSpin, or
 * NewDialog where focus and dialog keys matter.
 */
#include <climits>
#include <string>
#include <vector>

#include "ControlsFixture.h"
#include "classes/Reader.h"
#include "classes/Writer.h"
#include "controls/Clipbrd.h"
#include "controls/pKVRSpinEdit.h"

namespace {
class SpinEditTest : public EditorControlsTest {
protected:
    // Without a form the edit gets one of its own. A caller that passes a form can add more
    // controls to it, as NewDialog does.
    TKVRShSpinEdit* NewSpin(TForm* form = nullptr) {
        if (!form) form = NewForm();
        TKVRShSpinEdit* e = TKVRShSpinEdit::Create(form);
        e->SetParent(form);
        e->SetBounds(10, 10, 100, 24);
        Settle();
        return e;
    }
    // A form with a spin edit, a default OK button and a cancel button.
    TKVRShSpinEdit* NewDialog() {
        TForm* form = NewForm();
        TKVRShSpinEdit* e = NewSpin(form);
        // The loop goes over the addresses of the two members, so it fills Ok and Cancel
        // themselves and can tell by address which one goes to the left.
        for (TButton** b : {&Ok, &Cancel}) {
            *b = TButton::Create(form);
            (*b)->SetParent(form);
            (*b)->SetBounds(b == &Ok ? 10 : 100, 150, 75, 25);
        }
        Ok->SetDefault(true);
        Cancel->SetCancel(true);
        Ok->OnClick = [this](TObject*) { ++OkClicks; };
        Cancel->OnClick = [this](TObject*) { ++CancelClicks; };
        Settle();
        // Focus comes last, once the window is settled: simulated keys name no target, so they
        // depend on the edit having the focus.
        e->SetFocus();
        return e;
    }
    // The form owns both buttons. Each call of NewDialog points these at the newest pair, while
    // the click counters run on.
    TButton* Ok = nullptr;
    TButton* Cancel = nullptr;
    int OkClicks = 0, CancelClicks = 0;
};

// A form whose published handler counts the spin edit's changes.
class TSpinChangeForm : public TForm {
    KVR_CLASS(TSpinChangeForm, TForm)
public:
    explicit TSpinChangeForm(TComponent* AOwner) : TForm(AOwner) {}
    int Changes = 0;
    // The form text names this handler, and the Methods table of the class links the name to the
    // function.
    void SpinChange(TObject*) { ++Changes; }
};

// A stored form with one spin edit that has the given property lines.
TForm* LoadSpinForm(const std::string& props) {
    // The property lines must each end with a line break, because the closing "end" follows them
    // directly. Their order counts, since each limit is checked as it is read.
    std::string text = "object F: TForm\n  object S: TKVRShSpinEdit\n" + props + "  end\nend\n";
    // The form has no owner, so it is freed here if reading fails; on success the caller takes it
    // over.
    TForm* form = TCustomForm::CreateNew<TForm>(nullptr);
    try {
        ReadComponentFromText(text, form, nullptr, "spin.dfm");
    } catch (...) {
        form->Free();
        throw;
    }
    return form;
}
} // namespace

KVR_IMPLEMENT_CLASS(TSpinChangeForm, TForm) {
    info.Methods = {Method<&TSpinChangeForm::SpinChange, TNotifyEvent>("SpinChange")};
}

TEST_F(SpinEditTest, NoChangeEventsWhileLoadingButAfterwards) {
    TOwned<TSpinChangeForm> form(TCustomForm::CreateNew<TSpinChangeForm>(nullptr));
    // The limits and the suffix rewrite the text while the form is read.
    ReadComponentFromText("object F: TSpinChangeForm\n  object S: TKVRShSpinEdit\n"
                          "    OnChange = SpinChange\n    MinValue = 10\n    Suffix = ' px'\n"
                          "  end\nend\n",
                          form.get(), nullptr, "change.dfm");
    auto* e = static_cast<TKVRShSpinEdit*>(form->FindComponent("S"));
    EXPECT_EQ(e->Text(), "10 px");
    EXPECT_EQ(form->Changes, 0);
    // One SetValue gives one event, although both the number and the suffix are written.
    e->SetValue(12);
    EXPECT_EQ(form->Changes, 1);
}

TEST_F(SpinEditTest, PublishesItsOwnPropertiesFirstAndNotText) {
    std::vector<std::string> names;
    for (const TPropInfo* p : GetPropInfos(TKVRShSpinEdit::StaticClass()))
        names.push_back(p->Name);
    const std::vector<std::string> own = {"Alignment", "EditorEnabled", "Interval",
                                          "LineSize",  "MaxValue",      "MinValue",
                                          "PageSize",  "Suffix",        "TriangleSize"};
    // Inherited TControl ones (Left, Top, ...) come before.
    auto first = std::find(names.begin(), names.end(), "Alignment");
    ASSERT_NE(first, names.end());
    // The slice starts at Alignment and takes nine names, so an inherited property mixed in
    // between would fail the comparison.
    EXPECT_EQ(std::vector<std::string>(first, first + 9), own);
    EXPECT_EQ(std::find(names.begin(), names.end(), "Text"), names.end());
    EXPECT_EQ(names.back(), "OnMouseWheelUp");

    TOwned<TKVRShSpinEdit> e(TKVRShSpinEdit::Create(nullptr));
    EXPECT_EQ(e->Text(), "0");
    EXPECT_EQ(e->LineSize(), 1);
    EXPECT_EQ(e->PageSize(), 10);
    EXPECT_EQ(e->MinValue(), 0);
    EXPECT_EQ(e->MaxValue(), 100);
    EXPECT_EQ(e->GetInterval(), 100);
    EXPECT_EQ(e->TriangleSize(), 3);
    EXPECT_TRUE(e->EditorEnabled());
    EXPECT_EQ(e->Alignment(), taLeftJustify);
    // The button is not a direct child of the edit: it sits in a host window, and the host sits in
    // the edit.
    EXPECT_EQ(e->Button()->Parent(), e->ButtonHost());
    EXPECT_EQ(e->ButtonHost()->Parent(), e.get());
}

TEST_F(SpinEditTest, GetValueReadsAndNormalisesTheText) {
    struct TCase {
        const char* Suffix;
        const char* Text;
        int Value;
        const char* After;
    };
    // A missing suffix is added ("12" becomes "12 px"), and text that is no number counts as 0.
    // With a suffix, a stray space is dropped, so "5 0 %" reads as 50. "+8" already parses and
    // keeps its sign.
    const std::vector<TCase> cases = {
        {" px", "12 px", 12, "12 px"},
        {" px", "12", 12, "12 px"},
        {" px", "abc", 0, "0 px"},
        {" px", "1-2 px", 0, "0 px"},
        {" px", "-7px", -7, "-7 px"},
        {"", "", 0, "0"},
        {"", "12a", 0, "0"},
        {"", "-35", -35, "-35"},
        {"", "+8", 8, "+8"},
        // A suffix with digits of its own does not leak into the number.
        {"m2", "5m2", 5, "5m2"},
        {"m2", "5", 5, "5m2"},
        {" %", "5 0 %", 50, "50 %"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string("'") + c.Text + "' suffix '" + c.Suffix + "'");
        TKVRShSpinEdit* e = NewSpin();
        // The suffix goes in before the text, because setting it rewrites the text that is already
        // there.
        e->SetSuffix(c.Suffix);
        e->SetText(c.Text);
        // The value is read before the text is compared, since reading is what brings the text
        // into its normal form.
        EXPECT_EQ(e->GetValue(), c.Value);
        EXPECT_EQ(e->Text(), c.After);
    }
}

TEST_F(SpinEditTest, ChangingTheSuffixKeepsTheNumber) {
    TKVRShSpinEdit* e = NewSpin();
    e->SetSuffix(" px");
    e->SetText("12 px");
    e->SetSuffix("");
    EXPECT_EQ(e->Text(), "12");
    e->SetSuffix(" px");
    EXPECT_EQ(e->Text(), "12 px");
    e->SetSuffix("m2");
    EXPECT_EQ(e->Text(), "12m2");
    // The old suffix has to come off before the number is read: taking the digits of "12m2" as
    // they stand would give 122.
    e->SetSuffix(" px");
    EXPECT_EQ(e->Text(), "12 px");
}

TEST_F(SpinEditTest, LimitsAtRunTime) {
    TKVRShSpinEdit* e = NewSpin();
    e->SetValue(80);
    // Lowering the maximum below the current value pulls the text along, here from 80 to 50.
    e->SetMaxValue(50);
    EXPECT_EQ(e->MaxValue(), 50);
    EXPECT_EQ(e->Text(), "50");
    e->SetMaxValue(0); // not above the minimum: ignored
    EXPECT_EQ(e->MaxValue(), 50);
    e->SetMinValue(50); // not below the maximum: ignored
    EXPECT_EQ(e->MinValue(), 0);
    e->SetMinValue(20);
    e->SetValue(5);
    EXPECT_EQ(e->Text(), "20");
    e->SetValue(500);
    EXPECT_EQ(e->Text(), "50");
    // Steps of any sign and size are taken as they are.
    e->SetLineSize(-3);
    e->SetPageSize(0);
    EXPECT_EQ(e->LineSize(), -3);
    EXPECT_EQ(e->PageSize(), 0);
    // A step up adds the line size with its sign: 50 + (-3) = 47, which is inside 20 to 50.
    e->UpClick(nullptr);
    EXPECT_EQ(e->Text(), "47");
}

TEST_F(SpinEditTest, LimitsWhileLoading) {
    {
        // The maximum is read first and taken although -10 is below the default minimum of 0. At
        // run time the same order would be ignored.
        TOwned<TForm> form(LoadSpinForm("    MaxValue = -10\n    MinValue = -20\n"));
        auto* e = static_cast<TKVRShSpinEdit*>(form->FindComponent("S"));
        EXPECT_EQ(e->MaxValue(), -10);
        EXPECT_EQ(e->MinValue(), -20);
        EXPECT_EQ(e->Text(), "0"); // clamped against the old minimum while loading
        // Setting the value again applies the final limits: 0 is above -10 and is brought down to
        // it.
        e->SetValue(e->GetValue());
        EXPECT_EQ(e->Text(), "-10");
    }
    {
        // The default of 0 is below the new minimum, so the text follows even while loading.
        TOwned<TForm> form(LoadSpinForm("    MinValue = 10\n"));
        auto* e = static_cast<TKVRShSpinEdit*>(form->FindComponent("S"));
        EXPECT_EQ(e->Text(), "10");
    }
    {
        // Equal limits (only loading reaches them) do not clamp at all.
        TOwned<TForm> form(LoadSpinForm("    MaxValue = 5\n    MinValue = 5\n"));
        auto* e = static_cast<TKVRShSpinEdit*>(form->FindComponent("S"));
        e->SetValue(-400);
        EXPECT_EQ(e->Text(), "-400");
    }
    {
        // No OnChange while loading; the stored form keeps no Text.
        TOwned<TForm> form(LoadSpinForm("    Suffix = ' px'\n    MaxValue = 50\n"));
        auto* e = static_cast<TKVRShSpinEdit*>(form->FindComponent("S"));
        EXPECT_EQ(e->Text(), "0 px");
        std::string written = WriteComponentToText(form.get());
        EXPECT_EQ(written.find(" Text ="), std::string::npos) << written;
        // The form text above gives Suffix first, but writing follows the order of the published
        // properties.
        EXPECT_LT(written.find("MaxValue"), written.find("Suffix")) << written;
    }
}

TEST_F(SpinEditTest, StepsByButtonKeysAndWheel) {
    TKVRShSpinEdit* e = NewDialog();
    e->SetValue(50);
    struct TStep {
        const char* Name;
        std::function<void()> Do;
        int Value;
    };
    TKVRSpinButton* b = e->Button();
    // The steps run in this order on one edit, each starting from the value the last one left: 50,
    // 51, 50, 60, 50 and so on. A change of one entry shifts the expected values after it.
    const std::vector<TStep> steps = {
        {"up arrow", [] { TInputSim::PressKey(VK_UP); }, 51},
        {"down arrow", [] { TInputSim::PressKey(VK_DOWN); }, 50},
        {"page up", [] { TInputSim::PressKey(VK_PRIOR); }, 60},
        {"page down", [] { TInputSim::PressKey(VK_NEXT); }, 50},
        {"wheel up", [e] { TInputSim::MouseWheel(e, 120); }, 51},
        {"wheel down", [e] { TInputSim::MouseWheel(e, -120); }, 50},
        {"button top",
         [b] {
             // Press and release follow with no clock advance between them, so the button fires
             // once and does not repeat.
             TInputSim::MouseDown(b, mbLeft, b->Width() / 2, 2);
             TInputSim::MouseUp(b, mbLeft, b->Width() / 2, 2);
         },
         51},
        {"button bottom",
         [b] {
             TInputSim::MouseDown(b, mbLeft, b->Width() / 2, b->Height() - 2);
             TInputSim::MouseUp(b, mbLeft, b->Width() / 2, b->Height() - 2);
         },
         50},
    };
    for (const TStep& s : steps) {
        SCOPED_TRACE(s.Name);
        s.Do();
        EXPECT_EQ(e->Text(), std::to_string(s.Value));
    }
    e->SetValue(100);
    // At the maximum a page up changes nothing, and reaching a limit is no reason to beep.
    TInputSim::PressKey(VK_PRIOR);
    EXPECT_EQ(e->Text(), "100");
    EXPECT_TRUE(GetBeeps().empty());
}

TEST_F(SpinEditTest, StepsNearTheIntegerLimitsSaturate) {
    TOwned<TForm> form(LoadSpinForm("    MaxValue = 2147483647\n    MinValue = -2147483648\n"));
    auto* e = static_cast<TKVRShSpinEdit*>(form->FindComponent("S"));
    e->SetLineSize(10);
    // 2147483644 + 10 does not fit an int. The sum must stop at the limit instead of wrapping to a
    // negative number.
    e->SetValue(INT_MAX - 3);
    e->UpClick(nullptr);
    EXPECT_EQ(e->Text(), "2147483647");
    e->SetValue(INT_MIN + 3);
    e->DownClick(nullptr);
    EXPECT_EQ(e->Text(), "-2147483648");
    // Stepping down by INT_MIN from 0 means adding 2147483648, one more than an int holds, so the
    // result stops at 2147483647. Negating the step as an int would overflow.
    e->SetLineSize(INT_MIN);
    e->SetValue(0);
    e->DownClick(nullptr);
    EXPECT_EQ(e->Text(), "2147483647");
}

TEST_F(SpinEditTest, TypingIsFilteredAndDialogKeysReachTheForm) {
    TKVRShSpinEdit* e = NewDialog();
    // The selection makes the typed characters replace the initial "0"; the "a" is dropped with
    // one beep and the digits around it stay.
    e->SelectAll();
    TInputSim::TypeText("1a2");
    EXPECT_EQ(e->Text(), "12");
    EXPECT_EQ(GetBeeps(), std::vector<UINT>{0});
    TInputSim::Char('-');
    TInputSim::Char('+');
    // Signs pass the filter at any position. The text need not be a number while it is being
    // typed.
    EXPECT_EQ(e->Text(), "12-+");
    TInputSim::PressKey(VK_RETURN);
    EXPECT_EQ(OkClicks, 1);
    EXPECT_EQ(CancelClicks, 0);
    EXPECT_EQ(e->Text(), "12-+"); // no line break
    TInputSim::PressKey(VK_ESCAPE);
    EXPECT_EQ(OkClicks, 1);
    EXPECT_EQ(CancelClicks, 1);
    EXPECT_EQ(GetBeeps().size(), 1u);
}

TEST_F(SpinEditTest, ADisabledEditorTakesNoEditingKeyButStillSteps) {
    TKVRShSpinEdit* e = NewDialog();
    e->SetValue(42);
    e->SetEditorEnabled(false);
    // The whole text is selected before each edit, so a paste that got through would turn "42"
    // into "7", and a delete would empty it.
    Clipboard()->SetAsText("7");
    e->SetSelStart(1);
    const std::vector<std::pair<const char*, std::function<void()>>> edits = {
        {"digit", [] { TInputSim::TypeText("5"); }},
        {"backspace", [] { TInputSim::PressKey(VK_BACK); }},
        {"delete", [] { TInputSim::PressKey(VK_DELETE); }},
        {"shift+delete", [] { TInputSim::PressKey(VK_DELETE, {ssShift}); }},
        {"ctrl+x", [] { TInputSim::PressKey('X', {ssCtrl}); }},
        {"ctrl+v", [] { TInputSim::PressKey('V', {ssCtrl}); }},
        {"shift+insert", [] { TInputSim::PressKey(VK_INSERT, {ssShift}); }},
        {"ctrl+z", [] { TInputSim::PressKey('Z', {ssCtrl}); }},
        {"cut message", [e] { e->Perform(WM_CUT, 0, 0); }},
        {"paste message", [e] { e->Perform(WM_PASTE, 0, 0); }},
        {"undo message", [e] { e->Perform(WM_UNDO, 0, 0); }},
    };
    for (auto& [name, edit] : edits) {
        SCOPED_TRACE(name);
        e->SelectAll();
        edit();
        EXPECT_EQ(e->Text(), "42");
    }
    // Only the typed characters beep.
    EXPECT_EQ(GetBeeps().size(), 2u);
    // The disabled editor blocks editing by the user but not stepping: 42 + 1, then + 10, then -
    // 1.
    TInputSim::PressKey(VK_UP);
    EXPECT_EQ(e->Text(), "43");
    TInputSim::PressKey(VK_PRIOR);
    EXPECT_EQ(e->Text(), "53");
    TInputSim::MouseWheel(e, -120);
    EXPECT_EQ(e->Text(), "52");
}

TEST_F(SpinEditTest, AReadOnlyEditBeepsAtStepsButNotAtPageKeys) {
    TKVRShSpinEdit* e = NewDialog();
    e->SetValue(42);
    e->SetReadOnly(true);
    TInputSim::PressKey(VK_UP);
    TInputSim::MouseWheel(e, 120);
    TKVRSpinButton* b = e->Button();
    TInputSim::MouseDown(b, mbLeft, b->Width() / 2, 2);
    TInputSim::MouseUp(b, mbLeft, b->Width() / 2, 2);
    // One beep each for the arrow key, the wheel and the button.
    EXPECT_EQ(GetBeeps().size(), 3u);
    TInputSim::PressKey(VK_PRIOR);
    TInputSim::PressKey(VK_NEXT);
    EXPECT_EQ(GetBeeps().size(), 3u);
    // The clipboard starts with a text other than the edit's, so the test sees both failures: a
    // cut that copies "42" out and a paste that brings "7" in.
    Clipboard()->SetAsText("7");
    e->SelectAll();
    e->Perform(WM_CUT, 0, 0);
    e->Perform(WM_PASTE, 0, 0);
    EXPECT_EQ(e->Text(), "42");
    EXPECT_EQ(Clipboard()->AsText(), "7");
}

TEST_F(SpinEditTest, LeavingTheControlBringsTheTextIntoRange) {
    struct TCase {
        const char* Suffix;
        const char* Typed;
        const char* After;
    };
    // With the default limits of 0 and 100, "500" and "-5" go to the nearer limit, and "x" counts
    // as 0.
    for (TCase c : {TCase{"", "500", "100"}, TCase{" %", "5 0 %", "50 %"}, TCase{"", "x", "0"},
                    TCase{"", "-5", "0"}}) {
        SCOPED_TRACE(c.Typed);
        TKVRShSpinEdit* e = NewDialog();
        e->SetSuffix(c.Suffix);
        e->SetText(c.Typed);
        // Moving the focus to the button is what makes the edit tidy its text; SetText alone is
        // not relied on for that.
        Ok->SetFocus();
        EXPECT_EQ(e->Text(), c.After);
    }
}

TEST_F(SpinEditTest, HeightNeverGoesBelowTheMinimum) {
    TKVRShSpinEdit* e = NewSpin();
    // The minimum is asked from the control rather than written as a number; the check below only
    // makes sure that 5 is really too small.
    const int minHeight = e->GetMinHeight();
    EXPECT_GT(minHeight, 10);
    e->SetHeight(5);
    EXPECT_EQ(e->Height(), minHeight);
    e->SetHeight(40);
    EXPECT_EQ(e->Height(), 40);
    // The button sits at the right end, square, inside the client edge.
    const int b = 4 * GetSystemMetrics(SM_CYBORDER);
    EXPECT_EQ(e->ButtonHost()->Left(), e->Width() - e->Height());
    EXPECT_EQ(e->ButtonHost()->Height(), 40 - b);
    EXPECT_EQ(e->Button()->Width(), 40 - b);
    // The text area ends 2 pixels before the button, so long text does not run under it.
    EXPECT_EQ(e->FormatRect().Right, e->ClientWidth() - e->Button()->Width() - 2);
}

TEST_F(SpinEditTest, DisablingTheEditDisablesItsButton) {
    TKVRShSpinEdit* e = NewSpin();
    e->SetEnabled(false);
    // The edit passes its enabled state on, and the button changes its look with it in both
    // directions.
    EXPECT_FALSE(e->Button()->Enabled());
    EXPECT_EQ(e->Button()->State(), sbsDisabled);
    e->SetEnabled(true);
    EXPECT_EQ(e->Button()->State(), sbsNormal);
}

TEST_F(SpinEditTest, AlignmentAndArrowSizeReachTheWindowAndTheButton) {
    TKVRShSpinEdit* e = NewSpin();
    e->SetValue(7);
    // Returns the first and the last column that hold a pixel in the text colour, or -1 for both
    // if there is none. One hit per column is enough, so the inner loop stops there.
    auto inkColumns = [e] {
        std::pair<int, int> ink{-1, -1};
        // The search ends where the text area does, which keeps the button's pixels out of the
        // result.
        const int textRight = e->ClientWidth() - e->Button()->Width() - 2;
        for (int x = 0; x < textRight; ++x)
            for (int y = 0; y < e->ClientHeight(); ++y)
                if (ScreenPixel(e, x, y) == Rgb(clWindowText)) {
                    if (ink.first < 0) ink.first = x;
                    ink.second = x;
                    break;
                }
        return ink;
    };
    const auto left = inkColumns();
    ASSERT_GE(left.first, 0);
    // Left-aligned text starts within the first few columns; the exact place depends on the glyph.
    EXPECT_LE(left.first, 3);
    e->SetAlignment(taRightJustify);
    Settle();
    EXPECT_EQ(e->Text(), "7"); // a new window keeps the text
    EXPECT_TRUE(GetWindowLong(e->Handle(), GWL_STYLE) & ES_RIGHT);
    const auto right = inkColumns();
    // Right-aligned ink must end within 4 pixels of the right end of the text area.
    EXPECT_GE(right.second, e->ClientWidth() - e->Button()->Width() - 2 - 4);
    // The same digit is drawn both times, so its width may differ by no more than one column.
    EXPECT_NEAR(right.second - right.first, left.second - left.first, 1);
    e->SetAlignment(taCenter);
    Settle();
    EXPECT_TRUE(GetWindowLong(e->Handle(), GWL_STYLE) & ES_CENTER);

    // The arrow size goes to the button, whose strip is drawn again.
    TKVRSpinButton* b = e->Button();
    TOwned<TBitmap> before(TBitmap::Create());
    // The copy is taken before the size changes, because the strip is then drawn anew. The
    // comparison below follows without Settle, so it does not wait for a paint.
    before->Assign(b->Strip());
    e->SetSize(6);
    EXPECT_EQ(b->FTriangleSize, 6);
    bool changed = false;
    for (int y = 0; y < before->Height() && !changed; ++y)
        for (int x = 0; x < before->Width() && !changed; ++x)
            changed = before->Canvas()->Pixels(x, y) != b->Strip()->Canvas()->Pixels(x, y);
    EXPECT_TRUE(changed);
}
