/*
 * Drives a TTreeView through simulated clicks, keys and scroll bars and checks which rows show,
 * what is selected, which events fired and what was painted. NewTree builds the same small outline
 * for each test with its branches collapsed, and hooks handlers that append to Log. Tests look
 * nodes up by text with Find, turn them into click points from their current rectangles, and
 * compare the shown rows through Rows. Points have to be taken again after a node above opens or
 * closes, because the rows below it move. The last tests cover handlers that empty the tree or
 * free the view during an event, and a change of font.
 */
#include "ViewFixture.h"

namespace {

// The tests share this outline and its counts: 11 nodes, of which 3 are at the top level and so
// make up the collapsed tree.
class TreeViewTest : public ViewTest {
protected:
    //  Computer            Network          Lazy (children promised, none yet)
    //    Processor           lo
    //      Core 0
    //      Core 1
    //    Memory
    //    Drives
    //      /
    //      /home
    TTreeView* NewTree(int width = 160, int height = 140) {
        TForm* form = NewForm();
        TTreeView* tv = TTreeView::Create(form);
        tv->SetBounds(8, 8, width, height);
        tv->SetParent(form);
        TTreeNodes* n = tv->Items();
        n->BeginUpdate();
        TTreeNode* computer = n->Add(nullptr, "Computer");
        TTreeNode* cpu = n->AddChild(computer, "Processor");
        n->AddChild(cpu, "Core 0");
        n->AddChild(cpu, "Core 1");
        n->AddChild(computer, "Memory");
        TTreeNode* drives = n->AddChild(computer, "Drives");
        n->AddChild(drives, "/");
        n->AddChild(drives, "/home");
        // Add places the node beside the one given, not under it, so "Network" becomes a top-level
        // node like "Computer".
        TTreeNode* network = n->Add(computer, "Network");
        n->AddChild(network, "lo");
        // No child exists, yet the node gets a button; the children are asked for in OnExpanding.
        n->Add(nullptr, "Lazy")->SetHasChildren(true);
        n->EndUpdate();
        // The handler is also prepared for a null node, which it logs as "nil". It is hooked after
        // the outline is built, so building leaves no trace in Log.
        tv->OnChange = [this](TObject*, TTreeNode* node) {
            Log.push_back("change " + (node ? node->Text() : std::string("nil")));
        };
        tv->OnExpanded = [this](TObject*, TTreeNode* node) { Log.push_back("+" + node->Text()); };
        tv->OnCollapsed = [this](TObject*, TTreeNode* node) { Log.push_back("-" + node->Text()); };
        Settle();
        return tv;
    }
    // GetNext enters collapsed branches too, so hidden nodes are found; with equal texts the first
    // one wins. A missing text is recorded as a failure and gives null.
    static TTreeNode* Find(TTreeView* tv, const std::string& text) {
        for (TTreeNode* n = tv->Items()->GetFirstNode(); n; n = n->GetNext())
            if (n->Text() == text) return n;
        ADD_FAILURE() << "no node " << text;
        return nullptr;
    }
    static TPoint TextPoint(TTreeNode* node) {
        // With true the rectangle covers the text alone, not the whole row, so 4 pixels in is on
        // the text.
        TRect r = node->DisplayRect(true);
        return {r.Left + 4, (r.Top + r.Bottom) / 2};
    }
    static TPoint ButtonPoint(TTreeView* tv, TTreeNode* node) {
        TRect r = node->DisplayRect(true);
        // The button sits in the middle of the indent column left of the text, past a margin of 2.
        // With the text at 40 and an indent of 19 that gives 40 - 2 - 19 + 9 = 28.
        return {r.Left - 2 - tv->Indent() + tv->Indent() / 2, (r.Top + r.Bottom) / 2};
    }
    static void ClickText(TTreeView* tv, TTreeNode* node) {
        TPoint p = TextPoint(node);
        TInputSim::Click(tv, p.X, p.Y);
    }
    static void ClickButton(TTreeView* tv, TTreeNode* node) {
        TPoint p = ButtonPoint(tv, node);
        TInputSim::Click(tv, p.X, p.Y);
    }
    // The texts of the rows shown, top to bottom, from the first node on.
    static std::vector<std::string> Rows(TTreeView* tv) {
        std::vector<std::string> out;
        for (TTreeNode* n = tv->Items()->GetFirstNode(); n; n = n->GetNextVisible())
            out.push_back(n->Text());
        return out;
    }
};

using Strings = std::vector<std::string>;

} // namespace

