// Bit buttons and speed buttons: read from and written back to form text as the designer writes
// them, painted in the classic look, driven by the mouse and the keyboard.
#include "controls/Buttons.h"
#include "ButtonsFixture.h"
#include "classes/Reader.h"
#include "classes/Writer.h"
#include "controls/ExtCtrls.h"

namespace {

// System colours are resolved to plain RGB here so that they can be compared with pixels read from
// the screen.
TColor Light() {
    return ColorToRGB(clBtnHighlight);
}
TColor Dark() {
    return ColorToRGB(clBtnShadow);
}
TColor Face() {
    return ColorToRGB(clBtnFace);
}

// A glyph of two 16 x 16 images: a blue diamond, and its own disabled image in grey.
std::string DiamondGlyph() {
    // Rows are 32 characters wide, the two images side by side. The result is 118 bytes of headers
    // and palette plus 16 rows of 16 bytes, 374 in all.
    std::vector<std::string> rows;
    for (int y = 0; y < 16; ++y) {
        std::string row;
        for (int x = 0; x < 32; ++x) {
            // The column is folded to 0..15 so both halves get the same shape, and d counts the
            // steps from (7, 7). On the left, 0 to 4 is blue and 5 or 6 the black outline; on the
            // right everything up to 6 is grey. Corner (0, 0) has d = 14 and stays olive.
            const int cx = x % 16, d = std::abs(cx - 7) + std::abs(y - 7);
            row += d <= 6 ? (x < 16 ? (d >= 5 ? 'k' : 'B') : 's') : '.';
        }
        rows.push_back(row);
    }
    return Bmp4(rows);
}

// An 8 x 8 glyph of one image: a black 2 x 2 square on olive.
std::string SquareGlyph() {
    std::vector<std::string> rows(8, std::string(8, '.'));
    rows[3][3] = rows[3][4] = rows[4][3] = rows[4][4] = 'k';
    return Bmp4(rows);
}

// Puts the byte count in front, four bytes with the lowest first, as Glyph.Data holds it. The 150
// bytes of SquareGlyph get the prefix 96 00 00 00.
std::string Sized(const std::string& bytes) {
    std::string out;
    const auto n = static_cast<uint32_t>(bytes.size());
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((n >> (8 * i)) & 0xFF);
    return out + bytes;
}

// One form to read, write back and compare. Name labels the failure trace and also picks the
// expected picture, so renaming a case means renaming its PNG; Width and Height are the client
// size and so the size of that picture.
struct TFormCase {
    const char* Name;
    std::string Children;
    int Width, Height;
};

// The text is compared character for character with what the form writes back, so the order of
// properties, the indentation and the line breaks must be exactly the writer's. Among the
// pictures, btnPrint2 is disabled with a glyph that brings its own disabled image, while btnSquare
// is disabled with a single image. sbLeft and sbRight share a group with only the first one down.
std::vector<TFormCase> FormCases() {
    return {
        {"bitbtn_kinds",
         "  object BitBtn1: TBitBtn\n    Left = 8\n    Top = 8\n    Width = 75\n    Height = 25\n"
         "    TabOrder = 0\n    Kind = bkOK\n  end\n"
         "  object BitBtn2: TBitBtn\n    Left = 88\n    Top = 8\n    Width = 75\n"
         "    Height = 25\n    TabOrder = 1\n    Kind = bkCancel\n  end\n"
         "  object BitBtn3: TBitBtn\n    Left = 8\n    Top = 40\n    Width = 75\n"
         "    Height = 25\n    Caption = 'Stop'\n    Enabled = False\n    TabOrder = 2\n"
         "    Kind = bkAbort\n  end\n"
         "  object BitBtn4: TBitBtn\n    Left = 88\n    Top = 40\n    Width = 75\n"
         "    Height = 25\n    TabOrder = 3\n    Kind = bkHelp\n    Layout = blGlyphRight\n"
         "  end\n",
         170, 72},
        {"bitbtn_glyph",
         "  object btnPrint: TBitBtn\n    Left = 8\n    Top = 8\n    Width = 60\n    Height = 56\n"
         "    Caption = '&Print'\n    TabOrder = 0\n" +
             BinaryProperty("Glyph.Data", Sized(DiamondGlyph())) +
             "    Layout = blGlyphTop\n    NumGlyphs = 2\n  end\n"
             "  object btnPrint2: TBitBtn\n    Left = 76\n    Top = 8\n    Width = 90\n"
             "    Height = 25\n    Caption = 'Print'\n    Enabled = False\n    TabOrder = 1\n" +
             BinaryProperty("Glyph.Data", Sized(DiamondGlyph())) +
             "    Margin = 4\n    NumGlyphs = 2\n    Spacing = 8\n  end\n"
             "  object btnSquare: TBitBtn\n    Left = 76\n    Top = 40\n    Width = 90\n"
             "    Height = 25\n    Caption = 'Off'\n    Enabled = False\n    TabOrder = 2\n" +
             BinaryProperty("Glyph.Data", Sized(SquareGlyph())) + "  end\n",
         172, 72},
        {"speedbuttons",
         "  object sbLeft: TSpeedButton\n    Left = 8\n    Top = 8\n    Width = 23\n"
         "    Height = 22\n    GroupIndex = 1\n    Down = True\n" +
             BinaryProperty("Glyph.Data", Sized(SquareGlyph())) +
             "  end\n"
             "  object sbRight: TSpeedButton\n    Left = 31\n    Top = 8\n    Width = 23\n"
             "    Height = 22\n    GroupIndex = 1\n" +
             BinaryProperty("Glyph.Data", Sized(SquareGlyph())) +
             "  end\n"
             "  object sbFlat: TSpeedButton\n    Left = 62\n    Top = 8\n    Width = 23\n"
             "    Height = 22\n    Flat = True\n" +
             BinaryProperty("Glyph.Data", Sized(SquareGlyph())) +
             "  end\n"
             "  object sbFlatDown: TSpeedButton\n    Left = 88\n    Top = 8\n    Width = 23\n"
             "    Height = 22\n    AllowAllUp = True\n    GroupIndex = 2\n    Down = True\n"
             "    Flat = True\n" +
             BinaryProperty("Glyph.Data", Sized(SquareGlyph())) +
             "  end\n"
             "  object sbText: TSpeedButton\n    Left = 8\n    Top = 36\n    Width = 103\n"
             "    Height = 25\n    Caption = 'Bold'\n    Font.Charset = DEFAULT_CHARSET\n"
             "    Font.Color = clWindowText\n    Font.Height = -11\n"
             "    Font.Name = 'MS Sans Serif'\n    Font.Style = [fsBold]\n" +
             BinaryProperty("Glyph.Data", Sized(DiamondGlyph())) +
             "    NumGlyphs = 2\n    ParentFont = False\n  end\n",
         120, 68},
    };
}

TEST_F(ButtonsTest, EachFormReadsWritesBackAsItWasAndLooksAsExpected) {
    for (const TFormCase& c : FormCases()) {
        SCOPED_TRACE(c.Name);
        TForm* form = NewForm(c.Width, c.Height);
        // These are EXPECT checks, so a difference in the text still lets the picture be compared.
        EXPECT_EQ(ReadAndWriteBack(form, c.Children), c.Children);
        EXPECT_TRUE(LooksLike(form, c.Name));
        // Drops this case's form before the next one is made, since NewForm places each at the
        // same spot.
        Forms.clear();
    }
}

// Sets each kind on a fresh button and checks what it brings along. The exact text at the end is
// the second half of the test: it lists only the position, size, tab order and kind, so a caption,
// modal result, Default, Cancel or glyph that got stored would make it differ.
TEST_F(ButtonsTest, AKindGivesItsCaptionModalResultAndDefaultsWhichAreNotStored) {
    struct TKindCase {
        TBitBtnKind Kind;
        const char* Caption;
        TModalResult Result;
        bool Default, Cancel;
    };
    // OK and Yes act as the default button, Cancel and No as the cancel button. Close has no modal
    // result, although it closes its form, which ACloseButtonClosesItsForm checks.
    const TKindCase cases[] = {
        {bkOK, "OK", mrOk, true, false},
        {bkCancel, "Cancel", mrCancel, false, true},
        {bkHelp, "&Help", mrNone, false, false},
        {bkYes, "&Yes", mrYes, true, false},
        {bkNo, "&No", mrNo, false, true},
        {bkClose, "&Close", mrNone, false, false},
        {bkAbort, "Abort", mrAbort, false, false},
        {bkRetry, "&Retry", mrRetry, false, false},
        {bkIgnore, "&Ignore", mrIgnore, false, false},
        {bkAll, "&All", mrAll, false, false},
    };
    TForm* form = NewForm();
    for (const TKindCase& c : cases) {
        SCOPED_TRACE(c.Caption);
        TBitBtn* b = TBitBtn::Create(form);
        b->SetName("Btn");
        b->SetParent(form);
        b->SetKind(c.Kind);
        EXPECT_EQ(b->Kind(), c.Kind);
        EXPECT_EQ(b->Caption(), c.Caption);
        EXPECT_EQ(b->ModalResult(), c.Result);
        EXPECT_EQ(b->Default(), c.Default);
        EXPECT_EQ(b->Cancel(), c.Cancel);
        EXPECT_EQ(b->NumGlyphs(), 2);
        EXPECT_FALSE(b->Glyph()->Empty());
        // The button is the form's only child at this point, because the one from the previous
        // round was freed.
        const std::string text = PrintFormText(WriteComponentTree(form).Children.at(0));
        // The kind's name is looked up from the enum's type information, so the expected text
        // follows the table. The null pointer serves only to name the type.
        EXPECT_EQ(text, std::string("object Btn: TBitBtn\n  Left = 0\n  Top = 0\n  Width = 75\n"
                                    "  Height = 25\n  TabOrder = 0\n  Kind = ") +
                            GetEnumName(KvrTypeInfo(static_cast<TBitBtnKind*>(nullptr)), c.Kind) +
                            "\nend\n");
        // Without this the next round would have a second button named Btn on the form, and both
        // at(0) and TabOrder = 0 would no longer fit.
        b->Free();
    }
}

TEST_F(ButtonsTest, ChangingAKindsOwnValueMakesTheButtonCustomAndStoresItsValues) {
    TForm* form = NewForm();
    TBitBtn* b = TBitBtn::Create(form);
    b->SetName("Btn");
    b->SetParent(form);
    b->SetKind(bkOK);
    // This must differ from mrOk, the result bkOK gives, or nothing would have changed.
    b->SetModalResult(mrYes);
    EXPECT_EQ(b->Kind(), bkCustom);
    const std::string text = PrintFormText(WriteComponentTree(form).Children.at(0));
    // With no kind left to imply them, the values that came from bkOK now have to appear in the
    // text themselves.
    EXPECT_NE(text.find("  Caption = 'OK'\n"), std::string::npos) << text;
    EXPECT_NE(text.find("  Default = True\n"), std::string::npos) << text;
    // Modal results are written as numbers, and 6 is mrYes.
    EXPECT_NE(text.find("  ModalResult = 6\n"), std::string::npos) << text;
    EXPECT_NE(text.find("  Glyph.Data = {"), std::string::npos) << text;
    EXPECT_NE(text.find("  NumGlyphs = 2\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("Kind"), std::string::npos) << text;

    // A caption of its own is stored, the kind stays.
    TBitBtn* c = TBitBtn::Create(form);
    c->SetName("Btn2");
    c->SetParent(form);
    c->SetKind(bkCancel);
    c->SetCaption("Leave");
    EXPECT_EQ(c->Kind(), bkCancel);
    // The second button is child 1, as the first is still on the form.
    const std::string text2 = PrintFormText(WriteComponentTree(form).Children.at(1));
    EXPECT_NE(text2.find("  Caption = 'Leave'\n"), std::string::npos) << text2;
    EXPECT_NE(text2.find("  Kind = bkCancel\n"), std::string::npos) << text2;
}

TEST_F(ButtonsTest, AnUnchangedGlyphIsWrittenBackAsTheFileItWasReadFrom) {
    TForm* form = NewForm();
    // The prefixed bytes are kept in a variable because the same file is used both to build the
    // text and to check it later.
    const std::string file = Sized(DiamondGlyph());
    const std::string text = "  object b: TSpeedButton\n    Left = 0\n    Top = 0\n    Width = 23\n"
                             "    Height = 22\n" +
                             BinaryProperty("Glyph.Data", file) + "  end\n";
    // An ASSERT, since the steps below need the component that this read creates.
    ASSERT_EQ(ReadAndWriteBack(form, text), text);
    auto* b = form->FindComponent("b")->As<TSpeedButton>();
    // The glyph keeps the depth of its file and is not widened to a deeper format on loading.
    EXPECT_EQ(b->Glyph()->PixelFormat(), pf4bit);
    // A changed pixel makes it a new bitmap file.
    b->Glyph()->Canvas()->SetPixels(0, 0, clRed);
    const std::string changed = PrintFormText(WriteComponentTree(form).Children.at(0));
    EXPECT_EQ(changed.find(BinaryProperty("Glyph.Data", file).substr(4)), std::string::npos);
    // The edited glyph must still be stored, not dropped.
    EXPECT_NE(changed.find("  Glyph.Data = {"), std::string::npos);
}

TEST_F(ButtonsTest, ABrokenGlyphIsAReadErrorWithItsLine) {
    TForm* form = NewForm();
    // The length prefix is correct for the 12 bytes that follow, so the property itself is well
    // formed and only the bitmap inside it is bad.
    const std::string text = "  object b: TSpeedButton\n" +
                             BinaryProperty("Glyph.Data", Sized("BMnotabitmap")) + "  end\n";
    try {
        ReadAndWriteBack(form, text);
        // Reached only if the read throws nothing, which fails the test.
        FAIL() << "read";
    } catch (const EReadError& e) {
        EXPECT_NE(e.Message().find("buttons.dfm:3"), std::string::npos) << e.Message();
        EXPECT_NE(e.Message().find("Bitmap data is not valid"), std::string::npos) << e.Message();
    }
    // The failed read must not leave a half-read button on the form.
    EXPECT_EQ(form->FindComponent("b"), nullptr);
}

// ---- Input.

// The pressed look: the top-left pixel inside the default frame turns from highlight to shadow.
TEST_F(ButtonsTest, ABitButtonLooksPressedWhileHeldAndClicksOnlyOnReleaseInside) {
    TForm* form = NewForm();
    TBitBtn* b = TBitBtn::Create(form);
    b->SetParent(form);
    b->SetBounds(8, 8, 75, 25);
    // bkOK makes this a default button, which is why the pixel checks below use (1, 1), one in
    // from the corner.
    b->SetKind(bkOK);
    b->OnClick = [this](TObject*) { Log.push_back("click"); };
    Settle();
    EXPECT_EQ(Pixel(b, 1, 1), Light());

    TInputSim::MouseDown(b, mbLeft, 10, 10);
    EXPECT_EQ(Pixel(b, 1, 1), Dark()) << "held";
    // x = 100 is beyond the width of 75. The button pops up although the mouse button is still
    // held.
    TInputSim::MouseMove(b, 100, 10);
    EXPECT_EQ(Pixel(b, 1, 1), Light()) << "moved off while held";
    TInputSim::MouseUp(b, mbLeft, 100, 10);
    EXPECT_TRUE(Log.empty()) << "released outside";

    TInputSim::MouseDown(b, mbLeft, 10, 10);
    TInputSim::MouseUp(b, mbLeft, 10, 10);
    EXPECT_EQ(Log, std::vector<std::string>{"click"});
    // The click also passes the kind's modal result on to the form.
    EXPECT_EQ(form->ModalResult(), mrOk);

    // Cleared so that the check for mrOk at the end can only be met by the click from the
    // keyboard.
    form->SetModalResult(mrNone);
    // The key calls name no control, unlike the mouse calls, so the button must have the focus
    // here.
    TInputSim::KeyDown(VK_SPACE);
    EXPECT_EQ(Pixel(b, 1, 1), Dark()) << "Space held";
    // The count is still 1 because Space, like the mouse, clicks on release and not on press.
    EXPECT_EQ(Log.size(), 1u);
    TInputSim::KeyUp(VK_SPACE);
    EXPECT_EQ(Pixel(b, 1, 1), Light());
    EXPECT_EQ(Log.size(), 2u);
    EXPECT_EQ(form->ModalResult(), mrOk);
}

TEST_F(ButtonsTest, ACloseButtonClosesItsForm) {
    TForm* form = NewForm();
    TBitBtn* b = TBitBtn::Create(form);
    b->SetParent(form);
    b->SetBounds(8, 8, 75, 25);
    b->SetKind(bkClose);
    Settle();
    // Checked first, so that the form being hidden afterwards is due to the click.
    ASSERT_TRUE(form->Visible());
    TInputSim::Click(b);
    EXPECT_FALSE(form->Visible());
}

// Finds where the glyph's black square is painted while enabled, then disables the button and
// checks the embossed drawing at the same place. The position is searched for and not fixed, so
// the test doesn't depend on how the glyph is centred.
TEST_F(ButtonsTest, ADisabledGlyphOfOneImageIsEmbossedAndItsTransparentColourNeverShows) {
    TForm* form = NewForm();
    TSpeedButton* b = TSpeedButton::Create(form);
    b->SetParent(form);
    b->SetBounds(8, 8, 23, 22);
    // This is the bare BMP file, without the length prefix that form text needs.
    const std::string file = SquareGlyph();
    b->Glyph()->LoadFromBytes(reinterpret_cast<const uint8_t*>(file.data()), file.size());
    // Where the black square shows while enabled.
    TPoint square{-1, -1};
    // Two pixels on each side are skipped to keep the button's frame out of the search. Going row
    // by row, the first black pixel is the square's top-left corner; the break ends the inner loop
    // and the test on square.X ends the outer one.
    for (int y = 2; y < b->Height() - 2 && square.X < 0; ++y)
        for (int x = 2; x < b->Width() - 2; ++x)
            if (Pixel(b, x, y) == clBlack) {
                square = {x, y};
                break;
            }
    // With no square found the offsets below would mean nothing, so the test stops here.
    ASSERT_GE(square.X, 0);
    b->SetEnabled(false);
    for (int y = 2; y < b->Height() - 2; ++y)
        for (int x = 2; x < b->Width() - 2; ++x) {
            // Neither the olive background nor the original black may remain anywhere inside the
            // frame.
            EXPECT_NE(Pixel(b, x, y), clOlive) << x << "," << y;
            EXPECT_NE(Pixel(b, x, y), clBlack) << x << "," << y;
        }
    // Embossing draws the shape in highlight one pixel down and right, with the shadow copy on top
    // at its own place. For the 2 x 2 square the shadow covers offsets 0 to 1 and the highlight 1
    // to 2. So (1, 1) is shadow where they overlap, (2, 2) is highlight alone, and (2, 0) is
    // touched by neither.
    EXPECT_EQ(Pixel(b, square.X, square.Y), Dark());
    EXPECT_EQ(Pixel(b, square.X + 1, square.Y + 1), Dark());
    EXPECT_EQ(Pixel(b, square.X + 2, square.Y + 2), Light());
    EXPECT_EQ(Pixel(b, square.X + 2, square.Y), Face());
}

TEST_F(ButtonsTest, PressingAGroupedSpeedButtonRaisesTheOthersOfItsGroupOnItsParentOnly) {
    TForm* form = NewForm(200, 80);
    // The form owns every button, and only the parent varies, so the fourth button can share group
    // 1 while sitting on the panel.
    auto add = [&](TWinControl* parent, int left, int group) {
        TSpeedButton* b = TSpeedButton::Create(form);
        b->SetParent(parent);
        b->SetBounds(left, 4, 23, 22);
        b->SetGroupIndex(group);
        return b;
    };
    TSpeedButton* a = add(form, 4, 1);
    TSpeedButton* b = add(form, 30, 1);
    TSpeedButton* other = add(form, 56, 2);
    TPanel* panel = TPanel::Create(form);
    panel->SetParent(form);
    panel->SetBounds(100, 0, 100, 40);
    TSpeedButton* elsewhere = add(panel, 4, 1);
    // One button is put down in each of the three sets that must be kept apart: group 1 on the
    // form, group 2 on the form, and group 1 on the panel.
    a->SetDown(true);
    other->SetDown(true);
    elsewhere->SetDown(true);
    int clicks = 0;
    b->OnClick = [&](TObject*) { ++clicks; };

    TInputSim::Click(b);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(b->Down());
    EXPECT_FALSE(a->Down()) << "same group, same parent";
    EXPECT_TRUE(other->Down()) << "another group";
    EXPECT_TRUE(elsewhere->Down()) << "another parent";
    EXPECT_EQ(Pixel(a, 0, 0), Light()) << "raised again";
    EXPECT_EQ(Pixel(b, 1, 1), Dark()) << "down";

    // The last one down stays down unless the group allows all up.
    TInputSim::Click(b);
    // The second click leaves the button down, yet OnClick still fires and the count goes to 2.
    EXPECT_TRUE(b->Down());
    EXPECT_EQ(clicks, 2);
    b->SetAllowAllUp(true);
    // Set on b but read from a, to show the setting reaches the other members of the group.
    EXPECT_TRUE(a->AllowAllUp()) << "the group shares it";
    TInputSim::Click(b);
    EXPECT_FALSE(b->Down());
}

// No group index is set, so the button can look pressed but doesn't latch: State follows the mouse
// while Down is false after the release.
TEST_F(ButtonsTest, AnUngroupedSpeedButtonIsPressedOnlyWhileHeldOverIt) {
    TForm* form = NewForm();
    TSpeedButton* b = TSpeedButton::Create(form);
    b->SetParent(form);
    b->SetBounds(8, 8, 23, 22);
    int clicks = 0;
    b->OnClick = [&](TObject*) { ++clicks; };
    EXPECT_EQ(Pixel(b, 0, 0), Light());
    TInputSim::MouseDown(b, mbLeft, 5, 5);
    EXPECT_EQ(b->State(), bsDown);
    EXPECT_EQ(Pixel(b, 1, 1), Dark());
    // x = 40 is past the width of 23. Coming back with the button still held presses it again, so
    // leaving doesn't cancel the press.
    TInputSim::MouseMove(b, 40, 5);
    EXPECT_EQ(b->State(), bsUp);
    TInputSim::MouseMove(b, 5, 5);
    EXPECT_EQ(b->State(), bsDown);
    TInputSim::MouseUp(b, mbLeft, 5, 5);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(b->Down());
    EXPECT_EQ(Pixel(b, 0, 0), Light());
    TInputSim::MouseDown(b, mbLeft, 5, 5);
    // Released outside, so the count stays at the 1 from the first press.
    TInputSim::MouseUp(b, mbLeft, 40, 5);
    EXPECT_EQ(clicks, 1) << "released outside";
}

TEST_F(ButtonsTest, AFlatSpeedButtonShowsItsFrameOnlyWhileTheMouseIsOverItOrItIsDown) {
    TForm* form = NewForm();
    TSpeedButton* b = TSpeedButton::Create(form);
    b->SetParent(form);
    b->SetBounds(8, 8, 23, 22);
    b->SetFlat(true);
    // A group lets one click leave the button down, which the last part of the test needs.
    b->SetGroupIndex(3);
    b->SetAllowAllUp(true);
    // Moves the mouse to an empty part of the form first, so the checks start with the frame
    // hidden.
    TInputSim::MouseMove(form, 150, 60);
    EXPECT_EQ(Pixel(b, 0, 0), Face());
    // (22, 21) is the bottom-right pixel of a 23 x 22 button. Checking both corners tells a raised
    // frame, light then dark, from a sunken one, dark then light.
    EXPECT_EQ(Pixel(b, 22, 21), Face());
    TInputSim::MouseMove(b, 10, 10);
    EXPECT_TRUE(b->MouseInControl());
    EXPECT_EQ(Pixel(b, 0, 0), Light());
    EXPECT_EQ(Pixel(b, 22, 21), Dark());
    TInputSim::MouseMove(form, 150, 60);
    EXPECT_FALSE(b->MouseInControl());
    EXPECT_EQ(Pixel(b, 0, 0), Face());
    TInputSim::Click(b);
    // The click leaves the mouse over the button. Moving it away shows that being down is enough
    // to keep the frame.
    TInputSim::MouseMove(form, 150, 60);
    EXPECT_TRUE(b->Down());
    EXPECT_EQ(Pixel(b, 0, 0), Dark()) << "down: sunken";
    EXPECT_EQ(Pixel(b, 22, 21), Light());
}

} // namespace

namespace {

// Glyphs of any size and image count, with extreme margins and spacings, paint inside the
// button and never outside it.
TEST_F(ButtonsTest, OddGlyphsAndLayoutsPaintOnlyInsideTheButton) {
    struct TOdd {
        int GlyphWidth, GlyphHeight, NumGlyphs, Margin, Spacing;
        TButtonLayout Layout;
    };
    // Each row strains one thing: 3 pixels shared by 4 images, which is less than one each; a 64 x
    // 64 glyph on a 40 x 30 button; a margin of 200, far past the edge; no margin at all; 16
    // pixels that 3 images don't divide evenly, with a spacing of 500; and a glyph of a single
    // pixel.
    const TOdd cases[] = {
        {3, 8, 4, -1, 4, blGlyphLeft},     {64, 64, 1, -1, -1, blGlyphTop},
        {16, 16, 2, 200, 4, blGlyphRight}, {16, 16, 1, 0, -1, blGlyphBottom},
        {16, 16, 3, -1, 500, blGlyphLeft}, {1, 1, 1, -1, -1, blGlyphRight},
    };
    TForm* form = NewForm(120, 60);
    for (const TOdd& c : cases) {
        // Packs the case into one number for the trace: the first row gives 3040 plus the layout's
        // value.
        SCOPED_TRACE(c.GlyphWidth * 1000 + c.NumGlyphs * 10 + c.Layout);
        TSpeedButton* b = TSpeedButton::Create(form);
        b->SetParent(form);
        // The button covers x 20 to 59 and y 10 to 39. The probes below run along y = 8 and 41 and
        // x = 18 and 61, just outside each edge, and must be moved if these bounds change.
        b->SetBounds(20, 10, 40, 30);
        b->SetCaption("Go");
        b->Glyph()->SetSize(c.GlyphWidth, c.GlyphHeight);
        b->Glyph()->Canvas()->Brush()->SetColor(clRed);
        b->Glyph()->Canvas()->FillRect(Rect(0, 0, c.GlyphWidth, c.GlyphHeight));
        b->SetNumGlyphs(c.NumGlyphs);
        b->SetMargin(c.Margin);
        b->SetSpacing(c.Spacing);
        b->SetLayout(c.Layout);
        Settle();
        // Every third pixel along each line is sampled, and all of them must still have the form's
        // own colour.
        for (int x = 0; x < 120; x += 3) {
            EXPECT_EQ(Pixel(form, x, 8), Face());
            EXPECT_EQ(Pixel(form, x, 41), Face());
        }
        for (int y = 0; y < 60; y += 3) {
            EXPECT_EQ(Pixel(form, 18, y), Face());
            EXPECT_EQ(Pixel(form, 61, y), Face());
        }
        // Removes the button so that the next case is drawn alone at the same place.
        b->Free();
    }
}

} // namespace
