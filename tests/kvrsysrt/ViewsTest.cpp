// The pack's views on a shown form: what they list for their component, their pictures in the
// classic look, the user's mouse and keys, and a component that goes away under them.
#include "ExpectedImage.h"
#include "SysRtFixture.h"
#include "TestForms.h"
#include "controls/Forms.h"
#include "controls/InputSim.h"
#include "controls/WinManager.h"
#include "pKVRSysHardware.h"
#include "pKVRSysViews.h"

namespace {

class SysRtViews : public ::testing::Test {
protected:
    void SetUp() override { SetClock(&Clock); }
    void TearDown() override {
        Components.clear();
        EndWindowTest(Forms);
    }
    TForm* NewForm(int clientWidth = 320, int clientHeight = 200) {
        TForm* form = NewOwnedForm(Forms, 40, 40, clientWidth, clientHeight, "Views");
        form->SetColor(clBtnFace);
        form->Show();
        Settle();
        return form;
    }
    template <class V> V* NewView(TForm* form, int width = 300, int height = 180) {
        V* view = V::Create(form);
        view->SetBounds(10, 10, width, height);
        view->SetParent(form);
        Settle();
        return view;
    }
    // A component nobody owns, read from the typical machine.
    template <class C> C* Typical() {
        TKVRSysRootScope root(FixtureRoot("typical"));
        C* component = C::Create(nullptr);
        Components.emplace_back(component);
        component->Refresh();
        return component;
    }
    static void Settle() { SettleWindows(); }
    static ::testing::AssertionResult LooksLike(TWinControl* control, const std::string& name) {
        Settle();
        return MatchesExpectedImage(RenderControlToSurface(control),
                                    std::string(KVR_TEST_DATA) + "/expected/" + name + ".png",
                                    std::string(KVR_TEST_OUTPUT) + "/" + name + ".png");
    }
    static std::vector<std::string> ListTexts(TCustomListView* list) {
        std::vector<std::string> texts;
        for (int i = 0; i < list->Items()->Count(); ++i) {
            TListItem* item = list->Items()->Item(i);
            texts.push_back(item->Caption() + "|" + item->SubItems()->Strings(0));
        }
        return texts;
    }
    static std::vector<std::string> TreeTexts(TCustomTreeView* tree) {
        std::vector<std::string> texts;
        for (int i = 0; i < tree->Items()->Count(); ++i) {
            TTreeNode* node = tree->Items()->Item(i);
            texts.push_back(std::string(static_cast<size_t>(node->Level()) * 2, ' ') +
                            node->Text());
        }
        return texts;
    }
    static TPoint RowPoint(TListItem* item) {
        const TRect r = item->DisplayRect();
        return {r.Left + 12, (r.Top + r.Bottom) / 2};
    }

    TVirtualClock Clock;
    std::vector<TOwned<TForm>> Forms;
    std::vector<TOwned<TComponent>> Components;
};

using Strings = std::vector<std::string>;

} // namespace

TEST_F(SysRtViews, TheInfoListViewShowsTheRowsUnderTheirGroupsAndFollowsRefresh) {
    TKVRSysMemory* memory = Typical<TKVRSysMemory>();
    memory->SetDisplayInfos({mdiTotalPhys, mdiFreeSwap});
    auto* list = NewView<TKVRSysInfoListView>(NewForm());
    list->SetSysControl(memory);
    EXPECT_EQ(ListTexts(list), (Strings{"Memory|", "  Total physical|16333784 kB (15.6 GB)",
                                        "  Free swap|2086908 kB (2.0 GB)"}));
    // Reading anew refills the list; a machine without the file leaves the values empty.
    {
        TKVRSysRootScope root(FixtureRoot("empty"));
        memory->Refresh();
    }
    EXPECT_EQ(ListTexts(list), (Strings{"Memory|", "  Total physical|", "  Free swap|"}));
    // Unbound it shows nothing and hears of no refresh.
    list->SetSysControl(nullptr);
    EXPECT_TRUE(ListTexts(list).empty());
    memory->Refresh();
    EXPECT_TRUE(ListTexts(list).empty());
}

TEST_F(SysRtViews, AComponentFreedUnderABoundViewLeavesItEmptyAndWhole) {
    TForm* form = NewForm();
    auto* list = NewView<TKVRSysInfoListView>(form, 300, 80);
    auto* tree = NewView<TKVRSysInfoTreeView>(form, 300, 80);
    tree->SetTop(100);
    {
        TOwned<TKVRSysProcessor> processor(Typical<TKVRSysProcessor>());
        Components.back().release(); // this test frees it itself
        list->SetSysControl(processor.get());
        tree->SetSysControl(processor.get());
        TInputSim::Click(list, RowPoint(list->Items()->Item(2)).X,
                         RowPoint(list->Items()->Item(2)).Y);
        ASSERT_NE(list->Selected(), nullptr);
        EXPECT_FALSE(ListTexts(list).empty());
    }
    EXPECT_EQ(list->SysControl(), nullptr);
    EXPECT_EQ(tree->SysControl(), nullptr);
    EXPECT_TRUE(ListTexts(list).empty());
    EXPECT_TRUE(TreeTexts(tree).empty());
    EXPECT_EQ(list->Selected(), nullptr);
    // It still paints, takes keys and clicks, and can be bound again.
    EXPECT_TRUE(LooksLike(list, "InfoListViewEmpty"));
    list->SetFocus();
    TInputSim::KeyDown(VK_DOWN);
    TInputSim::Click(list, 20, 30);
    list->SetSysControl(Typical<TKVRSysMouse>());
    EXPECT_EQ(ListTexts(list).front(), "Mouse|");
}

