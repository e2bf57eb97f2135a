// Menu items, menus and shortcuts: the items' tree, their published faces and the shortcut
// texts.
#include "controls/Menus.h"
#include "controls/MenusPrivate.h"

#include <algorithm>
#include <cctype>

#include "rtl/SysUtils.h"

namespace {
// Form files create menus and their items by class name.
const bool MenusRegistered = [] {
    // The lambda runs during static initialisation; the constant is there to give it something to
    // initialise.
    RegisterClasses(
        {TMenuItem::StaticClass(), TMainMenu::StaticClass(), TPopupMenu::StaticClass()});
    return true;
}();

// Names of the keys that are not a letter, digit or function key.
struct TKeyName {
    WORD Key;
    const char* Name;
};
constexpr TKeyName KeyNames[] = {
    {VK_BACK, "BkSp"},   {VK_TAB, "Tab"},        {VK_ESCAPE, "Esc"},    {VK_RETURN, "Enter"},
    {VK_SPACE, "Space"}, {VK_PRIOR, "PgUp"},     {VK_NEXT, "PgDn"},     {VK_END, "End"},
    {VK_HOME, "Home"},   {VK_LEFT, "Left"},      {VK_UP, "Up"},         {VK_RIGHT, "Right"},
    {VK_DOWN, "Down"},   {VK_INSERT, "Ins"},     {VK_DELETE, "Del"},    {VK_MULTIPLY, "Num *"},
    {VK_ADD, "Num +"},   {VK_SUBTRACT, "Num -"}, {VK_DECIMAL, "Num ."}, {VK_DIVIDE, "Num /"},
};
// The order here is the order in which ShortCutToText writes the modifiers, so Shift comes before
// Ctrl and Ctrl before Alt.
constexpr struct {
    TShortCut Flag;
    const char* Text;
} Modifiers[] = {{scShift, "Shift+"}, {scCtrl, "Ctrl+"}, {scAlt, "Alt+"}};

// Letters and digits have virtual key codes equal to their upper-case ASCII codes. Lower-case
// codes must not be accepted here, since they overlap other keys: 'a' is 0x61, which is
// VK_NUMPAD1. A key without a name gives an empty string, which both text conversions rely on.
std::string KeyName(WORD key) {
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))
        return std::string(1, static_cast<char>(key));
    if (key >= VK_F1 && key <= VK_F12) return "F" + std::to_string(key - VK_F1 + 1);
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9) return "Num " + std::to_string(key - VK_NUMPAD0);
    for (const TKeyName& k : KeyNames)
        if (k.Key == key) return k.Name;
    return "";
}
} // namespace

PTypeInfo TypeInfoTShortCut() {
    // Built on the first call and kept, so callers get the same pointer each time.
    static const TTypeInfo info =
        kvr_detail::MakeOrdinalTypeInfo(tkInteger, "TShortCut", otUWord, 0, 65535);
    return &info;
}

TShortCut ShortCut(WORD key, TShiftState shift) {
    // A key above 255 would run into the modifier bits, so it gives 0, the value for no shortcut.
    if (key & 0xFF00) return 0;
    TShortCut result = key;
    if (shift.Contains(ssShift)) result |= scShift;
    if (shift.Contains(ssCtrl)) result |= scCtrl;
    if (shift.Contains(ssAlt)) result |= scAlt;
    return result;
}

// The reverse of ShortCut: the low byte is the key and the three flags become a fresh shift state,
// replacing whatever the caller passed in.
void ShortCutToKey(TShortCut shortCut, WORD& key, TShiftState& shift) {
    key = shortCut & 0xFF;
    shift = {};
    if (shortCut & scShift) shift.Include(ssShift);
    if (shortCut & scCtrl) shift.Include(ssCtrl);
    if (shortCut & scAlt) shift.Include(ssAlt);
}

