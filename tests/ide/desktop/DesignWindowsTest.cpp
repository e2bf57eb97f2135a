// The designer's windows driven as a user drives them, without a display.
#include <gtest/gtest.h>

#include <sstream>

#include "Cli.h"
#include "CliInspectForm.h"
#include "DesignWindows.h"
#include "HostFixture.h"
#include "ModalDriverScope.h"
#include "TestForms.h"
#include "controls/InputSim.h"
#include "controls/Menus.h"

namespace {

// Drives the inspector, the designed form and the component list with simulated mouse and keyboard
// input, then reads the outcome from the session, the painted rows, the window surfaces and the
// saved file. The windows are built over the session's form, so they are destroyed before the
// session wherever either is replaced. Clicks on rows go to screen points computed from the
// painted rows. Modal dialogs are answered by a callback that has to be installed before the input
// that opens them.
class DesignWindowsTest : public HostTest {
protected:
    // Some tests call TearDown and SetUp themselves to get a fresh designer in mid-test, so
    // everything a test may change has to be set up again here.
    void SetUp() override {
        HostTest::SetUp();
        Context.PackageFolders = {BinFolder()};
        Session = std::make_unique<TInspectorSession>(Context, "@demo");
        SavePath = (Temp.Path / "demo.dfm").string();
        Windows =
            std::make_unique<TDesignWindows>(Session->Form(), SavePath, &Session->Registrations());
        TInputSim::Process();
    }
    // Windows was given the session's form and a pointer to its registrations, so it has to go
    // first. Resetting an empty pointer does nothing, so this also works after a test has reset
    // one of them.
    void TearDown() override {
        Windows.reset();
        Session.reset();
        HostTest::TearDown();
    }
    // The designer again, its packages registered under the editor switches `mask`.
    void ReopenWithOptions(int mask) {
        Windows.reset();
        Session.reset();
        std::ostringstream out, err;
        // A failing assertion returns from this helper only and leaves Session and Windows null,
        // so callers must wrap the call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_EQ(RunKvride({"--packages", BinFolder(), "options", "set", std::to_string(mask)},
                            out, err),
                  0)
            << err.str();
        // Opened after the options command has run, because the mask has to be in place when the
        // packages register their editors.
        Session = std::make_unique<TInspectorSession>(Context, "@demo");
        Windows = std::make_unique<TDesignWindows>(Session->Form(), SavePath);
        TInputSim::Process();
    }

    // The index counts painted rows, so a sub-row is found only while its parent is expanded. A
    // missing row marks the test as failed and yields 0, which lets the test run on with the first
    // row.
    int RowIndex(const std::string& path) {
        const auto rows = PaintedRows(Windows->Inspector(), Windows->PaintOptions());
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i]->Path() == path) return static_cast<int>(i);
        ADD_FAILURE() << "no row " << path;
        return 0;
    }
    // A point of the row's name or value cell on the screen, scrolled into view by the wheel.
    TPoint RowPoint(const std::string& path, int x) {
        // The pitch is one pixel more than the row height. With a RowHeight of 17, row 5 and
        // TopRow 2, the point lies (5 - 2) * 18 + 9 = 63 pixels below the origin, in the middle of
        // the row.
        const int index = RowIndex(path);
        const int pitch = Windows->PaintOptions().RowHeight + 1;
        TPoint origin = Windows->InspectorWindow()->ClientToScreen(Windows->RowsOrigin());
        TPoint inView = {origin.X + 20, origin.Y + 20};
        // The wheel turns only downwards, so the row must not lie above TopRow. The guard ends the
        // loop after 40 turns if the list does not scroll far enough, instead of hanging the test.
        for (int guard = 0; guard < 40 && index >= Windows->TopRow() + Windows->VisibleRowCount();
             ++guard)
            TInputSim::MouseWheel(-120, inView);
        return {origin.X + x, origin.Y + (index - Windows->TopRow()) * pitch + pitch / 2};
    }
    // The point lies past the name column, 32 pixels from its end: a NameWidth of 100 gives an x
    // of 132. That is the cell's text part, away from the arrow button at the right.
    TPoint ValuePoint(const std::string& path) {
        return RowPoint(path, Windows->PaintOptions().NameWidth + 2 + 30);
    }
    // Asks the inspector's row rather than the screen, so the row need not be scrolled into view.
    std::string Value(const std::string& path) { return Windows->Inspector().Row(path).Value(); }
    // Joins the top-level captions in menu order, for example "Refresh|View Info". An empty menu
    // gives an empty string.
    static std::string MenuCaptions(TPopupMenu* menu) {
        std::string text;
        for (int i = 0; i < menu->Items()->Count(); ++i)
            text += (i ? "|" : "") + menu->Items()->Items(i)->Caption();
        return text;
    }
    static void ClickMenuItem(TMenuItem* item) {
        TRect r;
        // The menu must be open, as the rectangle is that of the item on the screen. If the item
        // is not shown, the assertion returns before the click, so no stray click follows.
        ASSERT_TRUE(kvr_detail::OpenMenuItemRect(item, r))
            << "the menu shows no " << item->Caption();
        TInputSim::Click(TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
    }
    // Returned by value, so that a picture taken before an edit can be compared with one taken
    // after it. The form window must already have a surface.
    TSurface FormPixels() {
        return *kvr_detail::GetTopLevelSurface(Windows->FormWindow()->Handle());
    }

    // Members are destroyed in reverse order, so Windows goes before Session and Session before
    // Context even without TearDown. Keep this order.
    TCliContext Context{std::cout, std::cerr};
    std::unique_ptr<TInspectorSession> Session;
    std::unique_ptr<TDesignWindows> Windows;
    std::string SavePath;
};

