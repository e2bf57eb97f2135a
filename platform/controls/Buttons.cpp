/*
 * Implements two buttons with a glyph: TBitBtn, a TButton with standard kinds, and TSpeedButton, a
 * graphic control that can stay down and work in a group. Both keep a TButtonGlyph in FGlyph that
 * lays out and draws glyph and caption, and they repaint when it reports a change. SetKind writes
 * a kind's values into the ordinary properties, and Kind compares them again to see whether the
 * button is still standard. Speed buttons have no common group object: one that changes broadcasts
 * CM_BUTTONPRESSED through its parent, and the others of its group adjust themselves. The end
 * publishes the properties and registers the classes and the bitmap data format.
 */
#include "controls/Buttons.h"

#include "controls/ActnList.h"
#include "controls/ControlPaint.h"
#include "controls/Forms.h"
#include "controls/PublishedProps.h"

// Built at the first call and kept for the life of the program, so the pointer stays valid. The
// allowed range is 1 to 4.
PTypeInfo TypeInfoTNumGlyphs() {
    static const TTypeInfo info =
        kvr_detail::MakeOrdinalTypeInfo(tkInteger, "TNumGlyphs", otUByte, 1, 4);
    return &info;
}

namespace {
bool HasFocus(TWinControl* control) {
    return control->HandleAllocated() && GetFocus() == control->Handle();
}
} // namespace

// ---- TBitBtn.

TBitBtn::TBitBtn(TComponent* AOwner) : TButton(AOwner) {
    FGlyph.OnChange = [this](TObject*) { GlyphChanged(); };
}

// The kind is used as an index without a range check, so the entries here and in KindModalResult
// must keep the order of the kinds, one for each.
std::string TBitBtn::KindCaption(TBitBtnKind kind) {
    static const char* const captions[] = {"",       "OK",    "Cancel", "&Help",   "&Yes", "&No",
                                           "&Close", "Abort", "&Retry", "&Ignore", "&All"};
    return captions[kind];
}

// Help and Close carry mrNone: Help does not end a modal form, and Close is handled in Click.
TModalResult TBitBtn::KindModalResult(TBitBtnKind kind) {
    static const TModalResult results[] = {mrNone, mrOk,    mrCancel, mrNone,   mrYes, mrNo,
                                           mrNone, mrAbort, mrRetry,  mrIgnore, mrAll};
    return results[kind];
}

namespace {
bool KindIsDefault(TBitBtnKind kind) {
    return kind == bkOK || kind == bkYes;
}
// A No button counts as Cancel too, so Escape pushes it.
bool KindIsCancel(TBitBtnKind kind) {
    return kind == bkCancel || kind == bkNo;
}
} // namespace

// FKind remembers what was set, and this tells whether it still holds. An OK button whose
// ModalResult is changed reads as bkCustom, and as bkOK again once the value is put back. A
// changed glyph stays marked until SetKind sets a standard kind. The caption plays no part.
TBitBtnKind TBitBtn::Kind() const {
    if (FKind == bkCustom) return bkCustom;
    // A standard button whose own values were changed is a custom one.
    if (Default() != KindIsDefault(FKind) || Cancel() != KindIsCancel(FKind) ||
        ModalResult() != KindModalResult(FKind) || FModifiedGlyph)
        return bkCustom;
    return FKind;
}

void TBitBtn::SetKind(TBitBtnKind value) {
    // Both must match before the call can be skipped. When an altered OK button reads as bkCustom,
    // setting bkCustom still has to be recorded in FKind, and setting bkOK has to restore the
    // standard values.
    if (value == Kind() && value == FKind) return;
    // Setting bkCustom leaves caption, glyph and results as they are; only FKind changes.
    if (value != bkCustom) {
        // Raised while the kind's bitmap is assigned, so that GlyphChanged does not take it for a
        // glyph of the user's own.
        FSettingKind = true;
        SetDefault(KindIsDefault(value));
        SetCancel(KindIsCancel(value));
        // A form read names its caption before its kind; only an empty one takes the kind's.
        if (!ComponentState().Contains(csLoading) || Caption().empty())
            SetCaption(KindCaption(value));
        SetModalResult(KindModalResult(value));
        FGlyph.Glyph()->Assign(kvr_detail::BitBtnKindGlyph(value));
        FGlyph.SetNumGlyphs(2);
        FModifiedGlyph = false;
        FSettingKind = false;
    }
    FKind = value;
    Invalidate();
}

