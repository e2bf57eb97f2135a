/*
 * Tests the string and hint editors and the caption functions by letting a scripted user work
 * their modal dialog. A TScriptedUser is created first, then the editor or caption function is
 * called; when the dialog opens, the driver records what it shows and only then runs the test's
 * script. The scripts type through simulated input and end by closing the dialog with OK, Cancel
 * or Enter. Afterwards the tests compare the recorded fields with what should have been shown, and
 * the result with what should have been written.
 */
#include "EditorFixtures.h"
#include "controls/Forms.h"
#include "controls/InputSim.h"
#include "controls/StdCtrls.h"
#include "editors/KVRCPGetBase.h"
#include "editors/pKVRGlobalEditors.h"

namespace {

// Installs a scripted user for the dialogs of one test; what it saw on the way in is kept.
class TScriptedUser {
public:
    explicit TScriptedUser(std::function<void(TCustomForm&)> script) {
        // The driver holds this object's address, so the object has to stay in place until its
        // destructor puts the previous driver back. A dialog opened meanwhile needs both an "str"
        // and an "lh" control, as their values are read straight away.
        FPrevious = SetModalDriver([this, script](TCustomForm& dialog) {
            auto* memo = static_cast<TMemo*>(dialog.FindComponent("str"));
            auto* longHint = static_cast<TEdit*>(dialog.FindComponent("lh"));
            Caption = dialog.Caption();
            MemoText = memo->Text();
            LongHint = longHint->Text();
            LongHintVisible = longHint->Visible();
            MemoHeight = memo->Height();
            SelStart = memo->SelStart();
            SelLength = memo->SelLength();
            ScrollBars = memo->ScrollBars();
            // Runs last, because the script changes and closes the dialog whose first state is
            // recorded above.
            script(dialog);
        });
    }
    ~TScriptedUser() { SetModalDriver(FPrevious); }

    std::string Caption, MemoText, LongHint;
    bool LongHintVisible = false;
    // The -1 values stand until a dialog has been opened.
    int MemoHeight = 0, SelStart = -1, SelLength = -1;
    TScrollStyle ScrollBars = ssNone;

private:
    TModalDriver FPrevious;
};

TControl* Named(TCustomForm& dialog, const char* name) {
    return static_cast<TControl*>(dialog.FindComponent(name));
}

// Focuses the control, selects all and types, as a user would; "\n" is Ctrl+Enter.
void TypeInto(TCustomForm& dialog, const char* name, const std::string& text) {
    TControl* control = Named(dialog, name);
    TInputSim::Click(control);
    static_cast<TCustomEdit*>(control)->SelectAll();
    // Characters go one at a time because a line break needs a key press with Ctrl; Enter alone
    // would press the default button and close the dialog.
    for (char c : text)
        if (c == '\n')
            TInputSim::PressKey(VK_RETURN, TShiftState{ssCtrl});
        else
            TInputSim::TypeText(std::string(1, c));
}

void PressOk(TCustomForm& dialog) {
    TInputSim::Click(Named(dialog, "ok"));
}
void PressCancel(TCustomForm& dialog) {
    TInputSim::Click(Named(dialog, "cancel"));
}

} // namespace

TEST_F(EditorTest, GetCaptionReturnsTheMemoAfterOkAndTheInputAfterCancel) {
    {
        TScriptedUser user([](TCustomForm& d) { PressOk(d); });
        EXPECT_EQ(KVRCPGetCaption("unchanged", 100), "unchanged");
        EXPECT_EQ(user.Caption, "String-Editor");
        EXPECT_EQ(user.ScrollBars, ssBoth);
        EXPECT_EQ(user.SelStart, 0);
        // The whole text is selected on opening: "unchanged" has 9 characters.
        EXPECT_EQ(user.SelLength, 9);
    }
    {
        TScriptedUser user([](TCustomForm& d) {
            TypeInto(d, "str", "typed");
            PressCancel(d);
        });
        EXPECT_EQ(KVRCPGetCaption("original", 100), "original");
    }
    {
        // Typing replaces the selection; Enter presses the default button.
        TScriptedUser user([](TCustomForm& d) {
            TypeInto(d, "str", "one\ntwo");
            TInputSim::PressKey(VK_RETURN);
        });
        std::string edited;
        // The text comes back through the third argument and the result tells how the dialog
        // closed. The typed line break returns as carriage return plus line feed.
        EXPECT_EQ(KVRCPEditCaption("x", 100, edited), mrOk);
        EXPECT_EQ(edited, "one\r\ntwo");
    }
    {
        TScriptedUser user([](TCustomForm& d) {
            TypeInto(d, "str", "abcdef");
            PressOk(d);
        });
        EXPECT_EQ(KVRCPGetCaption("", 3), "abc") << "the memo holds the maximum length";
    }
}

TEST_F(EditorTest, StringEditorWritesOnlyAfterOk) {
    Subject->FText = "before";
    auto editor = MakeEditor<TKVRStringProperty>(Designer.get(), Subject, "Text");
    auto* designer = static_cast<TFormDesigner*>(Designer.get());
    {
        // Cancel is tried first, while the designer is still unmodified; the second run, with the
        // same editor, then sets that flag.
        TScriptedUser user([](TCustomForm& d) {
            TypeInto(d, "str", "after");
            PressCancel(d);
        });
        editor->Edit();
        EXPECT_EQ(Subject->FText, "before");
        EXPECT_FALSE(designer->IsModified());
    }
    {
        TScriptedUser user([](TCustomForm& d) {
            TypeInto(d, "str", "after");
            PressOk(d);
        });
        editor->Edit();
        EXPECT_EQ(Subject->FText, "after");
        EXPECT_TRUE(designer->IsModified());
    }
}

