// The platform's Menus unit: menu items, the main menu a form shows as its menu bar, popup
// menus, and shortcuts.
//
// Items are components of the form (their owner) and children of one another: a menu holds a
// nameless root item (Items) whose children are the bar's items or the popup's first level.
// A caption "-" is a separator; "&" marks the accelerator character ("&&" a literal "&").
// A shortcut is the virtual key in the low byte with scShift, scCtrl and scAlt above it, as
// form files store it (Ctrl+S = 16467).
//
// An opened menu is a top-level popup window of the window manager (class "#32768"). Opening
// returns at once; the menu then takes the mouse (capture) and the keyboard until an item is
// chosen or the menu is left, so simulated input drives it like any other window. Choosing an
// item closes every open menu first, then runs the item's Click (OnClick).
#pragma once

// The platform's interface, seen by every library (packages hide their own by default).
#pragma GCC visibility push(default)

#include <string>
#include <vector>

#include "controls/Controls.h"
#include "graphics/ImgList.h"
#include "rtti/TypInfo.h"

// The platform names the element type in the plural and the set in the singular.
KVR_ENUM(TMenuAnimations, maLeftToRight, maRightToLeft, maTopToBottom, maBottomToTop, maNone)
KVR_SET(TMenuAnimation, TMenuAnimations)
KVR_ENUM(TMenuBreak, mbNone, mbBreak, mbBarBreak)
KVR_ENUM(TPopupAlignment, paLeft, paRight, paCenter)
KVR_ENUM(TTrackButton, tbRightButton, tbLeftButton)
KVR_ENUM(TMenuAutoFlag, maAutomatic, maManual, maParent)

using TShortCut = uint16_t;
PTypeInfo TypeInfoTShortCut(); // tkInteger "TShortCut", 0..65535
constexpr TShortCut scShift = 0x2000, scCtrl = 0x4000, scAlt = 0x8000, scNone = 0;
TShortCut ShortCut(WORD key, TShiftState shift);
void ShortCutToKey(TShortCut shortCut, WORD& key, TShiftState& shift);
// "Ctrl+S", "Shift+Ctrl+F1", "Del", ... ("" for none or a key without a name).
std::string ShortCutToText(TShortCut shortCut);
// The reverse, case-insensitive; 0 for a text that names no shortcut.
TShortCut TextToShortCut(const std::string& text);
// The shortcuts the Object Inspector offers for a ShortCut property, in its order.
const std::vector<TShortCut>& StandardShortCuts();
// The accelerator character of a caption (upper-cased), or 0.
char GetHotkey(const std::string& caption);
// The caption without accelerator marks ("E&xit" -> "Exit", "&&" -> "&").
std::string StripHotkey(const std::string& caption);

class TMenu;
class TMenuItem;
KVR_EVENT(TMenuChangeEvent, TObject*, TMenuItem*, bool)

class TMenuItem : public TComponent {
    KVR_CLASS(TMenuItem, TComponent)
public:
    explicit TMenuItem(TComponent* AOwner);
    ~TMenuItem() override;
    void BeforeDestruction() override;

    // ---- The items below this one.
    int Count() const { return static_cast<int>(FItems.size()); }
    // EMenuError for an index out of range.
    TMenuItem* Items(int index) const;
    void Add(TMenuItem* item);
    void Insert(int index, TMenuItem* item);
    // Takes the item out (it is not freed).
    void Remove(TMenuItem* item);
    // Takes the item at index out (not freed).
    void Delete(int index);
    // Frees every item below this one.
    void Clear();
    int IndexOf(const TMenuItem* item) const;
    // The first item below with that caption (accelerator marks ignored), or nullptr.
    TMenuItem* Find(const std::string& caption) const;
    TMenuItem* Parent() const { return FParent; }
    // The menu this item is in (walking up to the root item), or nullptr.
    TMenu* GetParentMenu() const;
    bool IsLine() const { return FCaption == "-"; }
    int MenuIndex() const { return FParent ? FParent->IndexOf(this) : -1; }