// Receives each change notice of the bitmap, also when code edits it directly through Glyph.
// Outside SetKind that makes the button a custom one.
void TBitBtn::GlyphChanged() {
    if (!FSettingKind) FModifiedGlyph = true;
    Invalidate();
}

// Needs no Invalidate of its own, since the change notice of the bitmap leads to GlyphChanged.
void TBitBtn::SetGlyph(TBitmap* value) {
    FGlyph.Glyph()->Assign(value);
}

void TBitBtn::SetNumGlyphs(TNumGlyphs value) {
    if (value == FGlyph.NumGlyphs()) return;
    FGlyph.SetNumGlyphs(value);
    Invalidate();
}

void TBitBtn::SetLayout(TButtonLayout value) {
    if (FLayout == value) return;
    FLayout = value;
    Invalidate();
}

// A margin of -1 lets the layout choose it; smaller values are ignored without an error.
void TBitBtn::SetMargin(int value) {
    if (value < -1 || FMargin == value) return;
    FMargin = value;
    Invalidate();
}

void TBitBtn::SetSpacing(int value) {
    if (FSpacing == value) return;
    FSpacing = value;
    Invalidate();
}

void TBitBtn::SetStyle(TButtonStyle value) {
    if (FStyle == value) return;
    FStyle = value;
    Invalidate();
}

// Compares with the kind in force. "OK" on a standard OK button is not custom, but once Kind reads
// bkCustom the comparison is with an empty text, and the same "OK" is.
bool TBitBtn::IsCustomCaption() const {
    return Caption() != KindCaption(Kind());
}

// An unaltered Close button closes its form and stops there, so the inherited Click does not run
// and no modal result is set. Without a form, or with changed values, it acts as an ordinary
// button.
void TBitBtn::Click() {
    if (FKind == bkClose && Kind() == bkClose) {
        if (TCustomForm* form = GetParentForm(this)) {
            form->Close();
            return;
        }
    }
    inherited::Click();
}

void TBitBtn::PaintButton(TCanvas* canvas) {
    const TRect client = ClientRect();
    const bool focused = HasFocus(this);
    kvr_detail::DrawPushButtonFace(canvas, client, FPressed, ActiveFor(FindControl(GetFocus())));
    // Disabled comes before pressed when the image is chosen. The one-pixel shift below follows
    // FPressed alone.
    const TButtonState state = !Enabled() ? bsDisabled : FPressed ? bsDown : bsUp;
    const TPoint offset = FPressed ? TPoint{1, 1} : TPoint{0, 0};
    FGlyph.Draw(canvas, client, offset, Caption(), FLayout, FMargin, FSpacing, state);
    if (focused) {
        TRect focus = client;
        InflateRect(&focus, -4, -4);
        canvas->Brush()->SetStyle(bsSolid);
        canvas->DrawFocusRect(focus);
    }
}

// ---- TSpeedButton.

TSpeedButton::TSpeedButton(TComponent* AOwner) : TGraphicControl(AOwner) {
    // csCaptureMouse keeps moves and the release coming while the button is held, which MouseMove
    // and MouseUp need once the pointer has left.
    SetControlStyle(TControlStyle{csCaptureMouse, csDoubleClicks});
    SetBounds(Left(), Top(), 23, 22);
    FGlyph.OnChange = [this](TObject*) { Invalidate(); };
}

// The order matters: disabled hides everything else, and a press under the pointer hides the
// lasting down state. When the pointer slides off, the button shows FDown again.
TButtonState TSpeedButton::State() const {
    if (!Enabled()) return bsDisabled;
    if (FDragging && FPressedLook) return bsDown;
    return FDown ? bsExclusive : bsUp;
}

void TSpeedButton::SetAllowAllUp(bool value) {
    if (FAllowAllUp == value) return;
    FAllowAllUp = value;
    // The broadcast carries the new setting to the whole group, even when this button is up.
    UpdateExclusive();
}

