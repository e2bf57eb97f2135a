// The platform's ComCtrls unit: the page control and its sheets, the list view
// (controls/ListView.h), the tree view (controls/TreeView.h), the progress bar, track bar and
// up-down buttons (controls/RangeControls.h), the status bar (controls/StatusBar.h) and the
// tool bar (controls/ToolBar.h).
#pragma once

// The platform's interface, seen by every library (packages hide their own by default).
#pragma GCC visibility push(default)

#include <vector>

#include "controls/Controls.h"
#include "controls/ListView.h"
#include "controls/RangeControls.h"
#include "controls/StatusBar.h"
#include "controls/ToolBar.h"
#include "controls/TreeView.h"
#include "graphics/Graphics.h"

KVR_ENUM(TTabPosition, tpTop, tpBottom, tpLeft, tpRight)
KVR_ENUM(TTabStyle, tsTabs, tsButtons, tsFlatButtons)
KVR_EVENT(TTabChangingEvent, TObject*, bool&)

class TPageControl;

class TTabSheet : public TCustomControl {
    KVR_CLASS(TTabSheet, TCustomControl)
public:
    explicit TTabSheet(TComponent* AOwner);
    void BeforeDestruction() override;

    TPageControl* PageControl() const { return FPageControl; }
    void SetPageControl(TPageControl* value);
    // The index among all pages of the page control, -1 without one.
    int PageIndex() const;
    void SetPageIndex(int value);
    // The index among the visible tabs, -1 when the tab is hidden.
    int TabIndex() const;
    bool TabVisible() const { return FTabVisible; }
    void SetTabVisible(bool value);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int value) { FImageIndex = value; }
    bool Highlighted() const { return FHighlighted; }
    void SetHighlighted(bool value);

    void SetParent(TWinControl* AParent) override;
    void SetParentComponent(TComponent* value) override;
    void Paint() override;

    TNotifyEvent OnShow;
    TNotifyEvent OnHide;

protected:
    void WndProc(TMessage& Message) override;

private:
    friend class TPageControl;
    TPageControl* FPageControl = nullptr;
    bool FTabVisible = true;
    bool FHighlighted = false;
    int FImageIndex = 0;
};

class TPageControl : public TCustomControl {
    KVR_CLASS(TPageControl, TCustomControl)
public:
    explicit TPageControl(TComponent* AOwner);
    void BeforeDestruction() override;
    void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) override;

    int PageCount() const { return static_cast<int>(FPages.size()); }
    TTabSheet* Pages(int index) const;
    TTabSheet* ActivePage() const { return FActivePage; }
    void SetActivePage(TTabSheet* page);
    int ActivePageIndex() const;
    void SetActivePageIndex(int value);
    // The selected tab among the visible ones, -1 when none.
    int TabIndex() const;
    void SetTabIndex(int value);
    bool HotTrack() const { return FHotTrack; }
    void SetHotTrack(bool value);
    bool MultiLine() const { return FMultiLine; }
    void SetMultiLine(bool value) { FMultiLine = value; }
    TTabPosition TabPosition() const { return FTabPosition; }
    void SetTabPosition(TTabPosition value) { FTabPosition = value; }
    TTabStyle Style() const { return FStyle; }
    void SetStyle(TTabStyle value) { FStyle = value; }
    int TabHeight() const { return FTabHeight; }
    void SetTabHeight(int value);
    // The next or previous page (wrapping), the visible tabs only when checkTabVisible.
    TTabSheet* FindNextPage(TTabSheet* current, bool goForward, bool checkTabVisible) const;
    void SelectNextPage(bool goForward);
    // The tab under a client point, as an index among the visible tabs; -1 when none.
    int IndexOfTabAt(int X, int Y) const;
    TRect TabRect(int tabIndex) const;
    // The area the pages fill.
    TRect DisplayRect() const;

    void AdjustClientRect(TRect& Rect) override;
    void Paint() override;
    void Loaded() override;

    TNotifyEvent OnChange;
    TTabChangingEvent OnChanging;

protected:
    void CreateParams(TCreateParams& params) override;
    void WndProc(TMessage& Message) override;
    virtual bool CanChange();
    virtual void Change();

private:
    friend class TTabSheet;
    void InsertPage(TTabSheet* page);
    void RemovePage(TTabSheet* page);
    std::vector<TTabSheet*> VisibleTabs() const;
    int RowHeight() const;
    void ChangeByUser(TTabSheet* page);

    std::vector<TTabSheet*> FPages;
    TTabSheet* FActivePage = nullptr;
    bool FHotTrack = false;
    bool FMultiLine = false;
    TTabPosition FTabPosition = tpTop;
    TTabStyle FStyle = tsTabs;
    int FTabHeight = 0;
    int FHotIndex = -1;
};

#pragma GCC visibility pop
