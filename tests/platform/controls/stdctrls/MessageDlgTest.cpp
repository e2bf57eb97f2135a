// The message dialog, answered as a user answers it.
#include <functional>

#include "ExpectedImage.h"
#include "StdCtrlsFixture.h"
#include "controls/Dialogs.h"

namespace {

// Goes through the controls in the form's own order and skips those that are not buttons, such as
// the label and the icon. Comparing the result with a list therefore checks the order as well as
// the set of buttons.
std::vector<std::string> ButtonNames(TCustomForm& form) {
    std::vector<std::string> names;
    for (int i = 0; i < form.ControlCount(); ++i)
        if (auto* b = dynamic_cast<TButton*>(form.Controls(i))) names.push_back(b->Name());
    return names;
}

// Finds a button by its component name, not its caption. A missing one is recorded as a failure
// with that name and null is returned; a fatal assertion is not possible in a function that
// returns a value.
TButton* Button(TCustomForm& form, const char* name) {
    auto* b = dynamic_cast<TButton*>(form.FindComponent(name));
    EXPECT_NE(b, nullptr) << "no button " << name;
    return b;
}

} // namespace

TEST_F(StdCtrlsTest, MessageDialogsNameTheirTypeAndLayTheirButtonsOutInOrderCentred) {
    // The title is what a dialog without a caption of its own shows: the mtCustom case and
    // ShowMessage below depend on it.
    Application->SetTitle("Test application");
    struct TCase {
        TMsgDlgType Type;
        TMsgDlgButtons Buttons;
        const char* Caption;
        std::vector<std::string> Names;
        const char* Default;
        const char* Cancel;
        UINT Beep;
    };
    // Names gives the order on the dialog, whatever order the buttons are asked for in: the last
    // case asks for YesToAll first and gets it fourth. One button can be both default and cancel,
    // as OK and Abort are, and No takes the cancel role where there is no Cancel.
    const TCase cases[] = {
        {mtWarning,
         mbYesNoCancel,
         "Warning",
         {"Yes", "No", "Cancel"},
         "Yes",
         "Cancel",
         MB_ICONWARNING},
        {mtError, {mbOK}, "Error", {"OK"}, "OK", "OK", MB_ICONERROR},
        {mtInformation,
         mbOKCancel,
         "Information",
         {"OK", "Cancel"},
         "OK",
         "Cancel",
         MB_ICONINFORMATION},
        {mtConfirmation, mbYesNo, "Confirmation", {"Yes", "No"}, "Yes", "No", MB_ICONQUESTION},
        {mtCustom,
         mbAbortRetryIgnore,
         "Test application",
         {"Abort", "Retry", "Ignore"},
         "Abort",
         "Abort",
         MB_OK},
        {mtConfirmation,
         {mbYesToAll, mbNo, mbYes, mbNoToAll, mbHelp},
         "Confirmation",
         {"Yes", "No", "NoToAll", "YesToAll", "Help"},
         "Yes",
         "No",
         MB_ICONQUESTION},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Caption);
        // Beeps from the case before must not satisfy the check at the end of this one.
        ClearBeeps();
        // This dialog is only built and never run, so its properties can be read without anyone
        // answering it.
        TOwned<TForm> dlg(CreateMessageDialog("Some text", c.Type, c.Buttons));
        EXPECT_EQ(dlg->Caption(), c.Caption);
        EXPECT_EQ(dlg->Position(), poScreenCenter);
        EXPECT_EQ(dlg->FindComponent("Image") != nullptr, c.Type != mtCustom);
        EXPECT_EQ(ButtonNames(*dlg), c.Names);
        EXPECT_TRUE(Button(*dlg, c.Default)->Default());
        EXPECT_TRUE(Button(*dlg, c.Cancel)->Cancel());
        // One row, in order, as far from the left edge as the last is from the right one.
        TButton* first = Button(*dlg, c.Names.front().c_str());
        TButton* last = Button(*dlg, c.Names.back().c_str());
        // One pixel of tolerance, since an odd rest cannot be halved evenly between the two sides.
        EXPECT_NEAR(first->Left(), dlg->ClientWidth() - last->Left() - last->Width(), 1);
        for (size_t i = 1; i < c.Names.size(); ++i) {
            TButton* b = Button(*dlg, c.Names[i].c_str());
            TButton* before = Button(*dlg, c.Names[i - 1].c_str());
            EXPECT_EQ(b->Top(), first->Top());
            // Strictly greater, so neighbours may not even touch.
            EXPECT_GT(b->Left(), before->Left() + before->Width());
        }
        auto* text = dynamic_cast<TLabel*>(dlg->FindComponent("Message"));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->Caption(), "Some text");
        EXPECT_LT(text->Top() + text->Height(), first->Top());
        // With no driver nobody answers, and the MessageDlg call below returns by itself instead
        // of waiting for input.
        SetModalDriver(nullptr);
        MessageDlg("Some text", c.Type, c.Buttons, 0);
        ASSERT_FALSE(GetBeeps().empty());
        EXPECT_EQ(GetBeeps().back(), c.Beep);
    }
    std::string shown;
    // The driver runs while ShowMessage has its dialog open, the only time the caption and the
    // buttons can be read. Enter then presses OK, which lets ShowMessage return.
    SetModalDriver([&](TCustomForm& form) {
        shown = form.Caption() + ": " + ButtonNames(form).at(0);
        TInputSim::PressKey(VK_RETURN);
    });
    ShowMessage("Done.");
    EXPECT_EQ(shown, "Test application: OK");
    // The driver holds a reference to the local string, so it has to be gone before the test ends.
    SetModalDriver(nullptr);
    // Application is shared with the other tests, so the title is not left behind.
    Application->SetTitle("");
}

