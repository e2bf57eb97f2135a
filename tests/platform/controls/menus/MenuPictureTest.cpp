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

} // namespace