std::string ShortCutToText(TShortCut shortCut) {
    std::string name = KeyName(shortCut & 0xFF);
    // Modifiers without a nameable key give no text at all, not a dangling "Ctrl+".
    if (name.empty()) return "";
    std::string text;
    for (const auto& m : Modifiers)
        if (shortCut & m.Flag) text += m.Text;
    return text + name;
}

// Strips modifier prefixes in whatever order they come, then looks up what is left as a key name.
// For "ctrl+shift+f1" the first pass takes "ctrl+", the second "shift+", the third finds nothing,
// and "f1" matches VK_F1 (0x70), giving 0x6070. ShortCutToText turns that back into
// "Shift+Ctrl+F1".
TShortCut TextToShortCut(const std::string& text) {
    std::string rest = Trim(text);
    TShortCut flags = 0;
    for (bool found = true; found;) {
        found = false;
        for (const auto& m : Modifiers) {
            const size_t n = std::char_traits<char>::length(m.Text);
            // The text has to be longer than the prefix, so a bare "Ctrl+" is not stripped and
            // ends as an unknown key name, which gives 0.
            if (rest.size() > n && SameText(rest.substr(0, n), m.Text)) {
                flags |= m.Flag;
                rest = rest.substr(n);
                found = true;
            }
        }
    }
    if (rest.empty()) return 0;
    if (rest.size() == 1) {
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(rest[0])));
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return flags | static_cast<WORD>(c);
    }
    // Tries the name of each key code, so this accepts exactly the names KeyName produces.
    // One-character names were dealt with above, and the size test also passes over keys without a
    // name.
    for (WORD key = 1; key < 256; ++key) {
        const std::string name = KeyName(key);
        if (name.size() > 1 && SameText(name, rest)) return flags | key;
    }
    return 0;
}

const std::vector<TShortCut>& StandardShortCuts() {
    // Built once, on first use. It holds 82 entries: 26 letters with Ctrl, 48 function key
    // combinations, 6 for Ins and Del, and 2 for BkSp.
    static const std::vector<TShortCut> list = [] {
        std::vector<TShortCut> l;
        for (WORD c = 'A'; c <= 'Z'; ++c)
            l.push_back(scCtrl | c);
        for (WORD f = VK_F1; f <= VK_F12; ++f)
            l.push_back(f);
        for (WORD f = VK_F1; f <= VK_F12; ++f)
            l.push_back(scCtrl | f);
        for (WORD f = VK_F1; f <= VK_F12; ++f)
            l.push_back(scShift | f);
        for (WORD f = VK_F1; f <= VK_F12; ++f)
            l.push_back(scShift | scCtrl | f);
        for (WORD k : {VK_INSERT, VK_DELETE})
            for (TShortCut m : {TShortCut(0), scShift, scCtrl})
                l.push_back(m | k);
        l.push_back(scAlt | VK_BACK);
        l.push_back(scShift | scAlt | VK_BACK);
        return l;
    }();
    return list;
}

// The first single "&" decides. In "Save && E&xit" the pair is stepped over as a literal and the
// result is 'X'. The loop stops one short of the end, so a trailing "&" marks nothing.
char GetHotkey(const std::string& caption) {
    for (size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&') continue;
        if (caption[i + 1] == '&') {
            ++i;
            continue;
        }
        return static_cast<char>(std::toupper(static_cast<unsigned char>(caption[i + 1])));
    }
    return 0;
}

std::string StripHotkey(const std::string& caption) {
    std::string out;
    for (size_t i = 0; i < caption.size(); ++i) {
        // Skips the mark and copies the character after it, even when that is another "&", so
        // "&&&x" becomes "&x". A trailing "&" has nothing to mark and is kept.
        if (caption[i] == '&' && i + 1 < caption.size()) ++i;
        out += caption[i];
    }
    return out;
}