TEST_F(StdCtrlsTest, MessageDialogsReturnTheAnswerOfTheButtonPressedOrOfEscapeAndTheCloseBox) {
    using TAnswer = std::function<void(TCustomForm&)>;
    // Returns an answer to be run later: the button can be looked up only once the dialog is open.
    // The name is captured by value because the outer call has ended by then.
    const auto click = [](const char* name) {
        return [name](TCustomForm& form) { TInputSim::Click(Button(form, name)); };
    };
    const auto key = [](WORD virtKey) {
        return [virtKey](TCustomForm&) { TInputSim::PressKey(virtKey); };
    };
    const TAnswer closeBox = [](TCustomForm& form) { TInputSim::ClickCloseBox(&form); };
    struct TCase {
        const char* Name;
        TMsgDlgButtons Buttons;
        TAnswer Answer; // empty: nobody answers
        int Expected;
    };
    // Escape and the close box give the answer of Cancel, or of No where there is no Cancel. When
    // nobody answers, OK alone gives mrOk, and Yes with No gives mrNo. An empty set of buttons
    // still gets an OK, so the dialog can be closed.
    const TCase cases[] = {
        {"Yes clicked", mbYesNoCancel, click("Yes"), mrYes},
        {"No clicked", mbYesNoCancel, click("No"), mrNo},
        {"Cancel clicked", mbYesNoCancel, click("Cancel"), mrCancel},
        {"Retry clicked", mbAbortRetryIgnore, click("Retry"), mrRetry},
        {"Yes to All clicked", {mbYes, mbYesToAll, mbNo}, click("YesToAll"), mrYesToAll},
        {"Enter on the default", mbYesNoCancel, key(VK_RETURN), mrYes},
        {"Alt+N, the accelerator of No", mbYesNoCancel,
         [](TCustomForm&) { TInputSim::PressKey('N', {ssAlt}); }, mrNo},
        {"Escape with Cancel", mbYesNoCancel, key(VK_ESCAPE), mrCancel},
        {"Escape without Cancel", mbYesNo, key(VK_ESCAPE), mrNo},
        {"the close box with Cancel", mbYesNoCancel, closeBox, mrCancel},
        {"the close box without Cancel", mbYesNo, closeBox, mrNo},
        {"nobody with OK only", {mbOK}, nullptr, mrOk},
        {"nobody with Yes and No", mbYesNo, nullptr, mrNo},
        {"no buttons asked for: OK", {}, click("OK"), mrOk},
    };
    for (const TCase& c : cases) {
        // Set before the call, because MessageDlg returns only once the dialog is closed. A null
        // answer takes the driver of the case before away.
        SetModalDriver(c.Answer);
        EXPECT_EQ(MessageDlg("Save changes?", mtConfirmation, c.Buttons, 0), c.Expected) << c.Name;
    }
    SetModalDriver(nullptr);
}

