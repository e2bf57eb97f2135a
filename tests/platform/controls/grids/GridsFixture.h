// Grids on a shown form, and what their tests check them by: the screen's pixels, committed
// pictures, a log of the grid's events and form text read and written back.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ExpectedImage.h"
#include "TestForms.h"
#include "classes/Reader.h"
#include "classes/Writer.h"
#include "controls/Grids.h"

class GridTest : public ::testing::Test {
protected:
    void SetUp() override { SetClock(&Clock); }
    void TearDown() override { EndWindowTest(Forms); }

    TForm* NewForm(int clientWidth = 360, int clientHeight = 240) {
        TForm* form = NewOwnedForm(Forms, 40, 40, clientWidth, clientHeight, "Grids");
        form->SetColor(clBtnFace);
        form->Show();
        SettleWindows();
        return form;
    }
    // A string grid at (8, 8) of that size whose cells read "c,r", its events in Log; by
    // default all 5 x 5 cells fit.
    TStringGrid* NewGrid(int width = 340, int height = 130, bool fill = true) {
        TForm* form = NewForm();
        TStringGrid* grid = TStringGrid::Create(form);
        grid->SetName("Grid1");
        grid->SetBounds(8, 8, width, height);
        grid->SetParent(form);
        if (fill) Fill(grid);
        Watch(grid);
        SettleWindows();
        return grid;
    }
    static void Fill(TStringGrid* grid) {
        for (int r = 0; r < grid->RowCount(); ++r)
            for (int c = 0; c < grid->ColCount(); ++c)
                grid->SetCells(c, r, IntToStr(c) + "," + IntToStr(r));
    }
    void Watch(TCustomDrawGrid* grid) {
        grid->OnSelectCell = [this](TObject*, int c, int r, bool& can) {
            Log.push_back("select " + IntToStr(c) + "," + IntToStr(r));
            can = !(c == RefusedCol && r == RefusedRow);
        };
        grid->OnSetEditText = [this](TObject*, int c, int r, const std::string& value) {
            Log.push_back("set " + IntToStr(c) + "," + IntToStr(r) + " '" + value + "'");
        };
        grid->OnTopLeftChanged = [this](TObject*) { Log.push_back("topleft"); };
    }
    // A client point inside a cell, a little in from its top-left corner.
    static TPoint In(TCustomGrid* grid, int col, int row) {
        TRect r = grid->CellRect(col, row);
        return {r.Left + 5, r.Top + 5};
    }
    static void ClickCell(TCustomGrid* grid, int col, int row, TShiftState shift = {}) {
        TPoint p = In(grid, col, row);
        TInputSim::Click(grid, p.X, p.Y, mbLeft, shift);
    }
    static TColor Pixel(TWinControl* control, int x, int y) {
        SettleWindows();
        return ControlPixel(control, x, y);
    }
    static ::testing::AssertionResult LooksLike(TWinControl* control, const std::string& name) {
        SettleWindows();
        return MatchesExpectedImage(RenderControlToSurface(control),
                                    std::string(KVR_TEST_DATA) + "/expected/" + name + ".png",
                                    std::string(KVR_TEST_OUTPUT) + "/" + name + ".png");
    }
    static DWORD Style(TWinControl* control) {
        return static_cast<DWORD>(GetWindowLong(control->Handle(), GWL_STYLE));
    }
    // One component's text, as a form file holds it, read onto the form; returns it.
    static TComponent* ReadOnto(TForm* form, const std::string& text) {
        std::string indented;
        for (size_t start = 0; start < text.size();) {
            size_t end = text.find('\n', start);
            indented += "  " + text.substr(start, end - start + 1);
            start = end + 1;
        }
        ReadComponentFromText("object Form1: TForm\n" + indented + "end\n", form, nullptr,
                              "grid.dfm");
        return form->ComponentCount() > 0 ? form->Components(form->ComponentCount() - 1) : nullptr;
    }
    // The text the form writes for its only child.
    static std::string Written(TForm* form) {
        TFormObjectNode tree = WriteComponentTree(form);
        return tree.Children.size() == 1 ? PrintFormText(tree.Children[0]) : std::string();
    }
    static std::string Cell(TCustomGrid* grid) {
        return IntToStr(grid->Col()) + "," + IntToStr(grid->Row());
    }

    TVirtualClock Clock;
    std::vector<TOwned<TForm>> Forms;
    std::vector<std::string> Log;
    int RefusedCol = -1, RefusedRow = -1;
};

using Strings = std::vector<std::string>;
