/*
 * Tests a colour picker combo box: how its list is filled, how writing Selected chooses between
 * named entries and the custom entry 0, and how keys, the colour dialog and the events follow one
 * another. The fixture's NewBox makes a shown box whose handlers write to Log, and Answer installs
 * a scripted user for the modal dialog, which must be done before the key press that may open it.
 * Further tests cover storing in a form and painting, the latter through both drawing traces and
 * screen pixels.
 */
#include <string>
#include <vector>

#include "ControlsFixture.h"
#include "classes/Reader.h"
#include "classes/Writer.h"
#include "controls/Dialogs.h"
#include "controls/pKVRColorBox.h"

namespace {
// The centre of a swatch of the colour dialog's grids: cells of 26 x 22 after a 2-pixel margin.
TPoint Swatch(TControl* grid, int index) {
    // The grid has 8 columns. Index 9 is column 1 in row 1, so its centre is x = 2 + 26 + 13 = 41
    // and y = 2 + 22 + 11 = 35.
    return TInputSim::ScreenPoint(grid, 2 + (index % 8) * 26 + 13, 2 + (index / 8) * 22 + 11);
}
// A missing name is reported as a failure and returned as null. The check is not fatal because the
// fatal macros cannot be used in a function that returns a value.
TControl* Find(TCustomForm& form, const char* name) {
    TComponent* c = form.FindComponent(name);
    EXPECT_NE(c, nullptr) << name;
    return c ? c->As<TControl>() : nullptr;
}

// The names keep the order in which GetColorValues reports them, and the fill test compares the
// box's entries against that order.
std::vector<std::string> NamedColors() {
    std::vector<std::string> names;
    GetColorValues([&](const std::string& name) { names.push_back(name); });
    return names;
}

// The events of a box are gathered as words in one string, so a single comparison checks which
// ones fired, how often and in what order. The dialog fields keep what the last scripted dialog
// showed.
class ColorBoxTest : public EditorControlsTest {
protected:
    TKVRColorBox* NewBox() {
        TForm* form = NewForm();
        TKVRColorBox* box = TKVRColorBox::Create(form);
        box->SetParent(form);
        box->SetBounds(10, 10, 150, 24);
        box->OnClick = [this](TObject*) { Log += "click "; };
        box->OnChange = [this](TObject*) { Log += "change "; };
        // The box is captured as well, to check that the event names it as the sender.
        box->SetOnSelect([this, box](TObject* sender) {
            EXPECT_EQ(sender, box);
            Log += "select ";
        });
        Settle();
        return box;
    }
    // The scripted user of the colour dialog: picks basic swatch `pick` and confirms, or
    // cancels when pick < 0. Records the colour the first custom slot shows.
    void Answer(int pick) {
        // The driver captures this fixture and stays installed for later dialogs until it is
        // replaced or TearDown removes it. The slots are read before any button is clicked, while
        // the dialog is still open.
        SetModalDriver([this, pick](TCustomForm& dialog) {
            ++Dialogs;
            TControl* custom = Find(dialog, "CustomColors");
            // The custom grid uses the same cells, so these two points, 15,13 and 41,13, are the
            // centres of its swatches 0 and 1.
            FirstSlot = ScreenPixel(custom, 2 + 13, 2 + 11);
            SecondSlot = ScreenPixel(custom, 2 + 26 + 13, 2 + 11);
            // The component behind the window is reached as the window's owner. Without one the
            // text becomes "(no dialog)", which makes the later comparison fail readably.
            auto* colorDialog = dialog.Owner() ? dialog.Owner()->As<TColorDialog>() : nullptr;
            FirstSlotText = colorDialog ? colorDialog->CustomColors()->Text() : "(no dialog)";
            if (pick < 0) {
                TInputSim::Click(Find(dialog, "btnCancel"));
                // Without this return the script would go on to pick a swatch in a dialog that was
                // just cancelled.
                return;
            }
            TInputSim::Click(Swatch(Find(dialog, "BasicColors"), pick));
            TInputSim::Click(Find(dialog, "btnOK"));
        });
    }
    std::string Log;
    int Dialogs = 0;
    TColor FirstSlot = clNone, SecondSlot = clNone;
    std::string FirstSlotText;
};
} // namespace