TEST_F(DesignWindowsTest, BooleanValuesToggleByClickAndBySpace) {
    // The start value is read, not assumed, so the test holds whichever way the demo form has it.
    const std::string before = Value("KeyPreview");
    const std::string other = before == "True" ? "False" : "True";
    TInputSim::Click(ValuePoint("KeyPreview"));
    EXPECT_EQ(Value("KeyPreview"), other);
    EXPECT_EQ(Windows->SelectedPath(), "KeyPreview");
    EXPECT_TRUE(Session->Form().IsModified());
    // Space carries no position: it acts on the row that the click selected.
    TInputSim::PressKey(VK_SPACE);
    EXPECT_EQ(Value("KeyPreview"), before);
}

TEST_F(DesignWindowsTest, TypedValuesReachTheFormAndItRepaints) {
    // Taken before the edit; the last check of this part needs the old pixels to show that the
    // caption bar was painted again.
    TSurface before = FormPixels();
    TInputSim::Click(ValuePoint("Caption"));
    ASSERT_TRUE(Windows->ValueEdit()->Visible());
    ASSERT_TRUE(Windows->ValueEdit()->Focused());
    TInputSim::TypeText("Designed");
    TInputSim::PressKey(VK_RETURN);
    TInputSim::Process();
    EXPECT_EQ(Windows->FormWindow()->Caption(), "Designed");
    EXPECT_EQ(Value("Caption"), "Designed");
    EXPECT_NE(FormPixels().Pixels, before.Pixels) << "the form's caption bar did not repaint";

    // Escape puts the shown value back without writing it.
    TInputSim::Click(ValuePoint("Hint"));
    TInputSim::TypeText("xyz");
    TInputSim::PressKey(VK_ESCAPE);
    // Hint is empty in the demo form, so an empty edit shows that the old value is back, and the
    // empty row value shows that "xyz" was never written.
    EXPECT_EQ(Windows->ValueEdit()->Text(), "");
    EXPECT_EQ(Value("Hint"), "");
}

TEST_F(DesignWindowsTest, CtrlSSavesWhatWasTypedAndTheFileReadsBack) {
    TInputSim::Click(ValuePoint("Caption"));
    TInputSim::TypeText("Saved one");
    // Enter is not pressed: saving itself has to take over the text that is still in the edit.
    TInputSim::PressKey('S', {ssCtrl});
    ASSERT_TRUE(std::filesystem::exists(SavePath));
    EXPECT_FALSE(Session->Form().IsModified());
    // The reference is kept in a variable so that the loaded form is still alive while its caption
    // is read.
    TDesignerRef back = TFormDesigner::LoadFromFile(SavePath);
    EXPECT_EQ(dynamic_cast<TCustomForm*>(FormDesignerOf(back).GetRoot())->Caption(), "Saved one");
}

