// The classic look of menus: the rows of an open menu (check column, caption with its
// underlined accelerator, shortcut text at the right, submenu arrow, etched separators,
// embossed disabled text) and the form's menu bar.
#include <algorithm>
#include <cstring>

#include "controls/MenusPrivate.h"
#include "rtl/ScopeGuard.h"

namespace kvr_menus {
namespace {

// The negative height asks GDI for a character height of 11 pixels instead of a cell height. The
// caller owns the font and has to delete it, which TFontScope does.
HFONT MenuFont(bool bold) {
    LOGFONT lf;
    lf.lfHeight = -11;
    lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    std::strncpy(lf.lfFaceName, "MS Sans Serif", LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

// A DC with the menu font selected, freed at the end of the scope.
class TFontScope {
public:
    // Remembers the font selected before, so that the destructor can put it back.
    TFontScope(HDC dc, bool bold) : FDC(dc), FFont(MenuFont(bold)) {
        FOld = SelectObject(dc, FFont);
    }
    // The old font goes back first, because GDI does not delete a font that is still selected into
    // a DC.
    ~TFontScope() {
        SelectObject(FDC, FOld);
        DeleteObject(FFont);
    }
    // A copy would delete the same font twice.
    TFontScope(const TFontScope&) = delete;
    TFontScope& operator=(const TFontScope&) = delete;

private:
    HDC FDC;
    HFONT FFont;
    HGDIOBJ FOld;
};

// With prefix set, accelerator marks take no width, so "E&xit" measures like "Exit". Shortcut
// texts pass false to have "&" taken literally.
int TextWidth(HDC dc, const std::string& text, bool prefix) {
    TRect r{0, 0, 0, 0};
    // DT_CALCRECT draws nothing and writes the text's extent into r.
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &r,
             DT_SINGLELINE | DT_CALCRECT | (prefix ? 0u : static_cast<UINT>(DT_NOPREFIX)));
    return r.Width();
}

// A DC for measuring text, freed with the scope.
struct TMeasureDC {
    HDC DC = GetDC(nullptr);
    ~TMeasureDC() { ReleaseDC(nullptr, DC); }
    TMeasureDC() = default;
    TMeasureDC(const TMeasureDC&) = delete;
    TMeasureDC& operator=(const TMeasureDC&) = delete;
};

void Fill(HDC dc, const TRect& r, int sysColor) {
    // The system owns this brush, so it must not be deleted.
    FillRect(dc, &r, GetSysColorBrush(sysColor));
}

// FillRect leaves out the right and bottom edges, so the line is one pixel high and column x2
// stays unpainted.
void HLine(HDC dc, int x1, int x2, int y, int sysColor) {
    Fill(dc, TRect{x1, y, x2, y + 1}, sysColor);
}

// Text drawn as a disabled item shows it: embossed, white under grey (only grey on a highlight).
void ItemText(HDC dc, const std::string& text, TRect r, UINT format, bool enabled, bool selected) {
    SetBkMode(dc, TRANSPARENT);
    if (!enabled && !selected) {
        TRect shadow = r;
        // The white copy sits one pixel right and down and has to come first, so that the grey
        // text drawn at the end lies over it.
        OffsetRect(&shadow, 1, 1);
        SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
        DrawText(dc, text.c_str(), static_cast<int>(text.size()), &shadow, format);
        SetTextColor(dc, GetSysColor(COLOR_BTNSHADOW));
    } else if (!enabled) {
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    } else {
        SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
    }
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &r, format);
}

// The check mark: a 7 x 7 tick, three pixels thick, centred on (cx, cy).
void CheckMark(HDC dc, int cx, int cy, COLORREF c) {
    const int x = cx - 3, y = cy - 3;
    for (int i = 0; i < 7; ++i) {
        // The top of the stroke goes down for three columns and then up for four: y+2, y+3, y+4,
        // y+3, y+2, y+1, y. With three pixels below each top the tick fills rows y to y+6.
        const int top = i < 3 ? y + 2 + i : y + 4 - (i - 2);
        for (int k = 0; k < 3; ++k)
            SetPixel(dc, x + i, top + k, c);
    }
}

// The radio mark: a round dot of 6 pixels.
void RadioMark(HDC dc, int cx, int cy, COLORREF c) {
    static const char* const rows[] = {" #### ", "######", "######", "######", "######", " #### "};
    for (int row = 0; row < 6; ++row)
        for (int col = 0; col < 6; ++col)
            if (rows[row][col] == '#') SetPixel(dc, cx - 3 + col, cy - 3 + row, c);
}

// The submenu arrow: a solid triangle pointing right, 4 wide and 7 high.
void Arrow(HDC dc, int x, int cy, COLORREF c) {
    // The columns shrink by a pixel at both ends: 7, 5, 3 and 1 pixels high.
    for (int i = 0; i < 4; ++i)
        for (int y = cy - 3 + i; y <= cy + 3 - i; ++y)
            SetPixel(dc, x + i, y, c);
}

} // namespace

// Disabled items count as selectable; a null item does not.
bool Selectable(const TMenuItem* item) {
    return item && item->Visible() && !item->IsLine();
}

// Works in two passes: rows are stacked from the top with a right edge of 0 while the widest
// caption and shortcut are measured, then the right edges are set once the width is known.
TLayout LayoutPopup(TMenuItem* parent, TCustomImageList* images) {
    TLayout layout;
    TMeasureDC measure;
    int captionWidth = 0, shortCutWidth = 0;
    const int rowHeight = std::max(RowHeight, images ? images->Height() + 3 : 0);
    layout.Gutter = std::max(17, images ? images->Width() + 4 : 0);
    int y = Border;
    for (int i = 0; i < parent->Count(); ++i) {
        TMenuItem* item = parent->Items(i);
        // Hidden items get no row, so a row's index can differ from the item's index in its
        // parent.
        if (!item->Visible()) continue;
        const int h = item->IsLine() ? LineHeight : rowHeight;
        layout.Rows.push_back({item, TRect{Border, y, 0, y + h}});
        y += h;
        if (item->IsLine()) continue;
        // A default item is painted bold, so it has to be measured bold too.
        TFontScope font(measure.DC, item->Default());
        captionWidth = std::max(captionWidth, TextWidth(measure.DC, item->Caption(), true));
        if (item->ShortCutValue())
            shortCutWidth = std::max(
                shortCutWidth, TextWidth(measure.DC, ShortCutToText(item->ShortCutValue()), false));
    }
    const int arrowColumn = 17;
    int inner = layout.Gutter + captionWidth + arrowColumn;
    if (shortCutWidth > 0) {
        // With a gutter of 17, captions of 60 and shortcuts of 40, inner becomes 17 + 60 + 17 + 16
        // + 40 = 150 and shortcuts start at Border + 93. Less the arrow column, they end at Border
        // + 133, exactly 40 wide.
        layout.ShortCutLeft = Border + layout.Gutter + captionWidth + 16;
        inner += 16 + shortCutWidth;
    }
    layout.Width = std::max(inner + 2 * Border, 2 * Border + 40);
    // The lower bound gives a menu without visible rows a box of some height.
    layout.Height = std::max(y, 2 * Border + 2) + Border;
    for (TRow& row : layout.Rows)
        row.Rect.Right = layout.Width - Border;
    return layout;
}

// Expects a DC whose origin is the menu's top-left corner. The value of selected is an index into
// layout.Rows, and a negative one highlights nothing.
void PaintPopup(HDC dc, const TLayout& layout, int selected, TCustomImageList* images) {
    TRect whole{0, 0, layout.Width, layout.Height};
    Fill(dc, whole, COLOR_MENU);
    TRect edge = whole;
    DrawEdge(dc, &edge, EDGE_RAISED, BF_RECT);
    for (size_t i = 0; i < layout.Rows.size(); ++i) {
        const TRow& row = layout.Rows[i];
        TMenuItem* item = row.Item;
        const TRect& r = row.Rect;
        if (item->IsLine()) {
            // Two lines, dark above light, make the groove: a row from 10 to 19 gets them at 13
            // and 14.
            const int mid = (r.Top + r.Bottom) / 2 - 1;
            HLine(dc, r.Left + 1, r.Right - 1, mid, COLOR_BTNSHADOW);
            HLine(dc, r.Left + 1, r.Right - 1, mid + 1, COLOR_BTNHIGHLIGHT);
            continue;
        }
        const bool sel = static_cast<int>(i) == selected;
        if (sel) Fill(dc, r, COLOR_HIGHLIGHT);
        const bool enabled = item->Enabled();
        const COLORREF mark = GetSysColor(!enabled ? COLOR_GRAYTEXT
                                          : sel    ? COLOR_HIGHLIGHTTEXT
                                                   : COLOR_MENUTEXT);
        const int cx = r.Left + layout.Gutter / 2, cy = (r.Top + r.Bottom) / 2;
        // An index outside the image list falls back to the check or radio mark.
        const bool image =
            images && item->ImageIndex() >= 0 && item->ImageIndex() < images->Count();
        if (image) {
            TCanvas* canvas = TCanvas::Create();
            auto freeCanvas = ScopeExit([&] { canvas->Free(); });
            canvas->SetHandle(dc);
            const int ix = cx - images->Width() / 2, iy = cy - images->Height() / 2;
            // A checked item with an image gets a sunken frame instead of a tick. The frame is 4
            // pixels wider than the image, which is what LayoutPopup adds for the gutter.
            if (item->Checked()) {
                TRect box{ix - 2, iy - 2, ix + images->Width() + 2, iy + images->Height() + 2};
                DrawEdge(dc, &box, BDR_SUNKENOUTER, BF_RECT);
            }
            images->Draw(canvas, ix, iy, item->ImageIndex(), enabled);
            canvas->SetHandle(nullptr);
        } else if (item->Checked()) {
            if (item->RadioItem())
                RadioMark(dc, cx, cy, mark);
            else
                CheckMark(dc, cx, cy, mark);
        }
        TFontScope font(dc, item->Default());
        TRect text{r.Left + layout.Gutter, r.Top, r.Right, r.Bottom};
        ItemText(dc, item->Caption(), text, DT_SINGLELINE | DT_VCENTER | DT_LEFT, enabled, sel);
        if (item->ShortCutValue() && layout.ShortCutLeft > 0) {
            // The 17 pixels kept free at the right are LayoutPopup's arrowColumn; the two have to
            // change together.
            TRect sc{layout.ShortCutLeft, r.Top, r.Right - 17, r.Bottom};
            ItemText(dc, ShortCutToText(item->ShortCutValue()), sc,
                     DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX, enabled, sel);
        }
        if (item->Count() > 0) Arrow(dc, r.Right - 11, cy, mark);
    }
}

} // namespace kvr_menus

