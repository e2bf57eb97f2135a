/*
 * Arranges and paints a tool bar and its buttons, and turns mouse messages into presses, clicks
 * and drop-down menus. The bar keeps its child controls in FButtons, which CM_CONTROLLISTCHANGE
 * fills and empties, and LayoutButtons gives the visible ones their rows and places. Button
 * changes that affect room call back into LayoutButtons, while purely visual ones just invalidate.
 * FLayingOut stops the SetBounds calls made by a layout from starting another one. Buttons read
 * the flat look, images, font and caption settings from their bar when they paint, so a button
 * without a bar draws nothing.
 */
#include "controls/ToolBar.h"

#include <algorithm>

#include "controls/ControlPaint.h"
#include "controls/PublishedProps.h"

namespace {
// Form files create them by class name.
const bool ToolBarRegistered = [] {
    RegisterClasses({TToolBar::StaticClass(), TToolButton::StaticClass()});
    return true;
}();
} // namespace

// ---- TToolButton.

TToolButton::TToolButton(TComponent* AOwner) : TGraphicControl(AOwner) {
    // Clicks are the button's own: the arrow part of a drop-down button does not click.
    SetControlStyle(TControlStyle{csCaptureMouse, csSetCaption});
    // The same size as the published defaults of the bar's ButtonWidth and ButtonHeight.
    SetBounds(Left(), Top(), 23, 22);
}

TToolBar* TToolButton::ToolBar() const {
    return dynamic_cast<TToolBar*>(Parent());
}

// Gives the position in the bar's own list, or -1 when the parent is not a tool bar or its list
// does not hold this button.
int TToolButton::Index() const {
    TToolBar* bar = ToolBar();
    if (!bar) return -1;
    auto it = std::find(bar->FButtons.begin(), bar->FButtons.end(), this);
    return it == bar->FButtons.end() ? -1 : static_cast<int>(it - bar->FButtons.begin());
}

// LayoutButtons returns early while the bar is loading or already laying out, so the button
// invalidates itself in any case.
void TToolButton::ChangedLayout() {
    if (TToolBar* bar = ToolBar()) bar->LayoutButtons();
    Invalidate();
}

void TToolButton::SetStyle(TToolButtonStyle value) {
    if (FStyle == value) return;
    // The gap test is made before and after FStyle changes. Going from one gap style to the other
    // therefore keeps the width, and only a button that turns into a gap gets 8 pixels. While a
    // form is being read, the width from the form stands.
    const bool wasGap = IsWidthStored();
    FStyle = value;
    // A new separator starts at the platform's gap width.
    if (IsWidthStored() && !wasGap && !ComponentState().Contains(csReading))
        SetBounds(Left(), Top(), 8, Height());
    ChangedLayout();
}

void TToolButton::SetImageIndex(int value) {
    if (FImageIndex == value) return;
    FImageIndex = value;
    Invalidate();
}

void TToolButton::SetDown(bool value) {
    if (FDown == value) return;
    FDown = value;
    // Only going down affects the others. GroupChanged clears their FDown directly, so this setter
    // is not entered again for them.
    if (value && FGrouped)
        if (TToolBar* bar = ToolBar()) bar->GroupChanged(this);
    Invalidate();
}

void TToolButton::SetIndeterminate(bool value) {
    if (FIndeterminate == value) return;
    FIndeterminate = value;
    Invalidate();
}

void TToolButton::SetMarked(bool value) {
    if (FMarked == value) return;
    FMarked = value;
    Invalidate();
}

void TToolButton::SetWrap(bool value) {
    if (FWrap == value) return;
    FWrap = value;
    ChangedLayout();
}

void TToolButton::SetDropdownMenu(TPopupMenu* value) {
    SetWatched(FDropdownMenu, value);
}

void TToolButton::SetMenuItem(TMenuItem* value) {
    SetWatched(FMenuItem, value);
}

void TToolButton::Notification(TComponent* AComponent, TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    // A menu or menu item that is being freed must not stay referenced, since the mouse code pops
    // up FDropdownMenu whenever it is not null.
    if (Operation != opRemove) return;
    if (AComponent == FDropdownMenu) FDropdownMenu = nullptr;
    if (AComponent == FMenuItem) FMenuItem = nullptr;
}

