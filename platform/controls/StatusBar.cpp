/*
 * Draws a status bar as either a row of framed panels or one simple text, with an optional size
 * grip on top. Panel setters report through the collection, whose Update invalidates the whole
 * bar, and Paint then asks PanelRect for each position afresh, so no layout is stored. The font
 * flag and the font are tied together by CM_FONTCHANGED. The rest publishes the properties, with
 * defaults that have to agree with the initial field values.
 */
#include "controls/StatusBar.h"

#include <algorithm>

#include "controls/ControlPaint.h"
#include "controls/Forms.h"
#include "controls/PublishedProps.h"

namespace {
// Form files create them by class name.
const bool StatusBarRegistered = [] {
    RegisterClasses({TStatusBar::StaticClass()});
    return true;
}();
} // namespace

// ---- TStatusPanel.

void TStatusPanel::Assign(TPersistent* source) {
    // The fields are copied directly rather than through the setters, so one assignment reports a
    // single change. Sources of another type are left to the inherited method.
    if (auto* p = dynamic_cast<TStatusPanel*>(source)) {
        FText = p->FText;
        FWidth = p->FWidth;
        FAlignment = p->FAlignment;
        FBevel = p->FBevel;
        FStyle = p->FStyle;
        Changed(false);
        return;
    }
    inherited::Assign(source);
}

void TStatusPanel::SetText(const std::string& value) {
    if (FText == value) return;
    FText = value;
    Changed(false);
}

void TStatusPanel::SetWidth(int value) {
    // Clamping comes before the comparison, so setting -5 on a panel of width 0 counts as no
    // change.
    value = std::max(0, value);
    if (FWidth == value) return;
    FWidth = value;
    // A new width shifts the panels after it, hence true here where the other setters pass false.
    // Update ignores its argument and repaints the whole bar either way.
    Changed(true);
}

void TStatusPanel::SetAlignment(TAlignment value) {
    if (FAlignment == value) return;
    FAlignment = value;
    Changed(false);
}

void TStatusPanel::SetBevel(TStatusPanelBevel value) {
    if (FBevel == value) return;
    FBevel = value;
    Changed(false);
}

void TStatusPanel::SetStyle(TStatusPanelStyle value) {
    if (FStyle == value) return;
    FStyle = value;
    Changed(false);
}

std::string TStatusPanel::GetDisplayName() const {
    return FText.empty() ? inherited::GetDisplayName() : FText;
}

TStatusPanels::TStatusPanels(TStatusBar* owner)
    : TOwnedCollection(owner, TStatusPanel::StaticClass()), FStatusBar(owner) {}

void TStatusPanels::Update(TCollectionItem*) {
    // The pointer is null for a collection constructed without a bar.
    if (FStatusBar) FStatusBar->Invalidate();
}

// ---- TStatusBar.

TStatusBar::TStatusBar(TComponent* AOwner)
    : TCustomControl(AOwner), FPanels(TStatusPanels::Create(this)) {
    SetControlStyle(TControlStyle{csCaptureMouse, csClickEvents, csDoubleClicks, csOpaque});
    // Written as fields, not through setters, so these lines send no change messages from a
    // control still under construction.
    FColor = clBtnFace;
    FParentColor = false;
    FParentFont = false;
    SetAlign(alBottom);
    SetBounds(Left(), Top(), 150, 19);
}

TStatusBar::~TStatusBar() {
    // The bar owns the collection. SetPanels copies into it and never takes over the caller's
    // object.
    FPanels->Free();
}

void TStatusBar::SetSimplePanel(bool value) {
    if (FSimplePanel == value) return;
    // Panels and simple text are both kept; the flag only picks which of them Paint shows.
    FSimplePanel = value;
    Invalidate();
}

void TStatusBar::SetSimpleText(const std::string& value) {
    if (FSimpleText == value) return;
    FSimpleText = value;
    Invalidate();
}

void TStatusBar::SetSizeGrip(bool value) {
    if (FSizeGrip == value) return;
    FSizeGrip = value;
    Invalidate();
}

void TStatusBar::SetUseSystemFont(bool value) {
    if (FUseSystemFont == value) return;
    if (value) {
        TOwned<TFont> screen(TFont::Create());
        // Assigning the font can raise CM_FONTCHANGED, whose handler clears FUseSystemFont. The
        // flag is therefore written last; set any earlier, it would be lost. Turning the flag off
        // leaves the current font in place.
        Font()->Assign(screen.get());
    }
    FUseSystemFont = value;
}