namespace kvr_detail {
using namespace kvr_menus;

// Item rectangles end one pixel above the bottom of their line, hence the + 1: two lines give
// twice SM_CYMENU.
int MenuBarHeight(TMainMenu* menu, int barWidth) {
    int bottom = 0;
    for (auto& [item, r] : MenuBarLayout(menu, barWidth))
        bottom = std::max(bottom, r.Bottom + 1);
    return bottom;
}

std::vector<std::pair<TMenuItem*, TRect>> MenuBarLayout(TMainMenu* menu, int barWidth) {
    std::vector<std::pair<TMenuItem*, TRect>> out;
    if (!menu) return out;
    TMeasureDC measure;
    // Declared after the DC, so the font is deselected before the DC is released.
    TFontScope font(measure.DC, false);
    const int h = GetSystemMetrics(SM_CYMENU);
    int x = 0, y = 0;
    for (int i = 0; i < menu->Items()->Count(); ++i) {
        TMenuItem* item = menu->Items()->Items(i);
        if (!item->Visible()) continue;
        const int w = TextWidth(measure.DC, item->Caption(), true) + 2 * BarItemPadding;
        // An item that does not fit goes to the next line, as does one that starts a column.
        if (x > 0 && (x + w > barWidth || item->Break() != mbNone)) {
            // On a bar 100 wide, three items of 40 put the third on a new line, as 80 + 40 exceeds
            // 100. The test for x > 0 keeps an item wider than the whole bar from leaving an empty
            // line before it.
            x = 0;
            y += h;
        }
        out.push_back({item, TRect{x, y + 1, x + w, y + h - 1}});
        x += w;
    }
    return out;
}

// Lays the bar out again from its width, so painting agrees with MenuBarLayout's other callers as
// long as they pass the same width.
void PaintMenuBar(HDC dc, const TRect& bar, TMainMenu* menu, HWND window) {
    Fill(dc, bar, COLOR_MENU);
    TBarState state = TBarState::Plain;
    TMenuItem* hot = BarHighlight(window, state);
    TFontScope font(dc, false);
    for (auto& [item, rect] : MenuBarLayout(menu, bar.Width())) {
        TRect r = rect;
        OffsetRect(&r, bar.Left, bar.Top);
        if (r.Left >= bar.Right || r.Top >= bar.Bottom) continue;
        TRect text = r;
        if (item == hot && state != TBarState::Plain) {
            TRect frame = r;
            DrawEdge(dc, &frame, state == TBarState::Pressed ? BDR_SUNKENOUTER : BDR_RAISEDINNER,
                     BF_RECT);
            // The caption moves with the pressed frame, while the frame itself stays in place.
            if (state == TBarState::Pressed) OffsetRect(&text, 1, 1);
        }
        ItemText(dc, item->Caption(), text, DT_SINGLELINE | DT_VCENTER | DT_CENTER, item->Enabled(),
                 false);
    }
}

} // namespace kvr_detail