// ---- TMenuItem.
KVR_IMPLEMENT_CLASS(TMenuItem, TComponent) {
    using I = TMenuItem;
    // Each default given here equals the initial value of its field in the class, so the two have
    // to be changed together.
    info.Properties = {
        Prop<&I::AutoCheck, &I::SetAutoCheck>("AutoCheck").WithDefault(0),
        Prop<&I::Break, &I::SetBreak>("Break").WithDefault(mbNone),
        Prop<&I::Caption, &I::SetCaption>("Caption", TypeInfoTCaption()),
        Prop<&I::Checked, &I::SetChecked>("Checked").WithDefault(0),
        Prop<&I::Default, &I::SetDefault>("Default").WithDefault(0),
        Prop<&I::Enabled, &I::SetEnabled>("Enabled").WithDefault(1),
        Prop<&I::GroupIndex, &I::SetGroupIndex>("GroupIndex").WithDefault(0),
        Prop<&I::HelpContext, &I::SetHelpContext>("HelpContext").WithDefault(0),
        Prop<&I::Hint, &I::SetHint>("Hint"),
        Prop<&I::ImageIndex, &I::SetImageIndex>("ImageIndex").WithDefault(-1),
        Prop<&I::RadioItem, &I::SetRadioItem>("RadioItem").WithDefault(0),
        Prop<&I::ShortCutValue, &I::SetShortCut>("ShortCut", TypeInfoTShortCut()).WithDefault(0),
        Prop<&I::Visible, &I::SetVisible>("Visible").WithDefault(1),
        Prop<&I::OnClick, &I::OnClick>("OnClick"),
    };
}

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

TMenuItem::~TMenuItem() {
    BeforeDestruction();
}

// Leaves the parent first, which closes a menu showing this item, and then frees the subtree. The
// destructor calls this as well; by then FParent is null and FItems is empty, so this part does
// nothing a second time.
void TMenuItem::BeforeDestruction() {
    if (FParent) FParent->Remove(this);
    // The items below go with this one, whoever owns them.
    while (!FItems.empty()) {
        TMenuItem* last = FItems.back();
        // The child is unlinked before it is freed. With FParent null its own BeforeDestruction
        // does not call Remove on the list being emptied here, and no change is reported for it.
        FItems.pop_back();
        last->FParent = nullptr;
        last->Free();
    }
    TComponent::BeforeDestruction();
}

TMenuItem* TMenuItem::Items(int index) const {
    if (index < 0 || index >= Count())
        throw EMenuError("Menu index out of range (" + IntToStr(index) + ")");
    return FItems[static_cast<size_t>(index)];
}

void TMenuItem::Add(TMenuItem* item) {
    Insert(Count(), item);
}

// The checks come before the first change, so a throw leaves both items as they were. A null item
// is ignored, and an item that has a parent must be removed from it first.
void TMenuItem::Insert(int index, TMenuItem* item) {
    if (!item) return;
    if (item->FParent) throw EMenuError("Menu inserted twice");
    // Walks up from this item to the root. Letting an ancestor in below itself would close a loop,
    // and GetParentMenu would then walk it without end.
    for (const TMenuItem* p = this; p; p = p->FParent)
        if (p == item) throw EMenuError("Menu inserted into itself");
    // Out-of-range positions are pulled in instead of refused: with three items, -1 becomes 0 and
    // 9 becomes 3.
    index = std::clamp(index, 0, Count());
    FItems.insert(FItems.begin() + index, item);
    item->FParent = this;
    if (TMenu* menu = GetParentMenu()) menu->MenuChanged(item, true);
}

// Unlike Insert, this does not let null pass: an item that is not directly below this one, null
// included, raises EMenuError.
void TMenuItem::Remove(TMenuItem* item) {
    const int i = IndexOf(item);
    if (i < 0) throw EMenuError("Menu item not found");
    Delete(i);
}

void TMenuItem::Delete(int index) {
    // Items checks the index and throws before anything is changed.
    TMenuItem* item = Items(index);
    // A menu that shows the item closes first.
    kvr_menus::MenuItemRemoved(item);
    FItems.erase(FItems.begin() + index);
    item->FParent = nullptr;
    // The menu is looked up from this item, because the removed one no longer leads to it. For the
    // same reason the change names no item.
    if (TMenu* menu = GetParentMenu()) menu->MenuChanged(nullptr, true);
}