TEST_F(SysRtViews, ListAndTreeRenderInTheClassicLook) {
    TForm* form = NewForm(640, 220);
    TKVRSysMemory* memory = Typical<TKVRSysMemory>();
    auto* list = NewView<TKVRSysInfoListView>(form, 300, 200);
    list->SetSysControl(memory);
    auto* tree = NewView<TKVRSysInfoTreeView>(form, 300, 200);
    tree->SetLeft(320);
    tree->SetSysControl(Typical<TKVRSysPowerStatus>());
    Settle();
    EXPECT_TRUE(LooksLike(list, "InfoListViewMemory"));
    EXPECT_TRUE(LooksLike(tree, "InfoTreeViewPower"));
}

TEST_F(SysRtViews, TheUserSelectsRowsByMouseAndKeys) {
    auto* list = NewView<TKVRSysInfoListView>(NewForm());
    list->SetSysControl(Typical<TKVRSysMemory>());
    list->SetFocus();
    const TPoint p = RowPoint(list->Items()->Item(3));
    TInputSim::Click(list, p.X, p.Y);
    ASSERT_NE(list->Selected(), nullptr);
    EXPECT_EQ(list->Selected()->Caption(), "  Free physical");
    TInputSim::KeyDown(VK_DOWN);
    EXPECT_EQ(list->Selected()->Caption(), "  Buffers");
    TInputSim::KeyDown(VK_END);
    EXPECT_EQ(list->Selected()->Caption(), "  Memory load");
    TInputSim::KeyDown(VK_HOME);
    EXPECT_EQ(list->Selected()->Caption(), "Memory");
}

TEST_F(SysRtViews, TheInfoTreeOpensItsGroupsAndTheUserFoldsThem) {
    auto* tree = NewView<TKVRSysInfoTreeView>(NewForm());
    tree->SetSysControl(Typical<TKVRSysMouse>());
    EXPECT_EQ(TreeTexts(tree),
              (Strings{"Mouse", "  Present: Yes", "  Devices: 1", "  Wheel: Yes",
                       "Pointing devices", "  Device 1: Logitech USB Optical Mouse"}));
    TTreeNode* mouse = tree->Items()->GetFirstNode();
    EXPECT_TRUE(mouse->Expanded());
    const TRect text = mouse->DisplayRect(true);
    TInputSim::DoubleClick(tree, text.Left + 4, (text.Top + text.Bottom) / 2);
    EXPECT_FALSE(mouse->Expanded());
    tree->SetFocus();
    TInputSim::KeyDown(VK_RIGHT);
    EXPECT_TRUE(mouse->Expanded());
    TInputSim::KeyDown(VK_DOWN);
    EXPECT_EQ(tree->Selected()->Text(), "Present: Yes");
}

TEST_F(SysRtViews, TheNetworkTreeShowsWhatItsEnumeratorFound) {
    TKVRSysNetworkEnumerator* enumerator = TKVRSysNetworkEnumerator::Create(nullptr);
    Components.emplace_back(enumerator);
    auto* tree = NewView<TKVRSysNetTreeView>(NewForm());
    tree->SetEnumerator(enumerator);
    EXPECT_TRUE(TreeTexts(tree).empty()); // nothing enumerated yet
    {
        TKVRSysRootScope root(FixtureRoot("typical"));
        enumerator->Refresh();
    }
    EXPECT_EQ(TreeTexts(tree),
              (Strings{"kvrbox - this computer", "  eth0", "  lo",
                       "  fileserver:/export/home - nfs4 on /home", "  Office - Office laser",
                       "  Label - Label printer", "localhost - 127.0.0.1",
                       "kvrbox.example.lan - 127.0.1.1 kvrbox", "fileserver - 192.168.1.20",
                       "localhost - ::1 ip6-localhost ip6-loopback"}));
    delete enumerator;
    Components.back().release();
    EXPECT_EQ(tree->Enumerator(), nullptr);
    EXPECT_TRUE(TreeTexts(tree).empty());
}

TEST_F(SysRtViews, TheEventListShowsTheColumnsItsLogChooses) {
    TKVRSysEventLog* log = Typical<TKVRSysEventLog>();
    auto* list = NewView<TKVRSysEventListView>(NewForm());
    list->SetEventLog(log);
    ASSERT_EQ(list->Items()->Count(), 4);
    EXPECT_EQ(ListTexts(list)[0],
              "Feb 1 10:00:01|kvrbox CRON[1234]: (root) CMD (run-parts /etc/cron.hourly)");
    log->SetDlgOptions({edoMessage});
    EXPECT_EQ(ListTexts(list)[0], "|(root) CMD (run-parts /etc/cron.hourly)");
    EXPECT_EQ(ListTexts(list)[3], "|-- a line the log writer did not stamp --");
}