TEST_F(DesignWindowsTest, TheArrowButtonDropsTheValuesDownAndAClickChoosesOne) {
    const TInspectorPaintOptions& o = Windows->PaintOptions();
    // Half a row height in from the right end of the value cell, where the arrow button is. With a
    // NameWidth of 100, a ValueWidth of 120 and a RowHeight of 18, x is 100 + 2 + 120 - 9 = 213.
    TInputSim::Click(RowPoint("BorderStyle", o.NameWidth + 2 + o.ValueWidth - o.RowHeight / 2));
    TListBox* values = Windows->ValueList();
    ASSERT_TRUE(values->Visible());
    ASSERT_GT(values->Count(), 2);
    // A window of its own, on top, holding the keyboard.
    ASSERT_TRUE(values->HandleAllocated());
    EXPECT_EQ(GetParent(values->Handle()), nullptr);
    EXPECT_EQ(GetTopLevelWindows().front(), values->Handle());
    EXPECT_TRUE(values->Focused());
    EXPECT_EQ(values->Items()->Get(values->ItemIndex()), "bsSizeable");
    // The entry is looked up by its text, so the test does not depend on the order of the list; -1
    // stands for not found.
    int dialog = -1;
    for (int i = 0; i < values->Count(); ++i)
        if (values->Items()->Get(i) == "bsDialog") dialog = i;
    ASSERT_GE(dialog, 0);
    const TRect item = values->ItemRect(dialog);
    TInputSim::Click(values, item.Left + 5, item.Top + item.Height() / 2);
    EXPECT_FALSE(values->Visible());
    EXPECT_EQ(Value("BorderStyle"), "bsDialog");
    // The form's new window (another border style) is shown as the old one was.
    EXPECT_TRUE(Windows->Open());
    EXPECT_TRUE(IsWindowVisible(Windows->FormWindow()->Handle()));
    // The keyboard returns to the rows once the list has closed.
    EXPECT_TRUE(Windows->RowsFocused());

    // Escape closes the list and leaves the value.
    TInputSim::Click(RowPoint("BorderStyle", o.NameWidth + 2 + o.ValueWidth - o.RowHeight / 2));
    ASSERT_TRUE(values->Visible());
    TInputSim::PressKey(VK_ESCAPE);
    EXPECT_FALSE(values->Visible());
    EXPECT_EQ(Value("BorderStyle"), "bsDialog");

    // Down and Enter choose the next one.
    TInputSim::Click(RowPoint("BorderStyle", o.NameWidth + 2 + o.ValueWidth - o.RowHeight / 2));
    // Read while the list is open and before Down moves the index. The current value must not be
    // the last entry, or there would be no next one.
    const std::string next = values->Items()->Get(values->ItemIndex() + 1);
    // Down only moves the mark within the open list; Enter is what writes the value.
    TInputSim::PressKey(VK_DOWN);
    EXPECT_TRUE(values->Visible());
    TInputSim::PressKey(VK_RETURN);
    EXPECT_FALSE(values->Visible());
    EXPECT_EQ(Value("BorderStyle"), next);

    // The focus going to another window closes the list and leaves the value.
    TInputSim::Click(RowPoint("BorderStyle", o.NameWidth + 2 + o.ValueWidth - o.RowHeight / 2));
    ASSERT_TRUE(values->Visible());
    // The click lands on another control, which takes the focus from the list without any key
    // reaching it.
    const TRect form = Windows->ComponentList()->ItemRect(0);
    TInputSim::Click(Windows->ComponentList(), form.Left + 5, form.Top + 3);
    EXPECT_FALSE(values->Visible());
    EXPECT_EQ(Value("BorderStyle"), next);
}

// A list near the inspector's bottom edge is not cut by it.
TEST_F(DesignWindowsTest, AValueListMayReachBeyondTheInspectorWindow) {
    const TInspectorPaintOptions& o = Windows->PaintOptions();
    Windows->InspectorWindow()->SetTop(0); // room below it on the screen
    const auto rows = PaintedRows(Windows->Inspector(), Windows->PaintOptions());
    std::string last;
    // Searches upwards from the lowest row in view for one with a value list. With 60 rows and 25
    // visible it starts at 24; with only 10 rows it starts at 9. Rows that have a dialog as well
    // are passed over. The indices fit the view because nothing has been scrolled yet.
    for (int i = std::min(static_cast<int>(rows.size()), Windows->VisibleRowCount()) - 1;
         i >= 0 && last.empty(); --i)
        if (rows[static_cast<size_t>(i)]->Attributes().Contains(paValueList) &&
            !rows[static_cast<size_t>(i)]->Attributes().Contains(paDialog))
            last = rows[static_cast<size_t>(i)]->Path();
    ASSERT_FALSE(last.empty());
    TInputSim::Click(RowPoint(last, o.NameWidth + 2 + o.ValueWidth - o.RowHeight / 2));
    TListBox* values = Windows->ValueList();
    ASSERT_TRUE(values->Visible());
    TRect list, inspector;
    // Both rectangles are in screen coordinates, which makes their bottom edges comparable.
    GetWindowRect(values->Handle(), &list);
    GetWindowRect(Windows->InspectorWindow()->Handle(), &inspector);
    EXPECT_GT(list.Bottom, inspector.Bottom) << last;
}

