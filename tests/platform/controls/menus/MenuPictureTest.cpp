// The classic look of menus, compared with committed pictures: the bar under the caption, an
// open menu with shortcuts at the right, a separator, a disabled row and a submenu; checked
// and radio rows; a popup menu.
#include "MenuFixture.h"

namespace {

class MenuPictureTest : public MenuTest {
protected:
    // The form and every open menu.
    TRect Scene() const {
        TRect area;
        GetWindowRect(Editor->Handle(), &area);
        for (HWND w : Open()) {
            TRect r;
            GetWindowRect(w, &r);
            UnionRect(&area, &area, &r);
        }
        return area;
    }
};

TEST_F(MenuPictureTest, TheBarAndAnOpenMenuWithItsSubmenu) {
    ShowEditor();
    EXPECT_TRUE(ScreenLooksLike(Scene(), "menu-bar"));
    TInputSim::Click(BarPoint("File1"));
    TInputSim::MouseMove(RowPoint("Reopen1"));
    TInputSim::MouseMove(RowPoint("Second1"));
    EXPECT_TRUE(ScreenLooksLike(Scene(), "menu-file-open"));
}

TEST_F(MenuPictureTest, CheckedAndRadioRowsAndTheKeyboardOnTheBar) {
    ShowEditor();
    TInputSim::PressKey(VK_MENU);
    TInputSim::PressKey(VK_RIGHT);
    EXPECT_TRUE(ScreenLooksLike(Scene(), "menu-bar-keyboard"));
    TInputSim::PressKey(VK_DOWN);
    TInputSim::PressKey(VK_DOWN);
    EXPECT_TRUE(ScreenLooksLike(Scene(), "menu-view-open"));
    // The default row of Help is bold.
    TInputSim::PressKey(VK_RIGHT);
    EXPECT_TRUE(ScreenLooksLike(Scene(), "menu-help-open"));
}

TEST_F(MenuPictureTest, APopupMenuOverTheForm) {
    ShowEditor();
    Editor->PopupMenu()->Popup(180, 150);
    TInputSim::MouseMove(RowPoint("Paste1"));
    EXPECT_TRUE(ScreenLooksLike(Scene(), "menu-popup"));
}

TEST_F(MenuPictureTest, ABarTooNarrowForItsItemsWraps) {
    ShowEditor();
    const int row = GetSystemMetrics(SM_CYMENU);
    TRect window;
    GetWindowRect(Editor->Handle(), &window);
    const int frame = window.Height() - Editor->ClientHeight() - row;
    // Narrowed, the items take two lines and the client gives up the second one.
    Editor->SetBounds(window.Left, window.Top, 90, window.Height());
    EXPECT_EQ(kvr_detail::GetMenuBarRect(Editor->Handle()).Height(), 2 * row);
    EXPECT_EQ(Editor->ClientHeight(), window.Height() - frame - 2 * row);
    EXPECT_TRUE(ScreenLooksLike(Scene(), "menu-bar-wrapped"));
    // An item of the second line opens its menu under itself.
    TInputSim::Click(BarPoint("Help1"));
    ASSERT_EQ(Open().size(), 1u);
    TRect menu;
    GetWindowRect(Open()[0], &menu);
    EXPECT_EQ(menu.Top, window.Top + kvr_detail::GetMenuBarRect(Editor->Handle()).Bottom);
    kvr_detail::CloseMenus();
    // Wide again, one line.
    Editor->SetBounds(window.Left, window.Top, window.Width(), window.Height());
    EXPECT_EQ(kvr_detail::GetMenuBarRect(Editor->Handle()).Height(), row);
    EXPECT_EQ(Editor->ClientHeight(), window.Height() - frame - row);
}

TEST_F(MenuPictureTest, ImagesOfTheMenusImageList) {
    ShowEditor();
    // Two 16 x 16 pictures: a red square and a green ring on a transparent (fuchsia) ground.
    TImageList* images = TImageList::Create(Editor);
    TOwned<TBitmap> strip(TBitmap::Create());
    strip->SetSize(32, 16);
    TCanvas* c = strip->Canvas();
    c->Brush()->SetColor(clFuchsia);
    c->FillRect(Rect(0, 0, 32, 16));
    c->Brush()->SetColor(clRed);
    c->FillRect(Rect(3, 3, 13, 13));
    c->Brush()->SetColor(clGreen);
    c->FillRect(Rect(18, 2, 30, 14));
    c->Brush()->SetColor(clFuchsia);
    c->FillRect(Rect(21, 5, 27, 11));
    images->AddMasked(strip.get(), clFuchsia);
    TPopupMenu* popup = Editor->PopupMenu();
    popup->SetImages(images);
    Item("Cut1")->SetImageIndex(0);
    Item("Copy1")->SetImageIndex(1);
    Item("Copy1")->SetChecked(true); // a checked row with an image: the image in a sunken box
    Item("Paste1")->SetImageIndex(0);
    popup->Popup(180, 150);
    EXPECT_TRUE(ScreenLooksLike(Scene(), "menu-popup-images"));
    // Freed, the image list leaves the menu without images.
    images->Free();
    EXPECT_EQ(popup->Images(), nullptr);
}

} // namespace