void TMenuItem::Clear() {
    // The loop ends because a freed item takes itself out of FItems through its BeforeDestruction.
    while (!FItems.empty())
        FItems.back()->Free();
}

int TMenuItem::IndexOf(const TMenuItem* item) const {
    auto it = std::find(FItems.begin(), FItems.end(), item);
    return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

// Looks at the direct children only. Marks are stripped on both sides and case is ignored, so
// "exit" finds "E&xit".
TMenuItem* TMenuItem::Find(const std::string& caption) const {
    const std::string wanted = StripHotkey(caption);
    for (TMenuItem* item : FItems)
        if (SameText(StripHotkey(item->FCaption), wanted)) return item;
    return nullptr;
}

// Only a menu's root item has FMenu set, so a subtree that is not in a menu gives nullptr and its
// changes are reported to nobody.
TMenu* TMenuItem::GetParentMenu() const {
    const TMenuItem* item = this;
    while (item->FParent)
        item = item->FParent;
    return item->FMenu;
}

void TMenuItem::Click() {
    if (!FEnabled) return;
    // The mark changes before the event, so an OnClick handler sees the new state.
    if (FAutoCheck) SetChecked(!FChecked);
    OnClick(this);
}

// Passes false for rebuild, since the set of items stays the same. The setters call this only
// after a real change, so setting a property to its present value raises no event.
void TMenuItem::Changed() {
    if (TMenu* menu = GetParentMenu()) menu->MenuChanged(this, false);
}

void TMenuItem::SetCaption(const std::string& value) {
    if (FCaption == value) return;
    FCaption = value;
    Changed();
}

// Writes FChecked directly instead of calling SetChecked, so the items it clears report nothing;
// the caller's single Changed stands for the whole group.
void TMenuItem::UncheckSiblings() {
    if (!FParent) return;
    for (TMenuItem* other : FParent->FItems)
        if (other != this && other->FRadioItem && other->FGroupIndex == FGroupIndex)
            other->FChecked = false;
}

void TMenuItem::SetChecked(bool value) {
    if (FChecked == value) return;
    FChecked = value;
    if (value && FRadioItem) UncheckSiblings();
    Changed();
}

// Clears the flag on the whole level before setting it here. As with radio items, the siblings
// that lose it report no change of their own.
void TMenuItem::SetDefault(bool value) {
    if (FDefault == value) return;
    // One default item per level.
    if (value && FParent)
        for (TMenuItem* other : FParent->FItems)
            other->FDefault = false;
    FDefault = value;
    Changed();
}

void TMenuItem::SetEnabled(bool value) {
    if (FEnabled == value) return;
    FEnabled = value;
    Changed();
}

void TMenuItem::SetGroupIndex(uint8_t value) {
    if (FGroupIndex == value) return;
    FGroupIndex = value;
    // A checked radio item that moves to another group becomes the checked one there. SetRadioItem
    // does the same, so Checked, GroupIndex and RadioItem can be set in different orders and the
    // item set last still clears its group.
    if (FChecked && FRadioItem) UncheckSiblings();
    Changed();
}

void TMenuItem::SetImageIndex(int value) {
    if (FImageIndex == value) return;
    FImageIndex = value;
    Changed();
}

void TMenuItem::SetRadioItem(bool value) {
    if (FRadioItem == value) return;
    FRadioItem = value;
    if (FChecked && value) UncheckSiblings();
    Changed();
}

void TMenuItem::SetShortCut(TShortCut value) {
    if (FShortCut == value) return;
    FShortCut = value;
    Changed();
}

void TMenuItem::SetVisible(bool value) {
    if (FVisible == value) return;
    FVisible = value;
    Changed();
}

void TMenuItem::SetBreak(TMenuBreak value) {
    if (FBreak == value) return;
    FBreak = value;
    Changed();
}

// Hides the nameless root item: a first-level item names its menu as parent, deeper ones name
// their parent item. SetParentComponent undoes this by adding to the menu's root.
TComponent* TMenuItem::GetParentComponent() const {
    if (FParent && FParent->FMenu) return FParent->FMenu;
    return FParent;
}

void TMenuItem::SetParentComponent(TComponent* parent) {
    // Has to come before the add, because Insert refuses an item that still has a parent. A parent
    // that is neither a menu nor a menu item, or is null, leaves the item detached.
    if (FParent) FParent->Remove(this);
    if (auto* menu = dynamic_cast<TMenu*>(parent))
        menu->Items()->Add(this);
    else if (auto* item = dynamic_cast<TMenuItem*>(parent))
        item->Add(this);
}

void TMenuItem::GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) {
    // Goes over a copy of the list, so proc may add or take out items without upsetting the loop.
    // Items with an owner other than root are left out.
    for (TMenuItem* item : std::vector<TMenuItem*>(FItems))
        if (item->Owner() == root) proc(item);
}