TEST_F(TreeViewTest, OutlineRendersInTheClassicLook) {
    TTreeView* tv = NewTree();
    // With false just this node opens; its children keep their own state, so "Processor" needs a
    // call of its own.
    Find(tv, "Computer")->Expand(false);
    Find(tv, "Processor")->Expand(false);
    tv->SetFocus();
    ClickText(tv, Find(tv, "Memory"));
    EXPECT_TRUE(LooksLike(tv, "TreeView"));

    // A collapsed node's button holds a plus, an expanded one's a minus.
    TPoint network = ButtonPoint(tv, Find(tv, "Network"));
    TPoint computer = ButtonPoint(tv, Find(tv, "Computer"));
    // Two pixels above the middle lies on the upright stroke that a plus has and a minus lacks.
    // The middle itself is drawn in both, so it could not tell them apart.
    EXPECT_EQ(Pixel(tv, network.X, network.Y - 2), ColorToRGB(clWindowText));
    EXPECT_EQ(Pixel(tv, computer.X, computer.Y - 2), ColorToRGB(clWindow));
    EXPECT_EQ(Pixel(tv, computer.X, computer.Y), ColorToRGB(clWindowText));
    EXPECT_EQ(Pixel(tv, computer.X - 4, computer.Y), ColorToRGB(clBtnShadow)); // the box
    // The lines are dotted: of two neighbouring pixels on a line one is drawn.
    TPoint memory = TextPoint(Find(tv, "Memory"));
    const int lineX = computer.X; // Computer's children hang from its column
    // Two neighbouring pixels are counted because which of them carries the dot depends on the
    // row's position. A solid line would give 2, a missing one 0.
    int drawn = 0;
    for (int dy = 0; dy < 2; ++dy)
        if (Pixel(tv, lineX, memory.Y + dy) == ColorToRGB(clBtnShadow)) ++drawn;
    EXPECT_EQ(drawn, 1);
    // TextPoint is 4 pixels into the text rectangle, so this is 1 pixel in: highlighted ground
    // before the first letter.
    EXPECT_EQ(Pixel(tv, memory.X - 3, memory.Y), ColorToRGB(clHighlight));
}

TEST_F(TreeViewTest, WithoutLinesButtonsOrRootAndAnUnfocusedSelection) {
    TTreeView* tv = NewTree();
    tv->SetShowLines(false);
    tv->SetShowRoot(false);
    tv->SetHideSelection(false);
    tv->FullExpand();
    // Selected without giving the view the focus, so with HideSelection off the mark is painted in
    // button face.
    tv->SetSelected(Find(tv, "Core 1"));
    EXPECT_TRUE(LooksLike(tv, "TreeViewPlain"));
    // Top-level nodes start at the left edge without a column for their buttons.
    EXPECT_EQ(Find(tv, "Computer")->DisplayRect(true).Left, 2);
    TPoint core = TextPoint(Find(tv, "Core 1"));
    EXPECT_EQ(Pixel(tv, core.X - 3, core.Y), ColorToRGB(clBtnFace));
    EXPECT_EQ(tv->TopIndex(), 0); // expanding from code scrolls nothing
    tv->SetShowButtons(false);
    TPoint button = ButtonPoint(tv, Find(tv, "Processor"));
    // The lines are off as well, so with the buttons gone nothing else is drawn at this point.
    EXPECT_EQ(Pixel(tv, button.X, button.Y), ColorToRGB(clWindow));
}

