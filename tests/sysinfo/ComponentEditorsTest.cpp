// The component editors of the information components and the network enumerator, with the
// two dialogs they open, played by a scripted user.
#include <gtest/gtest.h>

#include <filesystem>

#include "AnswerRunner.h"
#include "Designer.h"
#include "ExpectedImage.h"
#include "HostFixture.h"
#include "ModalDriverScope.h"
#include "controls/InputSim.h"
#include "pKVRSysHardware.h"
#include "pKVRSysNetEnumDlg.h"
#include "pKVRSysSystem.h"
#include "pKVRSysViewDlg.h"
#include "pKVRSys_CE.h"

namespace {

// An information component that counts its refreshes, shows one fixed group, and raises
// from Refresh when told to.
class TProbeInfo : public TKVRSysBaseComponent {
    KVR_CLASS(TProbeInfo, TKVRSysBaseComponent)
public:
    using TKVRSysBaseComponent::TKVRSysBaseComponent;
    // Counts every call of Refresh, the failing ones too, because the count goes up before the
    // throw.
    int Refreshes = 0;
    // While true, Refresh raises before it reaches the base class, so no new rows are read.
    bool Fail = false;
    void Refresh() override {
        // Counting comes before the base call, so the rows built from this reading already carry
        // its number: the first Refresh yields "Reads" = "1".
        ++Refreshes;
        if (Fail) throw EKVRSysError("/proc/probe:3: a number was expected");
        TKVRSysBaseComponent::Refresh();
    }

protected:
    void ReadInfo(TKVRSysInfoBuilder& out) override {
        // One group line and two item lines. The View Info test relies on this order: index 0 is
        // the group, index 1 is the count and the size is 3.
        out.Group("Probe");
        out.Add("Reads", std::to_string(Refreshes));
        out.Add("Colour", "teal");
    }
};
KVR_IMPLEMENT_CLASS(TProbeInfo, TKVRSysBaseComponent) {}

// Adds nothing to its base. It is there so VerbsPerClass can check that a descendant of the system
// component is offered Refresh alone, just like the base.
class TProbeSystemInfo : public TKVRSysSystemInfo {
    KVR_CLASS(TProbeSystemInfo, TKVRSysSystemInfo)
public:
    using TKVRSysSystemInfo::TKVRSysSystemInfo;
};
KVR_IMPLEMENT_CLASS(TProbeSystemInfo, TKVRSysSystemInfo) {}

// Shared ground for the tests: a designer over an empty root form, a private root directory with
// its own fstab, and Run, which executes a verb while a script answers the dialogs. Run leaves its
// findings in Modified, ModifiedWhileOpen and Dialogs, and each call overwrites those of the call
// before.
class ComponentEditorsTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        // What the run-time package's units register when the host starts them.
        RegisterClasses({TKVRSysInfoListView::StaticClass(), TKVRSysNetTreeView::StaticClass(),
                         TKVRSysNetworkEnumerator::StaticClass()});
        Root = (Temp.Path / "root").string();
        // The etc directory has to exist before WriteFstab can put its file there.
        std::filesystem::create_directories(Temp.Path / "root/etc");
        WriteFstab({"fileserver:/export/home"});
        // From here until TearDown the components read below Root, so the shares found are the
        // ones in the test's fstab and not those of the machine running it.
        RootScope = std::make_unique<TKVRSysRootScope>(Root);
        TComponent* form = TComponent::Create(nullptr);
        form->SetName("Form1");
        // Form is a plain pointer for reaching the root and the modification count. The fixture
        // never deletes it; the reference kept in Designer is what TearDown lets go.
        Form = new TFormDesigner(form);
        Designer = TDesignerRef(Form);
    }
    void TearDown() override {
        // The designer reference goes first, while the root directory is still redirected, and the
        // host is taken down last.
        Designer = TDesignerRef();
        RootScope.reset();
        HostTest::TearDown();
    }
    void WriteFstab(const std::vector<std::string>& shares) {
        // The local disk line is no network share and stands as a neighbour the enumerator has to
        // cope with. Each share is mounted at a path made from the text length so far, which keeps
        // the paths distinct: these two lines are 50 characters, so the first share gets /mnt/50,
        // and after fileserver:/export/home a second one gets /mnt/99.
        std::string text = "# remembered shares\n/dev/sda1 / ext4 defaults 0 1\n";
        for (const std::string& s : shares)
            text += s + " /mnt/" + std::to_string(text.size()) + " nfs defaults 0 0\n";
        WriteFileText(Temp.Path / "root/etc/fstab", text);
    }
    template <class C> C* Add(const char* name) {
        // The root form becomes the owner, so tests use the returned pointer without freeing it.
        C* c = C::Create(Form->GetRoot());
        c->SetName(name);
        return c;
    }
    TOwned<TComponentEditor> EditorFor(TComponentEditorClass editorClass, TComponent* c) {
        // The caller owns the editor. The component stays with the form and has to outlive the
        // editor's use of it.
        return TOwned<TComponentEditor>(CreateComponentEditor(editorClass, c, Designer.get()));
    }
    // Runs the verb with the script playing the user; Modified says whether the designer heard.
    void Run(TComponentEditor& editor, int verb, const std::string& script,
             const std::function<void(TCustomForm&)>& look = nullptr,
             const std::string& snapshot = "") {
        // The runner is declared outside the driver because its list of dialogs is read after the
        // verb has returned or thrown.
        TAnswerRunner runner(ParseAnswerScript(script), snapshot);
        TModalDriverScope driver([&](TCustomForm& dialog) {
            // Taken before look and before the script, so it tells whether the designer was told
            // earlier than the user's first action.
            ModifiedWhileOpen = Form->ModifiedCount() != Before;
            // look sees the dialog as it opened. If it throws, the script is not played and the
            // error travels out through the open dialog.
            if (look) look(dialog);
            runner.Drive(dialog);
        });
        // Must be set before the verb starts, since the driver compares against it as soon as a
        // dialog opens.
        Before = Form->ModifiedCount();
        ModifiedWhileOpen = false;
        // The results are stored on the failing path as well, so a test that expects an exception
        // can still check Modified and Dialogs. The rethrow keeps the exception's own type.
        try {
            editor.ExecuteVerb(verb);
        } catch (...) {
            Modified = Form->ModifiedCount() != Before;
            Dialogs = runner.Dialogs();
            throw;
        }
        Modified = Form->ModifiedCount() != Before;
        Dialogs = runner.Dialogs();
    }

    std::string Root;
    std::unique_ptr<TKVRSysRootScope> RootScope;
    TFormDesigner* Form = nullptr;
    TDesignerRef Designer;
    // The designer's modification count when the current Run began; a different count later means
    // the designer was told.
    int Before = 0;
    bool Modified = false;
    // Stays false when the verb opens no dialog, because only the driver sets it.
    bool ModifiedWhileOpen = false;
    std::vector<TAnswerDialog> Dialogs;
};