TEST_F(EditorTest, HintEditorSplitsAndJoinsTheTwoParts) {
    // The first bar separates the parts: "one\r\ntwo|a|b\r\nc|" splits into "one\r\ntwo" and
    // "a|b\r\nc|", and later bars belong to the long part. On writing, a long part made up of
    // blanks and line breaks is dropped with its bar, whereas " word " keeps its blanks.
    struct Case {
        const char* what;
        const char* hint;
        const char* shownShort;
        const char* shownLong;
        std::function<void(TCustomForm&)> script;
        const char* written;
    } cases[] = {
        {"both parts, OK unchanged", "Short|Long part", "Short", "Long part", PressOk,
         "Short|Long part"},
        {"no bar, OK unchanged", "Whole hint", "Whole hint", "", PressOk, "Whole hint"},
        {"ends in its bar", "Short|", "Short", "", PressOk, "Short"},
        {"long part of blanks only", "Short|x", "Short", "x",
         [](TCustomForm& d) {
             TypeInto(d, "lh", "   ");
             PressOk(d);
         },
         "Short"},
        {"long part with blanks around", "Short", "Short", "",
         [](TCustomForm& d) {
             TypeInto(d, "lh", " word ");
             PressOk(d);
         },
         "Short| word "},
        {"line breaks stay before the bar", "a|b", "a", "b",
         [](TCustomForm& d) {
             TypeInto(d, "str", "one\ntwo");
             PressOk(d);
         },
         "one\r\ntwo|b"},
        // The one-line box shows a long part up to its first line break; OK without a change
        // gives the hint back whole.
        {"long part over two lines, OK unchanged", "Short|Long\r\nsecond line", "Short", "Long",
         PressOk, "Short|Long\r\nsecond line"},
        {"long part after a line break, OK unchanged", "Short|\r\nafter", "Short", "", PressOk,
         "Short|\r\nafter"},
        {"bars and line breaks in both parts", "one\r\ntwo|a|b\r\nc|", "one\r\ntwo", "a|b", PressOk,
         "one\r\ntwo|a|b\r\nc|"},
        {"short part changed, long part kept whole", "Short|Long\r\nsecond", "Short", "Long",
         [](TCustomForm& d) {
             TypeInto(d, "str", "New");
             PressOk(d);
         },
         "New|Long\r\nsecond"},
        {"long part changed, what it showed and hid is replaced", "Short|Long\r\nsecond", "Short",
         "Long",
         [](TCustomForm& d) {
             // Once the box is edited, its text is the whole long part, so the hidden second line
             // goes too; left alone, the stored long part is used.
             TypeInto(d, "lh", "Other");
             PressOk(d);
         },
         "Short|Other"},
        // Only the rule of the long part that trims to nothing drops text.
        {"long part of blanks and line breaks", "Short| \r\n ", "Short", " ", PressOk, "Short"},
        {"cancel writes nothing", "Short|Long", "Short", "Long",
         [](TCustomForm& d) {
             TypeInto(d, "str", "changed");
             PressCancel(d);
         },
         "Short|Long"},
    };
    for (const Case& c : cases) {
        Subject->FHint = c.hint;
        auto editor = MakeEditor<TKVRHintProperty>(Designer.get(), Subject, "Hint");
        // Lives for one case: it is installed before Edit, and its destructor restores the former
        // driver before the next case.
        TScriptedUser user(c.script);
        editor->Edit();
        EXPECT_EQ(user.Caption, "Hint-Editor") << c.what;
        EXPECT_EQ(user.MemoText, c.shownShort) << c.what;
        EXPECT_EQ(user.LongHint, c.shownLong) << c.what;
        EXPECT_TRUE(user.LongHintVisible) << c.what;
        EXPECT_EQ(user.MemoHeight, 126) << c.what;
        // A line break counts as two characters, so "one\r\ntwo" gives 8.
        EXPECT_EQ(user.SelLength, static_cast<int>(std::string(c.shownShort).size())) << c.what;
        EXPECT_EQ(Subject->FHint, c.written) << c.what;
    }
}

TEST_F(EditorTest, TextEditorAttributes) {
    // ToOrd turns the attribute set into a number, so an attribute added or dropped fails the
    // check. The caption editor's 156 is the 140 of the other text editors plus 16.
    EXPECT_EQ(
        MakeEditor<TKVRStringProperty>(Designer.get(), Subject, "Text")->GetAttributes().ToOrd(),
        140u);
    EXPECT_EQ(MakeEditor<TKVRStdCaptionProperty>(Designer.get(), Subject, "Text")
                  ->GetAttributes()
                  .ToOrd(),
              156u);
    EXPECT_EQ(
        MakeEditor<TKVRHintProperty>(Designer.get(), Subject, "Hint")->GetAttributes().ToOrd(),
        140u);
    EXPECT_EQ(
        MakeEditor<TKVRBrushProperty>(Designer.get(), Subject, "Brush")->GetAttributes().ToOrd(),
        14u);
}
