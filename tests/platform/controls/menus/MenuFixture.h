// A shown editor-like form read from form text with a main menu and a popup menu, and what the
// menu tests check by: the log of chosen items, the open menu windows and the screen.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestForms.h"
#include "controls/Forms.h"
#include "controls/InputSim.h"
#include "controls/Menus.h"
#include "controls/StdCtrls.h"

// The form as a form file holds it (the root's header and body).
std::string EditorFormText();

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Reads the editor form, shows it (unless told not to) and logs every item's OnClick by
    // name.
    TForm* ShowEditor(bool show = true);
    TMenuItem* Item(const std::string& name) const;
    // The screen point of a bar item's centre, and of an open menu's row (by item).
    TPoint BarPoint(const std::string& name) const;
    TPoint RowPoint(const std::string& name) const;
    // The captions of the open menus' highlighted rows, first level first ("" for none).
    static std::vector<HWND> Open() { return kvr_detail::OpenMenuWindows(); }
    static std::string Selected();
    // Compares a part of the screen with expected/<name>.png.
    static ::testing::AssertionResult ScreenLooksLike(const TRect& area, const std::string& name);

    TVirtualClock Clock;
    std::vector<TOwned<TForm>> Forms;
    std::vector<std::string> Log;
    TForm* Editor = nullptr;
    TButton* Button = nullptr;
};