void TSpeedButton::SetGroupIndex(int value) {
    if (FGroupIndex == value) return;
    FGroupIndex = value;
    // Joining a group while down makes the new group's other down button come up.
    UpdateExclusive();
}

void TSpeedButton::SetDown(bool value) {
    // Without a group a button cannot stay down, so true is turned into false.
    if (FGroupIndex == 0) value = false;
    if (value == FDown) return;
    // The last down button of a group stays down unless the group allows all up (a form
    // being read sets what it stored).
    if (FDown && !FAllowAllUp && !ComponentState().Contains(csLoading)) return;
    FDown = value;
    Invalidate();
    // Must follow the change of FDown, because the receivers read it from the sender. They clear
    // their own FDown directly, so the rule above does not hold them back.
    if (value) UpdateExclusive();
}

void TSpeedButton::SetFlat(bool value) {
    if (FFlat == value) return;
    FFlat = value;
    Invalidate();
}

void TSpeedButton::SetTransparent(bool value) {
    if (FTransparent == value) return;
    FTransparent = value;
    // csOpaque says that the control covers its whole area. A transparent button must not claim
    // that, or what lies behind it might not be painted.
    TControlStyle style = ControlStyle();
    if (value)
        style.Exclude(csOpaque);
    else
        style.Include(csOpaque);
    SetControlStyle(style);
    Invalidate();
}

void TSpeedButton::SetNumGlyphs(TNumGlyphs value) {
    if (value == FGlyph.NumGlyphs()) return;
    FGlyph.SetNumGlyphs(value);
    Invalidate();
}

void TSpeedButton::SetLayout(TButtonLayout value) {
    if (FLayout == value) return;
    FLayout = value;
    Invalidate();
}

void TSpeedButton::SetMargin(int value) {
    if (value < -1 || FMargin == value) return;
    FMargin = value;
    Invalidate();
}

void TSpeedButton::SetSpacing(int value) {
    if (FSpacing == value) return;
    FSpacing = value;
    Invalidate();
}

// Does nothing without a group or a parent. The message carries a pointer to this button and also
// comes back to it, which WndProc allows for.
void TSpeedButton::UpdateExclusive() {
    if (FGroupIndex == 0 || !Parent()) return;
    TMessage m{};
    m.Msg = CM_BUTTONPRESSED;
    m.WParam = static_cast<WPARAM>(FGroupIndex);
    m.LParam = reinterpret_cast<LPARAM>(this);
    Parent()->Broadcast(m);
}

void TSpeedButton::Loaded() {
    inherited::Loaded();
    // Buttons read after this one missed the broadcast sent while the form was being read, so it
    // is repeated once loading is done.
    if (FDown) UpdateExclusive();
}

void TSpeedButton::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case CM_BUTTONPRESSED: {
        auto* sender = reinterpret_cast<TSpeedButton*>(Message.LParam);
        // The button's own broadcast and those of other groups go to the inherited handler
        // unchanged.
        if (sender == this || static_cast<int>(Message.WParam) != FGroupIndex) break;
        // A sender that is up only passes on its AllowAllUp, so a down button stays down.
        if (sender->FDown && FDown) {
            FDown = false;
            Invalidate();
        }
        // Written to the field and not through SetAllowAllUp, which would broadcast again from
        // each receiver.
        FAllowAllUp = sender->FAllowAllUp;
        return;
    }
    case CM_MOUSEENTER:
        inherited::WndProc(Message);
        if (!FMouseInControl && Enabled()) {
            FMouseInControl = true;
            // Only a flat button looks different under the pointer, so only that one repaints.
            if (FFlat) Invalidate();
        }
        return;
    case CM_MOUSELEAVE:
        inherited::WndProc(Message);
        // Enabled is not asked here, so a button disabled while under the pointer still loses its
        // hover flag.
        if (FMouseInControl) {
            FMouseInControl = false;
            if (FFlat) Invalidate();
        }
        return;
    case CM_ENABLEDCHANGED:
    case CM_TEXTCHANGED:
    case CM_FONTCHANGED:
        inherited::WndProc(Message);
        Invalidate();
        return;
    case CM_DIALOGCHAR: {
        TCMDialogChar m(Message);
        if (Enabled() && Visible() && IsAccel(m.CharCode, Caption())) {
            Click();
            Message.Result = 1;
            return;
        }
        break;
    }
    default:
        break;
    }
    inherited::WndProc(Message);
}

void TSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    inherited::MouseDown(Button, Shift, X, Y);
    // Tested after the inherited call, so a handler that disables the button there prevents the
    // press.
    if (Button != mbLeft || !Enabled()) return;
    FDragging = true;
    FPressedLook = true;
    Invalidate();
}

void TSpeedButton::MouseMove(TShiftState Shift, int X, int Y) {
    inherited::MouseMove(Shift, X, Y);
    if (!FDragging) return;
    // The right and bottom edges are outside: at the initial width of 23, X = 22 is inside and X =
    // 23 is not.
    const bool inside = X >= 0 && X < Width() && Y >= 0 && Y < Height();
    if (inside == FPressedLook) return;
    FPressedLook = inside;
    Invalidate();
}

void TSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    auto alive = AliveToken(); // OnMouseUp may free the button
    inherited::MouseUp(Button, Shift, X, Y);
    if (!*alive || Button != mbLeft || !FDragging) return;
    FDragging = false;
    // The release point itself decides, not FPressedLook, so the last move message need not have
    // reached it.
    const bool clicked = X >= 0 && X < Width() && Y >= 0 && Y < Height();
    FPressedLook = false;
    // Down changes before Click, so a click handler sees the new value. In a group that does not
    // allow all up, SetDown refuses to raise the down button, but Click still follows.
    if (clicked && FGroupIndex != 0) SetDown(!FDown);
    Invalidate();
    // Kept last, since a click handler may free the button.
    if (clicked) Click();
}

// With a linked action and a group, Down is worth storing only where it differs from the action's
// Checked.
bool TSpeedButton::IsDownStored() const {
    const auto* action = dynamic_cast<const TCustomAction*>(Action());
    return !action || FGroupIndex == 0 || FDown != action->Checked();
}

void TSpeedButton::ActionChange(TBasicAction* sender, bool checkDefaults) {
    inherited::ActionChange(sender, checkDefaults);
    const auto* action = dynamic_cast<const TCustomAction*>(sender);
    // An action can hold only a grouped button down. With checkDefaults, a button that is already
    // down keeps its state.
    if (!action || FGroupIndex == 0 || (checkDefaults && FDown)) return;
    if (action->Checked() != FDown) {
        // Set directly, because SetDown would refuse to raise the last down button even when the
        // action is no longer checked. No Click is fired; going down still tells the group.
        FDown = action->Checked();
        Invalidate();
        if (FDown) UpdateExclusive();
    }
}

namespace {
// A button that stays down shows the checker of face and highlight.
void FillChecker(TCanvas* canvas, const TRect& r) {
    // A tile of 2 by 2 pixels with the highlight on one diagonal and the face colour on the other;
    // the brush repeats it over the area.
    TOwned<TBitmap> pattern(TBitmap::Create());
    pattern->SetSize(2, 2);
    const TPixel face = ColorRefToPixel(static_cast<COLORREF>(ColorToRGB(clBtnFace)));
    const TPixel light = ColorRefToPixel(static_cast<COLORREF>(ColorToRGB(clBtnHighlight)));
    TSurface& s = pattern->Surface();
    s.Row(0)[0] = s.Row(1)[1] = light;
    s.Row(0)[1] = s.Row(1)[0] = face;
    canvas->Brush()->SetBitmap(pattern.get());
    canvas->FillRect(r);
    // The brush lets go of the bitmap before the pattern is destroyed at the end of the function.
    canvas->Brush()->SetBitmap(nullptr);
}
} // namespace