// ---- TMenu.
KVR_IMPLEMENT_CLASS(TMenu, TComponent) {}

TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner) {
    // The menu owns its root item. FMenu has to be set on it, because GetParentMenu finds the menu
    // through the root.
    FItems = TMenuItem::Create(this);
    FItems->FMenu = this;
    FImageChangeLink = TChangeLink::Create();
    FImageChangeLink->OnChange = [this](TObject*) { MenuChanged(nullptr, false); };
}

TMenu::~TMenu() {
    BeforeDestruction();
}

// Closes the open menus, whichever menu they belong to, before the items go. The image list must
// forget the link before the link is freed, or it would later call into a freed object; clearing
// the pointer makes a second run skip this step.
void TMenu::BeforeDestruction() {
    if (kvr_detail::MenuActive()) kvr_detail::CloseMenus();
    if (FImageChangeLink) {
        if (FImages) FImages->UnRegisterChanges(FImageChangeLink);
        FImageChangeLink->Free();
        FImageChangeLink = nullptr;
    }
    TComponent::BeforeDestruction();
}

void TMenu::SetImages(TCustomImageList* value) {
    if (FImages == value) return;
    if (FImages) {
        // The old list is left completely before the new one is joined, so this menu hears from
        // one list at a time. The free notification is what lets Notification clear FImages when
        // the list is destroyed first.
        FImages->UnRegisterChanges(FImageChangeLink);
        FImages->RemoveFreeNotification(this);
    }
    FImages = value;
    if (value) {
        value->RegisterChanges(FImageChangeLink);
        value->FreeNotification(this);
    }
    MenuChanged(nullptr, false);
}

void TMenu::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FImages) {
        FImages = nullptr;
        MenuChanged(nullptr, false);
    }
}

void TMenu::GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) {
    FItems->GetChildren(proc, root);
}

void TMenu::MenuChanged(TMenuItem* item, bool rebuild) {
    OnChange(this, item, rebuild);
}

TMenuItem* TMenu::FindItemByShortCut(TShortCut shortCut) const {
    // 0 means no shortcut and is the value items start with, so searching for it would match
    // nearly anything.
    if (shortCut == 0) return nullptr;
    // Depth first: an item is tested before those below it, and its whole subtree before its next
    // sibling.
    std::function<TMenuItem*(TMenuItem*)> find = [&](TMenuItem* parent) -> TMenuItem* {
        for (int i = 0; i < parent->Count(); ++i) {
            TMenuItem* item = parent->Items(i);
            if (item->ShortCutValue() == shortCut) return item;
            if (TMenuItem* inner = find(item)) return inner;
        }
        return nullptr;
    };
    return find(FItems);
}

