/*
 * Drives a URL label on a small shown form with simulated mouse input and checks what reaches the
 * shell, how the label is coloured and counted, and how it is stored. A recording opener stands in
 * for the program that opens links, while a launch trace keeps the arguments given to
 * ShellExecute, so both ends of a launch can be compared. Colours are checked on the font object
 * and also in the recorded drawing calls of a paint. The fixture's handlers count or collect
 * events to show which inherited ones still fire.
 */
#include <gtest/gtest.h>

#include <optional>
#include <sstream>

#include "RecordingOpener.h"
#include "classes/Writer.h"
#include "controls/Forms.h"
#include "controls/InputSim.h"
#include "controls/WinManager.h"
#include "controls/pKVRURLLabel.h"
#include "winapi/ShellApi.h"

namespace {

class URLLabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        Form.reset(TCustomForm::CreateNew<TForm>(nullptr));
        Form->SetBorderStyle(bsDialog);
        Form->SetBounds(40, 40, 100, 100);
        Form->SetClientSize(240, 60);
        // The form is the label's owner, so Label is a plain pointer that is valid only until Form
        // is reset.
        Label = TKVRURLLabel::Create(Form.get());
        Label->SetName("Link");
        Label->SetParent(Form.get());
        Label->SetBounds(10, 10, 150, 13);
        // With automatic sizing off, the label keeps its 150 x 13 area whatever caption a test
        // sets, and the mouse positions used by the tests stay valid.
        Label->SetAutoSize(false);
        Label->SetCaption("www.tarvique.example");
        Label->OnClick = [this](TObject*) { ++OnClickCount; };
        Label->OnMouseDown = [this](TObject*, TMouseButton b, TShiftState, int, int) {
            Downs.push_back(b);
        };
        Label->OnMouseUp = [this](TObject*, TMouseButton b, TShiftState, int, int) {
            Ups.push_back(b);
        };
        Form->Show();
    }
    void TearDown() override {
        // The form is destroyed before the window manager is reset, so its window is not left
        // behind in the cleared state.
        Form.reset();
        kvr_detail::ResetWindowManager();
    }
    // The drawing calls of one paint of the label.
    std::string PaintTrace() {
        // The label is painted into a memory surface of its own size by sending WM_PAINT with that
        // surface's DC as the parameter. This does not depend on what the screen shows.
        TSurface surface(Label->Width(), Label->Height());
        HDC dc = CreateSurfaceDC(&surface);
        TDrawTrace trace;
        SetDrawTrace(dc, &trace);
        Label->Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
        // The trace is a local object, so it is detached from the DC before either goes away.
        SetDrawTrace(dc, nullptr);
        DeleteDC(dc);
        return trace.Text();
    }
    // The label's text is drawn in that colour, underlined or not.
    bool DrawnIn(TColor color, bool underlined) {
        // Searches the trace for the first line that has both the quoted caption and a font part,
        // and lets that line alone decide. If the caption was not drawn at all the result is
        // false, for either value of underlined.
        std::istringstream lines(PaintTrace());
        for (std::string line; std::getline(lines, line);) {
            if (line.find("\"" + Label->Caption() + "\"") == std::string::npos) continue;
            size_t font = line.find(" font=");
            if (font == std::string::npos) continue;
            // The search is limited to the part from the font on, so a caption containing such
            // words cannot cause a match.
            std::string rest = line.substr(font);
            bool hasUnderline = rest.find(",underline") != std::string::npos;
            bool hasColor = rest.find(" color=" + ColorToString(color)) != std::string::npos;
            return hasUnderline == underlined && hasColor;
        }
        return false;
    }

    TOwned<TForm> Form;
    TKVRURLLabel* Label = nullptr;
    int OnClickCount = 0;
    std::vector<TMouseButton> Downs, Ups;
};

