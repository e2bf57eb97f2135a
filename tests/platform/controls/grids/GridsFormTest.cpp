// Grids as form files hold them, as they look, and their cells from code.
#include "GridsFixture.h"

#include <functional>

namespace {

struct TFormCase {
    const char* Image;
    std::string Text; // the component as the form file holds it
    // Cells and state from code, after reading (not stored in the file).
    std::function<void(TCustomGrid*)> Setup;
};

std::vector<TFormCase> FormCases() {
    return {
        {"StringGridDefaults",
         "object StringGrid1: TStringGrid\n"
         "  Left = 8\n  Top = 8\n  Width = 320\n  Height = 120\n  TabOrder = 0\n"
         "end\n",
         [](TCustomGrid* g) {
             auto* grid = static_cast<TStringGrid*>(g);
             grid->Rows(0)->SetCommaText(",Name,Size,Kind,Date");
             grid->Cols(0)->SetCommaText(",1,2,3,4");
             grid->SetCells(1, 1, "readme.txt");
             grid->SetCells(2, 1, "1024");
             grid->SetCells(1, 2, "a name longer than its cell");
         }},
        {"StringGridSized",
         "object Grid2: TStringGrid\n"
         "  Left = 8\n  Top = 8\n  Width = 300\n  Height = 130\n"
         "  ColCount = 4\n  DefaultRowHeight = 18\n  FixedCols = 0\n  RowCount = 12\n"
         "  Options = [goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect, "
         "goColSizing, goEditing, goTabs]\n"
         "  ScrollBars = ssVertical\n  TabOrder = 0\n"
         "  ColWidths = (\n    40\n    120\n    64\n    64)\n"
         "  RowHeights = (\n    22\n    18\n    18\n    18\n    18\n    18\n    18\n    18\n"
         "    18\n    18\n    18\n    18)\n"
         "end\n",
         [](TCustomGrid* g) {
             auto* grid = static_cast<TStringGrid*>(g);
             grid->Rows(0)->SetCommaText("No,Customer,City,Total");
             for (int r = 1; r < 12; ++r)
                 grid->Rows(r)->SetCommaText(IntToStr(r) + ",Customer" + IntToStr(r) + ",Town,$" +
                                             IntToStr(r * 10));
             grid->SetSelection({1, 2, 2, 3}); // unfocused: the whole range in highlight
         }},
        {"DrawGrid",
         "object DrawGrid1: TDrawGrid\n"
         "  Left = 8\n  Top = 8\n  Width = 200\n  Height = 100\n  BorderStyle = bsNone\n"
         "  Color = clInfoBk\n  ColCount = 3\n  DefaultColWidth = 40\n  DefaultRowHeight = 20\n"
         "  FixedColor = clAppWorkSpace\n  RowCount = 3\n  GridLineWidth = 3\n"
         "  Options = [goFixedVertLine, goFixedHorzLine, goVertLine, goRangeSelect]\n"
         "  ScrollBars = ssNone\n  TabOrder = 0\n"
         "end\n",
         [](TCustomGrid* g) {
             auto* grid = static_cast<TDrawGrid*>(g);
             grid->OnDrawCell = [grid](TObject*, int c, int r, TRect rect, TGridDrawState) {
                 if (c != r) return;
                 grid->Canvas()->Brush()->SetColor(clRed);
                 grid->Canvas()->FillRect(
                     Rect(rect.Left + 4, rect.Top + 4, rect.Right - 4, rect.Bottom - 4));
             };
         }},
    };
}

} // namespace

// Each read from its text, written back byte for byte and shown as the picture has it.
TEST_F(GridTest, FormsReadWriteBackAndRender) {
    for (const TFormCase& c : FormCases()) {
        SCOPED_TRACE(c.Image);
        TForm* form = NewForm();
        auto* grid = static_cast<TCustomGrid*>(ReadOnto(form, c.Text));
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(Written(form), c.Text);
        c.Setup(grid);
        // Cells are the program's: the file stays the same with them.
        EXPECT_EQ(Written(form), c.Text);
        EXPECT_TRUE(LooksLike(grid, c.Image));
    }
}

TEST_F(GridTest, ReadValuesReachTheGrid) {
    TForm* form = NewForm();
    auto* grid = static_cast<TStringGrid*>(ReadOnto(form, FormCases()[1].Text));
    EXPECT_EQ(grid->ColCount(), 4);
    EXPECT_EQ(grid->RowCount(), 12);
    EXPECT_EQ(grid->FixedCols(), 0);
    EXPECT_EQ(grid->FixedRows(), 1);
    EXPECT_EQ(grid->ColWidths(1), 120);
    EXPECT_EQ(grid->RowHeights(0), 22);
    EXPECT_EQ(grid->RowHeights(5), 18);
    EXPECT_TRUE(grid->Options().Contains(goTabs));
    EXPECT_EQ(grid->ScrollBars(), ssVertical);
    EXPECT_NE(Style(grid) & WS_VSCROLL, 0u);
    EXPECT_EQ(Style(grid) & WS_HSCROLL, 0u);
}