// ToolBar() finds the new bar only after the inherited call. The bar lays itself out when a
// control leaves, but not when one arrives, so an arriving button asks for it here.
void TToolButton::SetParent(TWinControl* AParent) {
    inherited::SetParent(AParent);
    if (TToolBar* bar = ToolBar()) bar->LayoutButtons();
}

void TToolButton::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    TToolBar* bar = ToolBar();
    // Compared before the inherited call, which replaces the old width. A width given to an
    // ordinary button starts no layout, and the next layout sets it back to the bar's ButtonWidth.
    const bool sizeChanged = AWidth != Width();
    inherited::SetBounds(ALeft, ATop, AWidth, AHeight);
    // A separator's new width moves the buttons after it.
    if (bar && !bar->FLayingOut && sizeChanged && IsWidthStored()) bar->LayoutButtons();
}

// The arrow part takes the rightmost DropDownWidth pixels. The bar adds that width to ButtonWidth,
// so with a ButtonWidth of 23 the face covers x 0 to 22 and the arrow starts at 23. Other styles
// give an empty rectangle, which no point hits, so callers can hit-test without looking at the
// style.
TRect TToolButton::DropDownRect() const {
    if (FStyle != tbsDropDown) return {};
    return Rect(std::max(0, Width() - DropDownWidth), 0, Width(), Height());
}

// The check state settles before the inherited click, so code run by the click reads the new Down.
// A grouped button that is down and may not be up keeps its state, yet the click still goes
// through.
void TToolButton::Click() {
    if (FStyle == tbsCheck) {
        // A grouped button that is down stays down unless the group may be all up.
        if (!FDown)
            SetDown(true);
        else if (!FGrouped || FAllowAllUp)
            SetDown(false);
    }
    inherited::Click();
}

void TToolButton::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        // Disabled buttons, gaps and buttons in the designer track no press of their own; the
        // message still reaches the inherited handler below.
        if (!Enabled() || IsWidthStored() || ComponentState().Contains(csDesigning)) break;
        const TPoint p = TWMMouse(Message).Pos();
        const TRect arrow = DropDownRect();
        if (PtInRect(&arrow, p)) {
            // The arrow part drops the menu down below the button.
            FArrowPressed = true;
            Invalidate();
            // Both the inherited handler and the menu can run code that frees this button, so the
            // token is tested after each before a member is touched. FMouseDown stays false on
            // this path, so the later button-up finds no press and does not click.
            auto alive = AliveToken();
            inherited::WndProc(Message);
            if (!*alive) return;
            if (FDropdownMenu) {
                const TPoint at = ClientToScreen(TPoint{0, Height()});
                FDropdownMenu->PopupComponent = this;
                FDropdownMenu->Popup(at.X, at.Y);
            }
            if (!*alive) return;
            FArrowPressed = false;
            Invalidate();
            return;
        }
        // FMouseDown says that a press began on the face, and FPressed that the pointer is over
        // the face now. Only the second changes while the mouse is dragged.
        FMouseDown = FPressed = true;
        Invalidate();
        break;
    }
    case WM_MOUSEMOVE: {
        if (!FMouseDown) break;
        const TPoint p = TWMMouse(Message).Pos();
        // Sliding off the face raises the button and sliding back lowers it again. The arrow part
        // counts as outside, so a release over it does not click.
        TRect face = ClientRect();
        if (FStyle == tbsDropDown) face.Right = DropDownRect().Left;
        const bool inside = PtInRect(&face, p) != 0;
        if (inside != FPressed) {
            FPressed = inside;
            Invalidate();
        }
        break;
    }
    case WM_LBUTTONUP: {
        if (!FMouseDown) break;
        // The outcome is saved before the flags are cleared, and the flags are cleared before any
        // outside code runs, so a nested message sees the press as finished. Click follows the
        // inherited button-up, and only if that did not free the button.
        const bool clicked = FPressed;
        FMouseDown = FPressed = false;
        Invalidate();
        auto alive = AliveToken();
        inherited::WndProc(Message);
        if (clicked && *alive) Click();
        return;
    }
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
        // A disabled button never turns hot, and leaving clears the flag in either case. Paint
        // looks at FHot only on a flat bar, so other bars need no repaint.
        FHot = Message.Msg == CM_MOUSEENTER && Enabled();
        if (TToolBar* bar = ToolBar(); bar && bar->Flat()) Invalidate();
        break;
    case CM_TEXTCHANGED:
    case CM_ENABLEDCHANGED:
        inherited::WndProc(Message);
        Invalidate();
        return;
    default:
        break;
    }
    inherited::WndProc(Message);
}