    // Runs OnClick (for an enabled item); a RadioItem / AutoCheck item is checked first.
    virtual void Click();

    // ---- Published properties.
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& value);
    bool Checked() const { return FChecked; }
    // Checking a RadioItem unchecks the other radio items of its GroupIndex.
    void SetChecked(bool value);
    bool Default() const { return FDefault; }
    void SetDefault(bool value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value);
    uint8_t GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(uint8_t value);
    int HelpContext() const { return FHelpContext; }
    void SetHelpContext(int value) { FHelpContext = value; }
    const std::string& Hint() const { return FHint; }
    void SetHint(const std::string& value) { FHint = value; }
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int value);
    bool RadioItem() const { return FRadioItem; }
    void SetRadioItem(bool value);
    TShortCut ShortCutValue() const { return FShortCut; }
    void SetShortCut(TShortCut value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool value);
    bool AutoCheck() const { return FAutoCheck; }
    void SetAutoCheck(bool value) { FAutoCheck = value; }
    TMenuBreak Break() const { return FBreak; }
    void SetBreak(TMenuBreak value);
    TNotifyEvent OnClick;

    // ---- Streaming: items are children of their menu or parent item.
    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* parent) override;
    void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) override;

private:
    friend class TMenu;
    void Changed();
    void UncheckSiblings();
    std::vector<TMenuItem*> FItems;
    TMenuItem* FParent = nullptr;
    TMenu* FMenu = nullptr; // set on a menu's root item
    std::string FCaption;
    bool FChecked = false;
    bool FDefault = false;
    bool FEnabled = true;
    uint8_t FGroupIndex = 0;
    int FHelpContext = 0;
    std::string FHint;
    int FImageIndex = -1;
    bool FRadioItem = false;
    TShortCut FShortCut = 0;
    bool FVisible = true;
    bool FAutoCheck = false;
    TMenuBreak FBreak = mbNone;
};

KVR_EXCEPTION(EMenuError, Exception);

class TMenu : public TComponent {
    KVR_CLASS(TMenu, TComponent)
public:
    explicit TMenu(TComponent* AOwner);
    ~TMenu() override;
    void BeforeDestruction() override;

    TMenuItem* Items() const { return FItems; }
    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* value);
    bool OwnerDraw() const { return FOwnerDraw; }
    void SetOwnerDraw(bool value) { FOwnerDraw = value; }
    TBiDiMode BiDiMode() const { return FBiDiMode; }
    void SetBiDiMode(TBiDiMode value) { FBiDiMode = value; }
    bool ParentBiDiMode() const { return FParentBiDiMode; }
    void SetParentBiDiMode(bool value) { FParentBiDiMode = value; }
    TMenuAutoFlag AutoHotkeys() const { return FAutoHotkeys; }
    void SetAutoHotkeys(TMenuAutoFlag value) { FAutoHotkeys = value; }
    TMenuAutoFlag AutoLineReduction() const { return FAutoLineReduction; }
    void SetAutoLineReduction(TMenuAutoFlag value) { FAutoLineReduction = value; }
    // Finds the enabled, visible item with that shortcut (at any depth) and clicks it.
    bool IsShortCut(WORD key, TShiftState shift);
    // The item with that shortcut at any depth, or nullptr.
    TMenuItem* FindItemByShortCut(TShortCut shortCut) const;
    TMenuChangeEvent OnChange;

    void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // An item of this menu changed (rebuild true when items came or went).
    virtual void MenuChanged(TMenuItem* item, bool rebuild);

protected:
    TMenuItem* FItems;
    TCustomImageList* FImages = nullptr;
    TChangeLink* FImageChangeLink;
    bool FOwnerDraw = false;
    TBiDiMode FBiDiMode = bdLeftToRight;
    bool FParentBiDiMode = true;
    TMenuAutoFlag FAutoHotkeys = maAutomatic;
    TMenuAutoFlag FAutoLineReduction = maAutomatic;
};