TEST_F(DesignWindowsTest, ExpandBoxesOpenAndCloseSubRows) {
    const size_t rows = PaintedRows(Windows->Inspector(), Windows->PaintOptions()).size();
    // An x of 3 is at the left edge of the row, on the expand box and not on the name.
    TInputSim::Click(RowPoint("Font", 3));
    const size_t expanded = PaintedRows(Windows->Inspector(), Windows->PaintOptions()).size();
    EXPECT_GT(expanded, rows);
    EXPECT_GE(RowIndex("Font.Name"), 0);
    TInputSim::Click(RowPoint("Font", 3));
    // The same count as at the start: closing takes away every row that opening added.
    EXPECT_EQ(PaintedRows(Windows->Inspector(), Windows->PaintOptions()).size(), rows);
}

TEST_F(DesignWindowsTest, TheComponentListChoosesTheSelection) {
    TListBox* list = Windows->ComponentList();
    // The test uses entries 1 and 2, so three are needed; entry 0 is the form itself.
    ASSERT_GT(list->Count(), 2);
    const TRect first = list->ItemRect(1), second = list->ItemRect(2);
    TInputSim::Click(list, first.Left + 5, first.Top + 3);
    ASSERT_EQ(Session->Form().GetSelections().size(), 1u);
    // With Ctrl the click adds to the selection, where the plain click before it made a selection
    // of one.
    TInputSim::Click(list, second.Left + 5, second.Top + 3, mbLeft, {ssCtrl});
    EXPECT_EQ(Session->Form().GetSelections().size(), 2u);
}

