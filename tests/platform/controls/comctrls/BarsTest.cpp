// The bars of the common controls as form files hold them: each read from the text the IDE
// of that time wrote, written back unchanged and shown in the classic look.
#include "ViewFixture.h"

#include "classes/Reader.h"
#include "classes/Writer.h"
#include "controls/StdCtrls.h"

namespace {

// One row of the test's table. Text serves as both the input and the expected output, so a case
// passes only when the writer prints it back byte for byte. Others is put in front of Text for
// reading and taken out again before the comparison.
struct TBarCase {
    const char* Name; // also the expected picture's name
    int ClientWidth, ClientHeight;
    // Gives the form a bsSizeable border; StatusBarPanels is the one case that sets it.
    bool Sizeable;
    // The form's children as the file holds them.
    std::string Text;
    // Components of other classes read before them (not compared).
    std::string Others = "";
};

// Since the written text must equal Text, each case lists its properties in the order the writer
// prints them and leaves out those the writer omits. Positions have to agree with the layout as
// well. Edit1 starts at 8 and is 105 wide, so UpDown1, its associate, sits at 113. In
// ToolBarButtons the drop-down button at 23 reaches to 61, the separator adds 8 and the next
// button starts at 69. In ToolBarFlatCaptions Indent 4 plus ButtonWidth 48 gives 52, and Wrap on
// the second button sends the third to Top 38, one ButtonHeight down.
std::vector<TBarCase> BarCases() {
    return {
        {"ProgressBars", 180, 60, false,
         "object ProgressBar1: TProgressBar\n"
         "  Left = 8\n  Top = 8\n  Width = 150\n  Height = 16\n"
         "  Position = 45\n  TabOrder = 0\nend\n"
         "object ProgressBar2: TProgressBar\n"
         "  Left = 8\n  Top = 32\n  Width = 150\n  Height = 17\n"
         "  Max = 200\n  Position = 150\n  Smooth = True\n  Step = 5\n  TabOrder = 1\nend\n"
         "object ProgressBar3: TProgressBar\n"
         "  Left = 164\n  Top = 8\n  Width = 12\n  Height = 48\n"
         "  Min = 10\n  Max = 20\n  Orientation = pbVertical\n  Position = 15\n"
         "  TabOrder = 2\nend\n"},
        {"TrackBars", 220, 110, false,
         "object TrackBar1: TTrackBar\n"
         "  Left = 8\n  Top = 8\n  Width = 150\n  Height = 45\n"
         "  Max = 20\n  Position = 6\n  SelEnd = 12\n  SelStart = 4\n  TabOrder = 0\nend\n"
         "object TrackBar2: TTrackBar\n"
         "  Left = 8\n  Top = 56\n  Width = 150\n  Height = 45\n"
         "  Frequency = 2\n  Position = 10\n  TabOrder = 1\n  TickMarks = tmBoth\nend\n"
         "object TrackBar3: TTrackBar\n"
         "  Left = 168\n  Top = 8\n  Width = 45\n  Height = 96\n"
         "  Orientation = trVertical\n  PageSize = 5\n  Position = 3\n  TabOrder = 2\n"
         "  ThumbLength = 16\n  TickMarks = tmTopLeft\nend\n"},
        {"UpDowns", 180, 70, false,
         "object UpDown1: TUpDown\n"
         "  Left = 113\n  Top = 8\n  Width = 16\n  Height = 21\n"
         "  Associate = Edit1\n  Min = 1000\n  Max = 5000\n  Increment = 250\n"
         "  Position = 1250\n  TabOrder = 1\nend\n"
         "object UpDown2: TUpDown\n"
         "  Left = 8\n  Top = 40\n  Width = 40\n  Height = 20\n"
         "  Orientation = udHorizontal\n  TabOrder = 2\n  Wrap = True\nend\n",
         "object Edit1: TEdit\n  Left = 8\n  Top = 8\n  Width = 105\n  Height = 21\n"
         "  TabOrder = 0\n  Text = '1,250'\nend\n"},
        {"StatusBarPanels", 300, 60, true,
         "object StatusBar1: TStatusBar\n"
         "  Left = 0\n  Top = 41\n  Width = 300\n  Height = 19\n"
         "  Panels = <\n"
         "    item\n      Text = 'Ready'\n      Width = 120\n    end\n"
         "    item\n      Alignment = taCenter\n      Bevel = pbRaised\n"
         "      Text = 'NUM'\n      Width = 50\n    end\n"
         "    item\n      Bevel = pbNone\n      Text = 'Line 12'\n      Width = 50\n    end>\n"
         "  SimplePanel = False\nend\n"},
        {"StatusBarSimple", 300, 60, false,
         "object StatusBar1: TStatusBar\n"
         "  Left = 0\n  Top = 41\n  Width = 300\n  Height = 19\n"
         "  Panels = <>\n"
         "  SimplePanel = True\n  SimpleText = 'Copying files...'\nend\n"},
        {"ToolBarButtons", 260, 80, false,
         // Components that are no controls come after the controls.
         "object ToolBar1: TToolBar\n"
         "  Left = 0\n  Top = 0\n  Width = 260\n  Height = 29\n"
         "  Caption = 'ToolBar1'\n  TabOrder = 0\n"
         "  object ToolButton1: TToolButton\n"
         "    Left = 0\n    Top = 2\n    Caption = 'New'\n    ImageIndex = 0\n  end\n"
         "  object ToolButton2: TToolButton\n"
         "    Left = 23\n    Top = 2\n    Caption = 'Open'\n    DropdownMenu = PopupMenu1\n"
         "    ImageIndex = 1\n    Style = tbsDropDown\n  end\n"
         "  object ToolButton3: TToolButton\n"
         "    Left = 61\n    Top = 2\n    Width = 8\n    Caption = 'ToolButton3'\n"
         "    ImageIndex = 2\n    Style = tbsSeparator\n  end\n"
         "  object ToolButton4: TToolButton\n"
         "    Left = 69\n    Top = 2\n    Caption = 'Bold'\n    Down = True\n"
         "    ImageIndex = 2\n    Style = tbsCheck\n  end\n"
         "  object ToolButton5: TToolButton\n"
         "    Left = 92\n    Top = 2\n    Caption = 'Off'\n    Enabled = False\n"
         "    ImageIndex = 0\n  end\nend\n"
         "object PopupMenu1: TPopupMenu\n  Left = 16\n  Top = 40\nend\n"},
        {"ToolBarFlatCaptions", 260, 100, false,
         "object ToolBar1: TToolBar\n"
         "  Left = 0\n  Top = 0\n  Width = 260\n  Height = 84\n"
         "  ButtonHeight = 38\n  ButtonWidth = 48\n  Caption = 'ToolBar1'\n"
         "  EdgeBorders = []\n  Flat = True\n  Indent = 4\n  ShowCaptions = True\n"
         "  TabOrder = 0\n"
         "  object ToolButton1: TToolButton\n"
         "    Left = 4\n    Top = 0\n    Caption = 'Back'\n    ImageIndex = 0\n  end\n"
         "  object ToolButton2: TToolButton\n"
         "    Left = 52\n    Top = 0\n    Caption = 'Next'\n    ImageIndex = 1\n"
         "    Wrap = True\n  end\n"
         "  object ToolButton3: TToolButton\n"
         "    Left = 4\n    Top = 38\n    Width = 8\n    Caption = 'ToolButton3'\n"
         "    ImageIndex = 2\n    Style = tbsDivider\n  end\n"
         "  object ToolButton4: TToolButton\n"
         "    Left = 12\n    Top = 38\n    Caption = 'Stop'\n    ImageIndex = 2\n  end\nend\n"},
    };
}

// Shifts each line two spaces to the right so that the text nests inside the form's object:
// "a\nb\n" becomes "  a\n  b\n". The text must end with a newline, because the loop moves on by
// finding the next one. An empty text gives an empty result.
std::string Indented(const std::string& text) {
    std::string out;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        // The + 1 takes the newline along with its line.
        out += "  " + text.substr(start, end - start + 1);
        start = end + 1;
    }
    return out;
}

