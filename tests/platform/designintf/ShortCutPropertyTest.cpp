// A menu item's ShortCut row: shown and typed as text, stored as the number.
#include <gtest/gtest.h>

#include "DesignFixtures.h"
#include "controls/Menus.h"

namespace {

// Writes shortcuts through a property editor and reads back both the item's number and the row's
// text. Accepted texts come first, then refused ones, which must leave a known shortcut in place.
// The last part puts two items behind one editor and expects a single write to reach both.
class ShortCutProperty : public DesignTest {};

TEST_F(ShortCutProperty, ShowsTextOffersTheUsualOnesAndReadsWhatIsTyped) {
    TMenuItem* open = TMenuItem::Create(Form.get());
    open->SetName("Open1");
    TMenuItem* save = TMenuItem::Create(Form.get());
    save->SetName("Save1");
    // 16463 is 0x404F: the Ctrl flag 0x4000 plus 0x4F, the code of the letter O.
    open->SetShortCut(16463);
    TOwned<TPropertyEditor> row = Row({open}, "ShortCut");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->ClassName(), "TShortCutProperty");
    EXPECT_EQ(row->GetValue(), "Ctrl+O");
    EXPECT_TRUE(row->GetAttributes().Contains(paValueList));
    std::vector<std::string> values;
    row->GetValues([&](const std::string& v) { values.push_back(v); });
    ASSERT_GT(values.size(), 30u);
    EXPECT_EQ(values[0], "(None)");
    EXPECT_EQ(values[1], "Ctrl+A");
    EXPECT_NE(std::find(values.begin(), values.end(), "Shift+Ctrl+F12"), values.end());

    struct TCase {
        const char* Typed;
        TShortCut Stored;
        const char* Shown;
    };
    // Text is normalised when read back, so the typed letter case is lost. A bare number is taken
    // as the value itself: 16468 is 0x4054, Ctrl plus T.
    const TCase cases[] = {
        {"Ctrl+S", 16467, "Ctrl+S"},
        {"shift+ctrl+f5", scShift | scCtrl | VK_F5, "Shift+Ctrl+F5"},
        {"Del", VK_DELETE, "Del"},
        {"(None)", 0, "(None)"},
        {"", 0, "(None)"},
        {"16468", 16468, "Ctrl+T"},
        {"Alt+BkSp", scAlt | VK_BACK, "Alt+BkSp"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Typed);
        row->SetValue(c.Typed);
        EXPECT_EQ(open->ShortCutValue(), c.Stored);
        EXPECT_EQ(row->GetValue(), c.Shown);
    }
    // A text that names no shortcut changes nothing.
    open->SetShortCut(16463);
    // 70000 is above 65535 and does not fit the 16 bits of a shortcut.
    for (const char* bad : {"Ctrl+", "Hyper+S", "Ctrl+Banana", "70000", "-3"}) {
        EXPECT_THROW(row->SetValue(bad), EPropertyError) << bad;
        EXPECT_EQ(open->ShortCutValue(), 16463);
    }
    // Both items selected: one value sets both.
    TOwned<TPropertyEditor> both = Row({open, save}, "ShortCut");
    ASSERT_TRUE(both);
    both->SetValue("F9");
    EXPECT_EQ(open->ShortCutValue(), VK_F9);
    EXPECT_EQ(save->ShortCutValue(), VK_F9);
}

} // namespace
