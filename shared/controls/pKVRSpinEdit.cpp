/*
 * Joins a number editor with a pair of arrow buttons drawn from a prepared bitmap. The button
 * turns mouse presses and the ticks of a repeat timer into top and bottom clicks; the edit binds
 * these to UpClick and DownClick, which the arrow keys and the mouse wheel use too. A step reads
 * the number from the text and writes it back through SetValue, which applies the limits, so the
 * text is the only store of the value. The button sits in a host window inside the edit, and
 * AdjustSizeKVR places both before the text area is set beside them.
 */
#include "controls/pKVRSpinEdit.h"

#include <algorithm>
#include <climits>
#include <memory>

#include "controls/Forms.h"
#include "controls/PublishedProps.h"

using kvr_detail::AddProps;
using kvr_detail::CommonProps;

// ---- The spin button.

KVR_IMPLEMENT_CLASS(TKVRSpinButton, TGraphicControl) {
    info.Properties = CommonProps({"Enabled", "ShowHint"});
    AddProps(info.Properties,
             {
                 Prop<&TKVRSpinButton::OnBottomClick, &TKVRSpinButton::SetOnBottomClick>(
                     "OnBottomClick"),
                 Prop<&TKVRSpinButton::OnTopClick, &TKVRSpinButton::SetOnTopClick>("OnTopClick"),
             });
}

TKVRSpinButton::TKVRSpinButton(TComponent* AOwner)
    : TGraphicControl(AOwner), FBitmap(TBitmap::Create()) {
    SetBounds(Left(), Top(), 20, 20);
}

TKVRSpinButton::~TKVRSpinButton() {
    // The timer is created without an owner, so nothing else would free it.
    FreeTimer();
    FBitmap->Free();
}

bool TKVRSpinButton::InClient(int X, int Y) const {
    return X >= 0 && Y >= 0 && X < Width() && Y < Height();
}

bool TKVRSpinButton::InLowerZone(int X, int Y) const {
    // At height 20 the lower zone begins at y = 11, the row where DrawCell starts the lower
    // button; y = 10 still counts as the upper one.
    return X >= 0 && X < Width() && Y >= Height() / 2 + 1 && Y < Height();
}

void DrawTriangle(TCanvas* Canvas, int X, int Y, int Size, TColor Color, bool Down, bool Enabled) {
    // Size is the number of rows, and a size outside 2 to 15 draws nothing. With size 3 at X = 0
    // the apex is at 2, and the upward rows run 2 to 2, 1 to 3 and 0 to 4; downward they come in
    // reverse.
    if (Size < 2 || Size > 15) return;
    // A disabled triangle is a grey one over a light copy set one pixel right and down. The copy
    // is drawn first, and as enabled, which ends the recursion after one level.
    if (!Enabled) DrawTriangle(Canvas, X + 1, Y + 1, Size, clHighlightText, Down, true);
    Canvas->Pen()->SetWidth(1);
    Canvas->Pen()->SetStyle(psSolid);
    Canvas->Pen()->SetColor(Enabled ? Color : clGrayText);
    const int apex = X + Size / 2 + 1;
    for (int i = 0; i < Size; ++i) {
        int from = Down ? X + i : apex - i;
        int to = Down ? X + 2 * Size - 2 - i : apex + i;
        // LineTo leaves out its end point.
        Canvas->MoveTo(from, Y + i);
        Canvas->LineTo(to + 1, Y + i);
    }
}

namespace {
// The rectangle is a copy, so BF_ADJUST shrinks it just for the second call, which draws its edge
// inside the first.
void DrawRaised(HDC dc, TRect r) {
    DrawEdge(dc, &r, BDR_RAISEDOUTER, BF_RECT | BF_SOFT | BF_ADJUST);
    DrawEdge(dc, &r, BDR_RAISEDINNER, BF_RIGHT | BF_BOTTOM);
}
void DrawSunken(HDC dc, TRect r) {
    DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
    DrawEdge(dc, &r, BDR_SUNKENINNER, BF_LEFT | BF_TOP);
}
} // namespace