// Three 16 x 16 images: a red, a green and a blue square on a transparent ground.
TOwned<TImageList> ThreeImages() {
    // Created without an owner component, so the TOwned handle is what keeps the list.
    TOwned<TImageList> list(TImageList::Create(nullptr));
    TOwned<TBitmap> strip(TBitmap::Create());
    strip->SetWidth(48);
    strip->SetHeight(16);
    TCanvas* c = strip->Canvas();
    // The ground is filled with the very colour that AddMasked takes as its mask below; with
    // another colour it would show up around the squares.
    c->Brush()->SetColor(clFuchsia);
    c->FillRect(Rect(0, 0, 48, 16));
    const TColor colors[] = {clRed, clGreen, clBlue};
    for (int i = 0; i < 3; ++i) {
        c->Brush()->SetColor(colors[i]);
        // FillRect leaves out the right and bottom edge, so each square is 10 x 10 with 3 pixels
        // of ground around it: for i = 1 it covers x from 19 to 28.
        c->FillRect(Rect(i * 16 + 3, 3, i * 16 + 13, 13));
    }
    // The 48 pixel strip is cut into images of the list's width, which gives the indexes 0, 1 and
    // 2 that the tool buttons name as ImageIndex.
    list->AddMasked(strip.get(), clFuchsia);
    return list;
}

// Adds nothing to the common fixture; it gives the test its suite name.
class BarsTest : public ViewTest {};

// For each case the order is read, write, compare, then paint. A failure in one case does not stop
// the next, as the checks are EXPECTs.
TEST_F(BarsTest, EachBarReadsWritesBackAndPaintsTheClassicLook) {
    // Made once before the loop, so the list is alive whenever a tool bar paints with it.
    TOwned<TImageList> images = ThreeImages();
    for (const TBarCase& c : BarCases()) {
        SCOPED_TRACE(c.Name);
        TForm* form = NewForm(c.ClientWidth, c.ClientHeight);
        if (c.Sizeable) form->SetBorderStyle(bsSizeable);
        // A border change can alter the client area, so the size is set again after it; the
        // picture depends on the exact client size.
        form->SetClientSize(c.ClientWidth, c.ClientHeight);
        // Others goes first, so Edit1 already exists when UpDown1 names it as its Associate.
        ReadComponentFromText("object Form1: TForm\n" + Indented(c.Others + c.Text) + "end\n", form,
                              nullptr, "bars.dfm");
        TFormObjectNode tree = WriteComponentTree(form);
        std::string written;
        // The written children are joined in the form's order, without those that came from
        // Others. The colon ends the name in the search, so a child called Edit would not be taken
        // for Edit1.
        for (const TFormObjectNode& child : tree.Children)
            if (c.Others.find("object " + child.Name + ":") == std::string::npos)
                written += PrintFormText(child);
        EXPECT_EQ(written, c.Text);
        // The images are assigned after the comparison because the case texts hold no Images line.
        // Forms without a tool bar pass through this loop untouched.
        for (int i = 0; i < form->ComponentCount(); ++i)
            if (auto* bar = dynamic_cast<TToolBar*>(form->Components(i)))
                bar->SetImages(images.get());
        EXPECT_TRUE(LooksLike(form, c.Name));
    }
}

} // namespace