// The thin kinds draw a single edge line, for flat bars; the EDGE_ kinds combine an inner and an
// outer line. DrawEdge takes a rectangle it may change, hence the copy.
void TToolButton::PaintFace(const TRect& r, bool sunken, bool thin) {
    TRect edge = r;
    UINT kind =
        sunken ? (thin ? BDR_SUNKENOUTER : EDGE_SUNKEN) : (thin ? BDR_RAISEDINNER : EDGE_RAISED);
    DrawEdge(Canvas()->Handle(), &edge, kind, BF_RECT);
}

void TToolButton::Paint() {
    // The look depends on the bar's settings, so there is nothing to draw without one.
    TToolBar* bar = ToolBar();
    if (!bar) return;
    TCanvas* canvas = Canvas();
    const TRect client = ClientRect();
    const bool flat = bar->Flat();
    if (FStyle == tbsSeparator || FStyle == tbsDivider) {
        // A divider, and a separator on a flat bar, is an etched upright line.
        if (FStyle == tbsDivider || flat) {
            // The etched line is two pixels wide and centred: in a separator 8 wide the rectangle
            // runs from x 3 to 5.
            TRect line = Rect(client.Width() / 2 - 1, 0, client.Width() / 2 + 1, client.Height());
            DrawEdge(canvas->Handle(), &line, EDGE_ETCHED, BF_LEFT);
        }
        return;
    }
    TRect face = client;
    if (FStyle == tbsDropDown) face.Right = DropDownRect().Left;
    const bool sunken = FPressed || FDown;
    // The start of each row shifts by one, which gives the checkerboard. With face.Left at 0, row
    // 1 sets pixels 2, 4, 6 and row 2 sets 1, 3, 5. The outermost pixel on each side is left to
    // the edge.
    if (FDown && !FPressed) {
        // A checked button shows the classic dither of light and face.
        for (int y = face.Top + 1; y < face.Bottom - 1; ++y)
            for (int x = face.Left + 1 + ((y + face.Left) & 1); x < face.Right - 1; x += 2)
                canvas->SetPixels(x, y, clBtnHighlight);
    }
    // On a flat bar a button gets an edge only when it is pressed, down or hot, or in the
    // designer.
    if (!flat || sunken || FHot || ComponentState().Contains(csDesigning))
        PaintFace(face, sunken, flat);
    if (FStyle == tbsDropDown) {
        const TRect arrow = DropDownRect();
        if (!flat || FArrowPressed || FHot) PaintFace(arrow, FArrowPressed, flat);
        // The small arrow: a triangle five pixels wide.
        const int cx = (arrow.Left + arrow.Right) / 2 + (FArrowPressed ? 1 : 0);
        const int cy = (arrow.Top + arrow.Bottom) / 2 - 1 + (FArrowPressed ? 1 : 0);
        canvas->Brush()->SetStyle(bsSolid);
        canvas->Brush()->SetColor(Enabled() ? clBtnText : clBtnShadow);
        // Each row loses a pixel on both sides. With cx at 10 the rows cover 8 to 12, 9 to 11 and
        // 10 alone, as the right bound is exclusive.
        for (int i = 0; i < 3; ++i)
            canvas->FillRect(Rect(cx - 2 + i, cy + i, cx + 3 - i, cy + i + 1));
    }
    // The image and the caption, one pixel down and right while pressed.
    const int shift = sunken ? 1 : 0;
    TCustomImageList* images = bar->Images();
    const bool caption = bar->ShowCaptions() && !Caption().empty();
    // A width of 0 stands for no image, whether the list is missing or the index is out of range.
    // The height, the gaps and the drawing below all follow from it.
    const int iw =
        images && FImageIndex >= 0 && FImageIndex < images->Count() ? images->Width() : 0;
    const int ih = iw ? images->Height() : 0;
    canvas->SetFont(bar->Font());
    const int th = caption ? canvas->TextHeight("W") : 0;
    const int tw = caption ? canvas->TextWidth(Caption()) : 0;
    int ix, iy;
    TRect textRect;
    if (bar->List()) {
        // Image and caption are centred as one block, with 4 pixels between them only when both
        // are there. For a face 63 wide, an image of 16 and a text of 30, the total is 50, so the
        // image starts at 6 and the text at 26.
        const int total = iw + (iw && caption ? 4 : 0) + tw;
        ix = face.Left + (face.Width() - total) / 2;
        iy = face.Top + (face.Height() - ih) / 2;
        const int tx = ix + iw + (iw && caption ? 4 : 0);
        textRect = Rect(tx, face.Top + (face.Height() - th) / 2, tx + tw,
                        face.Top + (face.Height() + th) / 2);
    } else {
        // The same idea stacked, with a gap of 1 pixel. For a face 36 high, an image of 16 and a
        // text of 13, the total is 30, so the image starts at 3 and the text at 20. The text
        // rectangle spans the face, and DT_CENTER centres the caption in it.
        const int total = ih + (ih && caption ? 1 : 0) + th;
        ix = face.Left + (face.Width() - iw) / 2;
        iy = face.Top + (face.Height() - total) / 2;
        const int ty = iy + ih + (ih && caption ? 1 : 0);
        textRect = Rect(face.Left + 2, ty, face.Right - 2, ty + th);
    }
    // An indeterminate button passes false here just as a disabled one does, while its caption
    // depends on Enabled alone.
    if (iw) images->Draw(canvas, ix + shift, iy + shift, FImageIndex, Enabled() && !FIndeterminate);
    if (caption) {
        OffsetRect(&textRect, shift, shift);
        // A clear brush keeps the text from painting a background over the face or the dither. The
        // solid style is put back afterwards.
        canvas->Brush()->SetStyle(bsClear);
        kvr_detail::DrawControlText(canvas, Caption(), textRect,
                                    DT_SINGLELINE | DT_CENTER | DT_VCENTER, Enabled());
        canvas->Brush()->SetStyle(bsSolid);
    }
}