TEST_F(URLLabelTest, AClickHandsTheTargetToTheShell) {
    struct Case {
        const char* Name;
        std::string Jump, Caption;
        std::string Passed;   // the file given to ShellExecute
        std::string Received; // what the opener got
    } cases[] = {
        {"blank jump, mail caption", "   ", "support@tarvique.example",
         "mailto:support@tarvique.example", "mailto:support@tarvique.example"},
        {"jump with blanks is passed untrimmed", " http://www.a.example/x ", "caption",
         " http://www.a.example/x ", "http://www.a.example/x"},
        {"@ inside a web address", "", "http://user@www.a.example",
         "mailto:http://user@www.a.example", "mailto:http://user@www.a.example"},
        {"plain caption unchanged", "", "www.tarvique.example", "www.tarvique.example",
         "http://www.tarvique.example"},
        {"caption already a mail link", "", "MailTo:a@b.example", "MailTo:a@b.example",
         "MailTo:a@b.example"},
        {"jump wins over the caption", "news://news.tarvique.example/brixo.x", "a@b.example",
         "news://news.tarvique.example/brixo.x", "news://news.tarvique.example/brixo.x"},
        {"a shell command is just text", "", "; rm -rf ~", "; rm -rf ~", "; rm -rf ~"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The opener and the trace are made anew for each case, so the count of one launch below
        // covers this click alone.
        TRecordingOpener opener;
        TScopedLaunchTrace launches;
        Label->SetJump(c.Jump);
        Label->SetCaption(c.Caption);
        TInputSim::Click(Label);
        // This must be fatal, because the next line takes element 0.
        ASSERT_EQ(launches.Trace.Launches.size(), 1u);
        const TShellLaunch& l = launches.Trace.Launches[0];
        EXPECT_EQ(l.File, c.Passed);
        // The launch is owned by the application's window, not by the form that holds the label.
        EXPECT_EQ(l.Owner, Application->Handle());
        EXPECT_EQ(l.Operation, "");
        EXPECT_EQ(l.Parameters, "");
        EXPECT_EQ(l.Directory, "");
        EXPECT_EQ(l.ShowCmd, SW_SHOWNORMAL);
        EXPECT_EQ(opener.Arguments(), std::vector<std::string>{c.Received});
        EXPECT_TRUE(Label->Enabled());
    }
    EXPECT_EQ(OnClickCount, 0) << "OnClick must never fire";
}

// A left press switches to the active colour and raises the counter, and the release restores the
// inactive colour. The launch belongs to the click, so it needs the release to happen over the
// label.
TEST_F(URLLabelTest, LeftButtonCyclesTheColourAndCountsOtherButtonsDoNot) {
    TRecordingOpener opener;
    EXPECT_TRUE(DrawnIn(clBlue, true));
    TPoint at = TInputSim::Center(Label);
    TInputSim::MouseDown(mbLeft, at);
    EXPECT_EQ(Label->Font()->Color(), clPurple);
    EXPECT_TRUE(DrawnIn(clPurple, true));
    // The press is what counts, before it is known whether a click will follow.
    EXPECT_EQ(Label->GetCounter(), 1);
    EXPECT_TRUE(opener.Arguments().empty()) << "nothing opens before the release";
    TInputSim::MouseUp(mbLeft, at);
    EXPECT_EQ(Label->Font()->Color(), clBlue);
    EXPECT_TRUE(DrawnIn(clBlue, true));
    EXPECT_EQ(opener.Arguments().size(), 1u);

    for (TMouseButton b : {mbRight, mbMiddle}) {
        TInputSim::MouseDown(b, at);
        EXPECT_EQ(Label->Font()->Color(), clBlue);
        TInputSim::MouseUp(b, at);
        EXPECT_EQ(Label->Font()->Color(), clBlue);
    }
    // The right and middle buttons leave both the counter and the number of launches where the
    // left click put them.
    EXPECT_EQ(Label->GetCounter(), 1);
    EXPECT_EQ(opener.Arguments().size(), 1u);
    // The inherited handling still ran for every button.
    EXPECT_EQ(Downs, (std::vector<TMouseButton>{mbLeft, mbRight, mbMiddle}));
    EXPECT_EQ(Ups, (std::vector<TMouseButton>{mbLeft, mbRight, mbMiddle}));

    // Released away from the label: counted and coloured, but nothing opens.
    TInputSim::MouseDown(mbLeft, at);
    // The label is 150 x 13, so the point 200,40 lies outside it. Seen from the form it is 210,50,
    // still inside the 240 x 60 client area.
    TInputSim::MouseUp(mbLeft, TInputSim::ScreenPoint(Label, 200, 40));
    EXPECT_EQ(Label->GetCounter(), 2);
    EXPECT_EQ(Label->Font()->Color(), clBlue);
    EXPECT_EQ(opener.Arguments().size(), 1u);
    EXPECT_EQ(OnClickCount, 0);
}

// A launch that fails disables the label, whether the opener exits with 1 or does not exist. A
// disabled label no longer reacts to the mouse, but Execute does not look at Enabled and still
// launches and counts.
TEST_F(URLLabelTest, AFailedLaunchDisablesTheLabelAndExecuteStillLaunches) {
    {
        // The inner scope ends the failing opener before the working one below is set up.
        TRecordingOpener failing(TRecordingOpener::ExitsOne);
        TInputSim::Click(Label);
        EXPECT_FALSE(Label->Enabled());
    }
    TRecordingOpener opener;
    TInputSim::Click(Label);
    EXPECT_TRUE(opener.Arguments().empty()) << "a disabled label ignores the mouse";
    // The 1 comes from the failed click, which was counted at the press. The click on the disabled
    // label added nothing.
    EXPECT_EQ(Label->GetCounter(), 1);

    Label->Execute();
    EXPECT_EQ(opener.Arguments(), std::vector<std::string>{"http://www.tarvique.example"});
    EXPECT_EQ(Label->GetCounter(), 2);
    EXPECT_EQ(Label->Font()->Color(), clPurple) << "Execute leaves the active colour";
    EXPECT_FALSE(Label->Enabled()) << "nothing enables it again";
    EXPECT_EQ(OnClickCount, 0);
    {
        TRecordingOpener missing(TRecordingOpener::Missing);
        // The label is enabled by hand first, otherwise the final check would pass on the state
        // left by the first failure.
        Label->SetEnabled(true);
        Label->Execute();
        EXPECT_FALSE(Label->Enabled());
    }
}

// SetColor picks its target by index: 0 is the active colour, 1 the inactive one, and other
// indexes such as 2 and -1 change nothing. The cases run on the same label, so each expected row
// includes the effect of the rows before it.
TEST_F(URLLabelTest, ColourWritersCounterResetAndUnderline) {
    TRecordingOpener opener;
    struct Case {
        int Index;
        TColor Value;
        TColor Active, InActive, Shown;
    } cases[] = {
        {0, clRed, clRed, clBlue, clBlue},     // stored, not shown
        {1, clGreen, clRed, clGreen, clGreen}, // shown at once
        {2, clYellow, clRed, clGreen, clGreen}, {-1, clYellow, clRed, clGreen, clGreen},
        {1, clGreen, clRed, clGreen, clGreen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Index);
        Label->SetColor(c.Index, c.Value);
        EXPECT_EQ(Label->ActiveColor(), c.Active);
        EXPECT_EQ(Label->InActiveColor(), c.InActive);
        EXPECT_EQ(Label->Font()->Color(), c.Shown);
    }
    // An unchanged InActiveColor does not repaint the font colour back.
    Label->Font()->SetColor(clBlack);
    // The inactive colour is already green from the cases above, so this write ends without
    // touching the black font.
    Label->SetColor(1, clGreen);
    EXPECT_EQ(Label->Font()->Color(), clBlack);

    Label->Execute();
    Label->Execute();
    EXPECT_EQ(Label->GetCounter(), 2);
    // Execute has no release that would restore the colour, so the font keeps the active colour,
    // red since the first case, until ResetCounter sets it back to the inactive one.
    EXPECT_EQ(Label->Font()->Color(), clRed);
    Label->ResetCounter();
    EXPECT_EQ(Label->GetCounter(), 0);
    EXPECT_EQ(Label->Font()->Color(), clGreen);

    Label->Font()->SetStyle({fsBold, fsUnderline});
    Label->SetJumpUnderLine(false);
    // Turning the underline off takes fsUnderline out of the style and leaves the other flags,
    // here fsBold.
    EXPECT_EQ(Label->Font()->Style(), TFontStyles{fsBold});
    EXPECT_TRUE(DrawnIn(clGreen, false));
    Label->ResetCounter();
    EXPECT_EQ(Label->Font()->Style(), TFontStyles{fsBold}) << "reset never removes nor adds";
    Label->SetJumpUnderLine(true);
    EXPECT_EQ(Label->Font()->Style(), (TFontStyles{fsBold, fsUnderline}));
    EXPECT_TRUE(DrawnIn(clGreen, true));
    // This clears the style behind the label's back while its underline flag stays true. Writing
    // true again is no change, so the style stays empty until ResetCounter applies the flag.
    Label->Font()->SetStyle({});
    Label->SetJumpUnderLine(true); // unchanged: the style is left alone
    EXPECT_EQ(Label->Font()->Style(), TFontStyles{});
    Label->ResetCounter();
    EXPECT_EQ(Label->Font()->Style(), TFontStyles{fsUnderline});
}

TEST_F(URLLabelTest, ANewLabelAndItsStoredForm) {
    // This label has no owner, so the holder has to free it. It is separate from the fixture's
    // label because SetUp has already changed that one.
    TOwned<TKVRURLLabel> fresh(TKVRURLLabel::Create(nullptr));
    EXPECT_EQ(fresh->Cursor(), crHandPoint);
    EXPECT_EQ(fresh->ActiveColor(), 0x800080);
    EXPECT_EQ(fresh->InActiveColor(), clBlue);
    EXPECT_TRUE(fresh->JumpUnderline());
    EXPECT_EQ(fresh->Jump(), "");
    EXPECT_EQ(fresh->GetCounter(), 0);
    EXPECT_EQ(fresh->Font()->Color(), clBlue);
    EXPECT_TRUE(fresh->Font()->Style().Contains(fsUnderline));

    std::vector<std::string> names;
    for (const TPropInfo* p : GetPropInfos(TKVRURLLabel::StaticClass()))
        names.push_back(p->Name);
    // The order is part of the check, because the whole lists are compared. Moving a published
    // property fails the test just as adding or removing one does.
    const std::vector<std::string> expected = {
        "Name",           "Tag",          "Left",          "Top",           "Width",
        "Height",         "Cursor",       "Hint",          "Action",        "Caption",
        "ActiveColor",    "Jump",         "InActiveColor", "JumpUnderline", "Align",
        "Alignment",      "AutoSize",     "Color",         "DragCursor",    "DragMode",
        "Enabled",        "FocusControl", "Font",          "ParentColor",   "ParentFont",
        "ParentShowHint", "PopupMenu",    "ShowAccelChar", "ShowHint",      "Transparent",
        "Visible",        "OnClick",      "OnDblClick",    "OnDragDrop",    "OnDragOver",
        "OnEndDrag",      "OnMouseDown",  "OnMouseMove",   "OnMouseUp",     "OnStartDrag",
        "Anchors",        "BiDiMode",     "DragKind",      "Constraints",   "ParentBiDiMode",
        "OnEndDock",      "OnStartDock"};
    EXPECT_EQ(names, expected);

    // The fixture's handlers are taken off so that the label is written without any events set.
    Label->OnClick = nullptr;
    Label->OnMouseDown = nullptr;
    Label->OnMouseUp = nullptr;
    std::string text = WriteComponentToText(Form.get());
    size_t at = text.find("object Link: TKVRURLLabel");
    ASSERT_NE(at, std::string::npos) << text;
    // The search is cut down to the label's own block, up to the first "end" after its header, so
    // properties of the form do not count.
    std::string link = text.substr(at, text.find("end", at) - at);
    EXPECT_NE(link.find("Cursor = crHandPoint"), std::string::npos) << link;
    // "Jump =" includes the equals sign so that it does not also match JumpUnderline. Searching
    // for "ActiveColor" also finds InActiveColor, which does no harm here as both must be absent.
    for (const char* d : {"ActiveColor", "InActiveColor", "JumpUnderline", "Jump ="})
        EXPECT_EQ(link.find(d), std::string::npos) << d << " is a default:\n" << link;

    Label->SetJump("x");
    Label->SetColor(0, clRed);
    Label->SetJumpUnderLine(false);
    text = WriteComponentToText(Form.get());
    for (const char* d : {"ActiveColor = clRed", "JumpUnderline = False", "Jump = 'x'"})
        EXPECT_NE(text.find(d), std::string::npos) << d << "\n" << text;
}

} // namespace