bool TStatusBar::ShowsSizeGrip() const {
    if (!FSizeGrip) return false;
    // Only the direct parent counts: a bar placed on a panel, or one without a parent, fails the
    // cast and shows no grip.
    auto* form = dynamic_cast<TCustomForm*>(Parent());
    return form && (form->BorderStyle() == bsSizeable || form->BorderStyle() == bsSizeToolWin);
}

TRect TStatusBar::PanelRect(int index) const {
    const int h = ClientHeight();
    // Simple mode and an index out of range both yield the full client area, starting at the top
    // edge rather than two pixels down.
    if (FSimplePanel || index < 0 || index >= FPanels->Count()) return Rect(0, 0, ClientWidth(), h);
    // With widths 50, 80, 50 and a client width of 300, the panels span 0 to 48, 50 to 128 and 130
    // to 300.
    int left = 0;
    for (int i = 0; i < index; ++i)
        left = AddClamped(left, FPanels->Items(i)->Width());
    // Two pixels part the panels; the last one runs on to the right edge.
    const int right = index == FPanels->Count() - 1
                          ? ClientWidth()
                          : AddClamped(left, FPanels->Items(index)->Width()) - 2;
    // The right side never falls left of the left side. A panel that is not last and has width 1,
    // or a last one starting beyond the client area, comes out with zero width, and Paint skips
    // it.
    return Rect(left, 2, std::max(left, right), h);
}

void TStatusBar::DrawPanelFrame(TRect& r, TStatusPanelBevel bevel) {
    if (bevel == pbNone) return;
    // Lowered and raised use the same two colours in swapped order, which turns the apparent light
    // around.
    const bool lowered = bevel == pbLowered;
    kvr_detail::Frame3D(Canvas(), r, lowered ? clBtnShadow : clBtnHighlight,
                        lowered ? clBtnHighlight : clBtnShadow, 1);
}

void TStatusBar::Paint() {
    TCanvas* canvas = Canvas();
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(ClientRect());
    canvas->SetFont(Font());
    // The rectangle is taken by value, so the side margins do not reach the caller's copy. The
    // brush is clear only for the text and solid again afterwards, ready for the next panel.
    auto text = [&](TRect r, const std::string& s, TAlignment alignment) {
        r.Left += 2;
        r.Right -= 2;
        const UINT align = alignment == taCenter         ? DT_CENTER
                           : alignment == taRightJustify ? DT_RIGHT
                                                         : DT_LEFT;
        canvas->Brush()->SetStyle(bsClear);
        kvr_detail::DrawControlText(canvas, s, r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | align,
                                    true);
        canvas->Brush()->SetStyle(bsSolid);
    };
    if (FSimplePanel) {
        // In simple mode PanelRect ignores the index, so this works with no panels at all.
        TRect r = PanelRect(0);
        DrawPanelFrame(r, pbLowered);
        text(r, FSimpleText, taLeftJustify);
    } else {
        for (int i = 0; i < FPanels->Count(); ++i) {
            TStatusPanel* panel = FPanels->Items(i);
            TRect r = PanelRect(i);
            if (r.Width() <= 0) continue;
            DrawPanelFrame(r, panel->Bevel());
            if (panel->Style() == psOwnerDraw) {
                // The handler may destroy the bar. The token outlives it and tells whether members
                // may still be touched; if not, Paint leaves at once, without the remaining panels
                // or the grip.
                auto alive = AliveToken();
                OnDrawPanel(this, panel, r);
                if (!*alive) return;
                continue;
            }
            text(r, panel->Text(), panel->Alignment());
        }
    }
    if (ShowsSizeGrip()) {
        // The grip is a square in the bottom right corner, no taller than the bar. With size 16 in
        // a client area of 300 by 19 it covers 284 to 300 across and 3 to 19 down. Drawn last, it
        // lies over the last panel.
        const int size = std::min(kvr_detail::ScrollBarSize(), ClientHeight());
        TRect grip =
            Rect(ClientWidth() - size, ClientHeight() - size, ClientWidth(), ClientHeight());
        DrawFrameControl(canvas->Handle(), &grip, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
    }
}

void TStatusBar::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    // While a form is being read the flag stays as it is, so the stored UseSystemFont value
    // decides.
    case CM_FONTCHANGED:
        // A font of its own, unless it is the screen's being put back.
        if (!ComponentState().Contains(csReading) && !ComponentState().Contains(csLoading))
            FUseSystemFont = false;
        inherited::WndProc(Message);
        Invalidate();
        return;
    case CM_COLORCHANGED:
    // The last panel and the grip both depend on the client size, so a resize has to repaint
    // everything, not just the newly uncovered strip.
    case WM_SIZE:
        inherited::WndProc(Message);
        Invalidate();
        return;
    default:
        break;
    }
    inherited::WndProc(Message);
}