void TKVRSpinButton::DrawCell(Byte state) {
    const int W = Width(), H = Height();
    TOwned<TBitmap> cell(TBitmap::Create());
    cell->SetSize(W, H);
    TCanvas* c = cell->Canvas();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(clBtnFace);
    c->FillRect(Rect(0, 0, W, H));
    HDC dc = c->Handle();
    const bool enabled = state != sbsDisabled;

    // The pressed half is drawn sunken, and d moves its triangle by one pixel right and down.
    int d = state == sbsTopDown ? 1 : 0;
    if (d)
        DrawSunken(dc, Rect(0, 1, W, H / 2));
    else
        DrawRaised(dc, Rect(0, 1, W, H / 2));
    DrawTriangle(c, W / 2 - 2 + d, (H / 2) / 2 - 2 + d, FTriangleSize, clBlack, false, enabled);

    const int T = H / 2 + 1;
    d = state == sbsBottomDown ? 1 : 0;
    if (d)
        DrawSunken(dc, Rect(0, T, W, H));
    else
        DrawRaised(dc, Rect(0, T, W, H));
    DrawTriangle(c, W / 2 - 2 + d, T + (H - T) / 2 - 2 + d, FTriangleSize, clBlack, true, enabled);

    // The state's number is also the index of its cell in the bitmap: at width 20, state 2 fills x
    // from 40 to 60. Paint reads the cells by the same rule, so the states must stay within 0 to
    // 3.
    FBitmap->Canvas()->CopyRect(Rect(state * W, 0, (state + 1) * W, FBitmap->Height()), c,
                                Rect(0, 0, W, H));
}

void TKVRSpinButton::BuildBitmap() {
    FBitmap->SetSize(4 * Width(), Height());
    for (Byte k = 0; k < 4; ++k)
        DrawCell(k);
}

void TKVRSpinButton::Paint() {
    if (!Enabled() && !ComponentState().Contains(csDesigning)) FMouseTracking = false;
    if (Width() <= 0 || Height() <= 0) return;
    // The four cells are drawn again when the size has changed; at width 20 the bitmap must be 80
    // wide. A new triangle size is not noticed here, so whoever changes it has to call
    // BuildBitmap.
    if (FBitmap->Height() != Height() || FBitmap->Width() / 4 != Width()) BuildBitmap();
    const int W = Width();
    Canvas()->CopyRect(Rect(0, 0, W, Height()), FBitmap->Canvas(),
                       Rect(FState * W, 0, (FState + 1) * W, FBitmap->Height()));
}

// The look changes at once, as the pointer moves; without a window to draw on it waits for
// the next paint.
void TKVRSpinButton::SetLook(Byte state) {
    FState = state;
    if (Parent() && Parent()->HandleAllocated() && Showing())
        Paint();
    else
        Invalidate();
}

void TKVRSpinButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    auto alive = AliveToken();
    inherited::MouseDown(Button, Shift, X, Y);
    if (!*alive || Button != mbLeft || !Enabled()) return;
    if (FState == sbsNormal) {
        FPressedState = 0;
        bool lower = InLowerZone(X, Y);
        FState = lower ? sbsBottomDown : sbsTopDown;
        // The handler is called through a copy, so that it may replace or clear the event without
        // destroying the function that is running.
        TNotifyEvent event = lower ? FOnBottomClick : FOnTopClick;
        if (event) event(this);
        if (!*alive) return;
        if (FState != FPressedState) {
            FPressedState = FState;
            SetLook(FState);
        }
        CreateTimer();
        // The first repeat waits 200 ms longer than the later ones: with an interval of 100 it
        // comes after 300 ms, and TimerExpired then sets 100.
        FRepeatTimer->SetInterval(static_cast<Cardinal>(FInterval) + 200);
        FRepeatTimer->SetEnabled(true);
    }
    FMouseTracking = true;
}

