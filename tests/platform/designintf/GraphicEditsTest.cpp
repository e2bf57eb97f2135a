/*
 * Tests the rows for fonts, colours, cursors, pictures and bitmaps, along with the plain painting
 * of a row. A test gets an editor from Row, reads or writes through it, then checks both widgets
 * and the designer's count of changes. The dialog callbacks are global state, so the fixture saves
 * and empties them before a test and puts them back afterwards. A test that needs dialogs installs
 * its own before calling Edit.
 */
#include <gtest/gtest.h>

#include <map>

#include "DesignFixtures.h"

namespace {

class GraphicEdits : public DesignTest {
protected:
    void SetUp() override {
        DesignTest::SetUp();
        Saved = GetDesignDialogs();
        // With no callbacks installed, Edit on a font row has nothing to run, which
        // EditWithoutDialogsChangesNothing depends on.
        SetDesignDialogs({});
    }
    void TearDown() override { SetDesignDialogs(Saved); }
    TDesignDialogs Saved;
};

TEST_F(GraphicEdits, FontRowHasTheFontsPropertiesAsSubRows) {
    auto font = Row({A, B}, "Font");
    ASSERT_TRUE(font);
    EXPECT_EQ(font->GetVisualValue(), "(TFont)");
    std::vector<std::string> names;
    std::map<std::string, TOwned<TPropertyEditor>> sub;
    font->GetProperties([&](TPropertyEditor* e) {
        // The name is read first, then the map takes ownership of the editor, which keeps the
        // sub-rows usable after GetProperties returns.
        names.push_back(e->GetName());
        sub[e->GetName()].reset(e);
    });
    EXPECT_EQ(names, (std::vector<std::string>{"Charset", "Color", "Height", "Name", "Pitch",
                                               "Size", "Style"}));
    EXPECT_EQ(sub["Color"]->ClassName(), "TColorProperty");
    EXPECT_EQ(sub["Style"]->ClassName(), "TSetProperty");
    EXPECT_EQ(sub["Name"]->GetVisualValue(), "MS Sans Serif");
    EXPECT_EQ(sub["Size"]->GetVisualValue(), "8");
    EXPECT_EQ(sub["Charset"]->ClassName(), "TFontCharsetProperty");
    EXPECT_EQ(sub["Charset"]->GetVisualValue(), "DEFAULT_CHARSET");
    std::vector<std::string> charsets;
    sub["Charset"]->GetValues([&](const std::string& v) { charsets.push_back(v); });
    EXPECT_GE(charsets.size(), 2u);
    sub["Charset"]->SetValue("ANSI_CHARSET");
    EXPECT_EQ(B->Font()->Charset(), 0);
    // A number is accepted as well as an identifier, and reads back as the identifier when there
    // is one: 77 becomes MAC_CHARSET. 256 is refused.
    sub["Charset"]->SetValue("77");
    EXPECT_EQ(sub["Charset"]->GetVisualValue(), "MAC_CHARSET");
    EXPECT_THROW(sub["Charset"]->SetValue("256"), EPropertyError);
    sub["Style"]->SetValue("[fsBold]");
    EXPECT_EQ(A->Font()->Style(), TFontStyles{fsBold});
    EXPECT_EQ(B->Font()->Style(), TFontStyles{fsBold});
    // Two charset writes and one style write. The refused 256 adds nothing, and a write to both
    // fonts counts once.
    EXPECT_EQ(ModifiedCount(), 3);
}

TEST_F(GraphicEdits, ColoursAndCursorsByIdentifier) {
    auto color = Row({A, B}, "Color");
    EXPECT_EQ(color->GetValue(), "clBtnFace");
    std::vector<std::string> values;
    color->GetValues([&](const std::string& v) { values.push_back(v); });
    ASSERT_FALSE(values.empty());
    EXPECT_EQ(values.front(), "clBlack");
    color->SetValue("clRed");
    EXPECT_EQ(A->FColor, clRed);
    EXPECT_EQ(B->FColor, clRed);
    // A colour without an identifier is written and read back as hexadecimal text.
    color->SetValue("$00123456");
    EXPECT_EQ(color->GetValue(), "$00123456");
    EXPECT_THROW(color->SetValue("clPlaid"), EConvertError);
    EXPECT_EQ(A->FColor, 0x123456);
    // Changes B behind the editor's back. The values now differ, so the visual value is blank,
    // which also shows that it is worked out on each call.
    B->FColor = clBlue;
    EXPECT_EQ(color->GetVisualValue(), "");

    auto cursor = Row({A}, "Cursor");
    EXPECT_EQ(cursor->GetValue(), "crDefault");
    cursor->SetValue("crHandPoint");
    EXPECT_EQ(A->FCursor, crHandPoint);
    EXPECT_THROW(cursor->SetValue("crPointy"), EConvertError);
}

TEST_F(GraphicEdits, PicturesAndGraphicsShowTheirClassOrNone) {
    // Picture lacks the multi-select attribute, so Row comes back empty for two widgets.
    EXPECT_FALSE(Row({A, B}, "Picture")) << "no multi-select";
    auto picture = Row({A}, "Picture");
    auto glyph = Row({A}, "Glyph");
    EXPECT_EQ(picture->GetValue(), "(None)");
    EXPECT_EQ(glyph->GetValue(), "(None)");
    A->Picture()->Bitmap()->SetSize(4, 3);
    A->Glyph()->SetSize(2, 2);
    EXPECT_EQ(picture->GetValue(), "(TBitmap)");
    EXPECT_EQ(glyph->GetValue(), "(TBitmap)");
}

TEST_F(GraphicEdits, DialogEditsWriteOnOkAndNothingOnCancel) {
    // Static, so the lambdas below can read it without a capture and see the value it has when
    // Edit runs.
    static bool ok;
    TDesignDialogs dialogs;
    // Changes the font even when it then reports a cancel, so the test fails if the editor passes
    // in the live font instead of a copy. The picture callback does the same.
    dialogs.ExecuteFont = [](TFont* f) {
        f->SetName("Arial");
        f->SetSize(12);
        return ok;
    };
    dialogs.ExecuteColor = [](TColor& c) {
        c = clLime;
        return ok;
    };
    dialogs.ExecutePicture = [](TPicture* p) {
        p->Bitmap()->SetSize(5, 6);
        return ok;
    };
    SetDesignDialogs(dialogs);
    auto font = Row({A, B}, "Font");
    auto color = Row({A, B}, "Color");
    auto picture = Row({A}, "Picture");
    ok = false;
    font->Edit();
    color->Edit();
    picture->Edit();
    EXPECT_EQ(A->Font()->Name(), "MS Sans Serif");
    EXPECT_EQ(B->FColor, clBtnFace);
    EXPECT_EQ(picture->GetValue(), "(None)");
    EXPECT_EQ(ModifiedCount(), 0);
    ok = true;
    font->Edit();
    color->Edit();
    picture->Edit();
    EXPECT_EQ(A->Font()->Name(), "Arial");
    EXPECT_EQ(B->Font()->Name(), "Arial");
    EXPECT_EQ(B->Font()->Size(), 12);
    EXPECT_EQ(A->FColor, clLime);
    EXPECT_EQ(B->FColor, clLime);
    EXPECT_EQ(A->Picture()->Width(), 5);
    // One notification for each accepted edit: font and colour each write two widgets but count
    // once.
    EXPECT_EQ(ModifiedCount(), 3);
}

TEST_F(GraphicEdits, EditWithoutDialogsChangesNothing) {
    auto font = Row({A}, "Font");
    font->Edit();
    EXPECT_EQ(ModifiedCount(), 0);
}

TEST_F(GraphicEdits, PlainPaintingWritesTheVisualValueClippedToTheCell) {
    A->FCaption = "Hello";
    auto caption = Row({A}, "Caption");
    TOwned<TBitmap> cell(TBitmap::Create());
    cell->SetSize(150, 16);
    TCanvas* canvas = cell->Canvas();
    canvas->Brush()->SetColor(clWhite);
    canvas->Font()->SetColor(clBlack);
    TDrawTrace trace;
    canvas->SetTrace(&trace);
    caption->PropDrawValue(canvas, Rect(0, 0, 150, 16), false);
    caption->PropDrawName(canvas, Rect(0, 0, 150, 16), false);
    // Detached here because trace is destroyed before cell, whose canvas would otherwise keep a
    // dangling pointer.
    canvas->SetTrace(nullptr);
    ASSERT_EQ(trace.Lines.size(), 2u) << trace.Text();
    // rfind with position 0 is a prefix test. The value is drawn at 1,1 with the cell as clip and
    // opaque background; the name starts one pixel further right, at 2,1.
    EXPECT_EQ(trace.Lines[0].rfind("ExtTextOut(1,1,ETO_CLIPPED|ETO_OPAQUE,(0,0,150,16),", 0), 0u)
        << trace.Lines[0];
    EXPECT_NE(trace.Lines[0].find("Hello"), std::string::npos);
    EXPECT_EQ(trace.Lines[1].rfind("ExtTextOut(2,1,", 0), 0u) << trace.Lines[1];
    EXPECT_NE(trace.Lines[1].find("Caption"), std::string::npos);

    // Pixels: text ink lies inside the cell, right of its first column.
    TOwned<TBitmap> plain(TBitmap::Create());
    plain->SetSize(40, 16);
    plain->Canvas()->Brush()->SetColor(clWhite);
    plain->Canvas()->Font()->SetColor(clBlack);
    caption->PropDrawValue(plain->Canvas(), Rect(0, 0, 40, 16), false);
    int ink = 0, firstColumnInk = 0;
    // The brush is white, so a pixel of another colour counts as text. Column 0 must stay clear
    // because the text starts at x = 1.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 40; ++x)
            if (plain->Canvas()->Pixels(x, y) != clWhite) {
                ++ink;
                if (x == 0) ++firstColumnInk;
            }
    EXPECT_GT(ink, 10);
    EXPECT_EQ(firstColumnInk, 0);
}

} // namespace
