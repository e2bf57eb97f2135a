#include "ViewFixture.h"

#include <sstream>

#include "classes/Reader.h"
#include "classes/Writer.h"
#include "controls/ExtCtrls.h"
#include "controls/StdCtrls.h"

namespace {

class AutoScrollTest : public ViewTest {
protected:
    // The fixture's forms are dialogs, which do not scroll unless told to.
    TForm* NewAutoScrollForm(int clientWidth, int clientHeight) {
        TForm* form = NewForm(clientWidth, clientHeight);
        form->SetAutoScroll(true);
        return form;
    }
    // A 200 x 150 client with a button below it and an edit to its right.
    TForm* NewScrollingForm() {
        TForm* form = NewAutoScrollForm(200, 150);
        Button = TButton::Create(form);
        Button->SetBounds(20, 300, 75, 25);
        Button->SetParent(form);
        Edit = TEdit::Create(form);
        Edit->SetBounds(250, 20, 100, 21);
        Edit->SetParent(form);
        Settle();
        return form;
    }
    static SCROLLINFO Info(TWinControl* control, int bar) {
        SCROLLINFO si;
        si.fMask = SIF_ALL;
        GetScrollInfo(control->Handle(), bar, &si);
        return si;
    }
    static TPoint BarPoint(TForm* form, int bar, bool end) {
        TPoint origin = form->ClientOrigin();
        if (bar == SB_VERT)
            return {origin.X + form->ClientWidth() + GetSystemMetrics(SM_CXVSCROLL) / 2,
                    origin.Y + (end ? form->ClientHeight() - 3 : 3)};
        return {origin.X + (end ? form->ClientWidth() - 3 : 3),
                origin.Y + form->ClientHeight() + GetSystemMetrics(SM_CYHSCROLL) / 2};
    }
    TButton* Button = nullptr;
    TEdit* Edit = nullptr;
};

} // namespace

TEST_F(AutoScrollTest, ControlsPastTheClientAreaBringScrollBarsThatMoveThem) {
    TForm* form = NewScrollingForm();
    EXPECT_TRUE(form->AutoScroll());
    ASSERT_NE(Style(form) & WS_VSCROLL, 0u);
    ASSERT_NE(Style(form) & WS_HSCROLL, 0u);
    SCROLLINFO v = Info(form, SB_VERT);
    EXPECT_EQ(v.nMax, 324); // the button's bottom, less one
    EXPECT_EQ(v.nPage, static_cast<UINT>(form->ClientHeight()));
    EXPECT_EQ(Info(form, SB_HORZ).nMax, 349);

    TInputSim::Click(BarPoint(form, SB_VERT, true)); // the down arrow
    EXPECT_EQ(form->ScrollPos().Y, 8);
    EXPECT_EQ(Button->Top(), 292);
    EXPECT_EQ(Edit->Top(), 12);
    EXPECT_EQ(Info(form, SB_VERT).nPos, 8);
    TInputSim::Click(BarPoint(form, SB_HORZ, true)); // the right arrow
    EXPECT_EQ(Edit->Left(), 242);

    // The wheel scrolls three steps a notch; the end of the range holds.
    form->SetFocus();
    TInputSim::MouseWheel(form, -WHEEL_DELTA);
    EXPECT_EQ(form->ScrollPos().Y, 32);
    TInputSim::MouseWheel(form, -WHEEL_DELTA * 40);
    EXPECT_EQ(form->ScrollPos().Y, 325 - form->ClientHeight());
    EXPECT_EQ(Button->Top() + Button->Height(), form->ClientHeight());
    // The button shows where it now stands.
    EXPECT_EQ(Pixel(form, Button->Left() + 30, Button->Top()), ColorToRGB(clBtnHighlight));

    // Off: everything goes back and the bars go.
    form->SetAutoScroll(false);
    EXPECT_EQ(Style(form) & (WS_VSCROLL | WS_HSCROLL), 0u);
    EXPECT_EQ(Button->Top(), 300);
    EXPECT_EQ(Edit->Left(), 250);
    TInputSim::MouseWheel(form, -WHEEL_DELTA);
    EXPECT_EQ(Button->Top(), 300);
}

TEST_F(AutoScrollTest, AlignedControlsNeitherCountNorMoveAndAGrownFormNeedsNoBars) {
    TForm* form = NewAutoScrollForm(200, 150);
    TPanel* top = TPanel::Create(form);
    top->SetAlign(alTop);
    top->SetHeight(400); // taller than the form, but aligned
    top->SetParent(form);
    Settle();
    EXPECT_EQ(Style(form) & WS_VSCROLL, 0u);

    TButton* low = TButton::Create(form);
    low->SetBounds(10, 180, 75, 25);
    low->SetParent(form);
    Settle();
    ASSERT_NE(Style(form) & WS_VSCROLL, 0u);
    EXPECT_EQ(Style(form) & WS_HSCROLL, 0u);
    form->SetScrollPos({0, 40});
    EXPECT_EQ(low->Top(), 140);
    EXPECT_EQ(top->Top(), 0);
    // Made tall enough, the form needs no bar and the button comes back.
    form->SetClientHeight(260);
    Settle();
    EXPECT_EQ(Style(form) & WS_VSCROLL, 0u);
    EXPECT_EQ(form->ScrollPos().Y, 0);
    EXPECT_EQ(low->Top(), 180);
}

TEST_F(AutoScrollTest, ScrollInViewBringsAControlIntoTheClientArea) {
    TForm* form = NewScrollingForm();
    form->ScrollInView(Button);
    EXPECT_EQ(Button->Top() + Button->Height(), form->ClientHeight());
    form->ScrollInView(Edit);
    EXPECT_GE(Edit->Top(), 0);
    EXPECT_LE(Edit->Left() + Edit->Width(), form->ClientWidth());
}