// ---- TToolBar.

TToolBar::TToolBar(TComponent* AOwner) : TToolWindow(AOwner), FImageLink(TChangeLink::Create()) {
    SetControlStyle(TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption,
                                  csDoubleClicks, csOpaque});
    // The image list reports its changes through this link. The lambda uses the bar, so the link
    // must not outlive it as a registered listener.
    FImageLink->OnChange = [this](TObject*) { Invalidate(); };
    FColor = clBtnFace;
    FParentColor = false;
    SetEdgeBorders(TEdgeBorders{ebTop});
    SetAlign(alTop);
    SetBounds(Left(), Top(), 150, 29);
}

TToolBar::~TToolBar() {
    FImageLink->Free();
}

// The link leaves the image list here, before the destructor frees it, so that the list does not
// notify a dead link.
void TToolBar::BeforeDestruction() {
    if (FImages) FImages->UnRegisterChanges(FImageLink);
    inherited::BeforeDestruction();
}

// Valid indexes run from 0 to ButtonCount() - 1, and others throw EListError. The result is a
// TControl because the bar may hold controls that are not tool buttons.
TControl* TToolBar::Buttons(int index) const {
    if (index < 0 || index >= ButtonCount())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return FButtons[static_cast<size_t>(index)];
}

void TToolBar::SetButtonHeight(int value) {
    // Clamping comes before the comparison, so a value out of range is compared as it would be
    // stored: setting 5000 twice stores 1000 and then returns early.
    value = std::clamp(value, 1, 1000);
    if (FButtonHeight == value) return;
    FButtonHeight = value;
    LayoutButtons();
}

void TToolBar::SetButtonWidth(int value) {
    value = std::clamp(value, 1, 1000);
    if (FButtonWidth == value) return;
    FButtonWidth = value;
    LayoutButtons();
}

// The buttons read Flat in their own Paint, so each is invalidated along with the bar.
void TToolBar::SetFlat(bool value) {
    if (FFlat == value) return;
    FFlat = value;
    Invalidate();
    for (TControl* c : FButtons)
        c->Invalidate();
}

void TToolBar::SetImages(TCustomImageList* value) {
    if (FImages == value) return;
    // The bar leaves the old list completely before it joins the new one. Changes arrive through
    // the link, and the freeing of the list arrives in Notification.
    if (FImages) {
        FImages->UnRegisterChanges(FImageLink);
        FImages->RemoveFreeNotification(this);
    }
    FImages = value;
    if (FImages) {
        FImages->RegisterChanges(FImageLink);
        FImages->FreeNotification(this);
    }
    Invalidate();
    for (TControl* c : FButtons)
        c->Invalidate();
}