TEST_F(ComponentEditorsTest, VerbsPerClass) {
    // The system component and its descendant have one verb; the other information components, a
    // class known only to this test among them, also get View Info.
    struct TCase {
        TComponent* Component;
        std::vector<std::string> Verbs;
    } cases[] = {
        {Add<TKVRSysSystemInfo>("SystemInfo1"), {"Refresh"}},
        {Add<TProbeSystemInfo>("SystemInfo2"), {"Refresh"}},
        {Add<TKVRSysMemory>("Memory1"), {"Refresh", "View Info"}},
        {Add<TKVRSysPrinters>("Printers1"), {"Refresh", "View Info"}},
        {Add<TProbeInfo>("Probe1"), {"Refresh", "View Info"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Component->Name());
        TOwned<TComponentEditor> e =
            EditorFor(TKVRSystemComponentEditor::StaticClass(), c.Component);
        std::vector<std::string> verbs;
        for (int i = 0; i < e->GetVerbCount(); ++i)
            verbs.push_back(e->GetVerb(i));
        EXPECT_EQ(verbs, c.Verbs);
        // Index 2 is past the end of both the one-verb and the two-verb menu, and a negative index
        // is answered the same way, with an empty text and no exception.
        EXPECT_EQ(e->GetVerb(2), "");
        EXPECT_EQ(e->GetVerb(-1), "");
    }
    TOwned<TComponentEditor> net =
        EditorFor(TKVRSysNetComponentEditor::StaticClass(), Add<TKVRSysNetworkEnumerator>("Enum1"));
    EXPECT_EQ(net->GetVerbCount(), 1);
    EXPECT_EQ(net->GetVerb(0), "Browse Network...");
    // With a single verb, index 1 is already past the menu.
    EXPECT_EQ(net->GetVerb(1), "");
}

TEST_F(ComponentEditorsTest, RefreshRereadsAndMarksModifiedEvenWithoutAChange) {
    TProbeInfo* probe = Add<TProbeInfo>("Probe1");
    TOwned<TComponentEditor> e = EditorFor(TKVRSystemComponentEditor::StaticClass(), probe);
    // Run takes a fresh starting count each time, so the second round proves that a repeated
    // refresh is reported again and not only the first one.
    for (int round = 1; round <= 2; ++round) {
        Run(*e, 0, "");
        EXPECT_EQ(probe->Refreshes, round);
        EXPECT_TRUE(Modified);
        EXPECT_TRUE(Dialogs.empty());
    }
    // A verb past the menu refreshes nothing and still tells the designer.
    Run(*e, 5, "");
    EXPECT_EQ(probe->Refreshes, 2);
    EXPECT_TRUE(Modified);
}

TEST_F(ComponentEditorsTest, ViewInfoRefreshesBindsShowsAndMarksModifiedAfterClosing) {
    TProbeInfo* probe = Add<TProbeInfo>("Probe1");
    TOwned<TComponentEditor> e = EditorFor(TKVRSystemComponentEditor::StaticClass(), probe);
    // The button, the Escape key and the window's close box must all end the dialog with the same
    // result, mrCancel.
    for (const char* script : {"click btnClose", "key Escape", "close"}) {
        SCOPED_TRACE(script);
        const int refreshes = probe->Refreshes;
        // No refresh count can be -1, so the check below fails if the dialog never opened and the
        // callback did not run.
        int refreshedAtOpen = -1;
        TKVRSysBaseComponent* bound = nullptr;
        std::vector<TKVRSysViewLine> lines;
        // Everything needed later is copied out here, because the dialog is gone once Run returns.
        Run(*e, 1, script, [&](TCustomForm& d) {
            // A cast to a reference throws if the verb opened some other form, which fails the
            // test at once.
            auto& dialog = dynamic_cast<TfrmKVRSysViewDlg&>(d);
            refreshedAtOpen = probe->Refreshes;
            bound = dialog.lv->SysControl();
            lines = dialog.lv->Lines();
        });
        EXPECT_EQ(refreshedAtOpen, refreshes + 1) << "refreshed before the dialog opened";
        EXPECT_EQ(bound, probe);
        // Stops the test on a wrong size, since the next checks index into the lines.
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[0].Caption, "Probe");
        // In the first round the count is 0 before the verb, so the row must read "1". The extra
        // Refresh at the end makes it 2, so the second round expects "3" and the third "5".
        EXPECT_EQ(lines[1].Value, std::to_string(refreshes + 1)) << "the rows just read";
        // The designer is told only after the dialog has closed, however it was closed.
        EXPECT_FALSE(ModifiedWhileOpen);
        EXPECT_TRUE(Modified);
        ASSERT_EQ(Dialogs.size(), 1u);
        EXPECT_EQ(Dialogs[0].Caption, "View Infos...");
        EXPECT_EQ(Dialogs[0].ModalResult, mrCancel);
        EXPECT_FALSE(Dialogs[0].Abandoned);
        // The freed dialog's view no longer listens: reading again tells nobody freed (the
        // sanitizer build sees it otherwise).
        probe->Refresh();
    }
}

