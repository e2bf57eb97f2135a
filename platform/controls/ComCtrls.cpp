/*
 * Shows one sheet at a time under a row of tabs. FPages holds the sheets in page order and each
 * sheet points back to its page control; InsertPage and RemovePage keep both sides in step. Page
 * indexes count all sheets, tab indexes only those with a visible tab. Mouse and keys go through
 * ChangeByUser, which asks OnChanging and reports OnChange, while SetActivePage switches silently.
 * Painting and hit testing share TabRect, so tabs are clicked where they are drawn.
 */
#include "controls/ComCtrls.h"

#include "controls/PublishedProps.h"

#include <algorithm>

#include "controls/ControlPaint.h"

// ---- TTabSheet.

TTabSheet::TTabSheet(TComponent* AOwner) : TCustomControl(AOwner) {
    SetControlStyle(ControlStyle() + TControlStyle{csAcceptsControls, csNoDesignVisible});
    FAlign = alClient;
    // A sheet starts hidden; the page control shows it when it becomes the active page.
    FVisible = false;
    FParentColor = true;
}

void TTabSheet::BeforeDestruction() {
    // Freeing a page takes it out of its page control.
    if (FPageControl) FPageControl->RemovePage(this);
    inherited::BeforeDestruction();
}

// Leaves the old page control, takes the new parent, then joins its page list. The inherited
// SetParent is called on purpose: this class's own one would come straight back here and recurse.
// A null value leaves the sheet with neither page control nor parent.
void TTabSheet::SetPageControl(TPageControl* value) {
    if (FPageControl == value) return;
    if (FPageControl) FPageControl->RemovePage(this);
    inherited::SetParent(value);
    if (value) value->InsertPage(this);
}

// A page control as parent means joining its pages, so that case is handed to SetPageControl. With
// another parent, or null, the sheet first leaves the page list, so the list holds no sheet that
// lives elsewhere.
void TTabSheet::SetParent(TWinControl* AParent) {
    if (AParent && AParent->Is<TPageControl>()) {
        SetPageControl(static_cast<TPageControl*>(AParent));
        return;
    }
    if (FPageControl) FPageControl->RemovePage(this);
    inherited::SetParent(AParent);
}

void TTabSheet::SetParentComponent(TComponent* value) {
    if (value && value->Is<TPageControl>()) {
        SetPageControl(static_cast<TPageControl*>(value));
        return;
    }
    inherited::SetParentComponent(value);
}

// The position among all sheets, hidden tabs included. With sheets A, B and C where B's tab is
// hidden, C has PageIndex 2 but TabIndex 1.
int TTabSheet::PageIndex() const {
    if (!FPageControl) return -1;
    const auto& pages = FPageControl->FPages;
    auto it = std::find(pages.begin(), pages.end(), this);
    return it == pages.end() ? -1 : static_cast<int>(it - pages.begin());
}

void TTabSheet::SetPageIndex(int value) {
    if (!FPageControl) return;
    auto& pages = FPageControl->FPages;
    int current = PageIndex();
    // The upper bound cannot be negative, since the sheet itself is in the list.
    value = std::clamp(value, 0, static_cast<int>(pages.size()) - 1);
    if (current == value) return;
    // The value is the final position, counted after the removal: moving A to 2 in A, B, C, D
    // leaves B, C, D and then gives B, C, A, D.
    pages.erase(pages.begin() + current);
    pages.insert(pages.begin() + value, this);
    FPageControl->Invalidate();
}

int TTabSheet::TabIndex() const {
    if (!FPageControl || !FTabVisible) return -1;
    std::vector<TTabSheet*> tabs = FPageControl->VisibleTabs();
    auto it = std::find(tabs.begin(), tabs.end(), this);
    return it == tabs.end() ? -1 : static_cast<int>(it - tabs.begin());
}

void TTabSheet::SetTabVisible(bool value) {
    if (FTabVisible == value) return;
    // Cleared before the search for a successor, so that FindNextPage skips this sheet; if no
    // other tab is visible it returns null and no page stays active.
    FTabVisible = value;
    if (FPageControl) {
        if (!value && FPageControl->ActivePage() == this)
            FPageControl->SetActivePage(FPageControl->FindNextPage(this, true, true));
        FPageControl->Invalidate();
    }
}

void TTabSheet::SetHighlighted(bool value) {
    if (FHighlighted == value) return;
    FHighlighted = value;
    if (FPageControl) FPageControl->Invalidate();
}

