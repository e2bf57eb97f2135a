// The whole inspector and single cells, checked by pixels and by the drawing trace.
#include "InspectorPainter.h"
#include "CliFixtures.h"
#include "Designer.h"
#include "InspectorEditorRule.h"

namespace {

// Paints the object inspector into bitmaps and checks single pixels, the recorded drawing calls,
// or both. The fixture loads a test form and selects Widget1; each test then builds its own
// inspector on that designer. IndexOf turns a property path into a row number, and multiplying it
// by the row height of 17 gives the y coordinate from which the checks start. Pixel checks suit
// lines, buttons and backgrounds, while the trace shows fonts, text positions and control frames.
class InspectorPainterTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterClasses({TCliTestForm::StaticClass(), TCliTestWidget::StaticClass()});
        Designer = TFormDesigner::LoadFromText(CliTestFormText(), "test form");
        // Widget1 is looked up in the form just loaded, so the selection has to come last.
        Designer->SetSelections({Designer->GetRoot()->FindComponent("Widget1")});
    }
    // Counts rows in painting order under default options, so the result holds for the default
    // page and the current expansion only. A missing path records a failure but returns 0, and the
    // test goes on with the first row's pixels.
    int IndexOf(TObjectInspector& inspector, const std::string& path) {
        auto rows = PaintedRows(inspector, {});
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i]->Path() == path) return static_cast<int>(i);
        ADD_FAILURE() << "no row " << path;
        return 0;
    }
    TDesignerRef Designer;
};

} // namespace

TEST_F(InspectorPainterTest, ColumnsDividerAndRowLines) {
    TObjectInspector inspector(Designer.get());
    TInspectorPaintOptions options;
    TOwned<TBitmap> bitmap(RenderWholeInspector(inspector, options));
    const int rows = static_cast<int>(PaintedRows(inspector, {}).size());
    // Names take x = 0 to 109, the divider 110 and 111, and values 112 to 261, which makes 262 in
    // all.
    ASSERT_EQ(bitmap->Width(), 110 + 2 + 150);
    ASSERT_EQ(bitmap->Height(), rows * 17);
    TCanvas* c = bitmap->Canvas();
    for (int row = 0; row < rows; ++row) {
        // A row is 16 pixels of cell and one grid line: row 2 starts at y = 34 and has its line at
        // y = 50.
        const int top = row * 17;
        EXPECT_EQ(c->Pixels(108, top + 8), ColorToRGB(clBtnFace)) << row;
        EXPECT_EQ(c->Pixels(110, top + 8), ColorToRGB(clBtnShadow)) << row;
        EXPECT_EQ(c->Pixels(111, top + 8), ColorToRGB(clBtnHighlight)) << row;
        EXPECT_EQ(c->Pixels(260, top + 8), ColorToRGB(clWindow)) << row;
        // The grid line changes colour at the divider, so it is sampled once in each column.
        EXPECT_EQ(c->Pixels(50, top + 16), ColorToRGB(clBtnShadow)) << row;
        EXPECT_EQ(c->Pixels(255, top + 16), ColorToRGB(clBtnFace)) << row;
    }
}

TEST_F(InspectorPainterTest, ExpandGlyphIsAPlusUntilExpanded) {
    TObjectInspector inspector(Designer.get());
    TInspectorPaintOptions options;
    // Taken while the row is closed and used again after Expand, which works because the sub-rows
    // appear below Font. Rows further down have to be looked up anew.
    const int font = IndexOf(inspector, "Font");
    TOwned<TBitmap> closed(RenderWholeInspector(inspector, options));
    // The "+": a horizontal stroke from x = 2 and a vertical one at x = 5, centred on y = 8.
    EXPECT_EQ(closed->Canvas()->Pixels(3, font * 17 + 8), ColorToRGB(clBtnText));
    EXPECT_EQ(closed->Canvas()->Pixels(5, font * 17 + 6), ColorToRGB(clBtnText));

    inspector.Expand("Font");
    TOwned<TBitmap> open(RenderWholeInspector(inspector, options));
    EXPECT_EQ(open->Canvas()->Pixels(3, font * 17 + 8), ColorToRGB(clBtnText));
    // At y = 6 only the vertical stroke covers x = 5, so background here with the horizontal
    // stroke still present means a minus.
    EXPECT_EQ(open->Canvas()->Pixels(5, font * 17 + 6), ColorToRGB(clBtnFace));
    // A sub-row's name starts one indent further: its first 20 pixels stay clBtnFace.
    const int charset = IndexOf(inspector, "Font.Charset");
    for (int x = 0; x < 20; ++x)
        EXPECT_EQ(open->Canvas()->Pixels(x, charset * 17 + 8), ColorToRGB(clBtnFace)) << x;
}