TEST_F(GridTest, AFreshGridStoresNothingButItsPlaceAndSizesOnlyWhenOneDiffers) {
    TStringGrid* grid = NewGrid(320, 120, false);
    EXPECT_EQ(grid->ColCount(), 5);
    EXPECT_EQ(grid->RowCount(), 5);
    EXPECT_EQ(grid->FixedCols(), 1);
    EXPECT_EQ(grid->FixedRows(), 1);
    EXPECT_EQ(grid->DefaultColWidth(), 64);
    EXPECT_EQ(grid->DefaultRowHeight(), 24);
    EXPECT_EQ(grid->GridLineWidth(), 1);
    EXPECT_EQ(grid->Options(), (TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine,
                                             goHorzLine, goRangeSelect}));
    EXPECT_EQ(grid->ScrollBars(), ssBoth);
    EXPECT_EQ(grid->FixedColor(), clBtnFace);
    EXPECT_EQ(grid->BorderStyle(), bsSingle);
    EXPECT_TRUE(grid->DefaultDrawing());
    EXPECT_EQ(grid->Color(), clWindow);
    EXPECT_TRUE(grid->TabStop());
    TForm* form = static_cast<TForm*>(grid->Owner());
    const std::string fresh = "object Grid1: TStringGrid\n  Left = 8\n  Top = 8\n"
                              "  Width = 320\n  Height = 120\n  TabOrder = 0\nend\n";
    EXPECT_EQ(Written(form), fresh);

    // One width set: every width is stored; set back, none is.
    grid->SetColWidths(2, 100);
    EXPECT_NE(Written(form).find("  ColWidths = (\n    64\n    64\n    100\n    64\n    64)\n"),
              std::string::npos);
    EXPECT_EQ(Written(form).find("RowHeights"), std::string::npos);
    grid->SetColWidths(2, 64);
    EXPECT_EQ(Written(form), fresh);
    // A new default width gives every column that width.
    grid->SetColWidths(3, 10);
    grid->SetDefaultColWidth(50);
    EXPECT_EQ(grid->ColWidths(3), 50);
    EXPECT_EQ(Written(form).find("ColWidths"), std::string::npos);
    // More columns than the file lists keep the default; fewer ones drop the rest.
    ReadOnto(form, "object Grid3: TStringGrid\n  ColCount = 3\n"
                   "  ColWidths = (\n    10\n    20\n    30\n    40)\nend\n");
    auto* read = form->FindComponent("Grid3")->As<TStringGrid>();
    EXPECT_EQ(read->ColWidths(2), 30);
}

TEST_F(GridTest, BadValuesInAFormFileAreClearErrors) {
    struct TBad {
        const char* Lines;
        const char* Message;
    };
    const TBad cases[] = {
        {"  FixedCols = 5\n", "Fixed column count must be less than column count"},
        {"  RowCount = 2\n  FixedRows = 3\n", "Fixed row count must be less than row count"},
        {"  ColWidths = (\n    'a')\n", "expected sizes from -1 to 32767"},
        {"  RowHeights = 4\n", "expected a list of sizes"},
        {"  ColCount = 2000000000\n", "Grid too large for operation"},
    };
    for (const TBad& c : cases) {
        SCOPED_TRACE(c.Lines);
        TForm* form = NewForm();
        try {
            ReadOnto(form, std::string("object Bad1: TStringGrid\n") + c.Lines + "end\n");
            ADD_FAILURE() << "read";
        } catch (const Exception& e) {
            EXPECT_NE(e.Message().find("grid.dfm:"), std::string::npos) << e.Message();
            EXPECT_NE(e.Message().find(c.Message), std::string::npos) << e.Message();
        }
        EXPECT_EQ(form->FindComponent("Bad1"), nullptr);
    }
}

// ---- Painting.

TEST_F(GridTest, ClassicLookOfFixedCellsLinesAndSelection) {
    TStringGrid* grid = NewGrid();
    // A fixed cell: the face, a highlight along its top and left, a shadow inside its
    // bottom and right, and a dark line after it.
    TRect fixed = grid->CellRect(1, 0);
    EXPECT_EQ(Pixel(grid, fixed.Left + 20, fixed.Top + 12), ColorToRGB(clBtnFace));
    EXPECT_EQ(Pixel(grid, fixed.Left + 20, fixed.Top), ColorToRGB(clBtnHighlight));
    EXPECT_EQ(Pixel(grid, fixed.Left, fixed.Top + 12), ColorToRGB(clBtnHighlight));
    EXPECT_EQ(Pixel(grid, fixed.Left + 20, fixed.Bottom - 1), ColorToRGB(clBtnShadow));
    EXPECT_EQ(Pixel(grid, fixed.Right, fixed.Top + 12), ColorToRGB(clBlack));
    EXPECT_EQ(Pixel(grid, fixed.Left + 20, fixed.Bottom), ColorToRGB(clBlack));
    // Between scrolled cells: light lines on the window colour.
    TRect cell = grid->CellRect(2, 1);
    EXPECT_EQ(Pixel(grid, cell.Right, cell.Top + 12), ColorToRGB(clSilver));
    EXPECT_EQ(Pixel(grid, cell.Left + 30, cell.Bottom), ColorToRGB(clSilver));
    EXPECT_EQ(Pixel(grid, cell.Left + 40, cell.Top + 12), ColorToRGB(clWindow));
    // Without the focus the current cell is shown selected; with it, in a dotted frame.
    TRect current = grid->CellRect(1, 1);
    EXPECT_EQ(Pixel(grid, current.Left + 40, current.Top + 12), ColorToRGB(clHighlight));
    grid->SetFocus();
    EXPECT_EQ(Pixel(grid, current.Left + 40, current.Top + 12), ColorToRGB(clWindow));
    EXPECT_TRUE(LooksLike(grid, "StringGridFocused"));
    // The other cells of a range stay highlighted.
    grid->SetSelection({1, 1, 2, 2});
    EXPECT_EQ(Pixel(grid, cell.Left + 40, cell.Top + 12), ColorToRGB(clHighlight));
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_EQ(Pixel(grid, current.Left + 40, current.Top + 12), ColorToRGB(clHighlight));
}

