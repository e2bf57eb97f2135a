#include <gtest/gtest.h>

#include "Designer.h"
#include "InspectorEditorRule.h"
#include "InspectorFixtures.h"
#include "InspectorPaint.h"

namespace {

// Leaves the canvas red and bold, as package editors may.
class TTestLoudCaption : public TCaptionProperty {
    KVR_CLASS(TTestLoudCaption, TCaptionProperty)
public:
    using TCaptionProperty::TCaptionProperty;
    void PropDrawValue(TCanvas* canvas, const TRect& rect, bool) override {
        canvas->Brush()->SetColor(clRed);
        canvas->Font()->SetStyle({fsBold});
        canvas->FillRect(rect);
    }
};
KVR_IMPLEMENT_DESIGN_CLASS(TTestLoudCaption, TCaptionProperty) {}

class InspectorPaint : public ::testing::Test {
protected:
    void SetUp() override {
        Root.reset(TTestDesignForm::Create(nullptr));
        Root->SetName("Form1");
        Button = TTestButton::Create(Root.get());
        Button->SetName("Button1");
        Button->FCaption = "Go";
        Designer = TDesignerRef(new TFormDesigner(Root.release()));
        Designer->SetSelections({Button});
    }
    TOwned<TTestDesignForm> Root;
    TTestButton* Button = nullptr;
    TDesignerRef Designer;
};

TEST_F(InspectorPaint, EveryValueCellGetsTheInspectorsBrushAndFont) {
    std::vector<TEditorRegistrationRecord> records = {
        {TypeInfoTCaption(), nullptr, "", TTestLoudCaption::StaticClass()}};
    InstallEditorRule(records);
    TObjectInspector inspector(Designer.get());
    TInspectorLayout layout;
    TOwned<TBitmap> bitmap(TBitmap::Create());
    bitmap->SetSize(layout.Width, InspectorHeight(inspector, layout));
    TDrawTrace trace;
    bitmap->Canvas()->SetTrace(&trace);
    PaintInspector(inspector, bitmap->Canvas(), layout);
    bitmap->Canvas()->SetTrace(nullptr);
    RemoveEditorRule();

    // Row 0 is Caption (red), row 1 Default: its value cell starts at (121, 17).
    EXPECT_EQ(bitmap->Canvas()->Pixels(200, 8), clRed);
    EXPECT_EQ(bitmap->Canvas()->Pixels(200, 20), ColorToRGB(clWindow));
    std::string defaultCell;
    for (const std::string& line : trace.Lines)
        if (line.rfind("ExtTextOut(122,18,", 0) == 0) defaultCell = line;
    ASSERT_FALSE(defaultCell.empty()) << trace.Text();
    EXPECT_NE(defaultCell.find("(121,17,300,33)"), std::string::npos) << defaultCell;
    EXPECT_NE(defaultCell.find("\"False\""), std::string::npos) << defaultCell;
    EXPECT_NE(defaultCell.find("MS Sans Serif"), std::string::npos) << defaultCell;
    EXPECT_EQ(defaultCell.find(",bold"), std::string::npos) << defaultCell;
    EXPECT_NE(defaultCell.find("bk=clWhite"), std::string::npos) << defaultCell;
}

TEST_F(InspectorPaint, ValueCellAloneAndTheWholeInspectorAsABitmap) {
    TObjectInspector inspector(Designer.get());
    inspector.Expand("Edges");
    TOwned<TBitmap> cell(TBitmap::Create());
    cell->SetSize(150, 16);
    TDrawTrace trace;
    cell->Canvas()->SetTrace(&trace);
    PaintValueCell(inspector.Row("Caption"), cell->Canvas(), Rect(0, 0, 150, 16));
    cell->Canvas()->SetTrace(nullptr);
    ASSERT_EQ(trace.Lines.size(), 1u) << trace.Text();
    EXPECT_EQ(trace.Lines[0].rfind("ExtTextOut(1,1,ETO_CLIPPED|ETO_OPAQUE,(0,0,150,16),\"Go\")", 0),
              0u)
        << trace.Lines[0];

    TInspectorLayout layout;
    TOwned<TBitmap> all(RenderInspector(inspector, layout));
    EXPECT_EQ(all->Width(), 300);
    EXPECT_EQ(all->Height(), static_cast<int>(inspector.VisibleRows().size()) * 17);
    // The column divider and a row line.
    EXPECT_EQ(all->Canvas()->Pixels(119, 5), ColorToRGB(clBtnShadow));
    EXPECT_EQ(all->Canvas()->Pixels(200, 16), ColorToRGB(clBtnFace));
}

} // namespace
