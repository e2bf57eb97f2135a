// Open menus: one menu (a form's bar or a popup menu) is active at a time. Each open level is a
// top-level popup window; a hidden window of the loop holds the mouse capture and takes the
// keyboard, so that input reaches the menu wherever it is aimed until the menu closes.
#include <algorithm>

#include "controls/MenusPrivate.h"
#include "controls/Messages.h"

namespace kvr_menus {
namespace {

// The class name Windows itself uses for menu windows. The popup levels and the hidden key window
// are both created with it.
constexpr const char* MenuClass = "#32768";

// One open popup. Layout is in the window's own coordinates and Origin shifts it to the screen, so
// a hit test subtracts Origin and OpenMenuItemRect adds it. Selected indexes Layout.Rows, with -1
// for no selection.
struct TLevel {
    TMenuItem* Parent = nullptr;
    HWND Window = nullptr;
    TLayout Layout;
    int Selected = -1;
    TPoint Origin; // screen position of the window
};

// Levels runs from the outermost popup to the deepest, and back() is the one that takes the keys.
// With a bar menu Levels may be empty while the menu is active: a bar item is then merely hot or
// pressed.
struct TLoop {
    TMenu* Menu = nullptr;
    HWND BarWindow = nullptr; // the window whose bar is in use (bar menus)
    TMenuItem* BarItem = nullptr;
    TBarState BarState = TBarState::Plain;
    std::vector<TLevel> Levels;
    HWND KeyWindow = nullptr;
    bool Closing = false;
};

TLoop& Loop() {
    static TLoop loop;
    return loop;
}

// False as soon as End clears KeyWindow, and also if the key window was destroyed from elsewhere,
// so stale state in the loop does not count as an open menu.
bool Active() {
    TLoop& l = Loop();
    return l.Menu && l.KeyWindow && IsWindow(l.KeyWindow);
}

// The class procedure gives default handling; LevelProc and KeyProc are attached through
// SetCreationHandler around the CreateWindowEx calls.
void RegisterMenuClass() {
    WNDCLASS wc;
    wc.lpfnWndProc = &DefWindowProc;
    wc.lpszClassName = MenuClass;
    wc.style = CS_SAVEBITS;
    RegisterClass(&wc);
}

TCustomImageList* Images() {
    return Loop().Menu ? Loop().Menu->Images() : nullptr;
}

// The bar lies in the window's frame, hence RDW_FRAME. The painting itself comes later and asks
// BarHighlight, so End can call this while BarWindow is still set and the bar is then drawn plain.
void InvalidateBar() {
    HWND w = Loop().BarWindow;
    if (w && IsWindow(w)) RedrawWindow(w, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
}

void SetBar(TMenuItem* item, TBarState state) {
    TLoop& l = Loop();
    if (l.BarItem == item && l.BarState == state) return;
    l.BarItem = item;
    l.BarState = state;
    InvalidateBar();
}

// Takes the handler off first, so that messages sent during destruction do not come back to
// LevelProc. The entry itself stays in Levels; CloseLevelsFrom removes it.
void DestroyLevel(TLevel& level) {
    if (level.Window && IsWindow(level.Window)) {
        kvr_detail::SetWindowHandler(level.Window, nullptr);
        DestroyWindow(level.Window);
    }
    level.Window = nullptr;
}

// `depth` is the number of levels to keep. With three open, a depth of 1 closes the third, then
// the second, and leaves the first. References to the levels kept stay valid.
void CloseLevelsFrom(size_t depth) {
    TLoop& l = Loop();
    while (l.Levels.size() > depth) {
        DestroyLevel(l.Levels.back());
        l.Levels.pop_back();
    }
}

// Takes the menu down in order: popups, bar highlight, key window, then the remaining state. With
// no menu open it finds nothing to destroy and just resets the fields, so callers need not check
// first. The Closing flag turns back a call that arrives while the windows are going.
void End() {
    TLoop& l = Loop();
    if (l.Closing) return;
    l.Closing = true;
    CloseLevelsFrom(0);
    InvalidateBar();
    HWND key = l.KeyWindow;
    // Cleared before the window goes: from here on Active() is false, and a message arriving
    // during the teardown is not taken as menu input.
    l.KeyWindow = nullptr;
    kvr_detail::SetMenuKeyWindow(nullptr);
    if (key && IsWindow(key)) {
        kvr_detail::SetWindowHandler(key, nullptr);
        // When another window has already taken the capture, which is one way to get here, it must
        // keep it.
        if (GetCapture() == key) ReleaseCapture();
        DestroyWindow(key);
    }
    l.Menu = nullptr;
    l.BarWindow = nullptr;
    l.BarItem = nullptr;
    l.BarState = TBarState::Plain;
    l.Closing = false;
}

void Repaint(TLevel& level) {
    if (level.Window && IsWindow(level.Window)) InvalidateRect(level.Window, nullptr, TRUE);
}

// Does not check the row: callers pass one that is Selectable, or -1 to clear the selection.
void Select(TLevel& level, int row) {
    if (level.Selected == row) return;
    level.Selected = row;
    Repaint(level);
}

// Has no mouse or key cases, because the key window holds the capture and gets that input. What is
// left is painting and staying inactive.
LRESULT LevelProc(HWND w, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(w, &ps);
        for (TLevel& level : Loop().Levels)
            if (level.Window == w) PaintPopup(dc, level.Layout, level.Selected, Images());
        EndPaint(w, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        // Reports the background as done, so it is not erased before PaintPopup draws, which would
        // flicker.
        return 1;
    case WM_MOUSEACTIVATE:
        // A click must not activate the popup, or the form would lose its active state.
        return MA_NOACTIVATE;
    default:
        return DefWindowProc(w, msg, wParam, lParam);
    }
}

// Opens the items below `parent` as a new level at that screen point (kept on the screen; a
// submenu that does not fit on the right of its parent goes to its left).
void OpenLevel(TMenuItem* parent, TPoint at, int leftAlternative, bool selectFirst) {
    TLoop& l = Loop();
    // The root item stands for the menu itself, so its OnClick is not fired.
    if (parent != l.Menu->Items() && parent->Enabled()) {
        parent->OnClick(parent); // the platform lets a submenu's items be updated here
        // The handler may have closed the menu, and then there is no loop state left to add a
        // level to.
        if (!Active()) return;
    }
    TLevel level;
    level.Parent = parent;
    // Measured after OnClick, so items the handler changed are laid out as they now are.
    level.Layout = LayoutPopup(parent, Images());
    // On a screen 800 wide, a popup 150 wide at X 700 would end at 850. With a leftAlternative of
    // 560 it goes to 410, ending where the alternative says; with -1 it is pushed back to 650.
    if (at.X + level.Layout.Width > ScreenWidth)
        at.X = leftAlternative >= 0 ? leftAlternative - level.Layout.Width
                                    : ScreenWidth - level.Layout.Width;
    if (at.Y + level.Layout.Height > ScreenHeight) at.Y = ScreenHeight - level.Layout.Height;
    // Done last, so a popup larger than the screen keeps its top left corner visible.
    at.X = std::max(at.X, 0);
    at.Y = std::max(at.Y, 0);
    level.Origin = at;
    if (selectFirst)
        for (size_t i = 0; i < level.Layout.Rows.size(); ++i)
            if (Selectable(level.Layout.Rows[i].Item)) {
                level.Selected = static_cast<int>(i);
                break;
            }
    RegisterMenuClass();
    // Set just around the creation, so that windows created later do not get this handler.
    kvr_detail::SetCreationHandler(&LevelProc);
    level.Window =
        CreateWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, MenuClass, "", WS_POPUP, at.X, at.Y,
                       level.Layout.Width, level.Layout.Height, nullptr, 0, 0, nullptr);
    kvr_detail::SetCreationHandler(nullptr);
    ShowWindow(level.Window, SW_SHOWNA);
    // The push may move the vector's storage. A TLevel reference taken before OpenLevel, as in
    // OpenSubmenu and MouseMove, must not be used after it returns.
    l.Levels.push_back(std::move(level));
}

// Opens the submenu of the selected row of the deepest level.
void OpenSubmenu(bool selectFirst) {
    // Needs at least one open level; the callers see to that before they call.
    TLoop& l = Loop();
    TLevel& level = l.Levels.back();
    if (level.Selected < 0) return;
    const TRow& row = level.Layout.Rows[static_cast<size_t>(level.Selected)];
    if (row.Item->Count() == 0 || !row.Item->Enabled()) return;
    // The submenu overlaps its parent by Border. With a parent at X 100, 150 wide, and a Border of
    // 3, it starts at 247; if it does not fit there, its right edge goes to 103.
    const TPoint at{level.Origin.X + level.Layout.Width - Border,
                    level.Origin.Y + row.Rect.Top - Border};
    OpenLevel(row.Item, at, level.Origin.X + Border, selectFirst);
}

// Gives the bar items with their screen rectangles. For a popup menu, or once the bar's window is
// gone, the list is empty, so the bar branches of the callers find nothing.
std::vector<std::pair<TMenuItem*, TRect>> BarItemsOnScreen() {
    TLoop& l = Loop();
    std::vector<std::pair<TMenuItem*, TRect>> out;
    auto* menu = dynamic_cast<TMainMenu*>(l.Menu);
    if (!menu || !l.BarWindow || !IsWindow(l.BarWindow)) return out;
    TRect bar = kvr_detail::GetMenuBarRect(l.BarWindow);
    TRect window;
    GetWindowRect(l.BarWindow, &window);
    for (auto& [item, r] : kvr_detail::MenuBarLayout(menu, bar.Width())) {
        TRect s = r;
        OffsetRect(&s, window.Left + bar.Left, window.Top + bar.Top);
        // An item that starts beyond the bar's right or bottom edge is left out; one that is
        // merely cut off by the edge stays.
        if (s.Left < window.Left + bar.Right && s.Top < window.Top + bar.Bottom)
            out.push_back({item, s});
    }
    return out;
}

// Opens the bar item's menu under it (or only presses it when it has no items).
void OpenBarItem(TMenuItem* item, bool selectFirst) {
    // The old popups go first, so that the new one becomes Levels[0].
    CloseLevelsFrom(0);
    SetBar(item, TBarState::Pressed);
    if (!item->Enabled() || item->Count() == 0) return;
    for (auto& [barItem, r] : BarItemsOnScreen())
        if (barItem == item) {
            // The -1 means there is no parent popup to flip to the left of; a menu too far right
            // is shifted back onto the screen.
            OpenLevel(item, TPoint{r.Left, r.Bottom + 1}, -1, selectFirst);
            return;
        }
}

// Ends the menu before Click, so the item's handler runs with the capture released and the loop
// free, and may open a dialog or another menu. A disabled item or a line leaves the menu open.
void Choose(TMenuItem* item) {
    if (!item || !item->Enabled() || item->IsLine()) return;
    End();
    item->Click();
}

// Where a screen point is: a level and row, or a bar item.
struct THit {
    // Level -1 with no BarItem means outside the menu. A Level with Row -1 is a point in a popup
    // that is on none of its rows.
    int Level = -1;
    int Row = -1;
    TMenuItem* BarItem = nullptr;
};
THit HitTest(TPoint p) {
    THit hit;
    TLoop& l = Loop();
    // Deepest first, because a submenu overlaps its parent and lies on top. A popup that contains
    // the point ends the search even without a row there, so it also hides bar items beneath it.
    for (int i = static_cast<int>(l.Levels.size()) - 1; i >= 0; --i) {
        const TLevel& level = l.Levels[static_cast<size_t>(i)];
        TPoint local{p.X - level.Origin.X, p.Y - level.Origin.Y};
        TRect whole{0, 0, level.Layout.Width, level.Layout.Height};
        if (!PtInRect(&whole, local)) continue;
        hit.Level = i;
        for (size_t r = 0; r < level.Layout.Rows.size(); ++r)
            if (PtInRect(&level.Layout.Rows[r].Rect, local)) hit.Row = static_cast<int>(r);
        return hit;
    }
    for (auto& [item, r] : BarItemsOnScreen())
        if (PtInRect(&r, p)) hit.BarItem = item;
    return hit;
}

void MouseMove(TPoint p) {
    TLoop& l = Loop();
    THit hit = HitTest(p);
    if (hit.BarItem) {
        // Over another bar item while a menu of the bar is open: that one opens instead.
        if (hit.BarItem != l.BarItem && !l.Levels.empty()) OpenBarItem(hit.BarItem, false);
        return;
    }
    if (hit.Level < 0) return; // off every menu: the selection stays
    // After this the level under the mouse is the deepest one, which is the one OpenSubmenu works
    // on.
    CloseLevelsFrom(static_cast<size_t>(hit.Level) + 1);
    TLevel& level = l.Levels[static_cast<size_t>(hit.Level)];
    const bool selectable =
        hit.Row >= 0 && Selectable(level.Layout.Rows[static_cast<size_t>(hit.Row)].Item);
    Select(level, selectable ? hit.Row : -1);
    // Comes last because opening a level can invalidate `level`.
    if (selectable) OpenSubmenu(false);
}

// A press inside a popup does nothing by itself; the choice is made on release. That lets the user
// press on the bar, drag to a row and let go there.
void ButtonDown(TPoint p) {
    TLoop& l = Loop();
    THit hit = HitTest(p);
    if (hit.BarItem) {
        // A press on the open bar item closes its menu; on another one, opens that one.
        if (hit.BarItem == l.BarItem && l.BarState == TBarState::Pressed)
            End();
        else
            OpenBarItem(hit.BarItem, false);
        return;
    }
    if (hit.Level < 0) End(); // a press outside leaves the menu (and goes nowhere else)
}

void ButtonUp(TPoint p) {
    TLoop& l = Loop();
    THit hit = HitTest(p);
    if (hit.BarItem) {
        // A bar item without a menu is a command of its own.
        if (hit.BarItem == l.BarItem && hit.BarItem->Count() == 0) Choose(hit.BarItem);
        return;
    }
    if (hit.Level < 0 || hit.Row < 0) return;
    TLevel& level = l.Levels[static_cast<size_t>(hit.Level)];
    TMenuItem* item = level.Layout.Rows[static_cast<size_t>(hit.Row)].Item;
    // Releasing on a row with a submenu leaves the menu open, as the row is no command.
    if (item->Count() > 0 || !Selectable(item)) return;
    Choose(item);
}

// The visible, enabled bar items, for moving along the bar by keys.
std::vector<TMenuItem*> BarItems() {
    std::vector<TMenuItem*> out;
    for (auto& [item, r] : BarItemsOnScreen())
        out.push_back(item);
    return out;
}

void MoveAlongBar(int step) {
    TLoop& l = Loop();
    std::vector<TMenuItem*> items = BarItems();
    if (items.empty()) return;
    // A current item that is not on the bar counts as the first one.
    auto it = std::find(items.begin(), items.end(), l.BarItem);
    int i = it == items.end() ? 0 : static_cast<int>(it - items.begin());
    const int n = static_cast<int>(items.size());
    // Wraps both ways. C++ keeps the sign in %, so with three items, going left from 0 gives -1,
    // then 2 after adding n.
    i = ((i + step) % n + n) % n;
    if (l.Levels.empty())
        SetBar(items[static_cast<size_t>(i)], TBarState::Hot);
    else
        OpenBarItem(items[static_cast<size_t>(i)], true);
}

// Tries at most n rows, skipping those not Selectable and wrapping at the ends. With no selection,
// Down starts at row 0 and Up at row n - 1. If no row qualifies, the selection stays.
void MoveInLevel(TLevel& level, int step) {
    const int n = static_cast<int>(level.Layout.Rows.size());
    if (n == 0) return;
    int i = level.Selected;
    for (int k = 0; k < n; ++k) {
        i = i < 0 ? (step > 0 ? 0 : n - 1) : ((i + step) % n + n) % n;
        if (Selectable(level.Layout.Rows[static_cast<size_t>(i)].Item)) {
            Select(level, i);
            return;
        }
    }
}

// Enter on the selection: opens its submenu or chooses it.
void Activate() {
    TLoop& l = Loop();
    if (l.Levels.empty()) {
        if (!l.BarItem) return;
        if (l.BarItem->Count() == 0)
            Choose(l.BarItem);
        else
            OpenBarItem(l.BarItem, true);
        return;
    }
    TLevel& level = l.Levels.back();
    if (level.Selected < 0) return;
    TMenuItem* item = level.Layout.Rows[static_cast<size_t>(level.Selected)].Item;
    if (item->Count() > 0)
        OpenSubmenu(true);
    else
        Choose(item);
}

void KeyDown(WORD key) {
    TLoop& l = Loop();
    const bool bar = l.BarWindow != nullptr;
    switch (key) {
    case VK_ESCAPE:
        // Escape goes back one step at a time. In a bar menu with two levels open, the first press
        // closes the submenu, the second closes the popup but keeps the bar item hot, and the
        // third leaves the menu. A popup menu ends with its last level.
        if (l.Levels.size() > 1 || (!bar && l.Levels.size() == 1)) {
            CloseLevelsFrom(l.Levels.size() - 1);
            if (l.Levels.empty()) End();
        } else if (bar && l.Levels.size() == 1) {
            CloseLevelsFrom(0);
            SetBar(l.BarItem, TBarState::Hot);
        } else {
            End();
        }
        return;
    case VK_MENU:
    case VK_F10:
        End();
        return;
    case VK_LEFT:
        // Back to the parent level, whose selection is still on the row that opened the submenu.
        if (l.Levels.size() > 1)
            CloseLevelsFrom(l.Levels.size() - 1);
        else if (bar)
            MoveAlongBar(-1);
        return;
    case VK_RIGHT: {
        if (!l.Levels.empty()) {
            TLevel& level = l.Levels.back();
            if (level.Selected >= 0 &&
                level.Layout.Rows[static_cast<size_t>(level.Selected)].Item->Count() > 0) {
                OpenSubmenu(true);
                return;
            }
        }
        if (bar) MoveAlongBar(1);
        return;
    }
    case VK_UP:
    case VK_DOWN:
        if (l.Levels.empty()) {
            // The bar is in use without a popup, so either arrow opens the current item's menu.
            if (l.BarItem) OpenBarItem(l.BarItem, true);
        } else {
            MoveInLevel(l.Levels.back(), key == VK_DOWN ? 1 : -1);
        }
        return;
    case VK_RETURN:
        Activate();
        return;
    default:
        return;
    }
}

// A character: the item (or bar item) with that accelerator opens or is chosen.
void Char(char ch) {
    TLoop& l = Loop();
    // The cast through unsigned char matters: toupper is undefined for negative values, which
    // characters above 127 can be where char is signed.
    const char wanted = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if (wanted == 0) return;
    if (l.Levels.empty()) {
        for (TMenuItem* item : BarItems())
            if (GetHotkey(item->Caption()) == wanted) {
                OpenBarItem(item, true);
                // OpenBarItem has merely pressed an item without a menu; being a command, it is
                // chosen right away.
                if (item->Count() == 0) Choose(item);
                return;
            }
        MessageBeep(0);
        return;
    }
    TLevel& level = l.Levels.back();
    std::vector<int> matches;
    // Scanning in row order leaves `matches` sorted, which upper_bound below relies on.
    for (size_t i = 0; i < level.Layout.Rows.size(); ++i)
        if (Selectable(level.Layout.Rows[i].Item) &&
            GetHotkey(level.Layout.Rows[i].Item->Caption()) == wanted)
            matches.push_back(static_cast<int>(i));
    if (matches.empty()) {
        MessageBeep(0);
        return;
    }
    if (matches.size() > 1) {
        // Several items share the key: each press moves to the next of them.
        auto next = std::upper_bound(matches.begin(), matches.end(), level.Selected);
        // With matches 1, 4 and 6, a selection of 4 moves to 6, and 6 wraps to 1. Nothing is
        // activated, so Enter is still needed to choose.
        Select(level, next == matches.end() ? matches.front() : *next);
        return;
    }
    Select(level, matches.front());
    Activate();
}

TPoint ScreenPointOf(HWND w, LPARAM lParam) {
    // The halves are read as signed: under capture the mouse can be left of or above the window,
    // and 0xFFF6 must become -10, not 65526.
    TPoint p{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
    ClientToScreen(w, &p);
    return p;
}

LRESULT KeyProc(HWND w, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Also covers messages sent while Begin is still creating the window, before KeyWindow is
    // stored.
    if (!Active()) return DefWindowProc(w, msg, wParam, lParam);
    TLoop& l = Loop();
    auto* popup = dynamic_cast<TPopupMenu*>(l.Menu);
    const bool rightTracks = popup && popup->TrackButton() == tbRightButton;
    switch (msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        // Returning 0 keeps Alt and F10 from the default handling, which would start a menu mode
        // of its own.
        KeyDown(static_cast<WORD>(wParam));
        return 0;
    case WM_CHAR:
    case WM_SYSCHAR:
        Char(static_cast<char>(wParam));
        return 0;
    case WM_MOUSEMOVE:
        MouseMove(ScreenPointOf(w, lParam));
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
        ButtonDown(ScreenPointOf(w, lParam));
        return 0;
    case WM_LBUTTONUP:
        ButtonUp(ScreenPointOf(w, lParam));
        return 0;
    case WM_RBUTTONUP:
        // The right button chooses an item just for popup menus set to track it; elsewhere its
        // release is ignored.
        if (rightTracks) ButtonUp(ScreenPointOf(w, lParam));
        return 0;
    // lParam names the window that gains the capture.
    case WM_CAPTURECHANGED:
        // Someone else took the mouse: the menu is left.
        if (!l.Closing && reinterpret_cast<HWND>(lParam) != w) End();
        return 0;
    default:
        return DefWindowProc(w, msg, wParam, lParam);
    }
}

// Makes `menu` the active one, with no level open yet. The caller must go on to open a level or
// highlight a bar item, or else call End, since the capture is held from here on.
void Begin(TMenu* menu, HWND barWindow) {
    if (Active()) End();
    TLoop& l = Loop();
    l = TLoop{};
    l.Menu = menu;
    l.BarWindow = barWindow;
    RegisterMenuClass();
    kvr_detail::SetCreationHandler(&KeyProc);
    l.KeyWindow = CreateWindowEx(WS_EX_TOOLWINDOW, MenuClass, "", WS_POPUP, 0, 0, 0, 0, nullptr, 0,
                                 0, nullptr);
    kvr_detail::SetCreationHandler(nullptr);
    kvr_detail::SetMenuKeyWindow(l.KeyWindow);
    SetCapture(l.KeyWindow);
}

} // namespace

void MenuItemRemoved(const TMenuItem* item) {
    if (!Active()) return;
    TLoop& l = Loop();
    auto within = [&](const TMenuItem* shown) {
        // Walks up the parents, so removing an item also closes the menu when something below it
        // is showing.
        for (const TMenuItem* p = shown; p; p = p->Parent())
            if (p == item) return true;
        return false;
    };
    bool shown = within(l.BarItem);
    for (const TLevel& level : l.Levels) {
        shown = shown || within(level.Parent);
        // Comparing the rows' own items is enough: rows below the removed item sit in a level
        // whose Parent chain has been checked above.
        for (const TRow& row : level.Layout.Rows)
            shown = shown || row.Item == item;
    }
    if (shown) End();
}

// Tells whoever paints a window's bar which item to highlight. A window whose bar is not in use
// gets null and Plain.
TMenuItem* BarHighlight(HWND window, TBarState& state) {
    TLoop& l = Loop();
    if (!Active() || l.BarWindow != window) {
        state = TBarState::Plain;
        return nullptr;
    }
    state = l.BarState;
    return l.BarItem;
}

} // namespace kvr_menus

using namespace kvr_menus;

void TPopupMenu::Popup(int X, int Y) {
    // Comes before the items are looked at, so the handler can still add, hide or show them.
    OnPopup(this);
    if (kvr_detail::MenuActive()) kvr_detail::CloseMenus();
    bool any = false;
    for (int i = 0; i < FItems->Count(); ++i)
        any = any || FItems->Items(i)->Visible();
    // With no visible item nothing opens, though a menu that was open before has been closed by
    // now.
    if (!any) return;
    Begin(this, nullptr);
    // Measured here for the width the alignment needs; OpenLevel makes its own layout. With X 400
    // and a width of 150, paRight starts the popup at 250 and paCenter at 325.
    TLayout layout = LayoutPopup(FItems, FImages);
    TPoint at{X, Y};
    if (FAlignment == paRight) at.X -= layout.Width;
    if (FAlignment == paCenter) at.X -= layout.Width / 2;
    OpenLevel(FItems, at, -1, false);
}

namespace kvr_detail {

bool MenuActive() {
    return Active();
}

void CloseMenus() {
    End();
}

std::vector<HWND> OpenMenuWindows() {
    std::vector<HWND> out;
    if (!Active()) return out;
    for (const TLevel& level : Loop().Levels)
        out.push_back(level.Window);
    return out;
}

TMenuItem* SelectedMenuItem() {
    if (!Active()) return nullptr;
    TLoop& l = Loop();
    // With no popup open, the hot or pressed bar item counts as the selection. Once a popup is
    // open its own selection decides, and null means no row is selected in the deepest one.
    if (l.Levels.empty()) return l.BarItem;
    const TLevel& level = l.Levels.back();
    if (level.Selected < 0) return nullptr;
    return level.Layout.Rows[static_cast<size_t>(level.Selected)].Item;
}

// Searches the rows of the open popups, not the bar. `screen` is left untouched when the result is
// false.
bool OpenMenuItemRect(const TMenuItem* item, TRect& screen) {
    if (!Active()) return false;
    for (const TLevel& level : Loop().Levels)
        for (const TRow& row : level.Layout.Rows)
            if (row.Item == item) {
                screen = row.Rect;
                OffsetRect(&screen, level.Origin.X, level.Origin.Y);
                return true;
            }
    return false;
}

void MenuBarMouseDown(TMainMenu* menu, HWND window, TPoint screen) {
    if (kvr_detail::GetMenuBarRect(window).Height() <= 0) return;
    // Must come before HitTest, which finds bar items through the loop's Menu and BarWindow. A
    // press that misses them undoes it again.
    Begin(menu, window);
    THit hit = HitTest(screen);
    if (!hit.BarItem) {
        End();
        return;
    }
    OpenBarItem(hit.BarItem, false);
}

void MenuBarKey(TMainMenu* menu, HWND window, char ch) {
    if (kvr_detail::GetMenuBarRect(window).Height() <= 0) return;
    Begin(menu, window);
    std::vector<TMenuItem*> items = BarItems();
    if (items.empty()) {
        End();
        return;
    }
    // No character: the bar is entered with its first item hot, and the arrow keys go on from
    // there.
    if (ch == 0) {
        SetBar(items.front(), TBarState::Hot);
        return;
    }
    const char wanted = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    for (TMenuItem* item : items)
        if (GetHotkey(item->Caption()) == wanted) {
            if (item->Count() == 0) {
                // Ended here and not left to Choose, which returns early for a disabled item and
                // would leave the bar active.
                End();
                Choose(item);
            } else {
                OpenBarItem(item, true);
            }
            return;
        }
    End();
    MessageBeep(0);
}

} // namespace kvr_detail
