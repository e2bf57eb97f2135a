// A designed form with a menu: the designer shows its bar, and its menus open and close as
// they do at run time, their handlers doing nothing at design time.
#include <gtest/gtest.h>

#include "CliInspectForm.h"
#include "DesignWindows.h"
#include "HostFixture.h"
#include "TestForms.h"
#include "controls/InputSim.h"
#include "controls/Menus.h"

namespace {

class DesignedMenuTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        Context.PackageFolders = {BinFolder()};
        Session = std::make_unique<TInspectorSession>(
            Context, std::string(KVR_TEST_DATA) + "/../host/forms/notepad_menus.dfm");
        Windows = std::make_unique<TDesignWindows>(Session->Form(), "", &Session->Registrations());
        TInputSim::Process();
    }
    void TearDown() override {
        kvr_detail::CloseMenus();
        Windows.reset();
        Session.reset();
        HostTest::TearDown();
    }
    TPoint BarPoint(TCustomForm* form, const std::string& name) {
        const TRect bar = kvr_detail::GetMenuBarRect(form->Handle());
        TRect window;
        GetWindowRect(form->Handle(), &window);
        for (auto& [item, r] : kvr_detail::MenuBarLayout(form->Menu(), bar.Width()))
            if (item->Name() == name)
                return {window.Left + bar.Left + (r.Left + r.Right) / 2,
                        window.Top + bar.Top + (r.Top + r.Bottom) / 2};
        ADD_FAILURE() << "no bar item " << name;
        return {};
    }

    TCliContext Context{std::cout, std::cerr};
    std::unique_ptr<TInspectorSession> Session;
    std::unique_ptr<TDesignWindows> Windows;
};

TEST_F(DesignedMenuTest, TheBarShowsAndItsMenusOpenAndClose) {
    TCustomForm* form = Windows->FormWindow();
    ASSERT_NE(form->Menu(), nullptr);
    const TRect bar = kvr_detail::GetMenuBarRect(form->Handle());
    ASSERT_EQ(bar.Height(), GetSystemMetrics(SM_CYMENU));
    // The captions are drawn on the bar: dark text pixels in its first item.
    kvr_detail::PaintPending();
    const TSurface* surface = kvr_detail::GetTopLevelSurface(form->Handle());
    ASSERT_NE(surface, nullptr);
    int dark = 0;
    for (int y = bar.Top; y < bar.Bottom; ++y)
        for (int x = bar.Left; x < bar.Left + 30; ++x)
            if (PixelColor(surface->Row(y)[x]) == clBlack) ++dark;
    EXPECT_GT(dark, 10);
    EXPECT_EQ(form->ClientHeight(), 375 - 8 - 19 - bar.Height());

    TInputSim::Click(BarPoint(form, "mniFormat"));
    ASSERT_EQ(kvr_detail::OpenMenuWindows().size(), 1u);
    TRect row;
    ASSERT_TRUE(
        kvr_detail::OpenMenuItemRect(form->FindComponent("mniWordWrap")->As<TMenuItem>(), row));
    // Chosen at design time, the item's handler (a name in the form file) runs nothing.
    TInputSim::Click({row.Left + 20, (row.Top + row.Bottom) / 2});
    EXPECT_FALSE(kvr_detail::MenuActive());
    EXPECT_TRUE(form->ComponentState().Contains(csDesigning));
    TInputSim::PressKey('E', {ssAlt});
    EXPECT_EQ(kvr_detail::SelectedMenuItem(), form->FindComponent("mniUndo"));
    TInputSim::PressKey(VK_ESCAPE);
    TInputSim::PressKey(VK_ESCAPE);
    EXPECT_FALSE(kvr_detail::MenuActive());
}

} // namespace