TEST_F(InspectorPainterTest, SelectedDialogRowHasAnEllipsisButtonAndASunkenName) {
    TObjectInspector inspector(Designer.get());
    TInspectorPaintOptions options;
    options.SelectedPath = "Picture";
    // The check at top - 1 reads the grid line of the row above, so Picture must not be the first
    // row.
    const int row = IndexOf(inspector, "Picture");
    ASSERT_TRUE(inspector.Row("Picture").Attributes().Contains(paDialog));
    TOwned<TBitmap> bitmap(RenderWholeInspector(inspector, options));
    TCanvas* c = bitmap->Canvas();
    const int top = row * 17;
    // The button occupies the last 16 pixels; its face is clBtnFace, the dots clBtnText.
    EXPECT_EQ(c->Pixels(262 - 8, top + 4), ColorToRGB(clBtnFace));
    EXPECT_EQ(c->Pixels(254, top + 9), ColorToRGB(clBtnText));
    EXPECT_EQ(c->Pixels(250, top + 9), ColorToRGB(clBtnText));
    EXPECT_EQ(c->Pixels(258, top + 9), ColorToRGB(clBtnText));
    // Lies between the dots at 250 and 254, so a solid bar across the button would fail.
    EXPECT_EQ(c->Pixels(252, top + 9), ColorToRGB(clBtnFace));
    // The name cell: clBtnShadow above, clBtnHighlight below.
    EXPECT_EQ(c->Pixels(50, top - 1), ColorToRGB(clBtnShadow));
    // An unselected row has clBtnShadow at this spot, as its ordinary grid line.
    EXPECT_EQ(c->Pixels(50, top + 16), ColorToRGB(clBtnHighlight));
    // An unselected dialog row has no button.
    options.SelectedPath = "";
    TOwned<TBitmap> plain(RenderWholeInspector(inspector, options));
    EXPECT_EQ(plain->Canvas()->Pixels(254, top + 9), ColorToRGB(clWindow));
}

TEST_F(InspectorPainterTest, SelectedValueListRowHasADropDownButton) {
    TObjectInspector inspector(Designer.get());
    TInspectorPaintOptions options;
    options.SelectedPath = "Visible";
    ASSERT_TRUE(inspector.Row("Visible").Attributes().Contains(paValueList));
    TDrawTrace trace;
    TOwned<TBitmap> bitmap(TBitmap::Create());
    const int rows = static_cast<int>(PaintedRows(inspector, {}).size());
    // The bitmap is sized and given its trace by hand, because the trace has to be attached before
    // the painting starts.
    bitmap->SetSize(262, rows * 17);
    bitmap->Canvas()->SetTrace(&trace);
    PaintWholeInspector(inspector, bitmap->Canvas(), options);
    bitmap->Canvas()->SetTrace(nullptr);
    const int top = IndexOf(inspector, "Visible") * 17;
    // The button is 16 wide and ends at the right edge, so it starts at 262 - 16 = 246. It leaves
    // out the grid line: for row 3 it would span y = 51 to 67.
    const std::string expected = "DrawFrameControl(246," + std::to_string(top) + ",262," +
                                 std::to_string(top + 16) + ",DFC_SCROLL,DFCS_SCROLLCOMBOBOX)";
    EXPECT_NE(trace.Text().find(expected), std::string::npos) << trace.Text();
}

TEST_F(InspectorPainterTest, EveryCellStartsFromTheInspectorsCanvas) {
    // A font row leaves the canvas in another font when enhanced; whatever an editor leaves,
    // the next cell's text is written in MS Sans Serif -11 clWindowText on clWindow.
    TObjectInspector inspector(Designer.get());
    TDrawTrace trace;
    TOwned<TBitmap> bitmap(TBitmap::Create());
    bitmap->SetSize(262, static_cast<int>(PaintedRows(inspector, {}).size()) * 17);
    bitmap->Canvas()->SetTrace(&trace);
    PaintWholeInspector(inspector, bitmap->Canvas(), {});
    bitmap->Canvas()->SetTrace(nullptr);
    const int top = IndexOf(inspector, "Hint") * 17;
    std::string hintLine;
    // The quotes are part of the search, so only a call that writes exactly this text matches.
    for (const std::string& line : trace.Lines)
        if (line.find("\"Short|Long part\"") != std::string::npos) hintLine = line;
    ASSERT_FALSE(hintLine.empty()) << trace.Text();
    // One pixel in from the value column's start at 112, and one down from the row's top.
    EXPECT_NE(hintLine.find("(113," + std::to_string(top + 1)), std::string::npos) << hintLine;
    EXPECT_NE(hintLine.find("\"MS Sans Serif\",-11"), std::string::npos) << hintLine;
    EXPECT_NE(hintLine.find("color=clWindowText"), std::string::npos) << hintLine;
}

TEST_F(InspectorPainterTest, ValueCellAloneTracesOnlyTheEditor) {
    TObjectInspector inspector(Designer.get());
    TDrawTrace trace;
    TOwned<TBitmap> cell(RenderValueCell(inspector.Row("Caption"), 150, 16, false, &trace));
    EXPECT_EQ(cell->Width(), 150);
    EXPECT_EQ(cell->Height(), 16);
    // A single call means that no divider, grid line or name was drawn, and its coordinates count
    // from the cell's own corner.
    ASSERT_EQ(trace.Lines.size(), 1u) << trace.Text();
    EXPECT_NE(trace.Lines[0].find("(1,1,"), std::string::npos) << trace.Text();
    EXPECT_NE(trace.Lines[0].find("\"Hello\""), std::string::npos) << trace.Text();
    // A width of zero is refused with an exception; no empty bitmap is returned.
    EXPECT_THROW(RenderValueCell(inspector.Row("Caption"), 0, 16), EInvalidOperation);
}