void TSpeedButton::Paint() {
    TCanvas* canvas = Canvas();
    TRect r = ClientRect();
    const TButtonState state = State();
    const bool down = state == bsDown || state == bsExclusive;
    canvas->RequiredState({csHandleValid});
    HDC dc = canvas->Handle();
    if (!FFlat) {
        TRect face = r;
        // DFCS_ADJUSTRECT shrinks face to the inside of the frame, so the checker below leaves the
        // border alone.
        DrawFrameControl(dc, &face, DFC_BUTTON,
                         DFCS_BUTTONPUSH | DFCS_ADJUSTRECT | (down ? DFCS_PUSHED : 0u));
        if (state == bsExclusive) FillChecker(canvas, face);
    } else {
        if (!FTransparent) {
            canvas->Brush()->SetStyle(bsSolid);
            canvas->Brush()->SetColor(Color());
            canvas->FillRect(r);
        }
        // Under the pointer a flat button that stays down drops the checker and keeps its sunken
        // edge.
        if (state == bsExclusive && !FMouseInControl) {
            TRect inner = r;
            InflateRect(&inner, -1, -1);
            FillChecker(canvas, inner);
        }
        // In the designer the edge is drawn at all times, so a flat button can still be found on
        // the form.
        const bool designing = ComponentState().Contains(csDesigning);
        if (down || (FMouseInControl && state != bsDisabled) || designing) {
            TRect edge = r;
            DrawEdge(dc, &edge, down ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
        }
    }
    canvas->SetFont(Font());
    const TPoint offset = down ? TPoint{1, 1} : TPoint{0, 0};
    // One pixel on each side is left for the edge.
    TRect content = r;
    InflateRect(&content, -1, -1);
    FGlyph.Draw(canvas, content, offset, Caption(), FLayout, FMargin, FSpacing, state);
}

// ---- Published properties and registration.
using kvr_detail::AddProps;
using kvr_detail::CommonProps;

namespace {
bool SpeedButtonDownStored(const TObject* o) {
    return static_cast<const TSpeedButton*>(o)->IsDownStored();
}
bool BitBtnCustom(const TObject* o) {
    return static_cast<const TBitBtn*>(o)->IsCustom();
}
bool BitBtnCaptionStored(const TObject* o) {
    const auto* b = static_cast<const TBitBtn*>(o);
    // Both conditions must hold, so the caption a standard kind supplies is not written.
    return b->IsCustomCaption() && b->IsCaptionStored();
}

// The glyph, its images and how it sits beside the caption: the same on both buttons.
template <class B> std::vector<TPropInfo> GlyphProps(bool (*customOnly)(const TObject*)) {
    TPropInfo glyph = Prop<&B::Glyph, &B::SetGlyph>("Glyph");
    TPropInfo numGlyphs =
        Prop<&B::NumGlyphs, &B::SetNumGlyphs>("NumGlyphs", TypeInfoTNumGlyphs()).WithDefault(1);
    if (customOnly) {
        glyph.Stored(customOnly);
        numGlyphs.Stored(customOnly);
    }
    // The order counts: callers take the glyph as element 0 and the number of images as element 1.
    // They place them separately in their own lists. A null customOnly adds no storage condition.
    return {glyph, numGlyphs};
}
} // namespace

KVR_IMPLEMENT_CLASS(TBitBtn, TButton) {
    // Republished ones keep their place; a standard kind's own values are not stored.
    std::vector<TPropInfo> glyph = GlyphProps<TBitBtn>(&BitBtnCustom);
    // For a standard kind the conditions leave Kind to stand for the values it implies, and
    // SetKind fills them in on reading. A custom button stores its own values, with Kind at its
    // default.
    info.Properties = {
        Prop<&TButton::Cancel, &TButton::SetCancel>("Cancel").WithDefault(false).Stored(
            &BitBtnCustom),
        Prop<&TControl::GetText, &TControl::SetCaption>("Caption", TypeInfoTCaption())
            .Stored(&BitBtnCaptionStored),
        Prop<&TButton::Default, &TButton::SetDefault>("Default").WithDefault(false).Stored(
            &BitBtnCustom),
        Prop<&TButton::ModalResult, &TButton::SetModalResult>("ModalResult")
            .WithDefault(0)
            .Stored(&BitBtnCustom),
        glyph[0],
        Prop<&TBitBtn::Kind, &TBitBtn::SetKind>("Kind").WithDefault(bkCustom),
        Prop<&TBitBtn::Layout, &TBitBtn::SetLayout>("Layout").WithDefault(blGlyphLeft),
        Prop<&TBitBtn::Margin, &TBitBtn::SetMargin>("Margin").WithDefault(-1),
        glyph[1],
        Prop<&TBitBtn::Style, &TBitBtn::SetStyle>("Style").WithDefault(bsAutoDetect),
        Prop<&TBitBtn::Spacing, &TBitBtn::SetSpacing>("Spacing").WithDefault(4),
    };
}

KVR_IMPLEMENT_CLASS(TSpeedButton, TGraphicControl) {
    std::vector<TPropInfo> glyph = GlyphProps<TSpeedButton>(nullptr);
    info.Properties = CommonProps({"Action"});
    AddProps(info.Properties,
             {Prop<&TSpeedButton::AllowAllUp, &TSpeedButton::SetAllowAllUp>("AllowAllUp")
                  .WithDefault(false)});
    AddProps(info.Properties, CommonProps({"Anchors", "BiDiMode", "Constraints"}));
    // GroupIndex stands before Down because SetDown turns true into false while the group is still
    // 0. In the other order a stored down state would be lost on reading.
    AddProps(
        info.Properties,
        {
            Prop<&TSpeedButton::GroupIndex, &TSpeedButton::SetGroupIndex>("GroupIndex")
                .WithDefault(0),
            Prop<&TSpeedButton::Down, &TSpeedButton::SetDown>("Down").WithDefault(false).Stored(
                &SpeedButtonDownStored),
        });
    AddProps(info.Properties, CommonProps({"Caption", "Enabled"}));
    AddProps(info.Properties,
             {Prop<&TSpeedButton::Flat, &TSpeedButton::SetFlat>("Flat").WithDefault(false)});
    AddProps(info.Properties, CommonProps({"Font"}));
    AddProps(info.Properties,
             {
                 glyph[0],
                 Prop<&TSpeedButton::Layout, &TSpeedButton::SetLayout>("Layout").WithDefault(
                     blGlyphLeft),
                 Prop<&TSpeedButton::Margin, &TSpeedButton::SetMargin>("Margin").WithDefault(-1),
                 glyph[1],
             });
    AddProps(info.Properties, CommonProps({"ParentFont", "ParentShowHint", "ParentBiDiMode",
                                           "PopupMenu", "ShowHint"}));
    AddProps(info.Properties,
             {
                 Prop<&TSpeedButton::Spacing, &TSpeedButton::SetSpacing>("Spacing").WithDefault(4),
                 Prop<&TSpeedButton::Transparent, &TSpeedButton::SetTransparent>("Transparent")
                     .WithDefault(true),
             });
    AddProps(info.Properties, CommonProps({"Visible", "OnClick", "OnDblClick", "OnMouseDown",
                                           "OnMouseMove", "OnMouseUp"}));
}

namespace {
// A glyph is stored as its bitmap file with a 32-bit length first; an empty one not at all.
void ReadBitmapData(TObject* instance, const TFormValue& value) {
    // Text or numbers in place of binary data are refused before the bitmap is touched.
    if (value.Kind != TFormValueKind::Binary)
        throw EReadError("Bitmap data must be binary data ({...})");
    auto* bitmap = static_cast<TBitmap*>(instance);
    try {
        bitmap->ReadData(reinterpret_cast<const uint8_t*>(value.Str.data()), value.Str.size());
    } catch (const EInvalidGraphic& e) {
        // A bitmap error is turned into a read error, so whoever reads the form has one kind to
        // catch, with the original message kept.
        throw EReadError("Bitmap data is not valid: " + e.Message());
    }
}

bool WriteBitmapData(const TObject* instance, TFormValue& value) {
    auto* bitmap = const_cast<TBitmap*>(static_cast<const TBitmap*>(instance));
    // False means that there is nothing to write, and value is left as it was.
    if (bitmap->Empty()) return false;
    const std::vector<uint8_t> bytes = bitmap->WriteData();
    value = TFormValue::MakeBinary(std::string(bytes.begin(), bytes.end()));
    return true;
}

// The variable exists to run the lambda during static initialisation, so both classes and the Data
// property are known before a form is read. StaticClass must therefore already work at that stage.
const bool Registered = [] {
    RegisterDefinedProperty(TBitmap::StaticClass(), "Data", &ReadBitmapData, &WriteBitmapData);
    RegisterClasses({TBitBtn::StaticClass(), TSpeedButton::StaticClass()});
    return true;
}();
} // namespace