TEST_F(ComponentEditorsTest, AFailingRefreshFreesTheDialogAndSkipsModified) {
    TProbeInfo* probe = Add<TProbeInfo>("Probe1");
    TOwned<TComponentEditor> e = EditorFor(TKVRSystemComponentEditor::StaticClass(), probe);
    probe->Fail = true;
    // Refresh and View Info both read first, so with Fail set neither gets as far as a dialog and
    // the click in the script is never played.
    for (int verb : {0, 1}) {
        SCOPED_TRACE(verb);
        EXPECT_THROW(Run(*e, verb, "click btnClose"), EKVRSysError);
        EXPECT_FALSE(Modified);
        EXPECT_TRUE(Dialogs.empty()) << "the reading failed before any dialog";
    }
    // An error while the dialog is open: the dialog is freed on the way out, unbound first.
    probe->Fail = false;
    // Raised from the look callback, thus in the middle of the modal dialog and after a successful
    // refresh. This reaches the clean-up that the failing refresh above never gets to.
    auto failWhileOpen = [](TCustomForm&) { throw EInvalidOperation("the user pulled the plug"); };
    EXPECT_THROW(Run(*e, 1, "", failWhileOpen), EInvalidOperation);
    EXPECT_FALSE(Modified);
    EXPECT_EQ(Screen->FormCount(), 0) << "no dialog is left";
    probe->Refresh();
    // A component of another class: the class-tested cast refuses it.
    TComponent* other = Add<TKVRSysNetworkEnumerator>("Enum1");
    TOwned<TComponentEditor> wrong = EditorFor(TKVRSystemComponentEditor::StaticClass(), other);
    // An editor can be created for a component of the wrong class; the refusal comes only when a
    // verb is executed.
    EXPECT_THROW(Run(*wrong, 0, ""), EInvalidCast);
    EXPECT_FALSE(Modified);
}

