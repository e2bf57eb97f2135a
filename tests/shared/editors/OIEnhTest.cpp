/*
 * Tests the boolean, set and font editors by painting them into traced cells and reading back the
 * drawing calls and pixels. Boolean and set element cells share one pattern of three calls:
 * background fill, text, check box. Two small subclasses open up what the stock editors keep
 * closed: one returns a value text the test picks, the other shows the set's element type. Trace
 * lines are read by position, so the order of the drawing calls is under test along with their
 * arguments.
 */
#include "EditorFixtures.h"

namespace {

// A boolean editor whose value text the test chooses.
class TTextBoolProperty : public TKVRBoolProperty {
    KVR_CLASS(TTextBoolProperty, TKVRBoolProperty)
public:
    using TKVRBoolProperty::TKVRBoolProperty;
    // Assigned after MakeEditor and before painting; until then it is empty, which paints as
    // checked.
    std::string Text;
    std::string GetValue() override { return Text; }
};

class TProbeSetProperty : public TKVRSetProperty {
    KVR_CLASS(TProbeSetProperty, TKVRSetProperty)
public:
    using TKVRSetProperty::TKVRSetProperty;
    PTypeInfo ElementType() const { return FElementType; }
};

// The box runs from 1 to 14, right edge exclusive, so it is 13 x 13, as CheckWidth and
// CheckHeight. The line is compared whole, so a change to the trace's wording breaks these tests.
const char* const Checked = "DrawFrameControl(1,1,14,14,DFC_BUTTON,DFCS_BUTTONCHECK|DFCS_CHECKED)";
const char* const Unchecked = "DrawFrameControl(1,1,14,14,DFC_BUTTON,DFCS_BUTTONCHECK)";

} // namespace

KVR_IMPLEMENT_DESIGN_CLASS(TTextBoolProperty, TKVRBoolProperty) {}
KVR_IMPLEMENT_DESIGN_CLASS(TProbeSetProperty, TKVRSetProperty) {}

TEST_F(EditorTest, CheckBoxIsOneStripImage) {
    EXPECT_EQ(CheckWidth, 13);
    EXPECT_EQ(CheckHeight, 13);
}

TEST_F(EditorTest, BooleanCellsPaintFillTextAndBox) {
    struct Case {
        const char* what;
        // Each maker sets the subject's field first, then moves the typed editor into a base-class
        // holder through release(), so that one table can hold both editor classes.
        std::function<TOwned<TPropertyEditor>()> make;
        const char* text;
        const char* box;
    } cases[] = {
        {"WordBool true",
         [&] {
             Subject->FWide = WordBool(true);
             return TOwned<TPropertyEditor>(
                 MakeEditor<TKVRBoolProperty>(Designer.get(), Subject, "Wide").release());
         },
         "True", Checked},
        {"Boolean false",
         [&] {
             Subject->FFlag = false;
             return TOwned<TPropertyEditor>(
                 MakeEditor<TKVRBooleanProperty>(Designer.get(), Subject, "Flag").release());
         },
         "False", Unchecked},
        {"Boolean true",
         [&] {
             Subject->FFlag = true;
             return TOwned<TPropertyEditor>(
                 MakeEditor<TKVRBooleanProperty>(Designer.get(), Subject, "Flag").release());
         },
         "True", Checked},
    };
    for (const Case& c : cases) {
        TOwned<TPropertyEditor> editor = c.make();
        TCell cell;
        editor->PropDrawValue(cell.Canvas(), cell.Rect(), false);
        // Fill, text, box. The text call is opaque over the whole cell, so a box drawn before it
        // would be painted over.
        ASSERT_EQ(cell.Lines().size(), 3u) << c.what;
        EXPECT_EQ(cell.Lines()[0].rfind("FillRect(0,0,150,16)", 0), 0u)
            << c.what << ": " << cell.Lines()[0];
        // The text clipped to the cell, 2 pixels right of the box.
        EXPECT_EQ(cell.Lines()[1].rfind(
                      std::string("ExtTextOut(16,1,ETO_CLIPPED|ETO_OPAQUE,(0,0,150,16),\"") +
                          c.text + "\")",
                      0),
                  0u)
            << c.what << ": " << cell.Lines()[1];
        EXPECT_EQ(cell.Lines()[2], c.box) << c.what;
        // The check mark is black, the box's face white; an unchecked box has no black inside.
        bool mark = false;
        // Samples columns and rows 4 to 10 only, inside the frame of the box, since black frame
        // pixels would count as a mark.
        for (int y = 4; y < 11; ++y)
            for (int x = 4; x < 11; ++x)
                mark |= ColorToRGB(cell.Pixel(x, y)) == 0;
        EXPECT_EQ(mark, c.box == std::string(Checked)) << c.what;
    }
}