void TKVRSpinButton::MouseMove(TShiftState Shift, int X, int Y) {
    auto alive = AliveToken();
    inherited::MouseMove(Shift, X, Y);
    if (!*alive || !FMouseTracking) return;
    // Only the half that was pressed first can look pressed. Sliding off it shows the normal
    // state, in which TimerExpired clicks nothing, and sliding back resumes the repeat.
    Byte next;
    if (!InClient(X, Y))
        next = sbsNormal;
    else if (InLowerZone(X, Y))
        next = FPressedState == sbsBottomDown ? sbsBottomDown : sbsNormal;
    else
        next = FPressedState == sbsTopDown ? sbsTopDown : sbsNormal;
    if (next != FState) SetLook(next);
}

void TKVRSpinButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    auto alive = AliveToken();
    inherited::MouseUp(Button, Shift, X, Y);
    if (!*alive || !FMouseTracking) return;
    // The repeat ends with the tracking, wherever the button was released.
    FMouseTracking = false;
    FreeTimer();
    if (InClient(X, Y)) {
        FState = sbsNormal;
        FPressedState = 0;
        SetLook(sbsNormal);
    }
}

void TKVRSpinButton::TimerExpired(TObject*) {
    FRepeatTimer->SetInterval(FInterval);
    if (!MouseCapture()) return;
    const TNotifyEvent* event = FState == sbsTopDown      ? &FOnTopClick
                                : FState == sbsBottomDown ? &FOnBottomClick
                                                          : nullptr;
    if (!event || !*event) return;
    auto alive = AliveToken();
    try {
        TNotifyEvent handler = *event;
        handler(this);
    } catch (...) {
        // A handler that throws ends the repeat, or the next tick would run it again. The token is
        // asked first, because the handler may have freed the button before throwing.
        if (*alive) FreeTimer();
        throw;
    }
}

void TKVRSpinButton::CMEnabledChanged(TMessage& Message) {
    inherited::CMEnabledChanged(Message);
    // Disabling ends a press in progress, so that no further tick clicks; at design time this is
    // left out.
    if (!Enabled() && !ComponentState().Contains(csDesigning)) {
        FMouseTracking = false;
        FreeTimer();
    }
    SetLook(Enabled() ? sbsNormal : sbsDisabled);
}

void TKVRSpinButton::CreateTimer() {
    if (FRepeatTimer) return;
    FRepeatTimer = TTimer::Create(nullptr);
    // The timer stays off until MouseDown has set its first interval.
    FRepeatTimer->SetEnabled(false);
    FRepeatTimer->SetOnTimer([this](TObject* sender) { TimerExpired(sender); });
}

void TKVRSpinButton::FreeTimer() {
    FreeAndNil(FRepeatTimer);
}

// ---- The spin edit.