TEST_F(ComponentEditorsTest, FormDestroyUnbindsTheListView) {
    TProbeInfo* probe = Add<TProbeInfo>("Probe1");
    TOwned<TfrmKVRSysViewDlg> d(TfrmKVRSysViewDlg::Create(nullptr));
    d->lv->SetSysControl(probe);
    EXPECT_EQ(d->lv->SysControl(), probe);
    // Calling the handler directly does not free the dialog, so the list view can still be
    // inspected: both its binding and the lines it showed must be gone.
    d->FormDestroy(nullptr);
    EXPECT_EQ(d->lv->SysControl(), nullptr);
    EXPECT_TRUE(d->lv->Lines().empty());
}

TEST_F(ComponentEditorsTest, BrowseNetworkOpensEnumeratedWithTheComponentsSettings) {
    TKVRSysNetworkEnumerator* source = Add<TKVRSysNetworkEnumerator>("Enum1");
    // These three settings are what the dialog's own enumerator is expected to take over.
    source->SetResourceType(nrtDisk);
    source->SetScope(nsRemembered);
    source->SetUsage(TKVRSysNetUsages{nuConnectable});
    TOwned<TComponentEditor> e = EditorFor(TKVRSysNetComponentEditor::StaticClass(), source);
    auto names = [](const std::vector<TKVRSysViewLine>& lines) {
        std::vector<std::string> out;
        for (const TKVRSysViewLine& l : lines)
            out.push_back(l.Caption);
        return out;
    };
    for (const char* script : {"click btnClose", "key Escape", "close"}) {
        SCOPED_TRACE(script);
        // Each round starts again with one share, because the callback of the round before left
        // the second one in the file.
        WriteFstab({"fileserver:/export/home"});
        std::vector<std::string> atOpen, afterUpdate;
        // The locals for type and scope start with values other than the expected ones, so the
        // checks below cannot pass without the callback having read the dialog.
        TKVRSysNetResourceType type = nrtAny;
        TKVRSysNetScope scope = nsGlobalNet;
        TKVRSysNetUsages usage;
        Run(*e, 0, script, [&](TCustomForm& d) {
            auto& dialog = dynamic_cast<TfrmKVRSysEnumDlg&>(d);
            type = dialog.nenum->ResourceType();
            scope = dialog.nenum->Scope();
            usage = dialog.nenum->Usage();
            // Nothing has been clicked yet, so whatever is listed here was enumerated by the verb
            // itself.
            atOpen = names(dialog.nettv->Lines());
            // The file changes while the dialog is open. The new share must therefore be missing
            // from atOpen and appear only after the click on Update.
            WriteFstab({"fileserver:/export/home", "archive:/srv/old"});
            TInputSim::Click(dialog.btnUpdate);
            afterUpdate = names(dialog.nettv->Lines());
        });
        EXPECT_EQ(type, nrtDisk);
        EXPECT_EQ(scope, nsRemembered);
        EXPECT_EQ(usage, TKVRSysNetUsages{nuConnectable});
        EXPECT_NE(std::find(atOpen.begin(), atOpen.end(), "fileserver:/export/home"), atOpen.end())
            << "already enumerated when it opens";
        EXPECT_EQ(std::find(atOpen.begin(), atOpen.end(), "archive:/srv/old"), atOpen.end());
        EXPECT_NE(std::find(afterUpdate.begin(), afterUpdate.end(), "archive:/srv/old"),
                  afterUpdate.end())
            << "Update enumerates again with the same settings";
        // Browsing changes nothing in the edited component, so unlike View Info this verb never
        // reports a modification.
        EXPECT_FALSE(Modified);
        EXPECT_FALSE(ModifiedWhileOpen);
        ASSERT_EQ(Dialogs.size(), 1u);
        EXPECT_EQ(Dialogs[0].Caption, "Browse Network...");
        EXPECT_EQ(Dialogs[0].ModalResult, mrCancel);
    }
    // The edited component is left as it was.
    EXPECT_TRUE(source->Resources().Children.empty());
    EXPECT_EQ(source->Scope(), nsRemembered);
    // A verb past the menu does nothing at all here, whereas the information editor still tells
    // the designer in that case.
    Run(*e, 1, "");
    EXPECT_TRUE(Dialogs.empty());
    EXPECT_FALSE(Modified);
}

