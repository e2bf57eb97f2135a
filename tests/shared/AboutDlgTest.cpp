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
    static inline std::function<void(TKVRAboutDlg*)> Fill;

protected:
    void PrepareDialog(TKVRAboutDlg* dialog) override {
        dialog->lblversion->SetCaption("KVR Test 1.0");
        dialog->FProductName = "KVR Test";
        dialog->FNewsGroupSuffix = "Test";
        dialog->lblComponent->SetCaption(GetComponent(0)->ClassName());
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
    int KVRBoxItems = -1;
    bool KVRBoxVisible = false;
    int Shows = 0;
};

class AboutDlgTest : public RegistryTest {
protected:
    void SetUp() override {
        RegistryTest::SetUp();
        KvrUnit_pKVRComAboutDlg.Initialize();
        Subject = TAboutSubject::Create(nullptr);
        Subject->SetName("Subject");
        Designer = TDesignerRef(new TFormDesigner(Subject)); // frees the subject
    }
    void TearDown() override {
        TTestAboutProperty::Fill = nullptr;
        Designer = {};
        kvr_detail::ResetWindowManager();
        KvrUnit_pKVRComAboutDlg.Finalize();
        RegistryTest::TearDown();
    }
    template <class E> TOwned<E> Editor() {
        TOwned<TPropertyEditor> editor(CreatePropertyEditor(E::StaticClass(), Designer.get(), 1));
        editor->SetPropEntry(0, Subject, GetPropInfo(Subject, "About"));
        editor->Initialize();
        return TOwned<E>(static_cast<E*>(editor.release()));
    }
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
            if (d.ModalResult() == mrNone) TInputSim::Click(d.ok);
        });
        Editor<TTestAboutProperty>()->Edit();
        return seen;
    }
    std::optional<int32_t> StoredMask() {
        std::string text = Read();
        size_t at = text.find("\"EditorOptions\"=\"");
        if (at == std::string::npos) return std::nullopt;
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
    EXPECT_EQ(d->KVRDesign->Top(), 32);
    EXPECT_TRUE(d->KVRDesign->Visible());
    EXPECT_EQ(d->kvrvar->PageCount(), 4);
    d->SetNoBrixo(false);
    EXPECT_EQ(d->kvrvar->PageCount(), 3);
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
        std::filesystem::remove(RegistryFile);
        RunEdit([&](TKVRAboutDlg& d) {
            d.kvrvar->SetActivePage(d.TabSheet3);
            // Unchecks items 1 to 5 with the space bar, as the user would.
            for (int i = 1; i <= 5; ++i) {
                TRect r = d.globalbox->ItemRect(i);
                TInputSim::Click(d.globalbox, r.Left + 30, r.Top + 3);
                TInputSim::PressKey(VK_SPACE);
            }
            c.Close(d);
            EXPECT_NE(d.ModalResult(), mrNone);
        });
        EXPECT_EQ(StoredMask(), 65);
        EXPECT_EQ(KVRDsgnGetOptions(), KVRDsgnIntToOptions(65));
    }
}

TEST_F(AboutDlgTest, ACorruptStoreFailsTheCreationAndIsLeftAsItWas) {
    const std::string corrupt = "this is not a registry file\n[[[\n";
    Write(corrupt);
    int shows = 0;
    TModalDriverScope user([&](TCustomForm&) { ++shows; });
    EXPECT_THROW(Editor<TTestAboutProperty>()->Edit(), ERegistryException);
    EXPECT_EQ(shows, 0);
    EXPECT_EQ(Read(), corrupt);
}

TEST_F(AboutDlgTest, ADescendantWithoutItsPartRaisesTheAbstractError) {
    std::filesystem::remove(RegistryFile);
    int shows = 0;
    TModalDriverScope user([&](TCustomForm&) { ++shows; });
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
    EXPECT_EQ(editor->GetAttributes().ToOrd(), 68);
    for (const char* stored : {"stored text", "", "(About...) or not"}) {
        Subject->FAbout = stored;
        EXPECT_EQ(editor->GetValue(), "(About...)");
    }
}

TEST_F(AboutDlgTest, TheLinksOfTheDialogOpenTheirAddresses) {
    TRecordingOpener opener;
    TTestAboutProperty::Fill = [](TKVRAboutDlg* d) { d->SetNoBrixo(false); };
    RunEdit([](TKVRAboutDlg& d) {
        TInputSim::Click(d.KVRSysURLLabel1);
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
    UnRegisterClass(TKVRURLLabel::StaticClass());
    ASSERT_EQ(GetClass("TKVRURLLabel"), nullptr);
    EXPECT_TRUE(KvrUnit_pKVRComAboutDlg.Initialize());
    EXPECT_EQ(GetClass("TKVRURLLabel"), TKVRURLLabel::StaticClass());
    // A second package that uses the unit starts it again: nothing more happens.
    EXPECT_FALSE(KvrUnit_pKVRComAboutDlg.Initialize());
    EXPECT_EQ(KvrUnit_pKVRComAboutDlg.InitCount(), 2);
    KvrUnit_pKVRComAboutDlg.Finalize();
    KvrUnit_pKVRComAboutDlg.Finalize();
}