void TTabSheet::Paint() {
    Canvas()->Brush()->SetStyle(bsSolid);
    Canvas()->Brush()->SetColor(Color());
    Canvas()->FillRect(ClientRect());
}

void TTabSheet::WndProc(TMessage& Message) {
    // The caption sets the width of the tab, so a new text also moves the tabs after it and the
    // page control must repaint.
    if (Message.Msg == CM_TEXTCHANGED) {
        inherited::WndProc(Message);
        if (FPageControl) FPageControl->Invalidate();
        return;
    }
    if (Message.Msg == CM_SHOWINGCHANGED) {
        // The inherited handling runs first, so that Showing() is read once the change is done.
        inherited::WndProc(Message);
        if (Showing() && OnShow) OnShow(this);
        if (!Showing() && OnHide) OnHide(this);
        return;
    }
    inherited::WndProc(Message);
}

// ---- TPageControl.

TPageControl::TPageControl(TComponent* AOwner) : TCustomControl(AOwner) {
    SetControlStyle(TControlStyle{csDoubleClicks, csOpaque});
    FTabStop = true;
    FParentColor = true;
    SetBounds(Left(), Top(), 289, 193);
}

void TPageControl::BeforeDestruction() {
    // The pages go with their parent; they need not take themselves out one by one.
    for (TTabSheet* page : FPages)
        page->FPageControl = nullptr;
    // With the back pointers null, a sheet freed later skips RemovePage, so no successor is picked
    // and shown while the page control goes down.
    FPages.clear();
    FActivePage = nullptr;
    inherited::BeforeDestruction();
}

void TPageControl::CreateParams(TCreateParams& params) {
    inherited::CreateParams(params);
    // Keeps the page control's own painting, which fills the whole client area, from drawing over
    // the sheets.
    params.Style |= WS_CLIPCHILDREN;
}

// A bad index raises EListError here, whereas SetActivePageIndex takes it to mean no page.
TTabSheet* TPageControl::Pages(int index) const {
    if (index < 0 || index >= PageCount())
        throw EListError("List index out of bounds (" + IntToStr(index) + ")");
    return FPages[static_cast<size_t>(index)];
}

// Built anew on each call; a position in the result is a tab index, not a page index.
std::vector<TTabSheet*> TPageControl::VisibleTabs() const {
    std::vector<TTabSheet*> tabs;
    for (TTabSheet* page : FPages)
        if (page->FTabVisible) tabs.push_back(page);
    return tabs;
}

void TPageControl::InsertPage(TTabSheet* page) {
    FPages.push_back(page);
    // Must be set before SetActivePage, which ignores a sheet that belongs to another page
    // control. While a form loads no sheet is activated here; Loaded makes the choice.
    page->FPageControl = this;
    if (!FActivePage && !ComponentState().Contains(csLoading)) SetActivePage(page);
    Invalidate();
}

void TPageControl::RemovePage(TTabSheet* page) {
    TTabSheet* next = nullptr;
    if (FActivePage == page) {
        // The successor is found before the erase, because the search starts at the sheet's own
        // position. It can wrap round to the same sheet when that is the only visible tab, which
        // counts as none.
        next = FindNextPage(page, true, true);
        if (next == page) next = nullptr;
    }
    auto it = std::find(FPages.begin(), FPages.end(), page);
    if (it != FPages.end()) FPages.erase(it);
    page->FPageControl = nullptr;
    if (FActivePage == page) {
        // Cleared first, so that SetActivePage sees no old page and does not touch the visibility
        // of the departing sheet.
        FActivePage = nullptr;
        SetActivePage(next);
    }
    Invalidate();
}

TTabSheet* TPageControl::FindNextPage(TTabSheet* current, bool goForward,
                                      bool checkTabVisible) const {
    if (FPages.empty()) return nullptr;
    int count = PageCount();
    auto it = std::find(FPages.begin(), FPages.end(), current);
    // If current is not in the list, the start lies one step before the first candidate: forward
    // begins at page 0, backward at the last page.
    int start =
        it == FPages.end() ? (goForward ? count - 1 : 0) : static_cast<int>(it - FPages.begin());
    int i = start;
    // The last of the count steps lands on the start again, so current itself is returned if
    // nothing else fits.
    for (int k = 0; k < count; ++k) {
        // Adding count - 1 steps back without going negative: from 0 of 3 pages it gives 2.
        i = goForward ? (i + 1) % count : (i + count - 1) % count;
        TTabSheet* page = FPages[static_cast<size_t>(i)];
        if (!checkTabVisible || page->FTabVisible) return page;
    }
    return nullptr;
}