TEST_F(GridTest, DrawCellIsToldEachCellsState) {
    TForm* form = NewForm();
    TDrawGrid* grid = TDrawGrid::Create(form);
    grid->SetBounds(8, 8, 200, 100);
    grid->SetColCount(3);
    grid->SetRowCount(3);
    grid->SetParent(form);
    grid->SetSelection({1, 1, 2, 1});
    grid->SetFocus();
    SettleWindows();
    Strings drawn;
    grid->OnDrawCell = [&](TObject*, int c, int r, TRect rect, TGridDrawState state) {
        std::string s = IntToStr(c) + "," + IntToStr(r);
        if (state.Contains(gdFixed)) s += " fixed";
        if (state.Contains(gdSelected)) s += " selected";
        if (state.Contains(gdFocused)) s += " focused";
        EXPECT_EQ(rect, grid->CellRect(c, r));
        drawn.push_back(s);
    };
    grid->Invalidate();
    SettleWindows();
    EXPECT_EQ(drawn, (Strings{"0,0 fixed", "1,0 fixed", "2,0 fixed", "0,1 fixed", "1,1 selected",
                              "2,1 selected focused", "0,2 fixed", "1,2", "2,2"}));
}

// ---- Cells from code.

TEST_F(GridTest, CellsRowsColsAndObjects) {
    TStringGrid* grid = NewGrid(340, 130, false);
    grid->Rows(1)->SetCommaText("a,b,\"c d\"");
    EXPECT_EQ(grid->Cells(2, 1), "c d");
    EXPECT_EQ(grid->Cols(1)->Get(1), "b");
    EXPECT_EQ(grid->Cols(1)->Count(), 5);
    EXPECT_EQ(grid->Rows(1)->CommaText(), "a,b,\"c d\",\"\",\"\"");
    grid->Cols(4)->Put(2, "x");
    EXPECT_EQ(grid->Cells(4, 2), "x");
    // Add goes on after the last cell in use; Insert and Delete do not fit a grid.
    EXPECT_EQ(grid->Rows(1)->Add("e"), 3);
    EXPECT_EQ(grid->Cells(3, 1), "e");
    EXPECT_THROW(grid->Rows(1)->Insert(0, "z"), EInvalidGridOperation);
    EXPECT_THROW(grid->Rows(1)->Delete(0), EInvalidGridOperation);
    // Assigning a list fills the cells from the first.
    TStringList* list = TStringList::Create();
    list->SetCommaText("1,2");
    grid->SetRows(2, list);
    list->Free();
    EXPECT_EQ(grid->Cells(0, 2), "1");
    EXPECT_EQ(grid->Cells(4, 2), ""); // cleared before
    // Objects are kept per cell and never freed by the grid.
    TStringList* object = TStringList::Create();
    grid->SetObjects(3, 3, object);
    EXPECT_EQ(grid->Objects(3, 3), object);
    EXPECT_EQ(grid->Rows(3)->GetObject(3), object);
    grid->Rows(3)->Clear();
    EXPECT_EQ(grid->Objects(3, 3), nullptr);
    object->Free();
    // Outside the grid: reading gives nothing, writing is an error.
    EXPECT_EQ(grid->Cells(9, 9), "");
    EXPECT_THROW(grid->SetCells(5, 0, "x"), EInvalidGridOperation);
    EXPECT_THROW(grid->Rows(5), EInvalidGridOperation);
    // Cells outside a smaller grid go; growing again shows them empty.
    grid->SetColCount(3);
    grid->SetColCount(5);
    EXPECT_EQ(grid->Cells(3, 1), "");
    EXPECT_EQ(grid->Cells(1, 1), "b");
    // Too few columns for the fixed ones take fixed ones away.
    grid->SetColCount(1);
    EXPECT_EQ(grid->FixedCols(), 0);
    EXPECT_THROW(grid->SetFixedCols(1), EInvalidGridOperation);
}