TEST_F(EditorTest, OnlyTheExactFalseIdentifierUnchecks) {
    // The match is case-sensitive, and neither an empty text nor "0" counts as false: the other
    // five texts in the table paint a checked box.
    struct Case {
        const char* text;
        bool checked;
    } cases[] = {{"False", false}, {"false", true}, {"FALSE", true},
                 {"", true},       {"True", true},  {"0", true}};
    for (const Case& c : cases) {
        auto editor = MakeEditor<TTextBoolProperty>(Designer.get(), Subject, "Wide");
        editor->Text = c.text;
        TCell cell;
        editor->PropDrawValue(cell.Canvas(), cell.Rect(), false);
        ASSERT_EQ(cell.Lines().size(), 3u);
        EXPECT_EQ(cell.Lines()[2], c.checked ? Checked : Unchecked) << '"' << c.text << '"';
    }
}

TEST_F(EditorTest, ALowCellKeepsTheFullBoxAndClipsTheText) {
    Subject->FWide = WordBool(true);
    auto editor = MakeEditor<TKVRBoolProperty>(Designer.get(), Subject, "Wide");
    TCell cell(150, 8, 16); // an 8-pixel cell on a 16-pixel bitmap
    editor->PropDrawValue(cell.Canvas(), cell.Rect(), false);
    EXPECT_EQ(cell.Lines().back(), Checked);
    // The box reaches below the cell; the text does not.
    EXPECT_TRUE(cell.AnyOtherThan(TRect{1, 8, 14, 14}, clWhite));
    // The bitmap starts out white and the cell covers rows 0 to 7, so rows 8 to 15 stay white
    // unless something paints past the cell. The box ends before column 14, so from column 15 on
    // only text or fill could leave a mark.
    EXPECT_FALSE(cell.AnyOtherThan(TRect{15, 8, 150, 16}, clWhite));
}

TEST_F(EditorTest, SetElementsInOrdinalOrderWithCheckBoxes) {
    Subject->FQuads = TQuads{qdEast, qdWest};
    auto editor = MakeEditor<TProbeSetProperty>(Designer.get(), Subject, "Quads");
    EXPECT_EQ(editor->ElementType(), TypeInfo<TQuad>());
    std::vector<TOwned<TPropertyEditor>> rows;
    // The callback takes ownership of each row editor; storing them in owning pointers frees them
    // at the end of the test.
    editor->GetProperties([&](TPropertyEditor* row) { rows.emplace_back(row); });
    ASSERT_EQ(rows.size(), 4u);
    const char* names[] = {"qdNorth", "qdEast", "qdSouth", "qdWest"};
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_TRUE(rows[i]->Is<TKVRSetElementProperty>());
        EXPECT_EQ(rows[i]->GetName(), names[i]);
        TCell cell;
        rows[i]->PropDrawValue(cell.Canvas(), cell.Rect(), true);
        ASSERT_EQ(cell.Lines().size(), 3u);
        // qdEast and qdWest have ordinals 1 and 3, which equal the row indexes because rows come
        // in ordinal order.
        bool in = i == 1 || i == 3;
        EXPECT_NE(cell.Lines()[1].find(in ? "\"True\"" : "\"False\""), std::string::npos)
            << cell.Lines()[1];
        EXPECT_EQ(cell.Lines()[2], in ? Checked : Unchecked) << names[i];
    }
    std::vector<std::string> values;
    editor->GetValues([&](const std::string& v) { values.push_back(v); });
    // Two pointers into the array act as a range here, giving a vector of its four names.
    EXPECT_EQ(values, (std::vector<std::string>{names, names + 4}));
}