TEST_F(ComponentEditorsTest, DialogsAreBuiltFromTheirFormResources) {
    TOwned<TfrmKVRSysViewDlg> view(TfrmKVRSysViewDlg::Create(nullptr));
    EXPECT_EQ(view->Caption(), "View Infos...");
    EXPECT_EQ(view->ClientWidth(), 708);
    EXPECT_EQ(view->ClientHeight(), 381);
    EXPECT_EQ(view->BorderStyle(), bsSizeable);
    EXPECT_EQ(view->Position(), poScreenCenter);
    EXPECT_FALSE(view->Scaled());
    EXPECT_EQ(view->Font()->Name(), "MS Sans Serif");
    EXPECT_EQ(view->Font()->Height(), -11);
    EXPECT_EQ(view->Panel1->Align(), alRight);
    // The panel takes the right 87 of 708 pixels, from 621 on, and the list view below fills the
    // remaining 621.
    EXPECT_EQ(view->Panel1->BoundsRect(), (TRect{621, 0, 708, 381}));
    EXPECT_EQ(view->Panel1->BevelOuter(), bvNone);
    EXPECT_EQ(view->Panel1->Caption(), "");
    EXPECT_EQ(view->btnClose->Parent(), view->Panel1);
    EXPECT_EQ(view->btnClose->BoundsRect(), (TRect{5, 5, 80, 30}));
    EXPECT_EQ(view->btnClose->Anchors(), (TAnchors{akTop, akRight}));
    EXPECT_TRUE(view->btnClose->Cancel());
    EXPECT_EQ(view->btnClose->ModalResult(), mrCancel);
    EXPECT_EQ(view->lv->BoundsRect(), (TRect{0, 0, 621, 381}));

    TOwned<TfrmKVRSysEnumDlg> net(TfrmKVRSysEnumDlg::Create(nullptr));
    EXPECT_EQ(net->Caption(), "Browse Network...");
    EXPECT_EQ(net->ClientWidth(), 391);
    EXPECT_EQ(net->ClientHeight(), 328);
    EXPECT_EQ(net->BorderStyle(), bsSizeable);
    EXPECT_FALSE(net->Scaled());
    EXPECT_EQ(net->btnUpdate->BoundsRect(), (TRect{307, 7, 382, 32}));
    EXPECT_EQ(net->btnClose->BoundsRect(), (TRect{307, 36, 382, 61}));
    EXPECT_EQ(net->btnUpdate->TabOrder(), 0);
    EXPECT_EQ(net->btnClose->TabOrder(), 1);
    EXPECT_TRUE(net->btnClose->Cancel());
    // The tree has to be wired to the enumerator on the same form, or Update would have nothing to
    // show.
    EXPECT_EQ(net->nettv->Enumerator(), net->nenum);
    // Being owned by the dialog, the enumerator is freed together with it.
    EXPECT_EQ(net->nenum->Owner(), net.get());
    EXPECT_LE(net->nettv->BoundsRect().Right, 307) << "the tree stays left of the buttons";

    // Both keep their buttons at the top right when they grow.
    view->SetBounds(view->Left(), view->Top(), view->Width() + 50, view->Height() + 40);
    net->SetBounds(net->Left(), net->Top(), net->Width() + 50, net->Height() + 40);
    // The panel keeps its width and moves with the right edge, from 621 to 671, and the list view
    // takes up the 50 pixels gained.
    EXPECT_EQ(view->Panel1->Left(), 621 + 50);
    EXPECT_EQ(view->lv->Width(), 621 + 50);
    EXPECT_EQ(net->btnUpdate->Left(), 307 + 50);
    EXPECT_EQ(net->btnUpdate->Top(), 7);
    // The tree spans the full client height, so it grows from 328 to 368.
    EXPECT_EQ(net->nettv->Height(), 328 + 40);
}