TEST_F(ColorBoxTest, PublishesSelectedAndOnSelectButNotItemsStyleOrText) {
    std::vector<std::string> names;
    for (const TPropInfo* p : GetPropInfos(TKVRColorBox::StaticClass()))
        names.push_back(p->Name);
    auto at = std::find(names.begin(), names.end(), "Selected");
    // The checks below read the entries after this one, so the search must have succeeded.
    ASSERT_NE(at, names.end());
    EXPECT_EQ(*(at + 1), "OnSelect");
    EXPECT_EQ(*(at + 2), "Anchors");
    EXPECT_EQ(names.back(), "OnStartDrag");
    for (const char* hidden : {"Items", "Style", "Text", "ItemIndex"})
        EXPECT_EQ(std::find(names.begin(), names.end(), hidden), names.end()) << hidden;
    for (const char* shown : {"DropDownCount", "ItemHeight", "OnChange", "OnDropDown"})
        EXPECT_NE(std::find(names.begin(), names.end(), shown), names.end()) << shown;
}

TEST_F(ColorBoxTest, FillsWhenTheWindowIsMadeWithCustomAndEveryNamedColourButNone) {
    TForm* form = NewForm();
    TKVRColorBox* box = TKVRColorBox::Create(form);
    EXPECT_EQ(box->Style(), csOwnerDrawFixed);
    box->SetSelected(clRed);
    // Without a window the list is still empty, yet Selected already reads back as red. The value
    // is held until the entries exist and is then turned into a selection, as the clRed check
    // further down shows.
    EXPECT_EQ(box->Items()->Count(), 0);
    EXPECT_EQ(box->GetSelected(), clRed);
    box->SetParent(form);
    Settle();
    ASSERT_TRUE(box->HandleAllocated());
    std::vector<std::string> expected = {"Custom..."};
    for (const std::string& name : NamedColors())
        if (name != "clNone") expected.push_back(name);
    // This guards against a comparison of two nearly empty lists, which would prove nothing.
    ASSERT_GT(expected.size(), 20u);
    std::vector<std::string> items;
    for (int i = 0; i < box->Items()->Count(); ++i)
        items.push_back(box->GetColorName(i));
    EXPECT_EQ(items, expected);
    // The loop starts at 1 because entry 0 is "Custom...", which is no colour name. Its colour is
    // held separately and starts as 0.
    for (int i = 1; i < box->Items()->Count(); ++i)
        EXPECT_EQ(box->GetColor(i), StringToColor(box->GetColorName(i))) << box->GetColorName(i);
    EXPECT_EQ(box->GetColor(0), 0);
    EXPECT_EQ(box->GetColorName(box->ItemIndex()), "clRed");
    // A new window does not fill again.
    box->RecreateWnd();
    Settle();
    EXPECT_EQ(box->Items()->Count(), static_cast<int>(expected.size()));
}