TEST_F(EditorTest, FontValueTextIsNameAndSize) {
    Subject->FFont->SetName("MS Sans Serif");
    Subject->FFont->SetSize(8);
    EXPECT_EQ(MakeEditor<TKVRFontProperty>(Designer.get(), Subject, "Font")->GetValue(),
              "MS Sans Serif, 8");
    Subject->FFont->SetName("Arial");
    Subject->FFont->SetSize(24);
    EXPECT_EQ(MakeEditor<TKVRFontProperty>(Designer.get(), Subject, "Font")->GetValue(),
              "Arial, 24");
}

TEST_F(EditorTest, FontPreviewWritesNameSwatchAndColourName) {
    struct Case {
        TColor color;
        const char* name;
        const char* textColor; // the colour the colour's name is written in
    } cases[] = {
        {clWindowText, "clWindowText", "clWindowText"},
        {clRed, "clRed", "clRed"},
        {clBtnFace, "clBtnFace", "clWindowText"},
        {clSilver, "clSilver", "clWindowText"}, // the same RGB as clBtnFace
    };
    for (const Case& c : cases) {
        Subject->FFont->SetName("MS Sans Serif");
        Subject->FFont->SetSize(24);
        Subject->FFont->SetStyle(TFontStyles{fsBold});
        Subject->FFont->SetColor(c.color);
        auto editor = MakeEditor<TKVRFontProperty>(Designer.get(), Subject, "Font");
        TCell cell;
        // Measured before painting, because PropDrawValue leaves the canvas font bold and a later
        // measurement would use the bold widths.
        int width = cell.Canvas()->TextWidth("MS Sans Serif, 24, ");
        editor->PropDrawValue(cell.Canvas(), cell.Rect(), false);
        ASSERT_EQ(cell.Lines().size(), 4u) << c.name;
        EXPECT_EQ(cell.Lines()[0].rfind("FillRect(0,0,150,16)", 0), 0u);
        EXPECT_NE(cell.Lines()[1].find("TextOut(1,1,\"MS Sans Serif, 24, \")"), std::string::npos)
            << cell.Lines()[1];
        // Text starts at 1, and the swatch follows 2 pixels after it. With a text 80 wide, left is
        // 83, the swatch spans 83 to 93 and the colour name starts at 97.
        int left = 1 + width + 2;
        EXPECT_EQ(cell.Lines()[2].rfind("FillRect(" + std::to_string(left) + ",1," +
                                            std::to_string(left + 10) + ",15)",
                                        0),
                  0u)
            << cell.Lines()[2];
        EXPECT_EQ(ColorToRGB(cell.Pixel(left + 5, 8)), ColorToRGB(c.color)) << c.name;
        const std::string& last = cell.Lines()[3];
        EXPECT_NE(last.find("TextOut(" + std::to_string(left + 14) + ",1,\"" + c.name + "\")"),
                  std::string::npos)
            << last;
        EXPECT_NE(last.find(std::string("color=") + c.textColor), std::string::npos) << last;
        // The inspector's own size stays: a 24-point font would not fit the cell.
        EXPECT_EQ(cell.Canvas()->Font()->Height(), -11);
        EXPECT_TRUE(cell.Canvas()->Font()->Style().Contains(fsBold));
    }
}

TEST_F(EditorTest, NoFontObjectOnlyFillsTheCell) {
    auto editor = MakeEditor<TKVRFontProperty>(Designer.get(), Subject, "NoFont");
    TCell cell;
    editor->PropDrawValue(cell.Canvas(), cell.Rect(), false);
    // A null font gives no name or colour to write, so the background fill is the single call.
    ASSERT_EQ(cell.Lines().size(), 1u);
    EXPECT_EQ(cell.Lines()[0].rfind("FillRect(0,0,150,16)", 0), 0u);
}