KVR_IMPLEMENT_CLASS(TKVRShSpinEdit, TCustomEdit) {
    using E = TKVRShSpinEdit;
    // A property equal to its default is not written to a form, so the defaults must match what
    // the constructor sets; otherwise such a property would come back with another value.
    info.Properties = {
        Prop<&E::Alignment, &E::SetAlignment>("Alignment").WithDefault(taLeftJustify),
        Prop<&E::EditorEnabled, &E::SetEditorEnabled>("EditorEnabled").WithDefault(true),
        Prop<&E::GetInterval, &E::SetInterval>("Interval").WithDefault(100),
        Prop<&E::LineSize, &E::SetLineSize>("LineSize").WithDefault(1),
        Prop<&E::MaxValue, &E::SetMaxValue>("MaxValue").WithDefault(100),
        Prop<&E::MinValue, &E::SetMinValue>("MinValue").WithDefault(0),
        Prop<&E::PageSize, &E::SetPageSize>("PageSize").WithDefault(10),
        Prop<&E::Suffix, &E::SetSuffix>("Suffix"),
        Prop<&E::TriangleSize, &E::SetSize>("TriangleSize").WithDefault(3),
        Prop<&TCustomEdit::AutoSelect, &TCustomEdit::SetAutoSelect>("AutoSelect").WithDefault(true),
        Prop<&TControl::AutoSize, &TControl::SetAutoSize>("AutoSize").WithDefault(true),
        Prop<&TCustomEdit::BorderStyle, &TCustomEdit::SetBorderStyle>("BorderStyle",
                                                                      TypeInfoTBorderStyle())
            .WithDefault(bsSingle),
    };
    AddProps(info.Properties, CommonProps({"Color", "DragCursor", "DragMode", "Enabled", "Font"}));
    AddProps(
        info.Properties,
        {Prop<&TCustomEdit::MaxLength, &TCustomEdit::SetMaxLength>("MaxLength").WithDefault(0)});
    AddProps(info.Properties,
             CommonProps({"ParentColor", "ParentFont", "ParentShowHint", "PopupMenu"}));
    AddProps(
        info.Properties,
        {Prop<&TCustomEdit::ReadOnly, &TCustomEdit::SetReadOnly>("ReadOnly").WithDefault(false)});
    AddProps(info.Properties, CommonProps({"ShowHint", "TabOrder", "TabStop", "Visible"}));
    AddProps(info.Properties, {Prop<&TCustomEdit::OnChange, &TCustomEdit::OnChange>("OnChange")});
    AddProps(info.Properties,
             CommonProps({"OnClick",     "OnDblClick",       "OnDragDrop",     "OnDragOver",
                          "OnEndDrag",   "OnEnter",          "OnExit",         "OnKeyDown",
                          "OnKeyPress",  "OnKeyUp",          "OnMouseDown",    "OnMouseMove",
                          "OnMouseUp",   "OnStartDrag",      "Anchors",        "Constraints",
                          "DragKind",    "BiDiMode",         "ParentBiDiMode", "OnEndDock",
                          "OnStartDock", "OnMouseWheelDown", "OnMouseWheelUp"}));
}

TKVRShSpinEdit::TKVRShSpinEdit(TComponent* AOwner) : TCustomEdit(AOwner) {
    TControlStyle style = ControlStyle();
    // Without csSetCaption a newly placed component does not take its name as its text, which has
    // to read as a number.
    style.Exclude(csSetCaption);
    SetControlStyle(style);
    // The button is a graphic control without a window and draws on its parent's, so the host
    // provides one inside the edit. The host needs its parent first, then the button is put into
    // it.
    FButtonHost = TWinControl::Create(this);
    FButtonHost->SetVisible(true);
    FButtonHost->SetParent(this);
    FButtonHost->SetBounds(0, 0, Height(), Height());
    FAlignment = taLeftJustify;
    FTriangleSize = 3;
    FButton = TKVRSpinButton::Create(this);
    FButton->SetParent(FButtonHost);
    // Through the virtual slots, so that a descendant's steps are what the button runs.
    FButton->SetOnTopClick([this](TObject* sender) { UpClick(sender); });
    FButton->SetOnBottomClick([this](TObject* sender) { DownClick(sender); });
    FButton->SetBounds(0, 0, FButtonHost->Width(), FButtonHost->Height());
    SetText("0");
    FLineSize = 1;
    FPageSize = 10;
    FMinValue = 0;
    FMaxValue = 100;
    FEditorEnabled = true;
}

TKVRShSpinEdit::~TKVRShSpinEdit() = default;

// Before the owned components go, so that the button goes before its host.
void TKVRShSpinEdit::BeforeDestruction() {
    FreeAndNil(FButton);
    FreeAndNil(FButtonHost);
    inherited::BeforeDestruction();
}

namespace {
bool IsNumberChar(char c) {
    return c == '+' || c == '-' || (c >= '0' && c <= '9');
}
} // namespace