namespace {
// The font is written only when it is the bar's own, coming neither from the system nor from the
// parent. The unchecked cast relies on this being used for the Font property of TStatusBar alone.
bool StatusFontStored(const TObject* o) {
    auto* bar = static_cast<const TStatusBar*>(o);
    return !bar->UseSystemFont() && !bar->ParentFont();
}
} // namespace

using kvr_detail::AddProps;
using kvr_detail::CommonProps;

KVR_IMPLEMENT_CLASS(TStatusPanel, TCollectionItem) {
    using P = TStatusPanel;
    // These defaults mirror the field initializers in the header; change them together, or panels
    // left at the default will read back differently.
    info.Properties = {
        Prop<&P::Alignment, &P::SetAlignment>("Alignment").WithDefault(taLeftJustify),
        Prop<&P::Bevel, &P::SetBevel>("Bevel").WithDefault(pbLowered),
        Prop<&P::Style, &P::SetStyle>("Style").WithDefault(psText),
        Prop<&P::Text, &P::SetText>("Text", TypeInfoTCaption()),
        // Written even at 50: the IDE of that time had no default for it.
        Prop<&P::Width, &P::SetWidth>("Width"),
    };
}
KVR_IMPLEMENT_CLASS(TStatusPanels, TOwnedCollection) {}

KVR_IMPLEMENT_CLASS(TStatusBar, TCustomControl) {
    using S = TStatusBar;
    info.Properties = CommonProps({"Action"});
    // Align has its own entry because the bar starts at alBottom, set in the constructor.
    AddProps(info.Properties,
             {
                 Prop<&S::AutoHint, &S::SetAutoHint>("AutoHint").WithDefault(false),
                 Prop<&TControl::Align, &TControl::SetAlign>("Align").WithDefault(alBottom),
             });
    AddProps(info.Properties,
             CommonProps({"Anchors", "BiDiMode", "BorderWidth", "Color"}, kvr_detail::BarDefaults));
    AddProps(info.Properties, CommonProps({"DragCursor", "DragKind", "DragMode", "Enabled"}));
    AddProps(info.Properties,
             {Prop<&TControl::Font, &TControl::SetFont>("Font").Stored(&StatusFontStored)});
    AddProps(info.Properties, CommonProps({"Constraints"}));
    AddProps(info.Properties, {Prop<&S::Panels, &S::SetPanels>("Panels").WritesEmpty()});
    AddProps(info.Properties,
             CommonProps({"ParentBiDiMode", "ParentColor"}, kvr_detail::BarDefaults));
    // Matches the constructor, which switches FParentFont off.
    AddProps(
        info.Properties,
        {Prop<&TControl::ParentFont, &TControl::SetParentFont>("ParentFont").WithDefault(false)});
    AddProps(info.Properties, CommonProps({"ParentShowHint", "PopupMenu", "ShowHint"}));
    AddProps(info.Properties,
             {
                 // Always written, as that IDE did.
                 Prop<&S::SimplePanel, &S::SetSimplePanel>("SimplePanel"),
                 Prop<&S::SimpleText, &S::SetSimpleText>("SimpleText"),
                 Prop<&S::SizeGrip, &S::SetSizeGrip>("SizeGrip").WithDefault(true),
                 Prop<&S::UseSystemFont, &S::SetUseSystemFont>("UseSystemFont").WithDefault(true),
             });
    AddProps(info.Properties, CommonProps({"Visible", "OnClick", "OnContextPopup", "OnDblClick",
                                           "OnDragDrop", "OnDragOver"}));
    // An event is a public member, so the same member serves for reading and for writing.
    AddProps(info.Properties, {Prop<&S::OnDrawPanel, &S::OnDrawPanel>("OnDrawPanel")});
    AddProps(info.Properties, CommonProps({"OnEndDock", "OnEndDrag"}));
    AddProps(info.Properties, {Prop<&S::OnHint, &S::OnHint>("OnHint")});
    AddProps(info.Properties, CommonProps({"OnMouseDown", "OnMouseMove", "OnMouseUp", "OnResize",
                                           "OnStartDock", "OnStartDrag"}));
}