void TToolBar::SetShowCaptions(bool value) {
    if (FShowCaptions == value) return;
    FShowCaptions = value;
    LayoutButtons();
}

void TToolBar::SetList(bool value) {
    if (FList == value) return;
    FList = value;
    LayoutButtons();
}

void TToolBar::SetWrapable(bool value) {
    if (FWrapable == value) return;
    FWrapable = value;
    LayoutButtons();
}

void TToolBar::SetIndent(int value) {
    value = std::max(0, value);
    if (FIndent == value) return;
    FIndent = value;
    LayoutButtons();
}

void TToolBar::SetTransparent(bool value) {
    if (FTransparent == value) return;
    FTransparent = value;
    Invalidate();
}

void TToolBar::SetAutoSize(bool value) {
    inherited::SetAutoSize(value);
    LayoutButtons();
}

// Rows break by width, so a change of height alone needs no new layout. The flag keeps out the
// call that LayoutButtons makes itself for AutoSize.
void TToolBar::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    const bool widthChanged = AWidth != Width();
    inherited::SetBounds(ALeft, ATop, AWidth, AHeight);
    if (widthChanged && !FLayingOut) LayoutButtons();
}

// The edges bound the area that LayoutButtons fills, so the buttons have to move with them.
void TToolBar::EdgesChanged() {
    inherited::EdgesChanged();
    LayoutButtons();
}

void TToolBar::Notification(TComponent* AComponent, TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    // The list is going away by itself, so the pointer is simply dropped, without unregistering
    // the link.
    if (Operation == opRemove && AComponent == FImages) {
        FImages = nullptr;
        Invalidate();
    }
}

// Gaps and controls that are not tool buttons keep their own width. Other buttons take the bar's
// ButtonWidth, whatever width they have now, plus the arrow part for a drop-down.
int TToolBar::WidthOf(TControl* control) const {
    auto* button = dynamic_cast<TToolButton*>(control);
    if (!button || button->IsWidthStored()) return control->Width();
    return FButtonWidth + (button->Style() == tbsDropDown ? TToolButton::DropDownWidth : 0);
}

void TToolBar::LayoutButtons() {
    // Nothing is placed while a form loads, because Loaded still needs the stored positions to
    // sort the buttons; it runs the layout afterwards. The flag turns away the nested calls that
    // the SetBounds calls below would cause.
    if (FLayingOut || ComponentState().Contains(csLoading) ||
        ComponentState().Contains(csDestroying))
        return;
    FLayingOut = true;
    const TRect area = EdgeRect();
    const int startX = area.Left + FIndent;
    int x = startX, y = area.Top, rows = 1;
    bool rowEnded = false;
    for (TControl* control : FButtons) {
        // Hidden controls take no room, except where the designer shows them.
        if (!control->Visible() && !ComponentState().Contains(csDesigning)) continue;
        auto* button = dynamic_cast<TToolButton*>(control);
        const int w = WidthOf(control);
        // A row breaks after a button with Wrap set, even if Wrapable is off, or when the next
        // control would pass the right edge. With an area from 0 to 100 and buttons of 23, four
        // end at 92 and the fifth would reach 115, so it starts a new row. Testing x against
        // startX lets a control wider than the bar stay first in its row instead of leaving an
        // empty row above it.
        if (x > startX && (rowEnded || (FWrapable && x + w > area.Right))) {
            x = startX;
            y += FButtonHeight;
            ++rows;
        }
        // Other controls keep their own height, but rows are always FButtonHeight apart.
        control->SetBounds(x, y, w, button ? FButtonHeight : control->Height());
        x += w;
        rowEnded = button && button->Wrap();
    }
    FRowCount = rows;
    if (AutoSize()) {
        const TRect client = ClientRect();
        // The height taken by the edges is the space above the area plus the space below it. With
        // 2 pixels at the top, none at the bottom and two rows of 22, the bar becomes 46 high.
        // FLayingOut is still set, so this SetBounds starts no second layout.
        const int edges = (client.Bottom - area.Bottom) + (area.Top - client.Top);
        const int height = edges + rows * FButtonHeight;
        if (height != Height()) SetBounds(Left(), Top(), Width(), height);
    }
    FLayingOut = false;
    Invalidate();
}