// Closing with unsaved changes asks first; each answer, from either window's close request.
TEST_F(DesignWindowsTest, ClosingWithUnsavedChangesAsksWhetherToSaveThem) {
    enum TWay { Inspector, Form };
    struct TCase {
        // Saved tells whether the file is written, StaysOpen whether the designer survives. Only
        // Cancel and the prompt's own close box keep it open, and only Yes saves.
        const char* Name;
        TWay Closed;
        const char* Answer; // the button pressed, "" for the prompt's close box
        bool StaysOpen, Saved;
    };
    const TCase cases[] = {
        {"Yes on the inspector", Inspector, "Yes", false, true},
        {"No on the inspector", Inspector, "No", false, false},
        {"Cancel on the inspector", Inspector, "Cancel", true, false},
        {"the prompt's close box", Inspector, "", true, false},
        {"Yes on the form", Form, "Yes", false, true},
        {"No on the form", Form, "No", false, false},
        {"Cancel on the form", Form, "Cancel", true, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // A case may close the designer, so each one gets a new session and new windows; the first
        // round just repeats the fixture's own set-up.
        TearDown();
        SetUp();
        // Whether the file exists is the measure of a save, so it must be absent at the start.
        // Removing a file that is not there is no error.
        std::filesystem::remove(SavePath);
        TInputSim::Click(ValuePoint("Caption"));
        TInputSim::TypeText("Not yet saved"); // typed, Enter not pressed
        std::string caption, text;
        // The prompt runs modally inside the close request, so the answer must be in place
        // beforehand. Caption and text are copied before the click that ends the prompt. The
        // buttons are found by their component names: Yes, No and Cancel.
        TModalDriverScope answer([&](TCustomForm& prompt) {
            caption = prompt.Caption();
            if (auto* label = dynamic_cast<TLabel*>(prompt.FindComponent("Message")))
                text = label->Caption();
            if (*c.Answer)
                TInputSim::Click(dynamic_cast<TControl*>(prompt.FindComponent(c.Answer)));
            else
                TInputSim::ClickCloseBox(&prompt);
        });
        if (c.Closed == Inspector)
            TInputSim::ClickCloseBox(Windows->InspectorWindow());
        else
            EXPECT_TRUE(Windows->CloseRequested(Windows->FormWindow()->Handle()));
        // The request returns true for Cancel as well as for Yes and No, so it does not tell
        // whether the designer closed; Open does.
        TInputSim::Process();
        EXPECT_EQ(caption, "Confirmation");
        EXPECT_EQ(text, "Save changes to " + SavePath + "?");
        EXPECT_EQ(Windows->Open(), c.StaysOpen);
        EXPECT_EQ(std::filesystem::exists(SavePath), c.Saved);
        // The text was never confirmed with Enter, so finding it in the file shows that closing
        // takes over a pending edit before it saves.
        if (c.Saved) {
            TDesignerRef back = TFormDesigner::LoadFromFile(SavePath);
            EXPECT_EQ(dynamic_cast<TCustomForm*>(FormDesignerOf(back).GetRoot())->Caption(),
                      "Not yet saved");
        }
        // Only a save clears the flag. After No the windows are closed but the session, and its
        // modified form, still exist.
        EXPECT_EQ(Session->Form().IsModified(), !c.Saved);
    }
}

TEST_F(DesignWindowsTest, ClosingAsksNothingWithoutChangesAndAFailedSaveKeepsTheDesignerOpen) {
    // Collects over all three parts of the test. It must stay empty through the first two, so the
    // last comparison sees only the dialogs of the third.
    std::vector<std::string> shown;
    TModalDriverScope answer([&](TCustomForm& dialog) {
        shown.push_back(dialog.Caption());
        TInputSim::PressKey(VK_RETURN); // Yes on the prompt, OK on the error
    });
    TInputSim::ClickCloseBox(Windows->InspectorWindow());
    EXPECT_TRUE(shown.empty());
    EXPECT_FALSE(Windows->Open());

    // Saved changes are not asked about again.
    TearDown();
    SetUp();
    TInputSim::Click(ValuePoint("Caption"));
    TInputSim::TypeText("Kept");
    TInputSim::PressKey('S', {ssCtrl});
    // Closing through the form this time; the save has cleared the modified flag, so no prompt is
    // due.
    EXPECT_TRUE(Windows->CloseRequested(Windows->FormWindow()->Handle()));
    EXPECT_TRUE(shown.empty());
    EXPECT_FALSE(Windows->Open());

    // Where the file cannot be written, Yes reports it and nothing closes.
    TearDown();
    SetUp();
    Windows.reset();
    // The folder "missing" is not created anywhere in the test, so writing the file fails. The
    // session is kept and only the windows are built again with the new path.
    Windows = std::make_unique<TDesignWindows>(Session->Form(),
                                               (Temp.Path / "missing" / "form.dfm").string());
    TInputSim::Click(ValuePoint("Hint"));
    TInputSim::TypeText("Lost?");
    TInputSim::PressKey(VK_RETURN);
    TInputSim::ClickCloseBox(Windows->InspectorWindow());
    // The order matters: first the question, answered with Yes, then the error from the save it
    // started.
    EXPECT_EQ(shown, (std::vector<std::string>{"Confirmation", "Error"}));
    EXPECT_TRUE(Windows->Open());
    EXPECT_TRUE(Session->Form().IsModified());
}

TEST_F(DesignWindowsTest, ClicksOnTheFormSelectAndTheHandlesShowTheSelection) {
    TCustomForm* form = Windows->FormWindow();
    auto control = [&](const char* name) {
        return dynamic_cast<TControl*>(form->FindComponent(name));
    };
    // Gives the names in the order of selection, for example "Edit1,Button1" after Label1 has been
    // taken out of the three.
    auto names = [&] {
        std::string text;
        for (TPersistent* p : Session->Form().GetSelections())
            text += (text.empty() ? "" : ",") + dynamic_cast<TComponent*>(p)->Name();
        return text;
    };
    // Reads the list's own marks, in list order and with the class, to check that a click on the
    // form reaches the list too.
    auto listed = [&] {
        std::string text;
        for (int i = 0; i < Windows->ComponentList()->Count(); ++i)
            if (Windows->ComponentList()->Selected(i))
                text += (text.empty() ? "" : ",") + Windows->ComponentList()->Items()->Get(i);
        return text;
    };
    // The handles' colour, as the form's surface shows them.
    auto handleColours = [&] {
        std::vector<TColor> colours;
        // Two pixels in from the corner lies inside the handle. The vector's length also checks
        // the number of handles.
        for (const TRect& r : Windows->Handles().Bounds())
            colours.push_back(ControlPixel(form, r.Left + 2, r.Top + 2));
        return colours;
    };
    // A single control has eight black handles. In a selection of several each has four grey ones:
    // two controls give 8, three give 12.
    const std::vector<TColor> black(8, clBlack), grey(8, clGray);
    struct TStep {
        const char* Clicked; // "" for the form's empty part
        TShiftState Shift;
        const char* Selection;
        std::vector<TColor> Handles;
    };
    // The steps build on one another. Ctrl on the selected Label1 takes it out again. The form has
    // no handles, and the last step shows that it drops out when a control is added with Ctrl,
    // leaving "Shape1" alone.
    const TStep steps[] = {
        {"Label1", {}, "Label1", black},
        {"Edit1", {ssCtrl}, "Label1,Edit1", grey},
        {"Button1", {ssShift}, "Label1,Edit1,Button1", std::vector<TColor>(12, clGray)},
        {"Label1", {ssCtrl}, "Edit1,Button1", grey},
        {"Memo1", {}, "Memo1", black},
        {"", {}, "DemoForm", {}},
        {"Shape1", {ssCtrl}, "Shape1", black},
    };
    for (const TStep& step : steps) {
        SCOPED_TRACE(std::string("clicked ") + step.Clicked);
        // The point 350, 200 has to stay free of controls in the demo form, or the step would
        // select one.
        const TPoint at = *step.Clicked ? TInputSim::Center(control(step.Clicked))
                                        : TInputSim::ScreenPoint(form, 350, 200);
        TInputSim::Click(at, mbLeft, step.Shift);
        EXPECT_EQ(names(), step.Selection);
        EXPECT_EQ(handleColours(), step.Handles);
    }
    EXPECT_EQ(listed(), "Shape1: TShape");
    // The rows are the selected control's; one handle sits on each corner and edge middle.
    EXPECT_EQ(Value("Name"), "Shape1");
    const TRect shape = control("Shape1")->BoundsRect();
    const std::vector<TRect> handles = Windows->Handles().Bounds();
    ASSERT_EQ(handles.size(), 8u);
    // Handles are centred on the corners: with a Size of 5 and a Left of 100 the first begins at
    // 98. The first is the top left one and the last the bottom right one.
    EXPECT_EQ(handles.front().Left, shape.Left - TGrabHandles::Size / 2);
    EXPECT_EQ(handles.front().Top, shape.Top - TGrabHandles::Size / 2);
    EXPECT_EQ(handles.back().Right, shape.Right + TGrabHandles::Size / 2);
    EXPECT_EQ(handles.back().Bottom, shape.Bottom + TGrabHandles::Size / 2);

    // A designed button is not pressed by the click, and a moved control takes its handles
    // along; none of them is written into the form.
    bool pressed = false;
    dynamic_cast<TButton*>(control("Button1"))->OnClick = [&](TObject*) { pressed = true; };
    TInputSim::Click(control("Button1"));
    EXPECT_FALSE(pressed);
    EXPECT_EQ(names(), "Button1");
    // The rows are those of Button1, selected by the click above, so the typed value moves the
    // button.
    TInputSim::Click(ValuePoint("Left"));
    TInputSim::TypeText("100");
    TInputSim::PressKey(VK_RETURN);
    EXPECT_EQ(Windows->Handles().Bounds().front().Left, 100 - TGrabHandles::Size / 2);
    EXPECT_EQ(Session->Form().SaveToText().find("Grab"), std::string::npos);
}

// Only rows whose editor paints a check box toggle; other False/True rows are values to
// type or pick, whatever the editor switches say.
TEST_F(DesignWindowsTest, OnlyRowsPaintingCheckBoxesToggle) {
    // The bits are 32 and 64, and 127 has all seven switches on. The cases therefore store 127,
    // 95, 63 and 31.
    constexpr int booleanBit = 1 << 5, setBit = 1 << 6;
    struct TCase {
        const char* Name;
        int Mask;
        bool BooleanToggles, ElementToggles;
    };
    const TCase cases[] = {
        {"all switches on", 127, true, true},
        {"boolean check boxes off", 127 & ~booleanBit, false, true},
        {"set check boxes off", 127 & ~setBit, true, false},
        {"both off", 127 & ~booleanBit & ~setBit, false, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Without this wrapper a failure in the helper would let the loop go on with null windows.
        ASSERT_NO_FATAL_FAILURE(ReopenWithOptions(c.Mask));
        const std::string before = Value("KeyPreview");
        TInputSim::Click(ValuePoint("KeyPreview"));
        EXPECT_EQ(Value("KeyPreview") != before, c.BooleanToggles);
        // A row that does not toggle is typed into instead.
        EXPECT_EQ(Windows->ValueEdit()->Visible(), !c.BooleanToggles);
        if (c.BooleanToggles) {
            TInputSim::PressKey(VK_SPACE);
            EXPECT_EQ(Value("KeyPreview"), before) << "Space did not toggle it back";
        } else {
            // Leaves the value edit before the next row is clicked, so nothing typed is pending.
            TInputSim::PressKey(VK_ESCAPE);
        }

        // The element rows are painted only while BorderIcons is expanded, and ValuePoint finds
        // painted rows only.
        Windows->Inspector().Expand("BorderIcons");
        Windows->SelectRow("BorderIcons");
        const std::string element = Value("BorderIcons.biHelp");
        TInputSim::Click(ValuePoint("BorderIcons.biHelp"));
        EXPECT_EQ(Value("BorderIcons.biHelp") != element, c.ElementToggles);
    }
}

// A right click offers the component editor's verbs; choosing one runs it, its dialog modal.
TEST_F(DesignWindowsTest, RightClickingAComponentListsItsVerbsAndChoosingOneRunsIt) {
    TListBox* list = Windows->ComponentList();
    int memory = -1;
    for (int i = 0; i < list->Count(); ++i)
        if (list->Items()->Get(i) == "KVRSysMemory1: TKVRSysMemory") memory = i;
    ASSERT_GE(memory, 0);
    list->SetTopIndex(memory); // scrolled to it
    // Taken after scrolling, since the rectangle depends on the top entry. It is used again for
    // the second right click, so the list must not scroll in between.
    const TRect item = list->ItemRect(memory);
    TInputSim::Click(list, item.Left + 5, item.Top + 3, mbRight);
    TPopupMenu* verbs = Windows->VerbMenu();
    ASSERT_EQ(kvr_detail::OpenMenuWindows().size(), 1u) << "no menu opened";
    EXPECT_EQ(MenuCaptions(verbs), "Refresh|View Info");
    ASSERT_EQ(Session->Form().GetSelections().size(), 1u);
    EXPECT_EQ(dynamic_cast<TComponent*>(Session->Form().GetSelections()[0])->Name(),
              "KVRSysMemory1");
    EXPECT_EQ(Value("Name"), "KVRSysMemory1");

    // Escape closes it and runs nothing.
    TInputSim::PressKey(VK_ESCAPE);
    EXPECT_TRUE(kvr_detail::OpenMenuWindows().empty());
    EXPECT_FALSE(Session->Form().IsModified());

    // The context menu key, and Shift+F10, open it for the selection too.
    for (TShiftState shift : {TShiftState{}, TShiftState{ssShift}}) {
        // The empty shift state goes with the context menu key, the other one with F10.
        TInputSim::PressKey(shift.Contains(ssShift) ? VK_F10 : VK_APPS, shift);
        EXPECT_EQ(kvr_detail::OpenMenuWindows().size(), 1u);
        EXPECT_EQ(MenuCaptions(verbs), "Refresh|View Info");
        TInputSim::PressKey(VK_ESCAPE);
        EXPECT_TRUE(kvr_detail::OpenMenuWindows().empty());
    }

    // A click on "View Info" runs it: its dialog, answered here, then the form is modified.
    std::string shown;
    // Installed before the menu click, which does not return until the verb's dialog has been
    // closed.
    TModalDriverScope answer([&](TCustomForm& dialog) {
        shown = dialog.Caption();
        TInputSim::PressKey(VK_ESCAPE);
    });
    TInputSim::Click(list, item.Left + 5, item.Top + 3, mbRight);
    ClickMenuItem(verbs->Items()->Items(1));
    EXPECT_TRUE(kvr_detail::OpenMenuWindows().empty());
    EXPECT_EQ(shown, "View Infos...");
    // Expected although Escape closed the dialog: running this verb marks the form as modified.
    EXPECT_TRUE(Session->Form().IsModified());
    EXPECT_TRUE(Windows->Open());
}

// The menu shows each verb as PrepareItem leaves it, and a verb that fails says so.
TEST_F(DesignWindowsTest, VerbsShowTheirStateAndAFailingVerbIsReported) {
    const std::string form = (Temp.Path / "verbs.dfm").string();
    WriteFileText(form, "object Form1: TForm\n"
                        "  object Thing2: TVerbThing\n"
                        "    Note = 'x'\n"
                        "  end\n"
                        "  object Special1: TVerbSpecialThing\n"
                        "  end\n"
                        "end\n");
    Windows.reset();
    Session.reset();
    Context.PackageFolders = {TestPackagesFolder() + "/verbs"};
    // The form file is both the source and the save path here. The package folder has to be set
    // first, because the session is opened with this context.
    Session = std::make_unique<TInspectorSession>(Context, form);
    Windows = std::make_unique<TDesignWindows>(Session->Form(), form, &Session->Registrations());
    TInputSim::Process();
    TListBox* list = Windows->ComponentList();
    TPopupMenu* verbs = Windows->VerbMenu();
    // The index follows the form file: 0 is the form, 1 is Thing2 and 2 is Special1.
    auto rightClick = [&](int index) {
        const TRect r = list->ItemRect(index);
        TInputSim::Click(list, r.Left + 5, r.Top + 3, mbRight);
    };

    rightClick(1); // Thing2
    ASSERT_EQ(MenuCaptions(verbs), "&Touch|Ask...|Fail");
    EXPECT_TRUE(verbs->Items()->Items(0)->Checked());
    EXPECT_TRUE(verbs->Items()->Items(2)->Enabled());
    std::vector<std::string> dialogs;
    std::string error;
    TModalDriverScope answer([&](TCustomForm& dialog) {
        dialogs.push_back(dialog.Caption());
        // Only a dialog with a label named Message sets the text. The error dialog comes last, so
        // its text is the one that remains.
        if (auto* text = dynamic_cast<TLabel*>(dialog.FindComponent("Message")))
            error = text->Caption();
        TInputSim::PressKey(VK_ESCAPE);
    });
    ClickMenuItem(verbs->Items()->Items(2)); // Fail: its dialog, then the error
    EXPECT_EQ(dialogs, (std::vector<std::string>{"Ask", "Error"}));
    EXPECT_EQ(error, "The verb \"Fail\" of Thing2: TVerbThing failed: The thing cannot be read");
    EXPECT_TRUE(Windows->Open());

    rightClick(2); // Special1: its one verb is disabled
    ASSERT_EQ(MenuCaptions(verbs), "Special");
    EXPECT_FALSE(verbs->Items()->Items(0)->Enabled());
    // Drops the two captions of the failing verb, so that an empty list proves that the disabled
    // one opened nothing.
    dialogs.clear();
    ClickMenuItem(verbs->Items()->Items(0));
    EXPECT_TRUE(dialogs.empty());
    // A click on a disabled item need not close the menu, so Escape makes sure of it before the
    // last check.
    TInputSim::PressKey(VK_ESCAPE);
    EXPECT_TRUE(kvr_detail::OpenMenuWindows().empty());
}

TEST_F(DesignWindowsTest, RightClickingAControlOnTheFormSelectsItAndOffersNoVerbsItHasNot) {
    TCustomForm* form = Windows->FormWindow();
    auto* label = dynamic_cast<TControl*>(form->FindComponent("Label1"));
    auto* edit = dynamic_cast<TControl*>(form->FindComponent("Edit1"));
    // Forgets earlier beeps, so that the one found below must come from this right click.
    ClearBeeps();
    TInputSim::Click(label, mbRight);
    EXPECT_EQ(Value("Name"), "Label1");
    EXPECT_TRUE(kvr_detail::OpenMenuWindows().empty());
    EXPECT_FALSE(GetBeeps().empty()) << "nothing told that there are no verbs";
    // Inside a selection of several the right click keeps it.
    TInputSim::Click(TInputSim::Center(edit), mbLeft, TShiftState{ssCtrl});
    ASSERT_EQ(Session->Form().GetSelections().size(), 2u);
    // Edit1 is already part of the selection, so both stay selected; the right click on the
    // unselected Label1 above made it the selection.
    TInputSim::Click(edit, mbRight);
    EXPECT_EQ(Session->Form().GetSelections().size(), 2u);
}

} // namespace
