/*
 * Opens the About dialog through its property editor, or creates it directly, and checks its
 * texts, pages, stored switches, links and layout. Since showing the dialog blocks, a
 * TModalDriverScope runs a scripted user while it is open; the fixture copies what was visible
 * into a TSeen, which the test compares after Edit has returned. Tests adjust the dialog through a
 * static hook that the test editor calls while preparing it. The switches are kept in the registry
 * file of the base fixture, so tests that depend on its content write or remove it first.
 */
#include <functional>
#include <optional>

#include "Designer.h"
#include "ModalDriverScope.h"
#include "Package.h"
#include "RecordingOpener.h"
#include "SharedFixture.h"
#include "about/pKVRComAboutDlg.h"
#include "controls/InputSim.h"
#include "controls/WinManager.h"
#include "options/pKVRCom70.h"
#include "winapi/ShellApi.h"

namespace {

// A pack's About property editor as a pack writes one.
class TTestAboutProperty : public TKVRCustomAboutProperty {
    KVR_CLASS(TTestAboutProperty, TKVRCustomAboutProperty)
public:
    using TKVRCustomAboutProperty::TKVRCustomAboutProperty;
    // Static because RunEdit creates the editor itself and a test has no other way to reach it. A
    // lambda stored here may refer to locals of its test, so TearDown clears it.
    static inline std::function<void(TKVRAboutDlg*)> Fill;

protected:
    void PrepareDialog(TKVRAboutDlg* dialog) override {
        dialog->lblversion->SetCaption("KVR Test 1.0");
        // The dialog builds its texts from these two: "KVR Test" gives the caption "Info KVR
        // Test..." and "Test" the newsgroup "brixo.Test".
        dialog->FProductName = "KVR Test";
        dialog->FNewsGroupSuffix = "Test";
        // Only the bare class name; the dialog puts "Component: " in front when it is shown.
        dialog->lblComponent->SetCaption(GetComponent(0)->ClassName());
        // Runs last, so that a test can override everything set above.
        if (Fill) Fill(dialog);
    }
};
KVR_IMPLEMENT_DESIGN_CLASS(TTestAboutProperty, TKVRCustomAboutProperty) {}

// A descendant that forgot its part.
class TLazyAboutProperty : public TKVRCustomAboutProperty {
    KVR_CLASS(TLazyAboutProperty, TKVRCustomAboutProperty)
public:
    using TKVRCustomAboutProperty::TKVRCustomAboutProperty;
};
KVR_IMPLEMENT_DESIGN_CLASS(TLazyAboutProperty, TKVRCustomAboutProperty) {}

// The component under edit. It publishes "About", the property the editor is attached to, with a
// text that must survive the dialog unchanged.
class TAboutSubject : public TComponent {
    KVR_CLASS(TAboutSubject, TComponent)
public:
    using TComponent::TComponent;
    std::string FAbout = "stored text";
};
KVR_IMPLEMENT_CLASS(TAboutSubject, TComponent) {
    info.Properties = {Prop<&TAboutSubject::FAbout, &TAboutSubject::FAbout>("About")};
}

// What the dialog showed, collected by the scripted user while it was open.
struct TSeen {
    std::string Caption, Question, Site, News, NewsLink, NewsJump, Component, VersionExt;
    std::vector<std::string> Pages;
    std::vector<bool> Checked;
    // -1 cannot be a real item count, so a dialog that never opened is not mistaken for one with
    // an empty list.
    int KVRBoxItems = -1;
    bool KVRBoxVisible = false;
    int Shows = 0;
};

class AboutDlgTest : public RegistryTest {
protected:
    // The base fixture comes first. The unit is started before any dialog or editor is created,
    // and the subject must exist before the designer that takes it over.
    void SetUp() override {
        RegistryTest::SetUp();
        KvrUnit_pKVRComAboutDlg.Initialize();
        Subject = TAboutSubject::Create(nullptr);
        Subject->SetName("Subject");
        Designer = TDesignerRef(new TFormDesigner(Subject)); // frees the subject
    }
    // Undoes SetUp in reverse. Dropping the designer frees the subject, which has to happen before
    // the windows are reset and the unit is finalised.
    void TearDown() override {
        TTestAboutProperty::Fill = nullptr;
        Designer = {};
        kvr_detail::ResetWindowManager();
        KvrUnit_pKVRComAboutDlg.Finalize();
        RegistryTest::TearDown();
    }
    // Creates an editor for one component and binds entry 0 to the subject's "About" property,
    // which has to be done before Initialize. The cast holds because the editor was created from
    // E's own class, and release passes ownership on so that it is freed once.
    template <class E> TOwned<E> Editor() {
        TOwned<TPropertyEditor> editor(CreatePropertyEditor(E::StaticClass(), Designer.get(), 1));
        editor->SetPropEntry(0, Subject, GetPropInfo(Subject, "About"));
        editor->Initialize();
        return TOwned<E>(static_cast<E*>(editor.release()));
    }
    // Must run while the dialog is open. The lists are cleared first, so a second showing replaces
    // their content, while Shows keeps counting.
    static void Collect(TKVRAboutDlg& d, TSeen& seen) {
        ++seen.Shows;
        seen.Caption = d.Caption();
        seen.Question = d.lblquestion->Caption();
        seen.Site = d.lblsite->Caption();
        seen.News = d.lblnews->Caption();
        seen.NewsLink = d.kvrurl2->Caption();
        seen.NewsJump = d.kvrurl2->Jump();
        seen.Component = d.lblComponent->Caption();
        seen.VersionExt = d.lblversionExt->Caption();
        seen.Pages.clear();
        for (int i = 0; i < d.kvrvar->PageCount(); ++i)
            seen.Pages.push_back(d.kvrvar->Pages(i)->Caption());
        seen.Checked.clear();
        for (int i = 0; i < d.globalbox->Items()->Count(); ++i)
            seen.Checked.push_back(d.globalbox->Checked(i));
        seen.KVRBoxItems = d.KVRBox->Items()->Count();
        seen.KVRBoxVisible = d.KVRBox->Visible();
    }
    // Runs Edit with a user that looks, acts, and closes the dialog with OK.
    TSeen RunEdit(std::function<void(TKVRAboutDlg&)> act = nullptr) {
        TSeen seen;
        TModalDriverScope user([&](TCustomForm& form) {
            auto& d = static_cast<TKVRAboutDlg&>(form);
            Collect(d, seen);
            if (act) act(d);
            // Clicks OK only if act has not closed the dialog already, so a test can choose its
            // own way out.
            if (d.ModalResult() == mrNone) TInputSim::Click(d.ok);
        });
        // Returns only when the dialog has closed, so the callback may use the locals above by
        // reference.
        Editor<TTestAboutProperty>()->Edit();
        return seen;
    }
    std::optional<int32_t> StoredMask() {
        std::string text = Read();
        size_t at = text.find("\"EditorOptions\"=\"");
        if (at == std::string::npos) return std::nullopt;
        // The text searched for is 17 characters long, so this starts at the first digit; stoi
        // stops at the closing quote, and 65" yields 65.
        return std::stoi(text.substr(at + 17));
    }