void TToolBar::GroupChanged(TToolButton* button) {
    // A group is the unbroken run of grouped check buttons around the one that went down.
    const int at = button->Index();
    // The button is not in this bar's list, so it has no neighbours to raise.
    if (at < 0) return;
    auto inGroup = [](TControl* c) {
        auto* b = dynamic_cast<TToolButton*>(c);
        return b && b->Grouped() && b->Style() == tbsCheck;
    };
    // Walks left and then right from the button, each time up to the first control that is not a
    // grouped check button. In A, B, separator, C, D, pressing D raises C but leaves A and B
    // alone. Once inGroup has accepted a control, its type is known and the static_cast holds.
    for (int step : {-1, 1})
        for (int i = at + step; i >= 0 && i < ButtonCount() && inGroup(FButtons[i]); i += step) {
            auto* other = static_cast<TToolButton*>(FButtons[static_cast<size_t>(i)]);
            if (other->FDown) {
                other->FDown = false;
                other->Invalidate();
            }
        }
}

// The sort must come before LayoutButtons, which overwrites the loaded positions. Order is by Top
// and then by Left, and controls at the same place keep the order in which they were added.
void TToolBar::Loaded() {
    inherited::Loaded();
    // A form file holds the buttons in any order; their places give the bar's.
    std::stable_sort(FButtons.begin(), FButtons.end(), [](TControl* a, TControl* b) {
        return a->Top() != b->Top() ? a->Top() < b->Top() : a->Left() < b->Left();
    });
    LayoutButtons();
}

void TToolBar::WndProc(TMessage& Message) {
    // WParam carries the control, and LParam is nonzero when it is added and zero when it is
    // removed. Looking it up first keeps a control from being listed twice and makes the removal
    // of an unknown one harmless.
    if (Message.Msg == CM_CONTROLLISTCHANGE) {
        auto* control = reinterpret_cast<TControl*>(Message.WParam);
        auto it = std::find(FButtons.begin(), FButtons.end(), control);
        if (Message.LParam && it == FButtons.end())
            FButtons.push_back(control);
        else if (!Message.LParam && it != FButtons.end())
            FButtons.erase(it);
        inherited::WndProc(Message);
        // A removal closes the gap at once, after the inherited handling. An added tool button
        // asks for its layout from SetParent.
        if (!Message.LParam) LayoutButtons();
        return;
    }
    if (Message.Msg == WM_SIZE || Message.Msg == CM_COLORCHANGED) Invalidate();
    inherited::WndProc(Message);
}

// The background goes first, since it fills the whole client area and would cover the edges.
void TToolBar::Paint() {
    TCanvas* canvas = Canvas();
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(ClientRect());
    PaintEdges();
}

using kvr_detail::AddProps;
using kvr_detail::CommonProps;

namespace {
// Decides whether a form keeps the Width. Only gaps have a width of their own; the bar works out
// the others from ButtonWidth.
bool ButtonWidthStored(const TObject* o) {
    return static_cast<const TToolButton*>(o)->IsWidthStored();
}
} // namespace

KVR_IMPLEMENT_CLASS(TToolButton, TGraphicControl) {
    using B = TToolButton;
    // Height is never stored, because the bar's layout sets it from ButtonHeight.
    info.Properties = {
        Prop<&TControl::Width, &TControl::SetWidth>("Width").Stored(&ButtonWidthStored),
        Prop<&TControl::Height, &TControl::SetHeight>("Height").Stored(false),
    };
    AddProps(info.Properties, CommonProps({"Action"}));
    AddProps(info.Properties,
             {
                 Prop<&B::AllowAllUp, &B::SetAllowAllUp>("AllowAllUp").WithDefault(false),
                 Prop<&TControl::AutoSize, &TControl::SetAutoSize>("AutoSize").WithDefault(false),
             });
    AddProps(info.Properties, CommonProps({"Caption"}));
    AddProps(info.Properties, {Prop<&B::Down, &B::SetDown>("Down").WithDefault(false)});
    AddProps(info.Properties, CommonProps({"DragCursor", "DragKind", "DragMode"}));
    AddProps(info.Properties, {Prop<&B::DropdownMenu, &B::SetDropdownMenu>("DropdownMenu")});
    AddProps(info.Properties, CommonProps({"Enabled"}));
    // An ImageIndex of -1 fails the range test in Paint, so the button has no image.
    AddProps(info.Properties,
             {
                 Prop<&B::Grouped, &B::SetGrouped>("Grouped").WithDefault(false),
                 Prop<&B::ImageIndex, &B::SetImageIndex>("ImageIndex").WithDefault(-1),
                 Prop<&B::Indeterminate, &B::SetIndeterminate>("Indeterminate").WithDefault(false),
                 Prop<&B::Marked, &B::SetMarked>("Marked").WithDefault(false),
                 Prop<&B::MenuItem, &B::SetMenuItem>("MenuItem"),
             });
    AddProps(info.Properties, CommonProps({"ParentShowHint", "PopupMenu"}));
    AddProps(info.Properties, {Prop<&B::Wrap, &B::SetWrap>("Wrap").WithDefault(false)});
    AddProps(info.Properties, CommonProps({"ShowHint"}));
    AddProps(info.Properties, {Prop<&B::Style, &B::SetStyle>("Style").WithDefault(tbsButton)});
    AddProps(info.Properties,
             CommonProps({"Visible", "OnClick", "OnContextPopup", "OnDragDrop", "OnDragOver",
                          "OnEndDock", "OnEndDrag", "OnMouseDown", "OnMouseMove", "OnMouseUp",
                          "OnStartDock", "OnStartDrag"}));
}

