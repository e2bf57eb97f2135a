/*
 * Drives the font, picture and colour dialogs through simulated clicks and keys, then checks what
 * reached the widgets. ScriptedUser installs a modal driver, so when Edit opens a dialog the
 * script runs against it and ends it with a button, a key or the close box. Controls are looked up
 * by component name, which ties the scripts to the names used in the dialogs.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "DesignFixtures.h"
#include "controls/Forms.h"
#include "controls/InputSim.h"
#include "controls/StdCtrls.h"
#include "designintf/PropEditDialogs.h"

namespace {

// Plays the user: each step gets the dialog.
class ScriptedUser {
public:
    // Installing the driver returns the previous one, which the destructor puts back. The driver
    // captures this, so the object must stay where it is while installed. Scripts may nest if they
    // end in reverse order, as local variables do.
    explicit ScriptedUser(std::function<void(TCustomForm&)> steps)
        : FPrevious(SetModalDriver([this, steps](TCustomForm& dialog) {
              ++Shown;
              Caption = dialog.Caption();
              steps(dialog);
          })) {}
    ~ScriptedUser() { SetModalDriver(FPrevious); }
    int Shown = 0;
    std::string Caption;

private:
    TModalDriver FPrevious;
};

// A missing component is recorded as a test failure and gives null, but does not stop the test.
template <class T> T* Find(TCustomForm& dialog, const char* name) {
    TComponent* c = dialog.FindComponent(name);
    EXPECT_NE(c, nullptr) << name;
    return c ? c->As<T>() : nullptr;
}

void TypeInto(TCustomForm& dialog, const char* name, const std::string& text) {
    TCustomEdit* edit = Find<TCustomEdit>(dialog, name);
    // The click puts the focus in the edit, and selecting everything makes the typed text replace
    // the old text instead of adding to it.
    TInputSim::Click(edit);
    edit->SelectAll();
    TInputSim::TypeText(text);
}

using PropEditDialogs = DesignTest;

TEST_F(PropEditDialogs, FontDialogWritesEverySelectedFontOnOk) {
    // Only A is italic at first. The dialog starts from A's font and OK writes the result to both,
    // so B ends up italic too.
    A->Font()->SetStyle({fsItalic});
    auto font = Row({A, B}, "Font");
    ScriptedUser user([](TCustomForm& d) {
        EXPECT_EQ(Find<TEdit>(d, "edFace")->Text(), "MS Sans Serif");
        EXPECT_EQ(Find<TEdit>(d, "edSize")->Text(), "8");
        EXPECT_TRUE(Find<TCheckBox>(d, "cbItalic")->Checked());
        EXPECT_EQ(Find<TEdit>(d, "edColor")->Text(), "clWindowText");
        TInputSim::Click(Find<TListBox>(d, "lbFaces"), 5, 5); // the first face: Arial
        TypeInto(d, "edSize", "12");
        TInputSim::Click(Find<TCheckBox>(d, "cbBold"));
        TypeInto(d, "edColor", "clRed");
        TInputSim::Click(Find<TButton>(d, "btnOK"));
    });
    font->Edit();
    EXPECT_EQ(user.Shown, 1);
    EXPECT_EQ(user.Caption, "Font");
    for (TTestWidget* w : {A, B}) {
        EXPECT_EQ(w->Font()->Name(), "Arial");
        EXPECT_EQ(w->Font()->Size(), 12);
        EXPECT_EQ(w->Font()->Style(), (TFontStyles{fsBold, fsItalic}));
        EXPECT_EQ(w->Font()->Color(), clRed);
    }
    // Face, size, style and colour change on two fonts, yet one OK is one notification.
    EXPECT_EQ(ModifiedCount(), 1);
}

TEST_F(PropEditDialogs, FontDialogCancelAndBadInputWriteNothing) {
    auto font = Row({A}, "Font");
    {
        ScriptedUser user([](TCustomForm& d) {
            TypeInto(d, "edFace", "Courier New");
            TInputSim::Click(Find<TButton>(d, "btnCancel"));
        });
        font->Edit();
    }
    {
        ScriptedUser user([](TCustomForm& d) {
            TypeInto(d, "edFace", "Courier New");
            TypeInto(d, "edSize", "huge");
            TInputSim::PressKey(VK_RETURN);
        });
        // The size is not a number, so Edit raises. The face typed before it is not written
        // either.
        EXPECT_THROW(font->Edit(), EPropertyError);
    }
    EXPECT_EQ(A->Font()->Name(), "MS Sans Serif");
    EXPECT_EQ(ModifiedCount(), 0);
}

TEST_F(PropEditDialogs, PictureDialogLoadsFromAPathAndClears) {
    // The process id keeps test runs that share a temporary directory from using the same file.
    std::string file = (std::filesystem::path(::testing::TempDir()) /
                        ("picture_dialog-" + std::to_string(getpid()) + ".bmp"))
                           .string();
    {
        TOwned<TBitmap> b(TBitmap::Create());
        b->SetSize(7, 5);
        b->SaveToFile(file);
    }
    auto picture = Row({A}, "Picture");
    std::string shownInfo, errorInfo;
    ScriptedUser user([&](TCustomForm& d) {
        // The failed load leaves the dialog open with the file's name in the label, so the same
        // script can go on to load the real file.
        TypeInto(d, "edPath", "/no/such/file.bmp");
        TInputSim::Click(Find<TButton>(d, "btnLoad"));
        errorInfo = Find<TLabel>(d, "lblInfo")->Caption();
        TypeInto(d, "edPath", file);
        TInputSim::Click(Find<TButton>(d, "btnLoad"));
        shownInfo = Find<TLabel>(d, "lblInfo")->Caption();
        TInputSim::Click(Find<TButton>(d, "btnOK"));
    });
    picture->Edit();
    EXPECT_NE(errorInfo.find("file.bmp"), std::string::npos) << errorInfo;
    EXPECT_EQ(shownInfo, "(TBitmap) 7 x 5");
    EXPECT_EQ(picture->GetValue(), "(TBitmap)");
    EXPECT_EQ(A->Picture()->Width(), 7);
    EXPECT_EQ(ModifiedCount(), 1);

    // Takes over from user, which is still in scope; this one is destroyed first, so the drivers
    // are put back in the right order.
    ScriptedUser clear([](TCustomForm& d) {
        TInputSim::Click(Find<TButton>(d, "btnClear"));
        TInputSim::Click(Find<TButton>(d, "btnOK"));
    });
    picture->Edit();
    EXPECT_EQ(picture->GetValue(), "(None)");
    std::filesystem::remove(file);
}

TEST_F(PropEditDialogs, ColorEditRunsTheColourDialog) {
    auto color = Row({A, B}, "Color");
    ScriptedUser cancel([](TCustomForm& d) { TInputSim::ClickCloseBox(&d); });
    color->Edit();
    EXPECT_EQ(cancel.Shown, 1);
    EXPECT_EQ(A->FColor, clBtnFace);
    EXPECT_EQ(ModifiedCount(), 0);

    // Makes the two colours differ, so that an OK with nothing changed shows which widget the
    // dialog starts from and that B is overwritten.
    B->FColor = clRed;
    std::string caption;
    ScriptedUser ok([&](TCustomForm& d) {
        caption = d.Caption();
        TInputSim::Click(Find<TControl>(d, "btnOK"));
    });
    color->Edit();
    EXPECT_EQ(caption, "Color");
    // Compared as RGB, so it makes no difference whether the dialog returns the system colour or
    // the RGB value it stands for.
    EXPECT_EQ(ColorToRGB(A->FColor), ColorToRGB(clBtnFace))
        << "the dialog starts at the first component's colour";
    EXPECT_EQ(B->FColor, A->FColor) << "OK writes every selected component";
    EXPECT_EQ(ModifiedCount(), 1);
}

} // namespace