TEST_F(ComponentEditorsTest, DialogsLookAsExpected) {
    TProbeInfo* probe = Add<TProbeInfo>("Probe1");
    TKVRSysNetworkEnumerator* source = Add<TKVRSysNetworkEnumerator>("Enum1");
    source->SetResourceType(nrtDisk);
    // Remembered shares come from the fstab written in SetUp, which keeps the picture the same on
    // every machine.
    source->SetScope(nsRemembered);
    source->SetUsage(TKVRSysNetUsages{nuConnectable});
    struct TCase {
        const char* Name;
        TComponentEditorClass Editor;
        TComponent* Component;
        // 1 is View Info in the information editor's menu; 0 is the only verb of the network
        // editor.
        int Verb;
    } cases[] = {
        {"ViewInfoDialog", TKVRSystemComponentEditor::StaticClass(), probe, 1},
        {"BrowseNetworkDialog", TKVRSysNetComponentEditor::StaticClass(), source, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string file = (Temp.Path / (std::string(c.Name) + ".png")).string();
        TOwned<TComponentEditor> e = EditorFor(c.Editor, c.Component);
        // The empty script gives no user action; the file name makes the runner save a picture of
        // the dialog, which is read back below.
        Run(*e, c.Verb, "", nullptr, file);
        EXPECT_TRUE(MatchesExpectedImage(
            ReadPngFile(file), std::string(KVR_TEST_DATA) + "/expected/" + c.Name + ".png",
            std::string(KVR_TEST_OUTPUT) + "/" + c.Name + ".png"));
    }
}

} // namespace
