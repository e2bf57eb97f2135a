// Menus as form files hold them, shortcuts as text, the item tree and the form's client area.
#include "MenuFixture.h"
#include "classes/FormText.h"
#include "classes/Reader.h"
#include "classes/Writer.h"

namespace {

TEST(ShortCutText, ReadsAndWritesAsTheInspectorShowsIt) {
    struct TCase {
        TShortCut Value;
        const char* Text;
    };
    const TCase cases[] = {
        {16467, "Ctrl+S"},
        {VK_F1, "F1"},
        {scShift | scCtrl | VK_F5, "Shift+Ctrl+F5"},
        {VK_DELETE, "Del"},
        {scCtrl | VK_INSERT, "Ctrl+Ins"},
        {scAlt | VK_BACK, "Alt+BkSp"},
        {scShift | scAlt | 'X', "Shift+Alt+X"},
        {scCtrl | '0', "Ctrl+0"},
        {VK_RETURN, "Enter"},
        {scCtrl | VK_NEXT, "Ctrl+PgDn"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(ShortCutToText(c.Value), c.Text);
        EXPECT_EQ(TextToShortCut(c.Text), c.Value);
    }
    // Typed loosely: any case, modifiers in any order, blanks around.
    EXPECT_EQ(TextToShortCut(" ctrl+shift+a "), scShift | scCtrl | 'A');
    EXPECT_EQ(TextToShortCut("ctrl+s"), 16467);
    for (const char* nothing : {"", "Ctrl+", "Ctrl", "Hyper+S", "Ctrl+SS", "F13", "+"})
        EXPECT_EQ(TextToShortCut(nothing), 0) << nothing;
    EXPECT_EQ(ShortCutToText(0), "");
    EXPECT_EQ(ShortCutToText(scCtrl | 0xFF), ""); // a key without a name
    // Every shortcut the inspector offers has a text that reads back to it.
    for (TShortCut s : StandardShortCuts())
        EXPECT_EQ(TextToShortCut(ShortCutToText(s)), s) << s;
    EXPECT_EQ(ShortCut('S', {ssCtrl}), 16467);
    WORD key = 0;
    TShiftState shift;
    ShortCutToKey(scShift | scAlt | VK_F4, key, shift);
    EXPECT_EQ(key, VK_F4);
    EXPECT_EQ(shift, (TShiftState{ssShift, ssAlt}));
}

TEST(ShortCutText, HotkeysOfCaptions) {
    EXPECT_EQ(GetHotkey("E&xit"), 'X');
    EXPECT_EQ(GetHotkey("Fish && &Chips"), 'C');
    EXPECT_EQ(GetHotkey("No hotkey"), 0);
    EXPECT_EQ(GetHotkey("Trailing&"), 0);
    EXPECT_EQ(StripHotkey("Fish && &Chips"), "Fish & Chips");
}

class MenuModelTest : public MenuTest {};

TEST_F(MenuModelTest, AFormWithMenusReadsAndIsWrittenBackByteForByte) {
    ShowEditor(false);
    EXPECT_EQ(WriteComponentToText(Editor), EditorFormText());
    ASSERT_EQ(Editor->Menu(), Editor->FindComponent("MainMenu1"));
    TMenuItem* file = Item("File1");
    EXPECT_EQ(file->Parent(), Editor->Menu()->Items());
    EXPECT_EQ(file->GetParentMenu(), Editor->Menu());
    ASSERT_EQ(file->Count(), 7);
    EXPECT_EQ(file->Items(2)->Count(), 2);
    EXPECT_TRUE(file->Items(3)->IsLine());
    EXPECT_EQ(Item("Open1")->ShortCutValue(), 16463);
    EXPECT_FALSE(Item("Save1")->Enabled());
    EXPECT_TRUE(Item("About1")->Default());
    EXPECT_EQ(Item("About1")->Hint(), "Who made this");
    EXPECT_EQ(Item("Cut1")->GetParentComponent(), Editor->FindComponent("PopupMenu1"));
    EXPECT_EQ(Item("First1")->GetParentComponent(), Item("Reopen1"));
    EXPECT_EQ(Editor->PopupMenu(), Editor->FindComponent("PopupMenu1"));
}

TEST_F(MenuModelTest, DefaultsAreNotWrittenAndChangesAre) {
    TForm* form = NewOwnedForm(Forms, 0, 0, 100, 100, "x");
    TPopupMenu* popup = TPopupMenu::Create(form);
    popup->SetName("PopupMenu1");
    TMenuItem* item = TMenuItem::Create(form);
    item->SetName("Item1");
    popup->Items()->Add(item);
    auto written = [&] { return PrintFormText(WriteComponentTree(form).Children.at(0)); };
    EXPECT_EQ(written(), "object PopupMenu1: TPopupMenu\n  object Item1: TMenuItem\n  end\nend\n");
    item->SetCaption("&Go");
    item->SetShortCut(TextToShortCut("Ctrl+G"));
    item->SetImageIndex(2);
    item->SetGroupIndex(3);
    item->SetVisible(false);
    popup->SetAutoPopup(false);
    popup->SetAlignment(paRight);
    popup->SetTrackButton(tbLeftButton);
    EXPECT_EQ(written(), "object PopupMenu1: TPopupMenu\n  Alignment = paRight\n"
                         "  AutoPopup = False\n  TrackButton = tbLeftButton\n"
                         "  object Item1: TMenuItem\n    Caption = '&Go'\n    GroupIndex = 3\n"
                         "    ImageIndex = 2\n    ShortCut = 16455\n    Visible = False\n  end\n"
                         "end\n");
}

TEST_F(MenuModelTest, RadioItemsOfAGroupCheckOneAtATime) {
    ShowEditor();
    TMenuItem *large = Item("Large1"), *small = Item("Small1"), *toolbar = Item("Toolbar1");
    large->SetChecked(true);
    EXPECT_TRUE(large->Checked());
    EXPECT_FALSE(small->Checked());
    EXPECT_TRUE(toolbar->Checked()) << "not a radio item of group 1";
    // An item moved into the group takes part; AutoCheck checks on a click.
    small->SetAutoCheck(true);
    small->Click();
    EXPECT_TRUE(small->Checked());
    EXPECT_FALSE(large->Checked());
    toolbar->SetAutoCheck(true);
    toolbar->Click();
    EXPECT_FALSE(toolbar->Checked());
    EXPECT_EQ(Log, (std::vector<std::string>{"Small1", "Toolbar1"}));
    // A disabled item does nothing when clicked.
    Log.clear();
    Item("Save1")->Click();
    EXPECT_TRUE(Log.empty());
}

TEST_F(MenuModelTest, TheItemTreeRefusesLoopsAndFreesWhatIsBelow) {
    ShowEditor();
    TMenuItem* reopen = Item("Reopen1");
    EXPECT_THROW(Item("First1")->Add(reopen), EMenuError);
    EXPECT_THROW(reopen->Add(Item("Exit1")), EMenuError) << "it has a parent already";
    EXPECT_THROW(reopen->Items(2), EMenuError);
    const int before = Editor->ComponentCount();
    reopen->Free();
    EXPECT_EQ(Editor->ComponentCount(), before - 3);
    EXPECT_EQ(Editor->FindComponent("First1"), nullptr);
    EXPECT_EQ(Item("File1")->Count(), 6);
    // Freeing the menu clears the form's Menu; the client grows back.
    const int client = Editor->ClientHeight();
    Editor->Menu()->Free();
    EXPECT_EQ(Editor->Menu(), nullptr);
    SettleWindows();
    EXPECT_EQ(Editor->ClientHeight(), client + GetSystemMetrics(SM_CYMENU));
}

TEST_F(MenuModelTest, TheBarTakesItsHeightFromTheClientArea) {
    ShowEditor();
    const int bar = GetSystemMetrics(SM_CYMENU);
    // Read from the file, the client keeps the size the file gives.
    EXPECT_EQ(Editor->ClientHeight(), 160);
    EXPECT_EQ(Editor->ClientWidth(), 300);
    TRect window;
    GetWindowRect(Editor->Handle(), &window);
    const int height = window.Height();
    // Set on a shown form, the window keeps its size and the client gives up the bar.
    TMainMenu* menu = Editor->Menu();
    Editor->SetMenu(nullptr);
    EXPECT_EQ(Editor->ClientHeight(), 160 + bar);
    EXPECT_EQ(kvr_detail::GetMenuBarRect(Editor->Handle()).Height(), 0);
    Editor->SetMenu(menu);
    EXPECT_EQ(Editor->ClientHeight(), 160);
    GetWindowRect(Editor->Handle(), &window);
    EXPECT_EQ(window.Height(), height);
    // A menu whose items are all hidden shows no bar.
    for (int i = 0; i < menu->Items()->Count(); ++i)
        menu->Items()->Items(i)->SetVisible(false);
    EXPECT_EQ(Editor->ClientHeight(), 160 + bar);
    // The bar is the window's: a press there is HTMENU.
    menu->Items()->Items(0)->SetVisible(true);
    TRect r = kvr_detail::GetMenuBarRect(Editor->Handle());
    EXPECT_EQ(SendMessage(Editor->Handle(), WM_NCHITTEST, 0,
                          MakeLParamPoint(window.Left + r.Left + 5, window.Top + r.Top + 5)),
              HTMENU);
    // A form without a handle counts the bar too.
    TForm* plain = NewOwnedForm(Forms, 0, 0, 200, 100, "x");
    TMainMenu* other = TMainMenu::Create(plain);
    TMenuItem* item = TMenuItem::Create(plain);
    item->SetCaption("&File");
    other->Items()->Add(item);
    ASSERT_FALSE(plain->HandleAllocated());
    plain->SetMenu(other);
    EXPECT_EQ(plain->ClientHeight(), 100 - bar);
}

} // namespace