TEST_F(AutoScrollTest, AFormScrollsWhenSizeableAndFilesStateOnlyWhatDiffers) {
    // Form files of sizeable forms store the outer size, of fixed ones the client size.
    struct Case {
        const char* Text;    // after the header
        bool AutoScroll;     // as read
        const char* Written; // the lines about scrolling and size, as written back
    } cases[] = {
        {"  Width = 300\n  Height = 200\n", true, "  Width = 300\n  Height = 200\n"},
        {"  BorderStyle = bsDialog\n  ClientHeight = 120\n  ClientWidth = 200\n", false,
         "  BorderStyle = bsDialog\n  ClientHeight = 120\n  ClientWidth = 200\n"},
        {"  AutoScroll = False\n  ClientHeight = 120\n  ClientWidth = 200\n", false,
         "  AutoScroll = False\n  ClientHeight = 120\n  ClientWidth = 200\n"},
        {"  Width = 300\n  Height = 200\n  AutoScroll = True\n  BorderStyle = bsDialog\n", true,
         "  Width = 300\n  Height = 200\n  AutoScroll = True\n  BorderStyle = bsDialog\n"},
        {"  BorderStyle = bsSizeToolWin\n  Width = 300\n  Height = 200\n", true,
         "  Width = 300\n  Height = 200\n  BorderStyle = bsSizeToolWin\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        TOwned<TForm> form(TCustomForm::CreateNew<TForm>(nullptr));
        form->SetName("Form1");
        ReadComponentFromText(std::string("object Form1: TForm\n") + c.Text + "end\n", form.get(),
                              nullptr, "f.dfm");
        EXPECT_EQ(form->AutoScroll(), c.AutoScroll);
        std::string lines;
        std::istringstream written(WriteComponentToText(form.get()));
        for (std::string line; std::getline(written, line);)
            for (const char* key : {"  AutoScroll", "  BorderStyle", "  Width", "  Height",
                                    "  ClientHeight", "  ClientWidth"})
                if (line.rfind(std::string(key) + " ", 0) == 0) lines += line + "\n";
        EXPECT_EQ(lines, c.Written);
    }
    // Set in code, the border style brings its own scrolling.
    TOwned<TForm> form(TCustomForm::CreateNew<TForm>(nullptr));
    EXPECT_TRUE(form->AutoScroll());
    form->SetBorderStyle(bsDialog);
    EXPECT_FALSE(form->AutoScroll());
    form->SetBorderStyle(bsSizeable);
    EXPECT_TRUE(form->AutoScroll());
}

TEST_F(AutoScrollTest, AScrolledFormIsWrittenWithItsControlsWhereTheyWereRead) {
    TForm* form = NewAutoScrollForm(200, 150);
    form->SetName("Form1");
    ReadComponentFromText("object Form1: TForm\n"
                          "  AutoScroll = True\n" // the fixture's dialogs do not scroll else
                          "  object Low: TButton\n    Left = 20\n    Top = 300\n"
                          "    Width = 75\n    Height = 25\n  end\n"
                          "  object Box: TPanel\n    Left = 250\n    Top = 20\n"
                          "    Width = 100\n    Height = 60\n"
                          "    object Inner: TButton\n      Left = 4\n      Top = 6\n"
                          "      Width = 50\n      Height = 25\n    end\n  end\n"
                          "  object Bar: TPanel\n    Left = 0\n    Top = 0\n"
                          "    Width = 200\n    Height = 30\n    Align = alTop\n  end\n"
                          "end\n",
                          form, nullptr, "f.dfm");
    Settle();
    const std::string unscrolled = WriteComponentToText(form);
    auto* low = static_cast<TControl*>(form->FindComponent("Low"));
    ASSERT_NE(low, nullptr);
    // The bars came with the controls; the top panel spans what they leave of the client.
    ASSERT_NE(Style(form) & WS_VSCROLL, 0u);
    EXPECT_EQ(static_cast<TControl*>(form->FindComponent("Bar"))->Width(), form->ClientWidth());

    // Scrolled by the user, then saved: the text is the same as before the scroll.
    TInputSim::Click(BarPoint(form, SB_VERT, true));
    TInputSim::Click(BarPoint(form, SB_HORZ, true));
    ASSERT_EQ(form->ScrollPos().X, 8);
    ASSERT_EQ(form->ScrollPos().Y, 8);
    ASSERT_EQ(low->Top(), 292);
    const std::string scrolled = WriteComponentToText(form);
    EXPECT_EQ(scrolled, unscrolled);
    EXPECT_NE(scrolled.find("    Top = 300\n"), std::string::npos);
    EXPECT_NE(scrolled.find("    Left = 250\n"), std::string::npos);
    // Writing leaves the view as the user scrolled it.
    EXPECT_EQ(low->Top(), 292);
    EXPECT_EQ(form->ScrollPos().Y, 8);

    // Read back into a fresh form, the controls stand where they first stood.
    TForm* again = NewAutoScrollForm(200, 150);
    again->SetName("Form1");
    ReadComponentFromText(scrolled, again, nullptr, "f.dfm");
    Settle();
    EXPECT_EQ(WriteComponentToText(again), unscrolled);
    EXPECT_EQ(static_cast<TControl*>(again->FindComponent("Low"))->Top(), 300);
    // Nor does the form shrink by its bars each time it is saved and read.
    EXPECT_EQ(again->ClientWidth(), form->ClientWidth());
    EXPECT_EQ(again->ClientHeight(), form->ClientHeight());
}
