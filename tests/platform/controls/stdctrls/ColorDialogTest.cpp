/*
 * Plays the user of the colour dialog and checks what Execute returns and what is left in Color
 * and CustomColors. Where a user is needed, a test gives SetModalDriver a lambda before calling
 * Execute. The lambda receives the dialog's form, finds its controls by name, and clicks or types.
 * Results of the dialog are checked after Execute has returned.
 */
#include "StdCtrlsFixture.h"
#include "controls/Dialogs.h"

namespace {
// An absent name is recorded as a failure, but the test goes on and the caller gets null.
template <class T> T* Find(TCustomForm& form, const char* name) {
    TComponent* c = form.FindComponent(name);
    EXPECT_NE(c, nullptr) << name;
    return c ? c->As<T>() : nullptr;
}
// The centre of swatch index of a swatch grid: cells of 26 x 22 after a 2-pixel margin.
TPoint Swatch(TControl* grid, int index) {
    // Index 9 is column 1, row 1, so the point is 2 + 26 + 13 = 41 across and 2 + 22 + 11 = 35
    // down.
    return TInputSim::ScreenPoint(grid, 2 + (index % 8) * 26 + 13, 2 + (index / 8) * 22 + 11);
}
} // namespace

TEST_F(StdCtrlsTest, ColorDialogReturnsTheChosenBasicColourAndKeepsCustomColours) {
    TOwned<TColorDialog> dialog(TColorDialog::Create(nullptr));
    dialog->SetColor(clBlack);
    // The hex digits run blue, green, red, so 0000FF is red.
    dialog->CustomColors()->SetText(
        "ColorA=0000FF\r\nColorC=00ff00\r\nColorZ=123456\r\nColorD=nonsense\r\n");
    TColor firstSlotShown = clNone;
    SetModalDriver([&](TCustomForm& form) {
        EXPECT_EQ(form.Caption(), "Color");
        TWinControl* custom = Find<TWinControl>(form, "CustomColors");
        TWinControl* basic = Find<TWinControl>(form, "BasicColors");
        // Read while the form is showing and kept in an outer variable for the check after
        // Execute.
        firstSlotShown = ControlPixel(custom, 2 + 13, 2 + 11);
        TInputSim::Click(Swatch(basic, 9)); // row 2, column 2: yellow
        TInputSim::Click(Find<TControl>(form, "btnOK"));
    });
    EXPECT_TRUE(dialog->Execute());
    EXPECT_EQ(firstSlotShown, clRed);
    EXPECT_EQ(dialog->Color(), clYellow);
    TStrings* lines = dialog->CustomColors();
    // The list comes back complete, ColorA to ColorP: the absent ColorB is white, 00ff00 returns
    // in capitals and ColorZ is gone.
    ASSERT_EQ(lines->Count(), 16);
    EXPECT_EQ(lines->Strings(0), "ColorA=0000FF");
    EXPECT_EQ(lines->Values("ColorB"), "FFFFFF");
    EXPECT_EQ(lines->Values("ColorC"), "00FF00");
    EXPECT_EQ(lines->Values("ColorD"), "FFFFFF"); // an unreadable value leaves the slot white
    EXPECT_EQ(lines->Strings(15), "ColorP=FFFFFF");
}

TEST_F(StdCtrlsTest, ColorDialogDefinesACustomColourAndCancelKeepsTheOldColour) {
    TOwned<TColorDialog> dialog(TColorDialog::Create(nullptr));
    dialog->SetColor(clNavy);
    SetModalDriver([&](TCustomForm& form) {
        TInputSim::Click(Find<TControl>(form, "btnDefine"));
        TEdit* red = Find<TEdit>(form, "edRed");
        EXPECT_TRUE(red->Showing());
        EXPECT_EQ(red->Text(), "0");
        // clNavy is 0x800000 with blue in the high byte, hence red 0 and blue 128.
        EXPECT_EQ(Find<TEdit>(form, "edBlue")->Text(), "128");
        // Slot B, then red 18, green 52, blue 86 typed in, then added.
        TInputSim::Click(Swatch(Find<TControl>(form, "CustomColors"), 1));
        for (auto [name, value] : {std::pair{"edRed", "18"}, {"edGreen", "52"}, {"edBlue", "86"}}) {
            TEdit* edit = Find<TEdit>(form, name);
            TInputSim::Click(edit);
            // With the old number selected, the typed digits replace it.
            edit->SelectAll();
            TInputSim::TypeText(value);
        }
        TInputSim::Click(Find<TControl>(form, "btnAdd"));
        TInputSim::PressKey(VK_ESCAPE);
    });
    EXPECT_FALSE(dialog->Execute());
    EXPECT_EQ(dialog->Color(), clNavy);
    // The custom colour stays defined, as the colour dialog keeps it.
    EXPECT_EQ(dialog->CustomColors()->Values("ColorB"), "563412");
}

TEST_F(StdCtrlsTest, ColorDialogWithoutAUserIsCancelled) {
    TOwned<TColorDialog> dialog(TColorDialog::Create(nullptr));
    dialog->SetColor(clTeal);
    dialog->SetOptions(TColorDialogOptions{cdFullOpen});
    // With no driver set here, Execute must still return, and with false.
    EXPECT_FALSE(dialog->Execute());
    EXPECT_EQ(dialog->Color(), clTeal);
    EXPECT_EQ(dialog->CustomColors()->Count(), 16);
    PTypeInfo options = TypeInfo<TColorDialogOptions>();
    EXPECT_EQ(options->Name, "TColorDialogOptions");
    EXPECT_EQ(GetEnumName(GetTypeData(options)->CompType, cdAnyColor), "cdAnyColor");
    EXPECT_EQ(GetEnumName(TypeInfo<TOpenOption>(), ofEnableSizing), "ofEnableSizing");
    EXPECT_EQ(GetEnumName(TypeInfo<TPrintDialogOption>(), poDisablePrintToFile),
              "poDisablePrintToFile");
    // MaxValue is the ordinal of the last enumerator, so this pins frShowHelp as the end of the
    // enum.
    EXPECT_EQ(GetTypeData(TypeInfo<TFindOption>())->MaxValue, frShowHelp);
    EXPECT_EQ(GetTypeData(TypeInfo<TFontDialogOption>())->MaxValue, fdApplyButton);
}