// A value that matches a named entry selects that entry and leaves the custom colour at 0. Other
// values are stored in entry 0, which is then selected. Each case uses a new box so that a custom
// colour from an earlier case cannot show through.
TEST_F(ColorBoxTest, WritingSelectedPrefersNamedEntries) {
    struct TCase {
        const char* Name;
        TColor Value;
        const char* Item;
        TColor Custom;
    };
    const std::vector<TCase> cases = {
        {"unnamed colour", 0x123456, "Custom...", 0x123456},
        {"black", clBlack, "clBlack", 0},
        {"named colour", clTeal, "clTeal", 0},
        {"system colour", clBtnFace, "clBtnFace", 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TKVRColorBox* box = NewBox();
        box->SetSelected(c.Value);
        EXPECT_EQ(box->GetColorName(box->ItemIndex()), c.Item);
        EXPECT_EQ(box->GetColor(0), c.Custom);
        EXPECT_EQ(box->GetSelected(), c.Value);
    }
    // Entry 0 holding a named colour still loses to the named entry.
    TKVRColorBox* box = NewBox();
    // The selection goes to the custom entry, away to a named one and back, so the last step must
    // select entry 0 again even though the value is already stored there.
    box->SetSelected(0x00A0B0C0);
    box->SetSelected(clRed);
    box->SetSelected(0x00A0B0C0);
    EXPECT_EQ(box->ItemIndex(), 0);
    EXPECT_EQ(box->GetSelected(), 0x00A0B0C0);
    // No selection at all reads as 0xFF000000.
    box->SetItemIndex(-1);
    // TColor is compared as unsigned here because the expected value has its top bits set.
    EXPECT_EQ(static_cast<uint32_t>(box->GetSelected()), 0xFF000000u);
}

TEST_F(ColorBoxTest, ArrowKeysSelectNamedColoursWithOneClickAndOneChangeEach) {
    TKVRColorBox* box = NewBox();
    box->SetSelected(clBlack);
    const int black = box->ItemIndex();
    box->SetFocus();
    // No dialog should open. The cancelling script is installed so that one opened by mistake
    // would be closed and counted in Dialogs, not left waiting for input.
    Answer(-1);
    TInputSim::PressKey(VK_DOWN);
    EXPECT_EQ(box->ItemIndex(), black + 1);
    EXPECT_EQ(Log, "click change select ");
    EXPECT_EQ(box->Text(), box->GetColorName(black + 1));
    EXPECT_EQ(Dialogs, 0);
}

TEST_F(ColorBoxTest, CustomEntryRunsTheDialogAndSelectsOnlyAfterOk) {
    TKVRColorBox* box = NewBox();
    box->SetSelected(0x00563412);
    // Writing the unnamed colour stores it in entry 0 and selects that entry. Moving to entry 1
    // keeps the stored colour and lets the Up key below enter entry 0 as a user would.
    box->SetItemIndex(1);
    box->SetFocus();

    // Cancelled: entry 0 and Selected stay, OnSelect stays silent, OnClick has fired.
    Answer(-1);
    TInputSim::PressKey(VK_UP);
    EXPECT_EQ(Dialogs, 1);
    EXPECT_EQ(FirstSlot, static_cast<TColor>(0x00563412));
    EXPECT_EQ(SecondSlot, clWhite); // only the first slot is preset
    EXPECT_EQ(FirstSlotText, "ColorA=00563412\r\n");
    // The selection moved from 1 to 0, so click and change fire even though the dialog was
    // cancelled. Select is held back until a colour is confirmed.
    EXPECT_EQ(Log, "click change ");
    EXPECT_EQ(box->ItemIndex(), 0);
    EXPECT_EQ(box->GetColor(0), 0x00563412);
    EXPECT_EQ(box->GetSelected(), 0x00563412);

    // Enter on the entry opens it again; confirmed, the picked colour is entry 0's.
    Log.clear();
    // Swatch 9 is the second one in the second row, which the checks below expect to be yellow.
    Answer(9);
    TInputSim::PressKey(VK_RETURN);
    EXPECT_EQ(Dialogs, 2);
    // The index was already 0 and stays there, so there is no click or change, only the select
    // that follows OK.
    EXPECT_EQ(Log, "select ");
    EXPECT_EQ(box->GetColor(0), clYellow);
    EXPECT_EQ(box->GetSelected(), clYellow);
    EXPECT_EQ(box->ItemIndex(), 0);

    // Confirmed through the arrow keys: OnSelect after OK, with the colour picked.
    box->SetItemIndex(1);
    Log.clear();
    Answer(10);
    bool selectedAfterOk = false;
    // This replaces the handler from NewBox and looks at the state during the event itself. The
    // dialog must already have been counted and entry 0 must no longer hold the yellow from the
    // step before.
    box->SetOnSelect([&](TObject*) {
        selectedAfterOk = Dialogs == 3 && box->GetColor(0) != clYellow;
        Log += "select ";
    });
    TInputSim::PressKey(VK_UP);
    EXPECT_EQ(Dialogs, 3);
    EXPECT_EQ(Log, "click change select ");
    EXPECT_TRUE(selectedAfterOk);
    EXPECT_EQ(box->GetSelected(), box->GetColor(0));

    // A system colour in entry 0 is shown in the dialog as its current RGB value.
    box->SetItemIndex(1);
    // This value matches no named entry, so it goes into entry 0 and selects it, which is what
    // makes Enter open the dialog.
    box->SetSelected(0x0000FF01);
    Log.clear();
    Answer(-1);
    TInputSim::PressKey(VK_RETURN);
    EXPECT_EQ(FirstSlot, static_cast<TColor>(0x0000FF01));
    // The dialog was cancelled and the index did not move, so no event of any kind is due.
    EXPECT_EQ(Log, "");
}

TEST_F(ColorBoxTest, EnterOnANamedEntryIsLeftAlone) {
    TKVRColorBox* box = NewBox();
    box->SetSelected(clRed);
    box->SetFocus();
    // As with the arrow keys, the script is there to close and count a dialog that should not
    // appear.
    Answer(-1);
    TInputSim::PressKey(VK_RETURN);
    EXPECT_EQ(Dialogs, 0);
    EXPECT_EQ(Log, "");
}

TEST_F(ColorBoxTest, StoredFormsKeepSelectedUnlessBlack) {
    // An empty second value means that the property must not be written, since black is the
    // default. Red is stored by name, while 0x123456 has no name and is stored as the decimal
    // number 1193046.
    for (auto [value, stored] : {std::pair{clBlack, ""}, std::pair{clRed, "Selected = clRed"},
                                 std::pair{TColor(0x123456), "Selected = 1193046"}}) {
        TOwned<TForm> form(TCustomForm::CreateNew<TForm>(nullptr));
        TKVRColorBox* box = TKVRColorBox::Create(form.get());
        box->SetName("Box");
        box->SetParent(form.get());
        box->SetSelected(value);
        std::string text = WriteComponentToText(form.get());
        if (*stored)
            EXPECT_NE(text.find(stored), std::string::npos) << text;
        else
            EXPECT_EQ(text.find("Selected"), std::string::npos) << text;
        TOwned<TForm> again(TCustomForm::CreateNew<TForm>(nullptr));
        // Reading creates the box from its class name in the text, which relies on the class
        // registration done in the fixture's SetUp.
        ReadComponentFromText(text, again.get(), nullptr, "box.dfm");
        auto* read = static_cast<TKVRColorBox*>(again->FindComponent("Box"));
        EXPECT_EQ(read->GetSelected(), value);
        // Making the window fills the list and turns the held value into a selection. Selected is
        // read on both sides of that step because it must not change.
        read->HandleNeeded();
        EXPECT_EQ(read->GetSelected(), value);
    }
}

// The item starts at 1,1. The swatch is set in by one pixel and is as wide as it is high, and the
// text starts 5 pixels after it. With an item height of 16 the swatch spans 2 to 16, so the text
// is at 21. With a height of 10 it spans 2 to 10 and the text is at 15.
TEST_F(ColorBoxTest, ItemsShowASwatchFramedInBlackAndTheIdentifier) {
    struct TCase {
        int ItemHeight;
        std::vector<std::string> Lines;
    };
    // Text 13 pixels high: centred in 16 (offset 1), and 3 too tall for 10, which gives the
    // offset -1 (division truncates toward zero).
    const std::vector<TCase> cases = {
        {16,
         {"FillRect(1,1,129,17) brush=clWindow", "FillRect(2,2,16,16) brush=clLime",
          "FrameRect(2,2,16,16) brush=clBlack",
          "ExtTextOut(21,2,ETO_CLIPPED|ETO_OPAQUE,(21,1,129,17),\"clLime\") font=\"MS Sans "
          "Serif\",-11 color=clWindowText bk=clWhite"}},
        {10,
         {"FillRect(1,1,129,11) brush=clWindow", "FillRect(2,2,10,10) brush=clLime",
          "FrameRect(2,2,10,10) brush=clBlack",
          "ExtTextOut(15,0,ETO_CLIPPED|ETO_OPAQUE,(15,1,129,11),\"clLime\") font=\"MS Sans "
          "Serif\",-11 color=clWindowText bk=clWhite"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.ItemHeight);
        TKVRColorBox* box = NewBox();
        box->SetItemHeight(c.ItemHeight);
        box->SetSelected(clLime);
        Settle();
        TDrawTrace trace;
        box->Canvas()->SetTrace(&trace);
        box->Repaint();
        Settle();
        // The canvas outlives this round of the loop but the trace does not, so it is detached
        // here.
        box->Canvas()->SetTrace(nullptr);
        // At most the first four calls are compared. The limit by size keeps the range valid when
        // fewer were recorded, and the comparison then fails with the full trace as its message.
        std::vector<std::string> lines(
            trace.Lines.begin(), trace.Lines.begin() + std::min<size_t>(4, trace.Lines.size()));
        EXPECT_EQ(lines, c.Lines) << trace.Text();
        // On the screen: the frame black, the inside lime, the text right of it.
        EXPECT_EQ(ScreenPixel(box, 2, c.ItemHeight / 2), clBlack);
        // Column 2 is the left line of the frame and column 8 is well inside the swatch, which
        // reaches at least to column 9 in both cases.
        EXPECT_EQ(ScreenPixel(box, 8, c.ItemHeight / 2), clLime);
    }
}

// With the focus but no selection the box is still asked to paint an item, one that has no valid
// index. It must neither throw nor draw a swatch or name for it.
TEST_F(ColorBoxTest, AFocusedBoxWithoutSelectionPaintsItsEmptyItem) {
    TKVRColorBox* box = NewBox();
    box->SetItemIndex(-1);
    box->SetFocus();
    TDrawTrace trace;
    box->Canvas()->SetTrace(&trace);
    ASSERT_NO_THROW({
        box->Repaint();
        Settle();
    });
    box->Canvas()->SetTrace(nullptr);
    // The item is filled; no swatch, no text.
    ASSERT_FALSE(trace.Lines.empty());
    // Searching backwards from position 0 can match only at the start of the line, so this is a
    // test for a prefix.
    EXPECT_EQ(trace.Lines[0].rfind("FillRect(1,1,", 0), 0u) << trace.Text();
    for (const std::string& line : trace.Lines) {
        EXPECT_EQ(line.find("FrameRect"), std::string::npos) << line;
        EXPECT_EQ(line.find("ExtTextOut"), std::string::npos) << line;
    }
}