TEST_F(InspectorPainterTest, EventsHaveTheirOwnPage) {
    TObjectInspector inspector(Designer.get());
    TInspectorPaintOptions events;
    events.Page = TInspectorPage::Events;
    std::vector<TInspectorRow*> rows = PaintedRows(inspector, events);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->Name(), "OnClick");
    // The default options must leave the event out, so the two pages do not overlap here.
    for (TInspectorRow* r : PaintedRows(inspector, {}))
        EXPECT_NE(r->Name(), "OnClick");
    TOwned<TBitmap> page(RenderWholeInspector(inspector, events));
    EXPECT_EQ(page->Height(), 17);
}

namespace {

// Leaves the canvas red, bold, green-penned and hatched, as package editors may.
class TCliLoudCaption : public TCaptionProperty {
    KVR_CLASS(TCliLoudCaption, TCaptionProperty)
public:
    using TCaptionProperty::TCaptionProperty;
    // Does not call the base class, so no caption text is written. FillRect uses only the brush;
    // the font and pen are changed just to be left behind for the next row.
    void PropDrawValue(TCanvas* canvas, const TRect& rect, bool) override {
        canvas->Brush()->SetColor(clRed);
        canvas->Brush()->SetStyle(bsCross);
        canvas->Font()->SetStyle({fsBold});
        canvas->Font()->SetColor(clLime);
        canvas->Font()->SetHeight(-20);
        canvas->Pen()->SetColor(clGreen);
        canvas->Pen()->SetWidth(3);
        canvas->FillRect(rect);
    }
};
KVR_IMPLEMENT_DESIGN_CLASS(TCliLoudCaption, TCaptionProperty) {}

} // namespace

TEST_F(InspectorPainterTest, WhatAnEditorLeavesOnTheCanvasDoesNotReachTheNextRow) {
    std::vector<TEditorRegistrationRecord> records = {
        {TypeInfoTCaption(), nullptr, "", TCliLoudCaption::StaticClass()}};
    // The rule lives only inside the lambda, so it covers the building of the inspector and has
    // ended before painting. The hatch found below must therefore come from the editor chosen at
    // construction.
    TObjectInspector inspector = [&] {
        TEditorRuleScope rule(records);
        return TObjectInspector(Designer.get());
    }();
    TInspectorPaintOptions options;
    const int caption = IndexOf(inspector, "Caption");
    // The checks below look one row down for Flag's value, so Flag has to follow Caption directly.
    ASSERT_EQ(IndexOf(inspector, "Flag"), caption + 1);
    TDrawTrace trace;
    TOwned<TBitmap> bitmap(TBitmap::Create());
    bitmap->SetSize(262, static_cast<int>(PaintedRows(inspector, {}).size()) * 17);
    bitmap->Canvas()->SetTrace(&trace);
    PaintWholeInspector(inspector, bitmap->Canvas(), options);
    bitmap->Canvas()->SetTrace(nullptr);
    TCanvas* c = bitmap->Canvas();
    int red = 0;
    // Covers the 150 x 16 value cell without its grid line. The hatch colours only part of those
    // 2400 pixels, hence the low threshold.
    for (int y = caption * 17; y < caption * 17 + 16; ++y)
        for (int x = 112; x < 262; ++x)
            red += c->Pixels(x, y) == clRed;
    EXPECT_GT(red, 100); // the hatch of the loud editor
    // The row after it: its name and value in the inspector's own font, on its own brushes,
    // and the grid lines one pixel wide.
    const int top = (caption + 1) * 17;
    EXPECT_EQ(c->Pixels(255, top + 8), ColorToRGB(clWindow));
    EXPECT_EQ(c->Pixels(108, top + 8), ColorToRGB(clBtnFace));
    // A pen still 3 wide would spread from the line at top + 16 onto this pixel.
    EXPECT_EQ(c->Pixels(50, top + 15), ColorToRGB(clBtnFace));
    EXPECT_EQ(c->Pixels(50, top + 16), ColorToRGB(clBtnShadow));
    std::string flagValue;
    // Other rows may also read "True", so the text position is needed to pick out Flag's call.
    for (const std::string& line : trace.Lines)
        if (line.find("\"True\"") != std::string::npos &&
            line.find("(113," + std::to_string(top + 1)) != std::string::npos)
            flagValue = line;
    ASSERT_FALSE(flagValue.empty()) << trace.Text();
    EXPECT_NE(flagValue.find("font=\"MS Sans Serif\",-11 color=clWindowText"), std::string::npos)
        << flagValue;
}