// Null leaves no page active, and a sheet of another page control is ignored.
void TPageControl::SetActivePage(TTabSheet* page) {
    if (page && page->FPageControl != this) return;
    if (page == FActivePage) return;
    TTabSheet* old = FActivePage;
    // Set before the visibility changes, so an OnShow or OnHide handler already sees the new
    // active page. The new sheet is shown in front before the old one is hidden, so the page area
    // is not left bare in between.
    FActivePage = page;
    if (page) {
        page->BringToFront();
        page->SetVisible(true);
    }
    if (old && old != page) old->SetVisible(false);
    Invalidate();
}

int TPageControl::ActivePageIndex() const {
    return FActivePage ? FActivePage->PageIndex() : -1;
}

void TPageControl::SetActivePageIndex(int value) {
    SetActivePage(value >= 0 && value < PageCount() ? FPages[static_cast<size_t>(value)] : nullptr);
}

int TPageControl::TabIndex() const {
    return FActivePage ? FActivePage->TabIndex() : -1;
}

void TPageControl::SetTabIndex(int value) {
    // The value counts visible tabs only, and one out of range deactivates the current page.
    std::vector<TTabSheet*> tabs = VisibleTabs();
    SetActivePage(value >= 0 && value < static_cast<int>(tabs.size())
                      ? tabs[static_cast<size_t>(value)]
                      : nullptr);
}

void TPageControl::SetHotTrack(bool value) {
    if (FHotTrack == value) return;
    FHotTrack = value;
    Invalidate();
}

void TPageControl::SetTabHeight(int value) {
    // A negative height is ignored; 0 takes the height from the font.
    if (value < 0 || FTabHeight == value) return;
    FTabHeight = value;
    // The tab row takes its height from the display area, so the sheets must be laid out again.
    Realign();
    Invalidate();
}

void TPageControl::Loaded() {
    inherited::Loaded();
    // An active page set during loading is kept; otherwise the first visible tab wins. The loop
    // below then makes every sheet's visibility agree with that choice.
    if (!FActivePage) {
        std::vector<TTabSheet*> tabs = VisibleTabs();
        if (!tabs.empty()) SetActivePage(tabs.front());
    }
    for (TTabSheet* page : FPages)
        page->SetVisible(page == FActivePage);
}

bool TPageControl::CanChange() {
    // Without a handler the change is allowed; a handler refuses it by clearing the flag.
    bool allow = true;
    if (OnChanging) OnChanging(this, allow);
    return allow;
}

void TPageControl::Change() {
    if (OnChange) OnChange(this);
}

void TPageControl::ChangeByUser(TTabSheet* page) {
    if (!page || page == FActivePage) return;
    // OnChanging is asked while the old page is still active, and OnChange follows once the new
    // one is.
    if (!CanChange()) return;
    SetActivePage(page);
    Change();
}

// ---- Geometry.

int TPageControl::RowHeight() const {
    // A set height of 20 gives a row of 22. Otherwise the font height counts, but at least 13, so
    // the automatic row is never below 20.
    if (FTabHeight > 0) return FTabHeight + 2;
    return std::max(kvr_detail::ScreenFontHeight(Font()), 13) + 7;
}

TRect TPageControl::TabRect(int tabIndex) const {
    std::vector<TTabSheet*> tabs = VisibleTabs();
    if (tabIndex < 0 || tabIndex >= static_cast<int>(tabs.size())) return Rect(0, 0, 0, 0);
    // The screen's device context serves for measuring, so no window of the page control is
    // needed.
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, Font()->Handle());
    int x = 2;
    TRect result;
    for (int i = 0; i <= tabIndex; ++i) {
        std::string caption = tabs[static_cast<size_t>(i)]->Caption();
        TRect calc = Rect(0, 0, 0, 0);
        DrawText(dc, caption.c_str(), static_cast<int>(caption.size()), &calc,
                 DT_CALCRECT | DT_SINGLELINE);
        // Each tab is its caption plus 12 pixels, at least 20 wide. Captions of 30 and 5 pixels
        // give widths of 42 and 20, so the tabs run from 2 to 44 and from 44 to 64.
        int w = std::max(calc.Width() + 12, 20);
        result = Rect(x, 2, x + w, RowHeight());
        x += w;
    }
    // The old font goes back in before the device context is released.
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return result;
}