// A form's menu bar (TForm.Menu).
class TMainMenu : public TMenu {
    KVR_CLASS(TMainMenu, TMenu)
public:
    explicit TMainMenu(TComponent* AOwner) : TMenu(AOwner) {}
    bool AutoMerge() const { return FAutoMerge; }
    void SetAutoMerge(bool value) { FAutoMerge = value; }
    // The window whose non-client area shows the bar (set by the form).
    HWND WindowHandle() const { return FWindowHandle; }
    void SetWindowHandle(HWND value) { FWindowHandle = value; }
    void MenuChanged(TMenuItem* item, bool rebuild) override;

private:
    bool FAutoMerge = false;
    HWND FWindowHandle = nullptr;
};

// A context menu: Popup shows it at a screen point; a control whose PopupMenu it is shows it
// on a right click (WM_CONTEXTMENU) when AutoPopup is on.
class TPopupMenu : public TMenu {
    KVR_CLASS(TPopupMenu, TMenu)
public:
    explicit TPopupMenu(TComponent* AOwner) : TMenu(AOwner) {}
    // Fires OnPopup, then opens the menu with its top-left corner at the point (moved to stay
    // on the screen); returns at once, the menu staying open until chosen from or left.
    virtual void Popup(int X, int Y);
    TComponent* PopupComponent = nullptr;
    TPopupAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TPopupAlignment value) { FAlignment = value; }
    bool AutoPopup() const { return FAutoPopup; }
    void SetAutoPopup(bool value) { FAutoPopup = value; }
    int HelpContext() const { return FHelpContext; }
    void SetHelpContext(int value) { FHelpContext = value; }
    TMenuAnimation MenuAnimation() const { return FMenuAnimation; }
    void SetMenuAnimation(TMenuAnimation value) { FMenuAnimation = value; }
    TTrackButton TrackButton() const { return FTrackButton; }
    void SetTrackButton(TTrackButton value) { FTrackButton = value; }
    TNotifyEvent OnPopup;

private:
    TPopupAlignment FAlignment = paLeft;
    bool FAutoPopup = true;
    int FHelpContext = 0;
    TMenuAnimation FMenuAnimation;
    TTrackButton FTrackButton = tbRightButton;
};

// ---- The open menus, for the form's menu bar and for tests.
namespace kvr_detail {
// Whether a menu is open or the bar of a form is in keyboard mode.
bool MenuActive();
// Closes every open menu and leaves the bar (nothing is chosen).
void CloseMenus();
// The windows of the open menus, first level first.
std::vector<HWND> OpenMenuWindows();
// The item highlighted in the deepest open menu, or nullptr.
TMenuItem* SelectedMenuItem();
// Where an open menu shows an item, in screen coordinates; false when it shows it nowhere.
bool OpenMenuItemRect(const TMenuItem* item, TRect& screen);

// The menu bar of a window `barWidth` wide: its height (0 when the menu shows nothing; a line
// more for each time the items wrap) and each visible top-level item's rectangle relative to
// the bar's top-left corner.
int MenuBarHeight(TMainMenu* menu, int barWidth);
std::vector<std::pair<TMenuItem*, TRect>> MenuBarLayout(TMainMenu* menu, int barWidth);
// Paints the bar into a window DC at `bar` (window coordinates), with the loop's highlight.
void PaintMenuBar(HDC dc, const TRect& bar, TMainMenu* menu, HWND window);
// The form's side of the bar: a press on it (screen point), and the menu key (0 for Alt or
// F10 alone, else the character typed with Alt).
void MenuBarMouseDown(TMainMenu* menu, HWND window, TPoint screen);
void MenuBarKey(TMainMenu* menu, HWND window, char ch);
} // namespace kvr_detail

#pragma GCC visibility pop
