// The ComCtrls tool bar and its buttons: the bar lays its buttons (and any other control put
// on it) out left to right in rows of ButtonHeight.
#pragma once

// The platform's interface, seen by every library (packages hide their own by default).
#pragma GCC visibility push(default)

#include <vector>

#include "controls/Menus.h"
#include "controls/ToolWin.h"
#include "graphics/ImgList.h"

KVR_ENUM(TToolButtonStyle, tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsDivider)

class TToolBar;

class TToolButton : public TGraphicControl {
    KVR_CLASS(TToolButton, TGraphicControl)
public:
    explicit TToolButton(TComponent* AOwner);

    TToolButtonStyle Style() const { return FStyle; }
    void SetStyle(TToolButtonStyle value);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int value);
    bool Down() const { return FDown; }
    void SetDown(bool value);
    bool Grouped() const { return FGrouped; }
    void SetGrouped(bool value) { FGrouped = value; }
    bool AllowAllUp() const { return FAllowAllUp; }
    void SetAllowAllUp(bool value) { FAllowAllUp = value; }
    bool Indeterminate() const { return FIndeterminate; }
    void SetIndeterminate(bool value);
    bool Marked() const { return FMarked; }
    void SetMarked(bool value);
    // Ends the row after this button.
    bool Wrap() const { return FWrap; }
    void SetWrap(bool value);
    TPopupMenu* DropdownMenu() const { return FDropdownMenu; }
    void SetDropdownMenu(TPopupMenu* value);
    // The menu item the button stands for (stored as a reference; its submenu is not opened).
    TMenuItem* MenuItem() const { return FMenuItem; }
    void SetMenuItem(TMenuItem* value);

    TToolBar* ToolBar() const;
    // The index in the tool bar's order, -1 when not on one.
    int Index() const;
    // Separators and dividers keep their own width; buttons take the bar's.
    bool IsWidthStored() const { return FStyle == tbsSeparator || FStyle == tbsDivider; }
    // The arrow part of a drop-down button, client coordinates; empty for other styles.
    TRect DropDownRect() const;
    bool Pressed() const { return FPressed; }
    bool Hot() const { return FHot; }

    void SetParent(TWinControl* AParent) override;
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void Click() override;
    void Paint() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

    // The extra width of a drop-down button's arrow part.
    static constexpr int DropDownWidth = 15;

protected:
    void WndProc(TMessage& Message) override;

private:
    friend class TToolBar;
    void ChangedLayout();
    void PaintFace(const TRect& r, bool sunken, bool thin);
    TToolButtonStyle FStyle = tbsButton;
    int FImageIndex = -1;
    bool FDown = false, FGrouped = false, FAllowAllUp = false, FIndeterminate = false;
    bool FMarked = false, FWrap = false;
    TPopupMenu* FDropdownMenu = nullptr;
    TMenuItem* FMenuItem = nullptr;
    bool FPressed = false, FMouseDown = false, FHot = false, FArrowPressed = false;
};

class TToolBar : public TToolWindow {
    KVR_CLASS(TToolBar, TToolWindow)
public:
    explicit TToolBar(TComponent* AOwner);
    ~TToolBar() override;
    void BeforeDestruction() override;

    int ButtonCount() const { return static_cast<int>(FButtons.size()); }
    // The buttons and other controls in the bar's order.
    TControl* Buttons(int index) const;
    int ButtonHeight() const { return FButtonHeight; }
    void SetButtonHeight(int value);
    int ButtonWidth() const { return FButtonWidth; }
    void SetButtonWidth(int value);
    bool Flat() const { return FFlat; }
    void SetFlat(bool value);
    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* value);
    bool ShowCaptions() const { return FShowCaptions; }
    void SetShowCaptions(bool value);
    // Captions right of the images instead of below them.
    bool List() const { return FList; }
    void SetList(bool value);
    bool Wrapable() const { return FWrapable; }
    void SetWrapable(bool value);
    int Indent() const { return FIndent; }
    void SetIndent(int value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool value);
    // Puts every button at its place (and, with AutoSize, the bar to the rows' height).
    void LayoutButtons();
    // The number of rows the last layout made.
    int RowCount() const { return FRowCount; }

    void SetAutoSize(bool value) override;
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void Loaded() override;
    void Paint() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

protected:
    void WndProc(TMessage& Message) override;
    void EdgesChanged() override;

private:
    friend class TToolButton;
    // Keeps down at most one button of a group of check buttons.
    void GroupChanged(TToolButton* button);
    int WidthOf(TControl* control) const;
    std::vector<TControl*> FButtons;
    int FButtonHeight = 22, FButtonWidth = 23, FIndent = 0, FRowCount = 1;
    bool FFlat = false, FShowCaptions = false, FList = false, FWrapable = true;
    bool FTransparent = false;
    bool FLayingOut = false;
    TCustomImageList* FImages = nullptr;
    TChangeLink* FImageLink;
};

#pragma GCC visibility pop