int TPageControl::IndexOfTabAt(int X, int Y) const {
    int count = static_cast<int>(VisibleTabs().size());
    int selected = TabIndex();
    // The selected tab stands out a little over its neighbours.
    if (selected >= 0) {
        TRect r = TabRect(selected);
        // Tested before the others, so the overlap belongs to the tab painted on top: a selected
        // tab starting at 44 also takes X 42 and 43 from its left neighbour.
        InflateRect(&r, 2, 0);
        r.Top = 0;
        if (PtInRect(&r, Point(X, Y))) return selected;
    }
    for (int i = 0; i < count; ++i) {
        TRect r = TabRect(i);
        if (PtInRect(&r, Point(X, Y))) return i;
    }
    return -1;
}

TRect TPageControl::DisplayRect() const {
    TRect r = ClientRect();
    // Leaves 4 pixels on each side below the tab row: a client area of 289 x 193 with a row of 20
    // gives 4, 24, 285, 189. The maxima keep the rectangle from turning inside out when the
    // control is too small.
    return Rect(r.Left + 4, r.Top + RowHeight() + 4, std::max(r.Left + 4, r.Right - 4),
                std::max(r.Top + RowHeight() + 4, r.Bottom - 4));
}

void TPageControl::AdjustClientRect(TRect& Rect) {
    Rect = DisplayRect();
}

// ---- Painting.

void TPageControl::Paint() {
    TCanvas* canvas = Canvas();
    TRect client = ClientRect();
    const int row = RowHeight();
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(client);
    HDC dc = canvas->Handle();
    // The frame starts where the tab row ends, so the tabs stand on its upper edge.
    TRect frame = Rect(client.Left, client.Top + row, client.Right, client.Bottom);
    DrawEdge(dc, &frame, EDGE_RAISED, BF_RECT | BF_SOFT);

    std::vector<TTabSheet*> tabs = VisibleTabs();
    const int selected = TabIndex();
    const bool focused = HandleAllocated() && GetFocus() == Handle();
    canvas->SetFont(Font());
    auto drawTab = [&](int i, bool isSelected) {
        TRect r = TabRect(i);
        if (isSelected) {
            r.Left -= 2;
            r.Right += 2;
            r.Top -= 2;
            // One pixel further down covers the frame's top line, joining the selected tab to its
            // page: with a row of 20 the fill reaches y 20, where the frame begins.
            r.Bottom += 1;
        }
        canvas->Brush()->SetColor(Color());
        canvas->FillRect(Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom));
        TPen* pen = canvas->Pen();
        pen->SetWidth(1);
        pen->SetStyle(psSolid);
        pen->SetColor(clBtnHighlight);
        canvas->Polyline({{r.Left, r.Bottom - 1},
                          {r.Left, r.Top + 2},
                          {r.Left + 2, r.Top},
                          {r.Right - 2, r.Top}});
        pen->SetColor(clBtnShadow);
        canvas->MoveTo(r.Right - 2, r.Top + 1);
        canvas->LineTo(r.Right - 2, r.Bottom - (isSelected ? 1 : 0));
        pen->SetColor(cl3DDkShadow);
        canvas->MoveTo(r.Right - 1, r.Top + 2);
        canvas->LineTo(r.Right - 1, r.Bottom - (isSelected ? 1 : 0));
        TTabSheet* page = tabs[static_cast<size_t>(i)];
        std::string caption = page->Caption();
        TRect text = Rect(r.Left + 1, r.Top + 1, r.Right - 2, r.Bottom - (isSelected ? 1 : 0));
        // Captions of the tabs behind sit one pixel lower, so the selected one looks raised.
        if (!isSelected) OffsetRect(&text, 0, 1);
        TColor color = Font()->Color();
        if (FHotTrack && i == FHotIndex && !isSelected) color = clHighlight;
        canvas->Font()->SetColor(color);
        kvr_detail::DrawControlText(canvas, caption, text, DT_CENTER | DT_VCENTER | DT_SINGLELINE,
                                    Enabled());
        if (isSelected && focused) {
            TRect calc = Rect(0, 0, 0, 0);
            DrawText(dc, caption.c_str(), static_cast<int>(caption.size()), &calc,
                     DT_CALCRECT | DT_SINGLELINE);
            // The focus frame is centred like the caption, 2 pixels wider on each side and 1 pixel
            // higher: for a caption of 30 in a room of 60 it starts 13 pixels in and is 34 wide.
            TRect focus = Rect(text.Left + (text.Width() - calc.Width()) / 2 - 2,
                               text.Top + (text.Height() - calc.Height()) / 2 - 1, 0, 0);
            focus.Right = focus.Left + calc.Width() + 4;
            focus.Bottom = focus.Top + calc.Height() + 2;
            canvas->Brush()->SetStyle(bsSolid);
            canvas->DrawFocusRect(focus);
        }
    };
    for (int i = 0; i < static_cast<int>(tabs.size()); ++i)
        if (i != selected) drawTab(i, false);
    // Drawn last, because the selected tab is widened over the edges of its neighbours.
    if (selected >= 0) drawTab(selected, true);
}

