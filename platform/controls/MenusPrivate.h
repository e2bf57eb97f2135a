// What the menu files share: the geometry of an open menu and of the bar, and their painting.
#pragma once

// The platform's interface, seen by every library (packages hide their own by default).
#pragma GCC visibility push(default)

#include <vector>

#include "controls/Menus.h"

namespace kvr_menus {

// The classic metrics: a raised 2-pixel edge plus a pixel of face around the rows.
constexpr int Border = 3;
constexpr int RowHeight = 17;
constexpr int LineHeight = 9;
constexpr int BarItemPadding = 6;

struct TRow {
    TMenuItem* Item;
    TRect Rect; // window coordinates of the popup
};

// The rows of an open menu: the visible items below `parent`.
struct TLayout {
    std::vector<TRow> Rows;
    int Width = 0;
    int Height = 0;
    int Gutter = 0;       // width of the check / image column
    int ShortCutLeft = 0; // where the shortcut column starts (0: none)
};
TLayout LayoutPopup(TMenuItem* parent, TCustomImageList* images);
// Paints an open menu into a DC of its window; `selected` is a row index or -1.
void PaintPopup(HDC dc, const TLayout& layout, int selected, TCustomImageList* images);

// How the bar shows an item: plain, raised (keyboard selection) or pressed (its menu open).
enum class TBarState { Plain, Hot, Pressed };
// What the loop wants the bar of `window` to show: the item and its state.
TMenuItem* BarHighlight(HWND window, TBarState& state);

// An item leaves its parent: open menus that show it or what is below it close.
void MenuItemRemoved(const TMenuItem* item);

// Whether an item can be chosen or highlighted by keys.
bool Selectable(const TMenuItem* item);

} // namespace kvr_menus

#pragma GCC visibility pop
