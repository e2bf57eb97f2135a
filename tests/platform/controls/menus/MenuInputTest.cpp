// Menus driven as a user drives them: the mouse on the bar and the rows, the menu keys, the
// shortcuts, and popup menus by Popup and by a right click.
#include "MenuFixture.h"

namespace {

using Names = std::vector<std::string>;

class MenuInputTest : public MenuTest {};

TEST_F(MenuInputTest, AClickOnTheBarOpensAMenuWindowAndAClickOnARowChoosesIt) {
    ShowEditor();
    TInputSim::Click(BarPoint("File1"));
    ASSERT_EQ(Open().size(), 1u);
    HWND menu = Open()[0];
    // An open menu is a top-level popup window of its own, under the bar item.
    EXPECT_EQ(GetParent(menu), nullptr);
    EXPECT_EQ(GetClassName(menu), "#32768");
    EXPECT_TRUE(IsWindowVisible(menu));
    EXPECT_EQ(GetTopLevelWindows().front(), menu);
    TRect r, bar = kvr_detail::GetMenuBarRect(Editor->Handle()), window;
    GetWindowRect(menu, &r);
    GetWindowRect(Editor->Handle(), &window);
    EXPECT_EQ(r.Top, window.Top + bar.Bottom);
    EXPECT_EQ(Selected(), "") << "a click opens it with nothing highlighted";
    EXPECT_EQ(GetActiveWindow(), Editor->Handle()) << "the menu does not take the activation";
    // Moving over a row highlights it; the click chooses it and closes the menu first.
    TInputSim::MouseMove(RowPoint("Open1"));
    EXPECT_EQ(Selected(), "Open1");
    TInputSim::Click(RowPoint("Open1"));
    EXPECT_EQ(Log, (Names{"File1", "Open1"})) << "a bar item hears the click that opens it";
    EXPECT_TRUE(Open().empty());
    EXPECT_FALSE(kvr_detail::MenuActive());
    EXPECT_FALSE(IsWindow(menu));
}

TEST_F(MenuInputTest, RowsThatCannotBeChosenAndClicksOutside) {
    ShowEditor();
    int buttonClicks = 0;
    Button->OnClick = [&](TObject*) { ++buttonClicks; };
    TInputSim::Click(BarPoint("File1"));
    // A disabled row, a separator and a row with a submenu leave the menu open.
    TInputSim::Click(RowPoint("Save1"));
    TInputSim::Click(RowPoint("N1"));
    TInputSim::Click(RowPoint("Reopen1"));
    EXPECT_EQ(Log, (Names{"File1", "Reopen1"})) << "only the menus that opened";
    EXPECT_EQ(Open().size(), 2u) << "the submenu opened";
    // A click outside every menu leaves it and goes nowhere else.
    TInputSim::Click(Button);
    EXPECT_TRUE(Open().empty());
    EXPECT_EQ(buttonClicks, 0);
    TInputSim::Click(Button);
    EXPECT_EQ(buttonClicks, 1);
    // A second press on the open bar item closes its menu.
    TInputSim::Click(BarPoint("View1"));
    ASSERT_EQ(Open().size(), 1u);
    TInputSim::Click(BarPoint("View1"));
    EXPECT_FALSE(kvr_detail::MenuActive());
}

TEST_F(MenuInputTest, TheMouseWalksTheBarAndTheSubmenus) {
    ShowEditor();
    TInputSim::Click(BarPoint("File1"));
    // Over another bar item while a menu is open, that item's menu opens instead.
    TInputSim::MouseMove(BarPoint("View1"));
    ASSERT_EQ(Open().size(), 1u);
    TRect viewItem;
    EXPECT_TRUE(kvr_detail::OpenMenuItemRect(Item("Toolbar1"), viewItem));
    EXPECT_FALSE(kvr_detail::OpenMenuItemRect(Item("Open1"), viewItem));
    EXPECT_FALSE(kvr_detail::OpenMenuItemRect(Item("Hidden1"), viewItem)) << "hidden";
    TInputSim::MouseMove(BarPoint("File1"));
    // Resting on a row with a submenu opens it at the row's right.
    TInputSim::MouseMove(RowPoint("Reopen1"));
    ASSERT_EQ(Open().size(), 2u);
    TRect parent, sub, row;
    GetWindowRect(Open()[0], &parent);
    GetWindowRect(Open()[1], &sub);
    kvr_detail::OpenMenuItemRect(Item("Reopen1"), row);
    EXPECT_EQ(sub.Left, parent.Right - 3);
    EXPECT_EQ(sub.Top, row.Top - 3);
    TInputSim::Click(RowPoint("Second1"));
    EXPECT_EQ(Log, (Names{"File1", "View1", "File1", "Reopen1", "Second1"}))
        << "a menu's own item hears the click that opens it";
    // Back on a row of the first level, the submenu closes.
    Log.clear();
    TInputSim::Click(BarPoint("File1"));
    TInputSim::MouseMove(RowPoint("Reopen1"));
    TInputSim::MouseMove(RowPoint("Exit1"));
    EXPECT_EQ(Open().size(), 1u);
    EXPECT_EQ(Selected(), "Exit1");
}

TEST_F(MenuInputTest, AltOrF10ThenArrowsEnterAndEscape) {
    ShowEditor();
    Button->SetFocus();
    struct TStep {
        const char* What;
        WORD Key;
        size_t Open;
        const char* Selected;
    };
    // Alt alone selects the first bar item; the arrows walk; Enter opens and chooses.
    const TStep steps[] = {
        {"Alt", VK_MENU, 0, "File1"},
        {"Right", VK_RIGHT, 0, "View1"},
        {"Left twice wraps", VK_LEFT, 0, "File1"},
        {"", VK_LEFT, 0, "Help1"},
        {"Down opens", VK_DOWN, 1, "About1"},
        {"Right on a menu without a submenu moves along the bar", VK_RIGHT, 1, "New1"},
        {"Up wraps, skipping separators", VK_UP, 1, "Exit1"},
        {"", VK_UP, 1, "Save1"},
        {"", VK_UP, 1, "Reopen1"},
        {"Right opens the submenu", VK_RIGHT, 2, "First1"},
        {"Left closes it", VK_LEFT, 1, "Reopen1"},
        {"Enter opens it again", VK_RETURN, 2, "First1"},
        {"Escape closes one level", VK_ESCAPE, 1, "Reopen1"},
        {"and the menu, back to the bar", VK_ESCAPE, 0, "File1"},
        {"and leaves the bar", VK_ESCAPE, 0, ""},
    };
    for (const TStep& s : steps) {
        SCOPED_TRACE(s.What);
        TInputSim::PressKey(s.Key);
        EXPECT_EQ(Open().size(), s.Open);
        EXPECT_EQ(Selected(), s.Selected);
        EXPECT_EQ(kvr_detail::MenuActive(), *s.Selected != 0);
    }
    EXPECT_EQ(Log, (Names{"Help1", "File1", "Reopen1", "Reopen1"})) << "only menus opened";
    EXPECT_TRUE(Button->Focused()) << "the focus never moved";
    Log.clear();
    // F10 works as Alt; Enter on a row chooses it.
    TInputSim::PressKey(VK_F10);
    EXPECT_EQ(Selected(), "File1");
    TInputSim::PressKey(VK_DOWN);
    TInputSim::PressKey(VK_DOWN);
    TInputSim::PressKey(VK_RETURN);
    EXPECT_EQ(Log, (Names{"File1", "Open1"}));
    EXPECT_FALSE(kvr_detail::MenuActive());
    // Enter on a disabled row does nothing; F10 again leaves.
    Log.clear();
    TInputSim::PressKey(VK_F10);
    TInputSim::PressKey(VK_RETURN);
    for (int i = 0; i < 2; ++i)
        TInputSim::PressKey(VK_UP);
    EXPECT_EQ(Selected(), "Save1");
    TInputSim::PressKey(VK_RETURN);
    EXPECT_EQ(Log, Names{"File1"});
    TInputSim::PressKey(VK_F10);
    EXPECT_FALSE(kvr_detail::MenuActive());
    // Alt pressed with another key is no menu key.
    TInputSim::PressKey(VK_F4, {ssAlt});
    EXPECT_FALSE(kvr_detail::MenuActive());
}

TEST_F(MenuInputTest, AltWithAnAcceleratorOpensTheMenuAndALetterChooses) {
    ShowEditor();
    Button->SetFocus();
    TInputSim::PressKey('V', {ssAlt});
    ASSERT_EQ(Open().size(), 1u);
    EXPECT_EQ(Selected(), "Toolbar1");
    TInputSim::PressKey('L');
    EXPECT_EQ(Log, (Names{"View1", "Large1"}));
    EXPECT_FALSE(kvr_detail::MenuActive());
    // A letter of a row with a submenu opens it; of none, beeps and stays.
    Log.clear();
    ClearBeeps();
    TInputSim::PressKey('F', {ssAlt});
    TInputSim::PressKey('Q');
    EXPECT_EQ(GetBeeps().size(), 1u);
    TInputSim::PressKey('R');
    EXPECT_EQ(Open().size(), 2u);
    TInputSim::PressKey('2');
    EXPECT_EQ(Log, (Names{"File1", "Reopen1", "Second1"}));
    // Alt with a letter no bar item has beeps; a button's own accelerator comes first.
    Log.clear();
    TInputSim::PressKey('Z', {ssAlt});
    EXPECT_FALSE(kvr_detail::MenuActive());
    EXPECT_EQ(GetBeeps().size(), 2u);
    int clicks = 0;
    Button->OnClick = [&](TObject*) { ++clicks; };
    Button->SetCaption("&Help me");
    TInputSim::PressKey('H', {ssAlt});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(kvr_detail::MenuActive());
}

TEST_F(MenuInputTest, ShortcutsChooseItemsWithoutOpeningAMenu) {
    ShowEditor();
    Button->SetFocus();
    TInputSim::PressKey('O', {ssCtrl});
    EXPECT_EQ(Log, Names{"Open1"});
    EXPECT_FALSE(kvr_detail::MenuActive());
    // A disabled item's shortcut does nothing, nor one under a hidden parent; a popup menu
    // of the focused control's parents answers too.
    TInputSim::PressKey('S', {ssCtrl});
    Item("File1")->SetVisible(false);
    TInputSim::PressKey('N', {ssCtrl});
    TInputSim::PressKey('C', {ssCtrl});
    TInputSim::PressKey('V', {ssCtrl});
    EXPECT_EQ(Log, (Names{"Open1", "Copy1"}));
    // At design time the keys are the designer's.
    Log.clear();
    Item("File1")->SetVisible(true);
    Button->SetDesigning(true);
    TInputSim::PressKey('O', {ssCtrl});
    EXPECT_TRUE(Log.empty());
}

TEST_F(MenuInputTest, APopupMenuOpensAtAPointAndKeepsOnTheScreen) {
    ShowEditor();
    auto* popup = Editor->PopupMenu();
    int popups = 0;
    popup->OnPopup = [&](TObject*) { ++popups; };
    popup->Popup(300, 200);
    EXPECT_EQ(popups, 1);
    ASSERT_EQ(Open().size(), 1u);
    TRect r;
    GetWindowRect(Open()[0], &r);
    EXPECT_EQ(r.Left, 300);
    EXPECT_EQ(r.Top, 200);
    // Keys reach it: Down, Down, Enter chooses the second row.
    TInputSim::PressKey(VK_DOWN);
    TInputSim::PressKey(VK_DOWN);
    EXPECT_EQ(Selected(), "Copy1");
    TInputSim::PressKey(VK_DOWN);
    EXPECT_EQ(Selected(), "Paste1") << "disabled rows are highlighted";
    TInputSim::PressKey(VK_RETURN);
    EXPECT_TRUE(Log.empty());
    TInputSim::PressKey(VK_UP);
    TInputSim::PressKey(VK_RETURN);
    EXPECT_EQ(Log, Names{"Copy1"});
    // Escape closes a popup at once; near the screen's corner it opens inside the screen.
    popup->Popup(ScreenWidth - 5, ScreenHeight - 5);
    GetWindowRect(Open()[0], &r);
    EXPECT_EQ(r.Right, ScreenWidth);
    EXPECT_EQ(r.Bottom, ScreenHeight);
    TInputSim::PressKey(VK_ESCAPE);
    EXPECT_FALSE(kvr_detail::MenuActive());
    // Alignment right puts the point at its top-right corner.
    popup->SetAlignment(paRight);
    popup->Popup(300, 200);
    GetWindowRect(Open()[0], &r);
    EXPECT_EQ(r.Right, 300);
    // The right button chooses too (TrackButton), unless it is the left one only.
    TInputSim::Click(RowPoint("Cut1"), mbRight);
    EXPECT_EQ(Log, (Names{"Copy1", "Cut1"}));
    popup->SetTrackButton(tbLeftButton);
    popup->Popup(300, 200);
    TInputSim::MouseDown(mbRight, RowPoint("Cut1"));
    TInputSim::MouseUp(mbRight, RowPoint("Cut1"));
    EXPECT_TRUE(kvr_detail::MenuActive());
    TInputSim::Click(RowPoint("Cut1"));
    EXPECT_EQ(Log, (Names{"Copy1", "Cut1", "Cut1"}));
}

TEST_F(MenuInputTest, ARightClickShowsThePopupMenuOfTheControlOrItsParent) {
    ShowEditor();
    TPopupMenu* popup = Editor->PopupMenu();
    // The button has none: its parent's (the form's) shows, at the cursor.
    TInputSim::Click(Button, 10, 5, mbRight);
    ASSERT_EQ(Open().size(), 1u);
    EXPECT_EQ(popup->PopupComponent, Editor);
    TRect r;
    GetWindowRect(Open()[0], &r);
    EXPECT_EQ((TPoint{r.Left, r.Top}), TInputSim::ScreenPoint(Button, 10, 5));
    kvr_detail::CloseMenus();
    Button->SetPopupMenu(popup);
    TInputSim::Click(Button, mbRight);
    EXPECT_EQ(popup->PopupComponent, Button);
    kvr_detail::CloseMenus();
    // OnContextPopup may take the click; AutoPopup off shows nothing.
    bool handle = true;
    Button->OnContextPopup = [&](TObject*, TPoint, bool& handled) { handled = handle; };
    TInputSim::Click(Button, mbRight);
    EXPECT_FALSE(kvr_detail::MenuActive());
    handle = false;
    popup->SetAutoPopup(false);
    TInputSim::Click(Button, mbRight);
    EXPECT_FALSE(kvr_detail::MenuActive());
    // The context menu key and Shift+F10 show it at the focused control's corner.
    popup->SetAutoPopup(true);
    Button->OnContextPopup = nullptr;
    Button->SetFocus();
    for (WORD key : {VK_APPS, VK_F10}) {
        TInputSim::PressKey(key, key == VK_F10 ? TShiftState{ssShift} : TShiftState{});
        ASSERT_EQ(Open().size(), 1u) << key;
        GetWindowRect(Open()[0], &r);
        EXPECT_EQ((TPoint{r.Left, r.Top}), TInputSim::ScreenPoint(Button, 0, 0));
        EXPECT_EQ(kvr_detail::SelectedMenuItem(), nullptr);
        kvr_detail::CloseMenus();
    }
    // At design time a right click is the designer's.
    Button->SetDesigning(true);
    TInputSim::Click(Button, mbRight);
    EXPECT_FALSE(kvr_detail::MenuActive());
}

TEST_F(MenuInputTest, ASubmenuFilledWhenItOpens) {
    ShowEditor();
    // The way recent-file lists are made: the items come when the submenu opens.
    TMenuItem* reopen = Item("Reopen1");
    int opened = 0;
    reopen->OnClick = [&](TObject*) {
        ++opened;
        reopen->Clear();
        for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
            TMenuItem* item = TMenuItem::Create(Editor);
            item->SetCaption(name);
            item->OnClick = [this, name](TObject*) { Log.push_back(name); };
            reopen->Add(item);
        }
    };
    TInputSim::Click(BarPoint("File1"));
    TInputSim::MouseMove(RowPoint("Reopen1"));
    ASSERT_EQ(Open().size(), 2u);
    EXPECT_EQ(opened, 1);
    TInputSim::PressKey(VK_DOWN);
    TInputSim::PressKey(VK_DOWN);
    EXPECT_EQ(kvr_detail::SelectedMenuItem()->Caption(), "b.txt");
    TInputSim::PressKey(VK_RETURN);
    EXPECT_EQ(Log.back(), "b.txt");
    // Removing an item that no open menu shows leaves the menu open.
    TInputSim::Click(BarPoint("View1"));
    Item("Exit1")->Free();
    EXPECT_EQ(Open().size(), 1u);
}

TEST_F(MenuInputTest, FreeingWhatAnOpenMenuShowsClosesIt) {
    ShowEditor();
    TInputSim::Click(BarPoint("File1"));
    TInputSim::MouseMove(RowPoint("Reopen1"));
    ASSERT_EQ(Open().size(), 2u);
    std::vector<HWND> windows = Open();
    Item("Reopen1")->Free();
    EXPECT_FALSE(kvr_detail::MenuActive());
    for (HWND w : windows)
        EXPECT_FALSE(IsWindow(w));
    // A handler may free the form whose menu it was chosen from.
    Item("Exit1")->OnClick = [&](TObject*) {
        Forms.clear();
        Editor = nullptr;
    };
    TInputSim::Click(BarPoint("File1"));
    TInputSim::Click(RowPoint("Exit1"));
    EXPECT_EQ(Editor, nullptr);
    EXPECT_FALSE(kvr_detail::MenuActive());
}

} // namespace