TEST_F(StdCtrlsTest, MessageDialogTextWrapsAtHalfTheScreenAndTheDialogGrowsWithIt) {
    TOwned<TForm> shortOne(CreateMessageDialog("Short.", mtInformation, {mbOK}));
    // Sixty words make 410 characters, enough to need several lines at half the screen's width.
    std::string words;
    for (int i = 0; i < 60; ++i)
        words += "word" + std::to_string(i) + " ";
    TOwned<TForm> longOne(CreateMessageDialog(words, mtInformation, {mbOK}));
    auto* shortText = dynamic_cast<TLabel*>(shortOne->FindComponent("Message"));
    auto* longText = dynamic_cast<TLabel*>(longOne->FindComponent("Message"));
    // Both labels are used through their pointers below, so a missing one has to end the test
    // here.
    ASSERT_TRUE(shortText && longText);
    EXPECT_LE(longText->Width(), Screen->Width() / 2);
    // Four times the height of a single line means at least about four lines, which no small
    // difference in measuring could give.
    EXPECT_GE(longText->Height(), 4 * shortText->Height()) << "the long text is not wrapped";
    EXPECT_GT(longOne->ClientHeight(), shortOne->ClientHeight());
    EXPECT_GT(longOne->ClientWidth(), shortOne->ClientWidth());
    EXPECT_TRUE(longText->WordWrap());
    // An ampersand in the text is shown, not taken for an accelerator.
    TOwned<TForm> amp(CreateMessageDialog("Fish & Chips", mtInformation, {mbOK}));
    EXPECT_FALSE(dynamic_cast<TLabel*>(amp->FindComponent("Message"))->ShowAccelChar());
}

TEST_F(StdCtrlsTest, MessageDialogIconsShowTheirColoursAndTheDialogLooksAsExpected) {
    struct TCase {
        TMsgDlgType Type;
        TPoint Where; // within the icon
        TColor Expected;
    };
    // Each point lies on a plain area of its icon. The expected values are fixed RGB colours and
    // are compared as they are, while the dialog's face is a system colour and has to go through
    // ColorToRGB.
    const TCase cases[] = {
        {mtWarning, {8, 27}, clYellow},
        {mtError, {8, 16}, clRed},
        {mtInformation, {8, 16}, clWhite},
        {mtConfirmation, {8, 16}, clWhite},
    };
    for (const TCase& c : cases) {
        TOwned<TForm> dlg(CreateMessageDialog("Text", c.Type, {mbOK}));
        // The icon is judged by what the dialog has painted, so it must be shown first.
        ShowAndPaint(dlg.get());
        // The icon's position within the dialog is added to each point, since the pixels are read
        // from the dialog and not from the icon.
        auto* icon = dynamic_cast<TControl*>(dlg->FindComponent("Image"));
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(ControlPixel(dlg.get(), icon->Left() + c.Where.X, icon->Top() + c.Where.Y),
                  c.Expected)
            << GetEnumName(TypeInfo<TMsgDlgType>(), c.Type);
        // Just outside the icon's shape the dialog's face shows.
        EXPECT_EQ(ControlPixel(dlg.get(), icon->Left(), icon->Top()), ColorToRGB(clBtnFace));
        // Taken off the screen before the next case shows its own dialog.
        dlg->Hide();
    }
    // The text, the type and the buttons are all part of the stored picture, so changing any of
    // them here calls for a new expected image.
    TOwned<TForm> dlg(
        CreateMessageDialog("Save changes to /tmp/form.dfm?", mtConfirmation, mbYesNoCancel));
    ShowAndPaint(dlg.get());
    EXPECT_TRUE(
        MatchesExpectedImage(RenderControlToSurface(dlg.get()),
                             std::string(KVR_TEST_DATA) + "/expected/MessageDlgConfirmation.png",
                             std::string(KVR_TEST_OUTPUT) + "/MessageDlgConfirmation.png"));
}