// Reading may rewrite the text: what cannot be read as a 32-bit number is replaced by FMinValue.
// Without a suffix the text is taken as a whole, so "1a5" fails. With a suffix the other
// characters are dropped: with "m2", the text "15 m2" gives 15 and becomes "15m2".
int TKVRShSpinEdit::GetValue() {
    if (FSuffix.empty()) {
        if (Text().empty()) SetText(IntToStr(FMinValue));
        int32_t value;
        if (TryStrToInt(Text(), value)) return value;
        SetText(IntToStr(FMinValue));
        return FMinValue;
    }
    std::string text = Text();
    // The suffix may hold digits or signs itself ("m2"); they are not part of the number.
    if (text.size() >= FSuffix.size() &&
        text.compare(text.size() - FSuffix.size(), FSuffix.size(), FSuffix) == 0)
        text.resize(text.size() - FSuffix.size());
    std::string number;
    for (char c : text)
        if (IsNumberChar(c)) number += c;
    if (number.empty()) number = IntToStr(FMinValue);
    int32_t value;
    if (TryStrToInt(number, value)) {
        SetText(number + FSuffix);
        return value;
    }
    SetText(IntToStr(FMinValue) + FSuffix);
    return FMinValue;
}

int TKVRShSpinEdit::CheckValue(int V) const {
    // Equal limits mean no limits. With 0 and 100, 150 becomes 100 and -5 becomes 0.
    if (FMinValue == FMaxValue) return V;
    int result = V;
    if (V < FMinValue) result = FMinValue;
    if (V > FMaxValue) result = FMaxValue;
    return result;
}

void TKVRShSpinEdit::SetValue(int V) {
    SetText(IntToStr(CheckValue(V)) + FSuffix);
}

void TKVRShSpinEdit::SetSuffix(const std::string& value) {
    if (value == FSuffix) return;
    // The number has to be read while the old suffix is still set, because GetValue cuts that one
    // off. Going from "m2" to "kg", "15m2" gives 15; read after the change, its digits would give
    // 152.
    int v = GetValue();
    FSuffix = value;
    SetValue(v);
}

void TKVRShSpinEdit::SetInteger(int Index, int V) {
    // Index 0 is the upper limit, 1 the lower, 2 the line size and 3 the page size. Otherwise a
    // limit that meets or crosses the other is ignored, but while loading it is accepted, since
    // the other may still hold its default: a maximum of -5 can arrive while the minimum is still
    // 0.
    const bool loading = ComponentState().Contains(csLoading);
    switch (Index) {
    case 0:
        if (V == FMaxValue || (V <= FMinValue && !loading)) return;
        FMaxValue = V;
        if (GetValue() > FMaxValue) SetValue(FMaxValue);
        return;
    case 1:
        if (V == FMinValue || (V >= FMaxValue && !loading)) return;
        FMinValue = V;
        if (GetValue() < FMinValue) SetValue(FMinValue);
        return;
    case 2:
        FLineSize = V;
        return;
    case 3:
        FPageSize = V;
        return;
    default:
        return;
    }
}

void TKVRShSpinEdit::SetAlignment(TAlignment value) {
    if (value == FAlignment) return;
    FAlignment = value;
    // The alignment is a window style set in CreateParams, so it takes effect only with a new
    // window.
    RecreateWnd();
}

void TKVRShSpinEdit::SetSize(Byte value) {
    if (value == FTriangleSize) return;
    FTriangleSize = value;
    FButton->FTriangleSize = value;
    if (HandleAllocated()) {
        // The button keeps its size, so Paint would not notice the change and would go on showing
        // the old triangles.
        FButton->BuildBitmap();
        FButton->Invalidate();
    }
}

// A step never wraps round the 32-bit range: it stops at its end.
void TKVRShSpinEdit::Step(int64_t delta) {
    // The sum is formed in 64 bits: 2147483640 plus 10 gives 2147483650, which is cut to
    // 2147483647 before SetValue applies the limits.
    int64_t v = static_cast<int64_t>(GetValue()) + delta;
    SetValue(static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)));
}

void TKVRShSpinEdit::UpClick(TObject*) {
    if (ReadOnly())
        MessageBeep(0);
    else
        Step(FLineSize);
}