bool TMenu::IsShortCut(WORD key, TShiftState shift) {
    TShiftState mods;
    for (TShiftStateItem s : {ssShift, ssCtrl, ssAlt})
        if (shift.Contains(s)) mods.Include(s);
    // A key that ShortCut cannot encode gives 0, for which no item is found.
    TMenuItem* item = FindItemByShortCut(ShortCut(key, mods));
    if (!item) return false;
    // Items under a hidden or disabled parent do not answer.
    for (TMenuItem* p = item; p && p != FItems; p = p->Parent())
        if (!p->Enabled() || !p->Visible()) return false;
    // True tells the caller that the key was used up. The root item is left out of the test above,
    // so its own flags have no effect.
    item->Click();
    return true;
}

// ---- TMainMenu.
KVR_IMPLEMENT_CLASS(TMainMenu, TMenu) {
    using M = TMainMenu;
    info.Properties = {
        Prop<&M::AutoHotkeys, &M::SetAutoHotkeys>("AutoHotkeys").WithDefault(maAutomatic),
        Prop<&M::AutoLineReduction, &M::SetAutoLineReduction>("AutoLineReduction")
            .WithDefault(maAutomatic),
        Prop<&M::AutoMerge, &M::SetAutoMerge>("AutoMerge").WithDefault(0),
        Prop<&M::BiDiMode, &M::SetBiDiMode>("BiDiMode").WithDefault(bdLeftToRight),
        Prop<&M::Images, &M::SetImages>("Images"),
        Prop<&M::OwnerDraw, &M::SetOwnerDraw>("OwnerDraw").WithDefault(0),
        Prop<&M::ParentBiDiMode, &M::SetParentBiDiMode>("ParentBiDiMode").WithDefault(1),
        Prop<&M::OnChange, &M::OnChange>("OnChange"),
    };
}

void TMainMenu::MenuChanged(TMenuItem* item, bool rebuild) {
    TMenu::MenuChanged(item, rebuild);
    // The bar is part of the window's frame and a change may wrap it onto another line.
    // SWP_FRAMECHANGED has the window work out its frame again, while the other flags keep its
    // size, place, order and activation. The handle is checked because the window may be gone by
    // now.
    if (FWindowHandle && IsWindow(FWindowHandle))
        SetWindowPos(FWindowHandle, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// ---- TPopupMenu.
KVR_IMPLEMENT_CLASS(TPopupMenu, TMenu) {
    using P = TPopupMenu;
    // The defaults mirror the initial values of the fields here too, with an empty set for
    // MenuAnimation.
    info.Properties = {
        Prop<&P::Alignment, &P::SetAlignment>("Alignment").WithDefault(paLeft),
        Prop<&P::AutoHotkeys, &P::SetAutoHotkeys>("AutoHotkeys").WithDefault(maAutomatic),
        Prop<&P::AutoLineReduction, &P::SetAutoLineReduction>("AutoLineReduction")
            .WithDefault(maAutomatic),
        Prop<&P::AutoPopup, &P::SetAutoPopup>("AutoPopup").WithDefault(1),
        Prop<&P::BiDiMode, &P::SetBiDiMode>("BiDiMode").WithDefault(bdLeftToRight),
        Prop<&P::HelpContext, &P::SetHelpContext>("HelpContext").WithDefault(0),
        Prop<&P::Images, &P::SetImages>("Images"),
        Prop<&P::MenuAnimation, &P::SetMenuAnimation>("MenuAnimation")
            .WithDefault(TMenuAnimation{}),
        Prop<&P::OwnerDraw, &P::SetOwnerDraw>("OwnerDraw").WithDefault(0),
        Prop<&P::ParentBiDiMode, &P::SetParentBiDiMode>("ParentBiDiMode").WithDefault(1),
        Prop<&P::TrackButton, &P::SetTrackButton>("TrackButton").WithDefault(tbRightButton),
        Prop<&P::OnChange, &P::OnChange>("OnChange"),
        Prop<&P::OnPopup, &P::OnPopup>("OnPopup"),
    };
}