TEST_F(TreeViewTest, ButtonsToggleTextSelectsAndDoubleClickToggles) {
    TTreeView* tv = NewTree();
    ClickButton(tv, Find(tv, "Computer"));
    EXPECT_EQ(Rows(tv), (Strings{"Computer", "Processor", "Memory", "Drives", "Network", "Lazy"}));
    EXPECT_EQ(tv->Selected(), nullptr); // a button selects nothing
    ClickText(tv, Find(tv, "Drives"));
    EXPECT_EQ(tv->Selected(), Find(tv, "Drives"));
    EXPECT_TRUE(Find(tv, "Drives")->Selected());
    // One point serves both double clicks: opening "Network" adds a row below it and leaves its
    // own row in place.
    TPoint net = TextPoint(Find(tv, "Network"));
    TInputSim::DoubleClick(tv, net.X, net.Y);
    EXPECT_TRUE(Find(tv, "Network")->Expanded());
    EXPECT_EQ(tv->Selected(), Find(tv, "Network"));
    TInputSim::DoubleClick(tv, net.X, net.Y);
    EXPECT_FALSE(Find(tv, "Network")->Expanded());
    // The first double click selects before it expands. The second finds the node already
    // selected, so it logs no change.
    EXPECT_EQ(Log,
              (Strings{"+Computer", "change Drives", "change Network", "+Network", "-Network"}));

    // OnChanging can keep the selection where it is.
    Log.clear();
    // Refuses "Memory" and lets other nodes through.
    tv->OnChanging = [](TObject*, TTreeNode* node, bool& allow) {
        allow = node->Text() != "Memory";
    };
    ClickText(tv, Find(tv, "Memory"));
    EXPECT_EQ(tv->Selected(), Find(tv, "Network"));
    ClickText(tv, Find(tv, "Processor"));
    EXPECT_EQ(tv->Selected(), Find(tv, "Processor"));
    // Collapsing hides the selection: it moves up to the collapsed node.
    ClickButton(tv, Find(tv, "Computer"));
    EXPECT_EQ(tv->Selected(), Find(tv, "Computer"));
    // The refused click left no entry. When the branch closes, the selection moves up first and
    // the collapse is reported after it.
    EXPECT_EQ(Log, (Strings{"change Processor", "change Computer", "-Computer"}));
}