// ---- Messages.

void TPageControl::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_GETDLGCODE:
        // Asks for the arrow keys, which a dialog would otherwise use to move the focus between
        // controls.
        Message.Result = DLGC_WANTARROWS;
        return;
    case WM_LBUTTONDOWN: {
        TWMMouse m(Message);
        inherited::WndProc(Message);
        int index = IndexOfTabAt(m.XPos, m.YPos);
        if (index >= 0) {
            // The focus moves before the page changes, while the old sheet is still shown.
            if (CanFocus() && !(HandleAllocated() && GetFocus() == Handle())) SetFocus();
            ChangeByUser(VisibleTabs()[static_cast<size_t>(index)]);
        }
        return;
    }
    case WM_MOUSEMOVE: {
        TWMMouse m(Message);
        inherited::WndProc(Message);
        // With HotTrack off the index stays -1. Comparing it with the last one limits repaints to
        // moves from one tab to another.
        int hot = FHotTrack ? IndexOfTabAt(m.XPos, m.YPos) : -1;
        if (hot != FHotIndex) {
            FHotIndex = hot;
            Invalidate();
        }
        return;
    }
    case CM_MOUSELEAVE:
        inherited::WndProc(Message);
        if (FHotIndex != -1) {
            FHotIndex = -1;
            Invalidate();
        }
        return;
    case WM_KEYDOWN: {
        WORD key = static_cast<WORD>(Message.WParam);
        if (key == VK_LEFT || key == VK_RIGHT) {
            inherited::WndProc(Message);
            // A key set to 0 during the inherited handling has been used up, and the page stays.
            if (Message.WParam == 0) return;
            TTabSheet* next = FindNextPage(FActivePage, key == VK_RIGHT, true);
            // FindNextPage wraps round, but the arrows must stop at the ends: Right on the last of
            // 3 tabs finds tab 0, which is less than 2 and is refused. With no active page the tab
            // index is -1, so Right goes to the first tab and Left does nothing.
            if (next && !(key == VK_RIGHT && next->TabIndex() < TabIndex()) &&
                !(key == VK_LEFT && next->TabIndex() > TabIndex()))
                ChangeByUser(next);
            return;
        }
        break;
    }
    // The focus frame comes or goes with the focus, and a new font changes the size of the tabs.
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case CM_FONTCHANGED:
        inherited::WndProc(Message);
        Invalidate();
        return;
    case CM_DIALOGKEY: {
        // Ctrl+Tab and Ctrl+Shift+Tab page through a focused page control or one whose page holds
        // the focus.
        TCMDialogKey m(Message);
        // The high bit of GetKeyState tells that the key is down.
        if (m.CharCode == VK_TAB && (GetKeyState(VK_CONTROL) & 0x8000) && FActivePage) {
            TWinControl* focus = FindControl(GetFocus());
            if (focus && (focus == this || ContainsControl(focus))) {
                // Unlike the arrow keys this wraps from the last tab to the first. The key counts
                // as handled even if OnChanging refuses the change.
                SelectNextPage(!(GetKeyState(VK_SHIFT) & 0x8000));
                Message.Result = 1;
                return;
            }
        }
        break;
    }
    default:
        break;
    }
    inherited::WndProc(Message);
}

// Sheets are written in page order, whichever is in front.
void TPageControl::GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) {
    for (TTabSheet* page : FPages)
        if (page->Owner() == root) proc(page);
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        // Sheets were passed on by the first loop and are skipped here, or they would be written
        // twice.
        if (c->Owner() == root && !c->Is<TTabSheet>()) proc(c);
    }
}

void TPageControl::SelectNextPage(bool goForward) {
    TTabSheet* next = FindNextPage(FActivePage, goForward, true);
    // A lone visible tab finds itself, which ChangeByUser ignores without raising events.
    if (next) ChangeByUser(next);
}

// ---- Published properties.
using kvr_detail::AddProps;
using kvr_detail::CommonProps;