KVR_IMPLEMENT_CLASS(TToolBar, TToolWindow) {
    using T = TToolBar;
    // The defaults given here for Align and EdgeBorders match what the constructor sets, so the
    // two places must change together.
    info.Properties = {
        Prop<&TControl::Align, &TControl::SetAlign>("Align").WithDefault(alTop),
    };
    AddProps(info.Properties, CommonProps({"Anchors"}));
    AddProps(info.Properties,
             {Prop<&TControl::AutoSize, &TControl::SetAutoSize>("AutoSize").WithDefault(false)});
    AddProps(info.Properties, CommonProps({"BorderWidth"}));
    AddProps(info.Properties,
             {
                 Prop<&T::ButtonHeight, &T::SetButtonHeight>("ButtonHeight").WithDefault(22),
                 Prop<&T::ButtonWidth, &T::SetButtonWidth>("ButtonWidth").WithDefault(23),
             });
    AddProps(info.Properties, CommonProps({"Caption", "Color", "Constraints", "Ctl3D", "DragCursor",
                                           "DragKind", "DragMode"},
                                          kvr_detail::BarDefaults));
    AddProps(info.Properties,
             {
                 Prop<&T::EdgeBorders, &T::SetEdgeBorders>("EdgeBorders")
                     .WithDefault(TEdgeBorders{ebTop}),
                 Prop<&T::EdgeInner, &T::SetEdgeInner>("EdgeInner").WithDefault(esRaised),
                 Prop<&T::EdgeOuter, &T::SetEdgeOuter>("EdgeOuter").WithDefault(esLowered),
             });
    AddProps(info.Properties, CommonProps({"Enabled"}));
    AddProps(info.Properties, {Prop<&T::Flat, &T::SetFlat>("Flat").WithDefault(false)});
    AddProps(info.Properties, CommonProps({"Font"}));
    AddProps(info.Properties, {
                                  Prop<&T::Images, &T::SetImages>("Images"),
                                  Prop<&T::Indent, &T::SetIndent>("Indent").WithDefault(0),
                                  Prop<&T::List, &T::SetList>("List").WithDefault(false),
                              });
    AddProps(info.Properties,
             CommonProps({"ParentColor", "ParentFont", "ParentShowHint", "PopupMenu"},
                         kvr_detail::BarDefaults));
    AddProps(info.Properties,
             {Prop<&T::ShowCaptions, &T::SetShowCaptions>("ShowCaptions").WithDefault(false)});
    AddProps(info.Properties, CommonProps({"ShowHint", "TabOrder"}));
    AddProps(info.Properties, CommonProps({"TabStop"}));
    AddProps(info.Properties,
             {Prop<&T::Transparent, &T::SetTransparent>("Transparent").WithDefault(false)});
    AddProps(info.Properties, CommonProps({"Visible"}));
    AddProps(info.Properties, {Prop<&T::Wrapable, &T::SetWrapable>("Wrapable").WithDefault(true)});
    AddProps(info.Properties,
             CommonProps({"OnClick", "OnContextPopup", "OnDblClick", "OnDragDrop", "OnDragOver",
                          "OnEndDock", "OnEndDrag", "OnEnter", "OnExit", "OnMouseDown",
                          "OnMouseMove", "OnMouseUp", "OnResize", "OnStartDock", "OnStartDrag"}));
}