    TAboutSubject* Subject = nullptr;
    TDesignerRef Designer;
};

const std::vector<std::string> kThreePages = {"General", "Support", "Settings"};
const std::vector<std::string> kFourPages = {"General", "Support", "Settings",
                                             "Additional Contributions"};

TEST_F(AboutDlgTest, TheEditorFillsTheCompilerLineAndTheDialogBuildsItsTexts) {
    TSeen seen = RunEdit();
    EXPECT_EQ(seen.Shows, 1);
    // PrepareDialog does not set this line; it comes from the base editor.
    EXPECT_EQ(seen.VersionExt, "Component-Suite (Delphi 5.0)");
    EXPECT_EQ(seen.Caption, "Info KVR Test...");
    EXPECT_EQ(seen.Question,
              "If you have any questions or suggestions regarding KVR Test send email to:");
    EXPECT_EQ(seen.Site, "KVR Test SupportSite:");
    EXPECT_EQ(seen.News, "KVR Test Newsgroups:");
    EXPECT_EQ(seen.NewsLink, "news.tarvique.example, Group brixo.Test");
    EXPECT_EQ(seen.NewsJump, "news://news.tarvique.example/brixo.Test");
    EXPECT_EQ(seen.Component, "Component: TAboutSubject");
    // Without SetNoBrixo: four pages, the pack list with its one empty row.
    EXPECT_EQ(seen.Pages, kFourPages);
    EXPECT_EQ(seen.KVRBoxItems, 1);
    EXPECT_TRUE(seen.KVRBoxVisible);
    // Nothing reaches the component or its form.
    EXPECT_EQ(Subject->FAbout, "stored text");
    EXPECT_FALSE(static_cast<TFormDesigner*>(Designer.get())->IsModified());
}

TEST_F(AboutDlgTest, EmptyProductNameAndSuffixLeaveTheLiteralsAlone) {
    // The hook runs after PrepareDialog has set both names, so the empty values win. The fixed
    // parts of the texts stay, including the two blanks in a row in the question.
    TTestAboutProperty::Fill = [](TKVRAboutDlg* d) {
        d->FProductName.clear();
        d->FNewsGroupSuffix.clear();
    };
    TSeen seen = RunEdit();
    EXPECT_EQ(seen.Caption, "Info ...");
    EXPECT_EQ(seen.Site, " SupportSite:");
    EXPECT_EQ(seen.News, " Newsgroups:");
    EXPECT_EQ(seen.Question, "If you have any questions or suggestions regarding  send email to:");
    EXPECT_EQ(seen.NewsLink, "news.tarvique.example, Group brixo.");
    EXPECT_EQ(seen.NewsJump, "news://news.tarvique.example/brixo.");
}

TEST_F(AboutDlgTest, SetNoBrixoShapesThePages) {
    // Calls lists the arguments in order. One false removes the fourth page for good, so "false
    // then true" still ends with three; true alone keeps all four.
    struct Case {
        const char* Name;
        std::vector<bool> Calls;
        std::vector<std::string> Pages;
    } cases[] = {
        {"false", {false}, kThreePages},
        {"false twice", {false, false}, kThreePages},
        {"true", {true}, kFourPages},
        {"false then true", {false, true}, kThreePages},
        {"true then false", {true, false}, kThreePages},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TTestAboutProperty::Fill = [&](TKVRAboutDlg* d) {
            for (bool v : c.Calls)
                d->SetNoBrixo(v);
        };
        TSeen seen = RunEdit();
        EXPECT_EQ(seen.Pages, c.Pages);
        // Either argument hides the pack list; it stays visible only when SetNoBrixo is not called
        // at all, as the test of the texts shows.
        EXPECT_FALSE(seen.KVRBoxVisible);
    }
}

TEST_F(AboutDlgTest, SetNoBrixoTrueKeepsOneLowerEntryWithoutItsRule) {
    TOwned<TKVRAboutDlg> d(TKVRAboutDlg::Create(nullptr));
    ASSERT_NE(d->pnlBrixo, nullptr);
    EXPECT_EQ(d->KVRDesign->Top(), 4);
    d->SetNoBrixo(true);
    EXPECT_FALSE(d->pnlBrixo->Visible());
    EXPECT_FALSE(d->Bevel2->Visible());
    EXPECT_FALSE(d->lblKVRSettings->Visible());
    // With pnlBrixo hidden, the remaining panel moves down from 4 to 32 on the same page.
    EXPECT_EQ(d->KVRDesign->Top(), 32);
    EXPECT_TRUE(d->KVRDesign->Visible());
    EXPECT_EQ(d->kvrvar->PageCount(), 4);
    d->SetNoBrixo(false);
    EXPECT_EQ(d->kvrvar->PageCount(), 3);
    // The page is destroyed, not just hidden: the field is reset to null and the panel on it can
    // no longer be found by name. The third page must remain as it was.
    EXPECT_EQ(d->TabSheet4, nullptr);
    EXPECT_EQ(d->FindComponent("pnlBrixo"), nullptr);
    EXPECT_EQ(d->FindComponent("TabSheet3"), d->TabSheet3);
}

TEST_F(AboutDlgTest, ShowingTwicePrefixesTheComponentOnce) {
    TOwned<TKVRAboutDlg> d(TKVRAboutDlg::Create(nullptr));
    d->lblComponent->SetCaption("TAboutSubject");
    int shows = 0;
    TModalDriverScope user([&](TCustomForm& f) {
        ++shows;
        TInputSim::PressKey(VK_ESCAPE);
        (void)f;
    });
    // The same object is shown twice. The prefix is added at each showing unless it is there
    // already, or the caption would read "Component: Component: ...".
    d->ShowModal();
    d->ShowModal();
    EXPECT_EQ(shows, 2);
    EXPECT_EQ(d->lblComponent->Caption(), "Component: TAboutSubject");
    // A caption the caller writes afresh gets its prefix again.
    d->lblComponent->SetCaption("TOther");
    d->ShowModal();
    EXPECT_EQ(d->lblComponent->Caption(), "Component: TOther");
}

TEST_F(AboutDlgTest, TheSettingsPageShowsAndStoresTheSwitches) {
    // Bit i of the stored number is item i of the list: 65 = 64 + 1 checks items 0 and 6, and 10 =
    // 8 + 2 checks items 1 and 3. With nothing stored, every item is checked.
    struct Case {
        const char* Stored; // nullptr: nothing stored
        std::vector<bool> Checked;
    } cases[] = {
        {nullptr, {true, true, true, true, true, true, true}},
        {"65", {true, false, false, false, false, false, true}},
        {"0", {false, false, false, false, false, false, false}},
        {"10", {false, true, false, true, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Stored ? c.Stored : "nothing");
        // RunEdit closes the dialog with OK, which writes the mask back, so each case has to set
        // up the store afresh.
        if (c.Stored)
            Store(c.Stored);
        else
            std::filesystem::remove(RegistryFile);
        TSeen seen = RunEdit();
        EXPECT_EQ(seen.Checked, c.Checked);
    }
}

TEST_F(AboutDlgTest, EveryWayOfClosingWritesTheMask) {
    struct Case {
        const char* Name;
        std::function<void(TKVRAboutDlg&)> Close;
    } cases[] = {
        {"OK", [](TKVRAboutDlg& d) { TInputSim::Click(d.ok); }},
        {"Enter", [](TKVRAboutDlg&) { TInputSim::PressKey(VK_RETURN); }},
        {"Esc", [](TKVRAboutDlg&) { TInputSim::PressKey(VK_ESCAPE); }},
        {"close box", [](TKVRAboutDlg& d) { TInputSim::ClickCloseBox(&d); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Without a store all seven items start checked, so each press of the space bar below
        // unchecks one.
        std::filesystem::remove(RegistryFile);
        RunEdit([&](TKVRAboutDlg& d) {
            // The list is on the third page, which must be active before the list can be clicked.
            d.kvrvar->SetActivePage(d.TabSheet3);
            // Unchecks items 1 to 5 with the space bar, as the user would.
            for (int i = 1; i <= 5; ++i) {
                TRect r = d.globalbox->ItemRect(i);
                // Clicks to the right of the check mark, so the click only selects the row. If it
                // toggled the item too, the space bar would switch it back.
                TInputSim::Click(d.globalbox, r.Left + 30, r.Top + 3);
                TInputSim::PressKey(VK_SPACE);
            }
            c.Close(d);
            EXPECT_NE(d.ModalResult(), mrNone);
        });
        // All seven bits make 127; items 1 to 5 take away 2 + 4 + 8 + 16 + 32 = 62, and 65
        // remains.
        EXPECT_EQ(StoredMask(), 65);
        EXPECT_EQ(KVRDsgnGetOptions(), KVRDsgnIntToOptions(65));
    }
}

TEST_F(AboutDlgTest, ACorruptStoreFailsTheCreationAndIsLeftAsItWas) {
    const std::string corrupt = "this is not a registry file\n[[[\n";
    Write(corrupt);
    int shows = 0;
    TModalDriverScope user([&](TCustomForm&) { ++shows; });
    // The store is read before the dialog is shown, so the error comes out of Edit with no dialog
    // opened, and the unreadable file is not replaced by defaults.
    EXPECT_THROW(Editor<TTestAboutProperty>()->Edit(), ERegistryException);
    EXPECT_EQ(shows, 0);
    EXPECT_EQ(Read(), corrupt);
}

TEST_F(AboutDlgTest, ADescendantWithoutItsPartRaisesTheAbstractError) {
    std::filesystem::remove(RegistryFile);
    int shows = 0;
    TModalDriverScope user([&](TCustomForm&) { ++shows; });
    // A plain try block, because the message is checked as well: it has to name the class that
    // lacks the override.
    try {
        Editor<TLazyAboutProperty>()->Edit();
        ADD_FAILURE() << "no error";
    } catch (const EAbstractError& e) {
        EXPECT_NE(std::string(e.what()).find("TLazyAboutProperty"), std::string::npos) << e.what();
    }
    EXPECT_EQ(shows, 0);
    EXPECT_FALSE(std::filesystem::exists(RegistryFile)) << "nothing is written";
    EXPECT_EQ(Screen->FormCount(), 0) << "the dialog is freed";
}

TEST_F(AboutDlgTest, TheEditorsAnswersToTheInspector) {
    auto editor = Editor<TTestAboutProperty>();
    EXPECT_EQ(editor->GetAttributes(), (TPropertyAttributes{paDialog, paReadOnly}));
    // 68 is 64 + 4, bits 6 and 2, which pins the ordinal values of the two attributes as well as
    // their presence.
    EXPECT_EQ(editor->GetAttributes().ToOrd(), 68);
    // The inspector shows the same text whatever the property holds, even an empty string.
    for (const char* stored : {"stored text", "", "(About...) or not"}) {
        Subject->FAbout = stored;
        EXPECT_EQ(editor->GetValue(), "(About...)");
    }
}

TEST_F(AboutDlgTest, TheLinksOfTheDialogOpenTheirAddresses) {
    // Created before the dialog opens, so that the clicks reach this opener.
    TRecordingOpener opener;
    TTestAboutProperty::Fill = [](TKVRAboutDlg* d) { d->SetNoBrixo(false); };
    RunEdit([](TKVRAboutDlg& d) {
        TInputSim::Click(d.KVRSysURLLabel1);
        // The other four labels are on the second page, which has to be active before they are
        // clicked.
        d.kvrvar->SetActivePage(d.TabSheet2);
        for (TKVRURLLabel* l : {d.lblsupport, d.kvrurl1, d.kvrurl2, d.KVRURLLabel1})
            TInputSim::Click(l);
    });
    EXPECT_EQ(opener.Arguments(),
              (std::vector<std::string>{
                  "http://www.tarvique.example", "mailto:support@tarvique.example",
                  "http://www.tarvique.example/support", "news://news.tarvique.example/brixo.Test",
                  "http://bugs.tarvique.example"}));
}

} // namespace

TEST(AboutDlgUnit, ItsStartRegistersTheURLLabelForFormFilesOnce) {
    // Something earlier in the same program may have registered the class, so it is removed first
    // to make the effect of Initialize visible.
    UnRegisterClass(TKVRURLLabel::StaticClass());
    ASSERT_EQ(GetClass("TKVRURLLabel"), nullptr);
    EXPECT_TRUE(KvrUnit_pKVRComAboutDlg.Initialize());
    EXPECT_EQ(GetClass("TKVRURLLabel"), TKVRURLLabel::StaticClass());
    // A second package that uses the unit starts it again: nothing more happens.
    EXPECT_FALSE(KvrUnit_pKVRComAboutDlg.Initialize());
    // Starts are counted even when they do nothing more, so each of the two needs its own Finalize
    // below.
    EXPECT_EQ(KvrUnit_pKVRComAboutDlg.InitCount(), 2);
    KvrUnit_pKVRComAboutDlg.Finalize();
    KvrUnit_pKVRComAboutDlg.Finalize();
}

TEST_F(AboutDlgTest, TheFormResourceLaysTheDialogOut) {
    // Created directly, with no editor and no showing, so the values below are those before
    // PrepareDialog or the show step changes any text.
    TOwned<TKVRAboutDlg> d(TKVRAboutDlg::Create(nullptr));
    EXPECT_EQ(d->ClientWidth(), 458);
    EXPECT_EQ(d->ClientHeight(), 409);
    EXPECT_EQ(d->BorderStyle(), bsDialog);
    EXPECT_EQ(d->BorderIcons(), TBorderIcons{biSystemMenu});
    EXPECT_EQ(d->Position(), poScreenCenter);
    EXPECT_FALSE(d->Scaled());
    EXPECT_TRUE(d->ShowHint());
    EXPECT_TRUE(d->OldCreateOrder());
    EXPECT_EQ(d->ActiveControl(), d->ok);
    EXPECT_EQ(d->Caption(), "");
    // Left and Top count from the named parent, not from the form.
    struct Place {
        const char* Name;
        const char* Parent;
        // -1: sized by its text (the URL labels size themselves to their addresses)
        int Left, Top, Width, Height;
    } places[] = {
        {"Panel1", "KVRAboutDlg", 7, 5, 444, 204},
        {"Image1", "Panel1", 0, 0, 440, 200},
        {"kvrvar", "KVRAboutDlg", 7, 218, 443, 159},
        {"ok", "KVRAboutDlg", 373, 382, 77, 23},
        {"lblversion", "TabSheet1", 6, 7, -1, -1},
        {"bv", "TabSheet1", 6, 26, 324, 9},
        {"lblversionExt", "TabSheet1", 6, 32, -1, -1},
        {"lblComponent", "TabSheet1", 6, 48, -1, -1},
        {"lbldesc", "TabSheet1", 6, 75, -1, -1},
        {"KVRSysURLLabel1", "TabSheet1", 154, 91, -1, 13},
        {"lblquestion", "TabSheet2", 7, 16, -1, -1},
        {"lblsupport", "TabSheet2", 189, 34, -1, 13},
        {"lblsite", "TabSheet2", 8, 64, -1, -1},
        {"kvrurl1", "TabSheet2", 189, 63, -1, 13},
        {"lblnews", "TabSheet2", 8, 85, -1, -1},
        {"kvrurl2", "TabSheet2", 189, 84, -1, 13},
        {"Label1", "TabSheet2", 8, 114, -1, -1},
        {"KVRURLLabel1", "TabSheet2", 189, 113, -1, 13},
        {"Label5", "TabSheet3", 7, 7, -1, -1},
        {"globalbox", "TabSheet3", 6, 22, 200, 95},
        {"lblKVRSettings", "TabSheet3", 223, 7, -1, -1},
        {"KVRBox", "TabSheet3", 223, 22, 200, 95},
        {"Label4", "TabSheet3", 5, 119, -1, -1},
        {"KVRDesign", "TabSheet4", 98, 4, 236, 48},
        {"Label2", "KVRDesign", 6, 5, 230, 13},
        {"Label3", "KVRDesign", 6, 19, 231, 13},
        {"Bevel2", "KVRDesign", 6, 41, 325, 2},
        {"pnlBrixo", "TabSheet4", 96, 48, 238, 86},
        {"KVRSimpleLabel9", "pnlBrixo", 6, 5, 230, 13},
        {"KVRSimpleLabel14", "pnlBrixo", 6, 19, 230, 13},
        {"Bevel1", "pnlBrixo", 6, 41, 325, 2},
        {"KVRSimpleLabel10", "pnlBrixo", 6, 49, 230, 13},
        {"KVRSimpleLabel15", "pnlBrixo", 6, 63, 230, 13},
    };
    for (const Place& p : places) {
        SCOPED_TRACE(p.Name);
        // Looks the control up by its component name, so the name is checked too, and not only the
        // field of the dialog.
        auto* c = dynamic_cast<TControl*>(d->FindComponent(p.Name));
        ASSERT_NE(c, nullptr);
        ASSERT_NE(c->Parent(), nullptr);
        EXPECT_EQ(c->Parent()->Name(), p.Parent);
        EXPECT_EQ(c->Left(), p.Left);
        EXPECT_EQ(c->Top(), p.Top);
        if (p.Width >= 0) {
            EXPECT_EQ(c->Width(), p.Width);
        }
        if (p.Height >= 0) {
            EXPECT_EQ(c->Height(), p.Height);
        }
    }
    // Tab positions are counted within each parent, which is why 0 and 1 occur more than once.
    struct Order {
        TWinControl* Control;
        int TabOrder;
    } orders[] = {{d->ok, 0},     {d->kvrvar, 1},   {d->Panel1, 2},   {d->globalbox, 0},
                  {d->KVRBox, 1}, {d->pnlBrixo, 0}, {d->KVRDesign, 1}};
    for (const Order& o : orders)
        EXPECT_EQ(o.Control->TabOrder(), o.TabOrder) << o.Control->Name();

    EXPECT_TRUE(d->kvrvar->HotTrack());
    EXPECT_EQ(d->kvrvar->ActivePage(), d->TabSheet1);
    const std::vector<std::string> captions = {"General", "Support", "Settings",
                                               "Additional Contributions"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(d->kvrvar->Pages(i)->Caption(), captions[i]);
    // OK is both the default and the cancel button, so Enter and Esc press it alike.
    EXPECT_TRUE(d->ok->Default());
    EXPECT_TRUE(d->ok->Cancel());
    EXPECT_EQ(d->ok->ModalResult(), mrOk);
    EXPECT_EQ(d->ok->Caption(), "OK");

    // The order is part of the stored format: an item's index is its bit in the mask, so moving an
    // item would change the meaning of masks already saved.
    const std::vector<std::string> items = {"TBrush property editor", "TCaption property editor",
                                            "THint property editor",  "String property editor",
                                            "OI Font visualization",  "OI Boolean visualization",
                                            "OI Set visualization"};
    ASSERT_EQ(d->globalbox->Items()->Count(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(d->globalbox->Items()->Strings(i), items[i]);
    ASSERT_EQ(d->KVRBox->Items()->Count(), 1);
    EXPECT_EQ(d->KVRBox->Items()->Strings(0), "");
    for (TCheckListBox* list : {d->globalbox, d->KVRBox}) {
        EXPECT_TRUE(list->IntegralHeight());
        EXPECT_EQ(list->ItemHeight(), 13);
    }

    struct Text {
        TControl* Control;
        const char* Caption;
    } texts[] = {
        {d->lblversion, " "},
        {d->lbldesc, "Visit our web site for latest updates and other related component packages:"},
        {d->Label1, "Bug Tracking System (BTS):"},
        {d->Label5, "Enable extended KVR property/OI editors..."},
        {d->lblKVRSettings, "Brixo specific property editors..."},
        {d->Label4, "Restart IDE to let changes take effect."},
        {d->KVRSysURLLabel1, "http://www.tarvique.example"},
        {d->lblsupport, "support@tarvique.example"},
        {d->kvrurl1, "www.tarvique.example/support"},
        {d->KVRURLLabel1, "http://bugs.tarvique.example"},
    };
    for (const Text& t : texts)
        EXPECT_EQ(t.Control->Caption(), t.Caption) << t.Control->Name();
    // Only this label carries an explicit address; the three below leave it empty and go by their
    // captions.
    EXPECT_EQ(d->KVRSysURLLabel1->Jump(), "http://www.tarvique.example");
    for (TKVRURLLabel* l : {d->lblsupport, d->kvrurl1, d->KVRURLLabel1})
        EXPECT_EQ(l->Jump(), "");

    // A negative height is the character height in pixels without leading: at 96 dpi, -11 is about
    // 8 points and -13 about 10.
    struct Look {
        TControl* Control;
        const char* Face;
        int Height;
        TFontStyles Style;
        TColor Color;
    } looks[] = {
        {d->lblversion, "Arial", -13, {fsBold}, clBlack},
        {d->lblversionExt, "Arial", -11, {}, clBlack},
        {d->lblComponent, "Arial", -11, {}, clBlack},
        {d->lbldesc, "Arial", -11, {}, clBlack},
        {d->Label4, "Arial", -9, {}, clNavy},
        {d->KVRSysURLLabel1, "MS Sans Serif", -11, {fsUnderline}, clBlue},
        {d->lblsupport, "MS Sans Serif", -11, {fsUnderline}, clBlue},
        {d->kvrurl1, "MS Sans Serif", -11, {fsUnderline}, clBlue},
        {d->kvrurl2, "MS Sans Serif", -11, {fsUnderline}, clBlue},
        {d->KVRURLLabel1, "MS Sans Serif", -11, {fsUnderline}, clBlue},
        {d->Label2, "MS Sans Serif", -11, {fsBold}, clBlack},
        {d->Label3, "MS Sans Serif", -11, {}, clBlack},
        {d->KVRSimpleLabel15, "MS Sans Serif", -11, {}, clBlack},
    };
    for (const Look& l : looks) {
        SCOPED_TRACE(l.Control->Name());
        EXPECT_EQ(l.Control->Font()->Name(), l.Face);
        EXPECT_EQ(l.Control->Font()->Height(), l.Height);
        EXPECT_EQ(l.Control->Font()->Style(), l.Style);
        EXPECT_EQ(l.Control->Font()->Color(), l.Color);
    }
    EXPECT_EQ(d->lblversion->Font()->Charset(), ANSI_CHARSET);
    for (TKVRURLLabel* l :
         {d->KVRSysURLLabel1, d->lblsupport, d->kvrurl1, d->kvrurl2, d->KVRURLLabel1})
        EXPECT_EQ(l->Cursor(), crHandPoint);
    for (TLabel* l : {d->Label2, d->Label3, d->KVRSimpleLabel9, d->KVRSimpleLabel14,
                      d->KVRSimpleLabel10, d->KVRSimpleLabel15}) {
        // Centring needs a fixed width to centre in; with AutoSize the label would shrink to its
        // text.
        EXPECT_EQ(l->Alignment(), taCenter);
        EXPECT_FALSE(l->AutoSize());
    }
    EXPECT_EQ(d->bv->Shape(), bsTopLine);
    EXPECT_EQ(d->Image1->Align(), alClient);
    EXPECT_EQ(d->Panel1->BevelOuter(), bvNone);
    EXPECT_EQ(d->Panel1->BorderStyle(), bsSingle);
    EXPECT_EQ(d->KVRDesign->BevelOuter(), bvNone);
    EXPECT_EQ(d->pnlBrixo->BevelOuter(), bvNone);
}

TEST_F(AboutDlgTest, AStoreThatCannotBeWrittenFailsTheCloseAndTheDialogIsFreed) {
    std::filesystem::remove(RegistryFile);
    const std::string blocker = (Folder / "blocker").string();
    // An empty plain file. A path below it cannot be created, because its parent is not a folder.
    std::ofstream(blocker) << "";
    int shows = 0;
    TModalDriverScope user([&](TCustomForm& f) {
        ++shows;
        // While the dialog is open the store's folder turns into a plain file.
        setenv("KVR_REGISTRY", (blocker + "/registry.reg").c_str(), 1);
        // The dialog was created while the store's path was still good, so it is the write on
        // closing that fails.
        TInputSim::Click(static_cast<TKVRAboutDlg&>(f).ok);
    });
    EXPECT_THROW(Editor<TTestAboutProperty>()->Edit(), ERegistryException);
    EXPECT_EQ(shows, 1);
    // The error passes through Edit, and the dialog must still be freed on the way out.
    EXPECT_EQ(Screen->FormCount(), 0);
    EXPECT_TRUE(std::filesystem::is_regular_file(blocker));
    // Nothing was written to the former path either, which the test had cleared at its start.
    EXPECT_FALSE(std::filesystem::exists(RegistryFile));
}