// The line size is widened before its sign is changed, because the smallest 32-bit number has no
// positive counterpart in 32 bits.
void TKVRShSpinEdit::DownClick(TObject*) {
    if (ReadOnly())
        MessageBeep(0);
    else
        Step(-static_cast<int64_t>(FLineSize));
}

void TKVRShSpinEdit::KeyDown(Word& Key, TShiftState Shift) {
    auto alive = AliveToken();
    // The step comes before the inherited handling, so an OnKeyDown handler already finds the new
    // value. In a read-only edit the page keys do nothing, while the arrow keys beep through
    // UpClick and DownClick.
    switch (Key) {
    case VK_PRIOR:
        if (!ReadOnly()) Step(FPageSize);
        break;
    case VK_NEXT:
        if (!ReadOnly()) Step(-static_cast<int64_t>(FPageSize));
        break;
    case VK_UP:
        UpClick(this);
        break;
    case VK_DOWN:
        DownClick(this);
        break;
    default:
        break;
    }
    if (!*alive) return;
    inherited::KeyDown(Key, Shift);
    // A disabled editor takes no editing key: Delete (and Shift+Delete, which cuts) included.
    if (!FEditorEnabled && Key == VK_DELETE) Key = 0;
}

bool TKVRShSpinEdit::IsValidChar(char Key) {
    // As an unsigned value a character above 127 does not pass for a control character below 32.
    // Those are let through, so that Enter and Escape reach KeyPress; a disabled editor refuses
    // digits, signs and backspace.
    const auto k = static_cast<unsigned char>(Key);
    bool valid = IsNumberChar(Key) || k < 32;
    if (!FEditorEnabled && valid && (k >= 32 || Key == '\b')) valid = false;
    return valid;
}

void TKVRShSpinEdit::KeyPress(char& Key) {
    if (!IsValidChar(Key)) {
        Key = 0;
        MessageBeep(0);
    }
    if (Key == 0) return;
    auto alive = AliveToken();
    inherited::KeyPress(Key);
    if (!*alive) return;
    // Enter and Escape are passed to the form as a dialog key, so that its default or cancel
    // button can respond. Enter is then used up, as the edit is multi-line and would insert a line
    // break.
    if (Key == '\r' || Key == '\x1b') {
        const char key = Key;
        if (TCustomForm* form = GetParentForm(this))
            if (form->HandleAllocated())
                SendMessage(form->Handle(), CM_DIALOGKEY, static_cast<WPARAM>(key), 0);
        if (key == '\r' && *alive) Key = 0;
    }
}

bool TKVRShSpinEdit::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
    auto alive = AliveToken();
    inherited::DoMouseWheelDown(Shift, MousePos);
    // The value steps whatever the inherited call returns, and the result true reports the wheel
    // as handled.
    if (*alive) DownClick(nullptr);
    return true;
}

bool TKVRShSpinEdit::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
    auto alive = AliveToken();
    inherited::DoMouseWheelUp(Shift, MousePos);
    if (*alive) UpClick(nullptr);
    return true;
}

void TKVRShSpinEdit::CMEnter(TMessage& Message) {
    // On a mouse click the caret goes to the place clicked, so everything is selected only when
    // the focus comes another way.
    if (AutoSelect() && !ControlState().Contains(csLButtonDown)) SelectAll();
    inherited::CMEnter(Message);
}

void TKVRShSpinEdit::CMExit(TMessage& Message) {
    auto alive = AliveToken();
    inherited::CMExit(Message);
    if (!*alive) return;
    // Typed text is held to the limits only on leaving: with a maximum of 100, "150" may stand
    // while typing and becomes 100 here. GetValue also replaces text that is no number.
    if (CheckValue(GetValue()) != GetValue()) SetValue(GetValue());
}

void TKVRShSpinEdit::CMEnabledChanged(TMessage& Message) {
    inherited::CMEnabledChanged(Message);
    FButton->SetEnabled(Enabled());
}

void TKVRShSpinEdit::WMSize(TWMSize& Message) {
    inherited::WMSize(Message);
    AdjustSizeKVR();
}

