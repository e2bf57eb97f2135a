// Static text and paint boxes: read from and written back to form text, painted, and their
// behaviour through simulated input.
#include "ButtonsFixture.h"
#include "controls/ExtCtrls.h"
#include "controls/StdCtrls.h"

namespace {

// Three variants: an auto-sized label with few properties, a centred one with a single border, and
// a disabled, right-justified, sunken one. In the last caption, && stands for a literal ampersand,
// while the single & marks N as the accelerator.
const std::string kTexts =
    "  object StaticText1: TStaticText\n    Left = 8\n    Top = 8\n    Width = 60\n"
    "    Height = 17\n    Caption = 'Ready'\n    TabOrder = 0\n  end\n"
    "  object StaticText2: TStaticText\n    Left = 8\n    Top = 32\n    Width = 120\n"
    "    Height = 19\n    Alignment = taCenter\n    AutoSize = False\n"
    "    BorderStyle = sbsSingle\n    Caption = 'Centred'\n    TabOrder = 1\n  end\n"
    "  object StaticText3: TStaticText\n    Left = 8\n    Top = 60\n    Width = 120\n"
    "    Height = 19\n    Alignment = taRightJustify\n    AutoSize = False\n"
    "    BorderStyle = sbsSunken\n    Caption = '&Name && title'\n    Enabled = False\n"
    "    FocusControl = StaticText1\n    TabOrder = 2\n  end\n";

const std::string kPaintBox =
    "  object PaintBox1: TPaintBox\n    Left = 8\n    Top = 8\n    Width = 80\n"
    "    Height = 40\n  end\n"
    "  object PaintBox2: TPaintBox\n    Left = 96\n    Top = 8\n    Width = 40\n"
    "    Height = 60\n    Color = clWhite\n    ParentColor = False\n  end\n";

TEST_F(ButtonsTest, StaticTextAndPaintBoxFormsReadWriteBackAndLookAsExpected) {
    struct TCase {
        const char* Name;
        std::string Children;
        bool Designing;
    };
    // Name does double duty: it labels failures and tells LooksLike which look to compare with.
    // The paint boxes have no OnPaint handler, so they are shown in design mode, where a dashed
    // frame makes them visible.
    const TCase cases[] = {{"statictext", kTexts, false}, {"paintbox_design", kPaintBox, true}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TForm* form = NewForm(196, 88);
        // The comparison is of whole strings, so the constants must keep the writer's own property
        // order, indentation and choice of which properties to state.
        EXPECT_EQ(ReadAndWriteBack(form, c.Children), c.Children);
        if (c.Designing) form->SetDesigning(true);
        form->Invalidate();
        EXPECT_TRUE(LooksLike(form, c.Name));
        Forms.clear();
    }
}

TEST_F(ButtonsTest, APaintBoxPaintsThroughOnPaintOnACanvasClippedToIt) {
    TForm* form = NewForm();
    TPaintBox* box = TPaintBox::Create(form);
    box->SetParent(form);
    box->SetBounds(20, 10, 40, 30);
    box->OnPaint = [&](TObject* sender) {
        Log.push_back("paint");
        TCanvas* canvas = static_cast<TPaintBox*>(sender)->Canvas();
        canvas->Brush()->SetColor(clBlue);
        // The box is only 40 by 30, so this fill overshoots it on every side and only the canvas's
        // clipping keeps blue off the form.
        canvas->FillRect(Rect(-50, -50, 200, 200));
        canvas->Brush()->SetColor(clRed);
        canvas->FillRect(Rect(0, 0, 2, 2));
    };
    box->Invalidate();
    EXPECT_EQ(Pixel(box, 0, 0), clRed) << "the canvas starts at the box's corner";
    EXPECT_EQ(Pixel(box, 39, 29), clBlue);
    // In form coordinates the box covers x 20 to 59 and y 10 to 39, so (19, 10) lies just left of
    // it and (60, 40) just past its bottom right corner.
    EXPECT_EQ(Pixel(form, 19, 10), ColorToRGB(clBtnFace)) << "nothing outside the box";
    EXPECT_EQ(Pixel(form, 60, 40), ColorToRGB(clBtnFace));
    EXPECT_FALSE(Log.empty());
    // At run time no frame; at design time the dashed one, the handler's picture inside it.
    box->OnPaint = nullptr;
    box->Invalidate();
    EXPECT_EQ(Pixel(box, 0, 0), ColorToRGB(clBtnFace));
    box->SetDesigning(true);
    box->Invalidate();
    int dark = 0;
    for (int x = 0; x < 40; ++x)
        if (Pixel(box, x, 0) == clBlack) ++dark;
    EXPECT_GT(dark, 10) << "dashes";
    EXPECT_LT(dark, 35) << "with gaps";
}

TEST_F(ButtonsTest, StaticTextFocusesItsControlByItsAcceleratorAndSizesToItsCaption) {
    TForm* form = NewForm();
    TEdit* edit = TEdit::Create(form);
    edit->SetParent(form);
    edit->SetBounds(100, 8, 60, 21);
    TEdit* other = TEdit::Create(form);
    other->SetParent(form);
    other->SetBounds(100, 40, 60, 21);
    TStaticText* text = TStaticText::Create(form);
    text->SetParent(form);
    text->SetBounds(8, 8, 80, 17);
    text->SetCaption("&Name");
    text->SetFocusControl(edit);
    Settle();
    // Focus starts on the other edit, so finding it on edit afterwards can only be the
    // accelerator's doing.
    other->SetFocus();
    TInputSim::PressKey('N', TShiftState{ssAlt});
    EXPECT_TRUE(edit->Focused());

    // Auto-sized: as wide as the caption; right-aligned text keeps its right edge.
    const int shortWidth = text->Width();
    text->SetCaption("&Name of the thing");
    EXPECT_GT(text->Width(), shortWidth);
    text->SetAlignment(taRightJustify);
    // Taken while the long caption is showing, so going back to the short one must move Left to
    // the right for this sum to hold.
    const int right = text->Left() + text->Width();
    text->SetCaption("&Name");
    EXPECT_EQ(text->Left() + text->Width(), right);
    EXPECT_EQ(text->Width(), shortWidth);
    // A border makes room for itself.
    text->SetBorderStyle(sbsSunken);
    // One pixel of border on each side gives the 2.
    EXPECT_EQ(text->Width(), shortWidth + 2);
    EXPECT_EQ(Pixel(form, text->Left(), text->Top()), ColorToRGB(clBtnShadow));
    text->SetBorderStyle(sbsSingle);
    EXPECT_EQ(Pixel(form, text->Left(), text->Top()), clBlack);

    // Without ShowAccelChar the ampersand is text, and no key focuses.
    text->SetShowAccelChar(false);
    // The earlier Alt+N left edit focused; moving focus away again makes an accelerator that still
    // worked show up as a failure.
    other->SetFocus();
    TInputSim::PressKey('N', TShiftState{ssAlt});
    EXPECT_TRUE(other->Focused());
}

} // namespace