KVR_IMPLEMENT_CLASS(TTabSheet, TCustomControl) {
    // The page control places and shows its sheets: neither is the sheet's to store.
    info.Properties = {
        Prop<&TControl::StoredLeft, &TControl::SetLeft>("Left").Stored(false),
        Prop<&TControl::StoredTop, &TControl::SetTop>("Top").Stored(false),
        Prop<&TControl::Width, &TControl::SetWidth>("Width").Stored(false),
        Prop<&TControl::Height, &TControl::SetHeight>("Height").Stored(false),
    };
    AddProps(info.Properties,
             CommonProps({"BorderWidth", "Caption", "DragMode", "Enabled", "Font"}));
    AddProps(
        info.Properties,
        {
            Prop<&TTabSheet::Highlighted, &TTabSheet::SetHighlighted>("Highlighted")
                .WithDefault(false),
            Prop<&TTabSheet::ImageIndex, &TTabSheet::SetImageIndex>("ImageIndex").WithDefault(0),
            Prop<&TTabSheet::PageIndex, &TTabSheet::SetPageIndex>("PageIndex").Stored(false),
        });
    AddProps(info.Properties,
             CommonProps({"ParentFont", "ParentShowHint", "PopupMenu", "ShowHint"}));
    AddProps(
        info.Properties,
        {Prop<&TTabSheet::TabVisible, &TTabSheet::SetTabVisible>("TabVisible").WithDefault(true)});
    AddProps(info.Properties, CommonProps({"Visible"}));
    // Applies to the property added last, so it must directly follow the line that adds Visible.
    info.Properties.back().Stored(false);
    AddProps(info.Properties, CommonProps({"OnContextPopup", "OnDragDrop", "OnDragOver",
                                           "OnEndDrag", "OnEnter", "OnExit"}));
    AddProps(info.Properties, {
                                  Prop<&TTabSheet::OnHide, &TTabSheet::OnHide>("OnHide"),
                                  Prop<&TTabSheet::OnShow, &TTabSheet::OnShow>("OnShow"),
                              });
    AddProps(info.Properties,
             CommonProps({"OnMouseDown", "OnMouseMove", "OnMouseUp", "OnResize", "OnStartDrag"}));
}

KVR_IMPLEMENT_CLASS(TPageControl, TCustomControl) {
    // This assignment starts the list afresh and the calls below append to it, so it has to stay
    // first.
    info.Properties = {Prop<&TPageControl::ActivePage, &TPageControl::SetActivePage>("ActivePage")};
    AddProps(info.Properties,
             CommonProps({"Align", "Anchors", "BiDiMode", "Constraints", "Ctl3D", "DragCursor",
                          "DragKind", "DragMode", "Enabled", "Font"}));
    AddProps(info.Properties,
             {
                 Prop<&TPageControl::HotTrack, &TPageControl::SetHotTrack>("HotTrack")
                     .WithDefault(false),
                 Prop<&TPageControl::MultiLine, &TPageControl::SetMultiLine>("MultiLine")
                     .WithDefault(false),
             });
    AddProps(info.Properties, CommonProps({"ParentBiDiMode", "ParentCtl3D", "ParentFont",
                                           "ParentShowHint", "PopupMenu", "ShowHint"}));
    AddProps(
        info.Properties,
        {
            Prop<&TPageControl::Style, &TPageControl::SetStyle>("Style").WithDefault(tsTabs),
            Prop<&TPageControl::TabHeight, &TPageControl::SetTabHeight>("TabHeight").WithDefault(0),
        });
    AddProps(info.Properties, CommonProps({"TabOrder"}));
    AddProps(info.Properties,
             {
                 Prop<&TPageControl::TabPosition, &TPageControl::SetTabPosition>("TabPosition")
                     .WithDefault(tpTop),
             });
    AddProps(info.Properties, CommonProps({"TabStop", "Visible"}, kvr_detail::ButtonDefaults));
    // The events are plain data members, so one member pointer serves for both reading and
    // writing.
    AddProps(info.Properties,
             {
                 Prop<&TPageControl::OnChange, &TPageControl::OnChange>("OnChange"),
                 Prop<&TPageControl::OnChanging, &TPageControl::OnChanging>("OnChanging"),
             });
    AddProps(info.Properties,
             CommonProps({"OnContextPopup", "OnDragDrop", "OnDragOver", "OnEndDock", "OnEndDrag",
                          "OnEnter", "OnExit", "OnMouseDown", "OnMouseMove", "OnMouseUp",
                          "OnResize", "OnStartDock", "OnStartDrag"}));
}