TEST_F(TreeViewTest, KeysWalkExpandAndCollapse) {
    // Start is selected before the key; Selected and Rows are what the tree must show after it.
    // Rows would reveal a key that moved the selection but also opened or closed something.
    struct Case {
        const char* Name;
        const char* Start;
        std::vector<const char*> Expanded; // before the key
        WORD Key;
        const char* Selected;
        Strings Rows;
    };
    const Strings collapsed{"Computer", "Network", "Lazy"};
    const Strings computerOpen{"Computer", "Processor", "Memory", "Drives", "Network", "Lazy"};
    // Right and Left each do two things: on a closed node Right opens it, on an open one it goes
    // to the first child; Left closes an open node and otherwise goes to the parent. Star opens
    // the whole branch, "Processor" and "Drives" included, but leaves "Network" closed.
    const Case cases[] = {
        {"right expands", "Computer", {}, VK_RIGHT, "Computer", computerOpen},
        {"right again goes in", "Computer", {"Computer"}, VK_RIGHT, "Processor", computerOpen},
        {"left goes out", "Memory", {"Computer"}, VK_LEFT, "Computer", computerOpen},
        {"left collapses", "Computer", {"Computer"}, VK_LEFT, "Computer", collapsed},
        {"left at the top stays", "Network", {}, VK_LEFT, "Network", collapsed},
        {"down walks the rows", "Drives", {"Computer"}, VK_DOWN, "Network", computerOpen},
        {"up walks back", "Network", {"Computer"}, VK_UP, "Drives", computerOpen},
        {"end", "Computer", {"Computer"}, VK_END, "Lazy", computerOpen},
        {"home", "Lazy", {"Computer"}, VK_HOME, "Computer", computerOpen},
        {"plus expands", "Network", {}, VK_ADD, "Network", {"Computer", "Network", "lo", "Lazy"}},
        {"minus collapses", "Computer", {"Computer"}, VK_SUBTRACT, "Computer", collapsed},
        {"star expands the branch",
         "Computer",
         {},
         VK_MULTIPLY,
         "Computer",
         {"Computer", "Processor", "Core 0", "Core 1", "Memory", "Drives", "/", "/home", "Network",
          "Lazy"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TTreeView* tv = NewTree(160, 200);
        // Opened before the selection is set, as a start node such as "Memory" is hidden while
        // "Computer" is closed.
        for (const char* e : c.Expanded)
            Find(tv, e)->Expand(false);
        tv->SetSelected(Find(tv, c.Start));
        tv->SetFocus();
        TInputSim::PressKey(c.Key);
        EXPECT_EQ(tv->Selected(), Find(tv, c.Selected));
        EXPECT_EQ(Rows(tv), c.Rows);
    }
}

TEST_F(TreeViewTest, ChildrenPromisedAreAskedForOnExpanding) {
    TTreeView* tv = NewTree();
    TTreeNode* lazy = Find(tv, "Lazy");
    ASSERT_TRUE(lazy->HasChildren());
    EXPECT_EQ(lazy->Count(), 0);

    // Refused: nothing changes.
    tv->OnExpanding = [](TObject*, TTreeNode*, bool& allow) { allow = false; };
    ClickButton(tv, lazy);
    EXPECT_FALSE(lazy->Expanded());
    // The promise outlives a refusal, so the next click can ask again.
    EXPECT_TRUE(lazy->HasChildren());
    // Filled on demand.
    tv->OnExpanding = [&](TObject*, TTreeNode* node, bool&) {
        // The child is added while the node is still closed; the view looks at the children after
        // the handler returns. The check on node leaves "Empty" unfilled further down.
        if (node == lazy) tv->Items()->AddChild(node, "found");
    };
    ClickButton(tv, lazy);
    EXPECT_TRUE(lazy->Expanded());
    EXPECT_EQ(Rows(tv), (Strings{"Computer", "Network", "Lazy", "found"}));
    // A promise that comes to nothing loses its button.
    TTreeNode* empty = tv->Items()->Add(nullptr, "Empty");
    empty->SetHasChildren(true);
    ClickButton(tv, empty);
    EXPECT_FALSE(empty->Expanded());
    // The handler added nothing, so the node stays closed and drops its claim to have children.
    EXPECT_FALSE(empty->HasChildren());
    // Deleting the last child takes the button and the expansion away too.
    lazy->Item(0)->Delete();
    EXPECT_FALSE(lazy->HasChildren());
    EXPECT_FALSE(lazy->Expanded());
}

TEST_F(TreeViewTest, WheelKeysAndScrollBarsScroll) {
    TTreeView* tv = NewTree(120, 100);
    tv->Items()->BeginUpdate();
    // Forty top-level nodes after the three of the outline make the tree much taller than the
    // view.
    for (int i = 0; i < 40; ++i)
        tv->Items()->Add(nullptr, "node " + IntToStr(i));
    // A deep, wide branch makes the rows wider than the client.
    TTreeNode* deep = Find(tv, "Core 1");
    // Each pass hangs the new node under the last one, so the texts start further right level by
    // level.
    for (int i = 0; i < 4; ++i)
        deep = tv->Items()->AddChild(deep, "a rather long branch name " + IntToStr(i));
    tv->Items()->EndUpdate();
    Settle();
    EXPECT_NE(Style(tv) & WS_VSCROLL, 0u);
    // The long texts are still inside a closed branch, and hidden rows do not count towards the
    // width.
    EXPECT_EQ(Style(tv) & WS_HSCROLL, 0u);
    // The three top-level nodes of the outline and the forty added; nothing is expanded yet.
    const int rows = 43;
    const int maxTop = rows - tv->VisibleRowCount();
    tv->SetFocus(); // the wheel turns the focused window
    TInputSim::MouseWheel(tv, -WHEEL_DELTA);
    // Rows 0 to 2 are "Computer", "Network" and "Lazy", so with three rows scrolled away "node 0"
    // comes to the top.
    EXPECT_EQ(tv->TopIndex(), 3);
    EXPECT_EQ(tv->TopItem()->Text(), "node 0");
    TInputSim::MouseWheel(tv, -WHEEL_DELTA * 30);
    EXPECT_EQ(tv->TopIndex(), maxTop);
    tv->SetSelected(Find(tv, "Computer")); // brought into view
    EXPECT_EQ(tv->TopIndex(), 0);
    TInputSim::PressKey(VK_END);
    EXPECT_EQ(tv->Selected()->Text(), "node 39");
    EXPECT_EQ(tv->TopIndex(), maxTop);
    TInputSim::PressKey(VK_PRIOR);
    // A page is one row less than the rows in view, so from the last row it ends on the top one
    // without scrolling.
    EXPECT_EQ(tv->Selected(), tv->TopItem());

    TRect window;
    GetWindowRect(tv->Handle(), &window);
    const int barX = window.Right - 2 - GetSystemMetrics(SM_CXVSCROLL) / 2;
    tv->SetTopIndex(0);
    // In screen coordinates, as the bar lies outside the client area. There is no horizontal bar
    // yet, so the down arrow reaches to the bottom border.
    TInputSim::Click(TPoint{barX, window.Bottom - 3 - 2});
    EXPECT_EQ(tv->TopIndex(), 1);

    // Opening the deep branch needs the horizontal bar; its right arrow scrolls sideways.
    Find(tv, "Computer")->Expand(false);
    Find(tv, "Processor")->Expand(false);
    // With true the nested nodes open too, which brings the widest text into the shown rows.
    Find(tv, "Core 1")->Expand(true);
    Settle();
    ASSERT_NE(Style(tv) & WS_HSCROLL, 0u);
    GetWindowRect(tv->Handle(), &window);
    const int barY = window.Bottom - 2 - GetSystemMetrics(SM_CYHSCROLL) / 2;
    // The vertical bar takes up the corner on the right, so the arrow of the horizontal one ends
    // where that bar begins; 4 more pixels lead into the arrow.
    const int rightArrow = window.Right - 2 - GetSystemMetrics(SM_CXVSCROLL) - 4;
    TInputSim::Click(TPoint{rightArrow, barY});
    EXPECT_GT(tv->ScrollX(), 0);
    int step = tv->ScrollX();
    TRect before = Find(tv, "Core 1")->DisplayRect(true);
    TInputSim::Click(TPoint{rightArrow, barY});
    EXPECT_EQ(tv->ScrollX(), 2 * step);
    // Scrolling right moves the texts left by the same amount.
    EXPECT_EQ(Find(tv, "Core 1")->DisplayRect(true).Left, before.Left - step);
}

TEST_F(TreeViewTest, NodesKeepTheirPlaceDataAndDeletionLeavesNoSelectionBehind) {
    TTreeView* tv = NewTree();
    TTreeNodes* n = tv->Items();
    // Nodes are numbered depth first, each parent before its children and closed branches
    // included: "Core 0" is 2, "Drives" is 5 and "Lazy", the last, is 10.
    EXPECT_EQ(n->Count(), 11);
    EXPECT_EQ(n->Item(2)->Text(), "Core 0");
    EXPECT_EQ(n->Item(10)->Text(), "Lazy");
    EXPECT_THROW(n->Item(11), EListError);
    TTreeNode* drives = Find(tv, "Drives");
    EXPECT_EQ(drives->Level(), 1);
    // Index counts among siblings, after "Processor" and "Memory"; AbsoluteIndex counts through
    // the whole tree.
    EXPECT_EQ(drives->Index(), 2);
    EXPECT_EQ(drives->AbsoluteIndex(), 5);
    EXPECT_EQ(drives->Parent(), Find(tv, "Computer"));
    EXPECT_EQ(drives->Item(1)->Text(), "/home");
    EXPECT_EQ(drives->GetPrevSibling(), Find(tv, "Memory"));
    EXPECT_EQ(drives->GetNextSibling(), nullptr);
    EXPECT_TRUE(Find(tv, "/home")->HasAsParent(Find(tv, "Computer")));

    int payload = 3;
    TTreeNode* first = n->AddChildFirst(drives, "/boot");
    // Insert puts the new node before the one given, so it takes place 1, behind "Processor".
    TTreeNode* before = n->Insert(Find(tv, "Memory"), "Cache");
    TTreeNode* data = n->AddChildObject(drives, "/srv", &payload);
    EXPECT_EQ(first->Index(), 0);
    EXPECT_EQ(before->Index(), 1);
    EXPECT_EQ(data->Data, &payload);
    EXPECT_EQ(n->AddFirst(Find(tv, "Computer"), "Zero")->Index(), 0);
    // The 11 nodes of the outline and the four just added.
    EXPECT_EQ(n->Count(), 15);

    tv->SetSelected(Find(tv, "/home")); // expands what it takes to show it
    EXPECT_TRUE(Find(tv, "Computer")->Expanded());
    EXPECT_TRUE(drives->Expanded());
    drives->Delete();
    EXPECT_EQ(tv->Selected(), nullptr);
    // "Drives" takes its four children with it, "/boot", "/", "/home" and "/srv", so 15 less 5
    // leaves 10. The selected "/home" was among them, hence no selection.
    EXPECT_EQ(n->Count(), 10);
    EXPECT_FALSE(drives == Find(tv, "Memory")->GetNextSibling());

    // A change handler that clears the tree, and one that frees the view.
    tv->OnChange = [&](TObject*, TTreeNode* node) {
        // The check keeps the handler from clearing again should the change to no selection be
        // reported with a null node.
        if (node) tv->Items()->Clear();
    };
    ClickText(tv, Find(tv, "Memory"));
    EXPECT_EQ(n->Count(), 0);
    EXPECT_EQ(tv->Selected(), nullptr);
    EXPECT_EQ(n->GetFirstNode(), nullptr);
    TTreeView* doomed = NewTree();
    // Frees the view from within its own change event, while the click is still being handled; the
    // view is not used afterwards.
    doomed->OnChange = [&](TObject*, TTreeNode*) { doomed->Free(); };
    ClickText(doomed, Find(doomed, "Network"));
    Settle();
}

TEST_F(TreeViewTest, AFontChangeMeasuresRowsAndTextsAnew) {
    TTreeView* tv = NewTree(150, 200);
    Find(tv, "Computer")->Expand(false);
    Settle();
    TRect before = Find(tv, "Processor")->DisplayRect(true);
    // Without this the check for the bar at the end would prove nothing, as it might have been
    // there from the start.
    ASSERT_EQ(Style(tv) & WS_HSCROLL, 0u);
    tv->Font()->SetSize(20);
    Settle();
    TRect after = Find(tv, "Processor")->DisplayRect(true);
    EXPECT_GT(after.Height(), before.Height());
    // The text rectangle has to be measured again with the new font; a width kept from before
    // would fail here.
    EXPECT_GT(after.Width(), before.Width());
    // The wider texts no longer fit: the horizontal bar comes.
    EXPECT_NE(Style(tv) & WS_HSCROLL, 0u);
}