void TKVRShSpinEdit::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_CUT:
    case WM_PASTE:
    case WM_CLEAR:
    case WM_UNDO:
    case EM_UNDO:
        // Cut and paste are the spin edit's own rule; the rest keep a disabled editor's text.
        if (!FEditorEnabled || (ReadOnly() && (Message.Msg == WM_CUT || Message.Msg == WM_PASTE)))
            return;
        break;
    case CM_TEXTCHANGED:
        if (ComponentState().Contains(csLoading)) return;
        break;
    default:
        break;
    }
    inherited::WndProc(Message);
}

void TKVRShSpinEdit::CreateParams(TCreateParams& Params) {
    inherited::CreateParams(Params);
    // Indexed by TAlignment, so the order must be left, right, centre.
    static const DWORD alignments[] = {ES_LEFT, ES_RIGHT, ES_CENTER};
    // EM_SETRECTNP in SetEditRect works only on a multi-line edit, and WS_CLIPCHILDREN keeps the
    // edit from painting over the button's host.
    Params.Style |= static_cast<DWORD>(ES_MULTILINE) | static_cast<DWORD>(WS_CLIPCHILDREN) |
                    alignments[FAlignment];
}

void TKVRShSpinEdit::CreateWnd() {
    inherited::CreateWnd();
    AdjustSizeKVR();
    // Needed here as well, because AdjustSizeKVR can return early, before it sets the text area.
    SetEditRect();
}

int TKVRShSpinEdit::GetMinHeight() {
    HDC dc = GetDC(nullptr);
    // Gives the screen's device context back on every way out, also when an exception passes.
    struct TRelease {
        HDC DC;
        ~TRelease() { ReleaseDC(nullptr, DC); }
    } release{dc};
    TEXTMETRIC sys;
    GetTextMetrics(dc, &sys);
    HGDIOBJ old = SelectObject(dc, Font()->Handle());
    TEXTMETRIC metrics;
    GetTextMetrics(dc, &metrics);
    SelectObject(dc, old);
    // The font's height plus a quarter of the smaller of the two heights. With a system font of
    // 16, an edit font of 13 and a border of 1, this is 13 + 3 + 4 = 20.
    int result = metrics.tmHeight + std::min(sys.tmHeight, metrics.tmHeight) / 4;
    if (BorderStyle() == bsSingle) result += 4 * GetSystemMetrics(SM_CYBORDER);
    return result;
}

void TKVRShSpinEdit::AdjustSizeKVR() {
    const int minHeight = GetMinHeight();
    FButton->FTriangleSize = FTriangleSize;
    // Too low an edit is only made higher here; the size message that follows calls this method
    // again, now with enough height to place the button.
    if (Height() < minHeight) {
        SetHeight(minHeight);
        return;
    }
    if (NewStyleControls && Ctl3D() && BorderStyle() == bsSingle) {
        // The 3D border takes two border widths on each side. At height 24 and border width 1 the
        // host is 20 by 20 and starts at Width - 24, so it ends at Width - 4, the right end of the
        // client area.
        const int b = 4 * GetSystemMetrics(SM_CYBORDER);
        FButtonHost->SetBounds(Width() - Height(), 0, Height() - b, Height() - b);
    } else {
        FButtonHost->SetBounds(Width() - Height(), 0, Height(), Height());
    }
    FButton->SetBounds(0, 0, FButtonHost->Height(), FButtonHost->Height());
    SetEditRect();
}

void TKVRShSpinEdit::SetEditRect() {
    if (!HandleAllocated()) return;
    // The text area ends two pixels before the button: a client width of 96 and a button of 20
    // leave 74.
    TRect r = Rect(0, 0, ClientWidth() - FButton->Width() - 2, ClientHeight() + 1);
    SendMessage(Handle(), EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&r));
}

namespace pKVRSpinEdit {
void Initialization() {
    RegisterClass(TKVRShSpinEdit::StaticClass());
}
} // namespace pKVRSpinEdit
