// TCanvas: the platform's drawing surface object over a DC.
#include "graphics/Graphics.h"
#include "winapi/WinGdiInternal.h"

KVR_IMPLEMENT_CLASS(TCanvas, TPersistent) {}

// The canvas owns its font, pen and brush. Their change events drop the matching state flag, so an
// altered tool is selected again before the next drawing call that needs it.
TCanvas::TCanvas() : FFont(TFont::Create()), FPen(TPen::Create()), FBrush(TBrush::Create()) {
    FFont->OnChange = MethodOf<&TCanvas::FontChanged>(this);
    FPen->OnChange = MethodOf<&TCanvas::PenChanged>(this);
    FBrush->OnChange = MethodOf<&TCanvas::BrushChanged>(this);
}

TCanvas::~TCanvas() {
    // Done while the tools still exist, so the DC no longer holds their handles when they are
    // freed. The DC itself is not deleted here.
    SetHandle(nullptr);
    FFont->Free();
    FPen->Free();
    FBrush->Free();
}

// Creates the DC if there is none yet, and throws if that is not possible.
HDC TCanvas::Handle() {
    RequiredState({csHandleValid});
    return FHandle;
}

// The old DC is given back its stock objects but not deleted; that is up to whoever made it.
// Deselecting also clears the state, so the tools are selected afresh into the new DC.
void TCanvas::SetHandle(HDC dc) {
    if (dc == FHandle) return;
    if (FHandle) DeselectHandles();
    FHandle = dc;
    if (FHandle) {
        FState.Include(csHandleValid);
        if (FTrace) SetDrawTrace(FHandle, FTrace);
    }
}

void TCanvas::SetTrace(TDrawTrace* trace) {
    // Remembered even without a DC, since SetHandle passes it to later ones.
    FTrace = trace;
    if (FHandle) SetDrawTrace(FHandle, trace);
}

// Only what the canvas selected goes back to the stock object: a canvas that measured text
// with its font has no pen or brush to give up.
void TCanvas::DeselectHandles() {
    if (FHandle) {
        if (FState.Contains(csPenValid)) SelectObject(FHandle, GetStockObject(BLACK_PEN));
        if (FState.Contains(csBrushValid)) SelectObject(FHandle, GetStockObject(HOLLOW_BRUSH));
        if (FState.Contains(csFontValid)) SelectObject(FHandle, GetStockObject(SYSTEM_FONT));
    }
    FState = {};
}

// Prepares just what a call needs and has not been prepared yet: FillRect asks for the handle and
// brush, so the pen is not selected. The handle comes first because the three tool steps select
// into it.
void TCanvas::RequiredState(TCanvasState state) {
    if (state.Contains(csHandleValid) && !FHandle) {
        // Descendants supply the DC here, as the bitmap canvas does through SetHandle. If none is
        // set, drawing is refused with the exception.
        CreateHandle();
        if (!FHandle) throw EInvalidOperation("Canvas does not allow drawing");
        FState.Include(csHandleValid);
        if (FTrace) SetDrawTrace(FHandle, FTrace);
    }
    if (state.Contains(csFontValid) && !FState.Contains(csFontValid)) CreateFont();
    if (state.Contains(csPenValid) && !FState.Contains(csPenValid)) CreatePen();
    if (state.Contains(csBrushValid) && !FState.Contains(csBrushValid)) CreateBrush();
}

void TCanvas::CreateFont() {
    SelectObject(FHandle, FFont->Handle());
    // The text colour belongs to the DC and not to the font handle, so it has to be set along with
    // the font.
    SetTextColor(FHandle, static_cast<COLORREF>(ColorToRGB(FFont->Color())));
    kvr_detail::NameTextColor(FHandle, FFont->Color());
    FState.Include(csFontValid);
}

void TCanvas::CreatePen() {
    // Indexed by the pen's mode, so the order must follow the values of that enumeration.
    static const int modes[] = {R2_BLACK,       R2_WHITE,      R2_NOP,         R2_NOT,
                                R2_COPYPEN,     R2_NOTCOPYPEN, R2_MERGEPENNOT, R2_MASKPENNOT,
                                R2_MERGENOTPEN, R2_MASKNOTPEN, R2_MERGEPEN,    R2_NOTMERGEPEN,
                                R2_MASKPEN,     R2_NOTMASKPEN, R2_XORPEN,      R2_NOTXORPEN};
    SelectObject(FHandle, FPen->Handle());
    // The drawing mode is also an attribute of the DC, so it is applied whenever the pen is
    // selected.
    SetROP2(FHandle, modes[FPen->Mode()]);
    FState.Include(csPenValid);
}

void TCanvas::CreateBrush() {
    SelectObject(FHandle, FBrush->Handle());
    // A solid brush is also the text background; a hatch keeps the DC's background colour
    // (SetBkColor) for its gaps; a clear brush draws text without background.
    if (FBrush->Style() == bsSolid) {
        SetBkColor(FHandle, static_cast<COLORREF>(ColorToRGB(FBrush->Color())));
        SetBkMode(FHandle, OPAQUE);
    } else if (FBrush->Style() == bsClear) {
        SetBkMode(FHandle, TRANSPARENT);
    }
    FState.Include(csBrushValid);
}

// Puts the stock font back so the DC does not hold on to the font's former handle. Nothing is
// selected until a text call asks for it; a font not in use needs no action.
void TCanvas::FontChanged(TObject*) {
    if (FState.Contains(csFontValid)) {
        FState.Exclude(csFontValid);
        SelectObject(FHandle, GetStockObject(SYSTEM_FONT));
    }
}

void TCanvas::PenChanged(TObject*) {
    if (FState.Contains(csPenValid)) {
        FState.Exclude(csPenValid);
        SelectObject(FHandle, GetStockObject(BLACK_PEN));
    }
}

void TCanvas::BrushChanged(TObject*) {
    if (FState.Contains(csBrushValid)) {
        FState.Exclude(csBrushValid);
        SelectObject(FHandle, GetStockObject(HOLLOW_BRUSH));
    }
}

void TCanvas::Changing() {
    if (OnChanging) OnChanging(this);
}

void TCanvas::Changed() {
    if (OnChange) OnChange(this);
}

TPoint TCanvas::PenPos() {
    RequiredState({csHandleValid});
    TPoint p;
    // The position is read by moving: the first call returns the old point while going to 0,0, and
    // the second goes back to it.
    MoveToEx(FHandle, 0, 0, &p);
    MoveToEx(FHandle, p.X, p.Y, nullptr);
    return p;
}

TRect TCanvas::ClipRect() {
    RequiredState({csHandleValid});
    TRect r;
    GetClipBox(FHandle, &r);
    return r;
}

// The pattern of the drawing methods: announce the change, prepare the DC, call the GDI function
// of the same name through the global scope, then report the change.
void TCanvas::FillRect(const TRect& r) {
    Changing();
    RequiredState({csHandleValid, csBrushValid});
    ::FillRect(FHandle, &r, FBrush->Handle());
    Changed();
}

void TCanvas::FrameRect(const TRect& r) {
    Changing();
    RequiredState({csHandleValid, csBrushValid});
    ::FrameRect(FHandle, &r, FBrush->Handle());
    Changed();
}

void TCanvas::Rectangle(int left, int top, int right, int bottom) {
    Changing();
    RequiredState({csHandleValid, csPenValid, csBrushValid});
    ::Rectangle(FHandle, left, top, right, bottom);
    Changed();
}

void TCanvas::Ellipse(int left, int top, int right, int bottom) {
    Changing();
    RequiredState({csHandleValid, csPenValid, csBrushValid});
    ::Ellipse(FHandle, left, top, right, bottom);
    Changed();
}

// Nothing is drawn, so no change events are raised.
void TCanvas::MoveTo(int x, int y) {
    RequiredState({csHandleValid});
    MoveToEx(FHandle, x, y, nullptr);
}

void TCanvas::LineTo(int x, int y) {
    Changing();
    // The brush is needed as well because it sets the background mode and colour, which GDI uses
    // for the gaps of a dashed line.
    RequiredState({csHandleValid, csPenValid, csBrushValid});
    ::LineTo(FHandle, x, y);
    Changed();
}

void TCanvas::Polygon(const std::vector<TPoint>& points) {
    Changing();
    RequiredState({csHandleValid, csPenValid, csBrushValid});
    ::Polygon(FHandle, points.data(), static_cast<int>(points.size()));
    Changed();
}

void TCanvas::Polyline(const std::vector<TPoint>& points) {
    Changing();
    RequiredState({csHandleValid, csPenValid, csBrushValid});
    ::Polyline(FHandle, points.data(), static_cast<int>(points.size()));
    Changed();
}

TColor TCanvas::Pixels(int x, int y) {
    RequiredState({csHandleValid});
    const COLORREF c = GetPixel(FHandle, x, y);
    // A point that cannot be read, such as one outside the clipping region, gives -1.
    return c == CLR_INVALID ? static_cast<TColor>(-1) : static_cast<TColor>(c);
}

void TCanvas::SetPixels(int x, int y, TColor color) {
    Changing();
    RequiredState({csHandleValid, csPenValid});
    // ColorToRGB resolves the colour first, so Pixels may return a different value from the one
    // passed in.
    SetPixel(FHandle, x, y, static_cast<COLORREF>(ColorToRGB(color)));
    Changed();
}

void TCanvas::TextOut(int x, int y, const std::string& text) {
    Changing();
    RequiredState({csHandleValid, csFontValid, csBrushValid});
    ::TextOut(FHandle, x, y, text.data(), static_cast<int>(text.size()));
    // Leaves the pen position behind the text, so output can continue there: text 30 pixels wide
    // drawn at x 10 moves it to 40, with y unchanged.
    MoveToEx(FHandle, x + FHandle->Font->GetFace().TextWidth(text), y, nullptr);
    Changed();
}

void TCanvas::TextRect(const TRect& r, int x, int y, const std::string& text) {
    Changing();
    RequiredState({csHandleValid, csFontValid, csBrushValid});
    UINT options = ETO_CLIPPED;
    // Unless the brush is clear, the whole rectangle is filled with the background colour, not
    // just the area behind the text. The text is clipped to it in both cases.
    if (FBrush->Style() != bsClear) options |= ETO_OPAQUE;
    ExtTextOut(FHandle, x, y, options, &r, text.data(), static_cast<UINT>(text.size()), nullptr);
    Changed();
}

TSize TCanvas::TextExtent(const std::string& text) {
    // Measuring needs the font but neither pen nor brush, and raises no change events.
    RequiredState({csHandleValid, csFontValid});
    TSize size;
    GetTextExtentPoint32(FHandle, text.data(), static_cast<int>(text.size()), &size);
    return size;
}

int TCanvas::TextWidth(const std::string& text) {
    return TextExtent(text).cx;
}
int TCanvas::TextHeight(const std::string& text) {
    return TextExtent(text).cy;
}

void TCanvas::Draw(int x, int y, TGraphic* graphic) {
    // Nothing to draw means no events and no DC created.
    if (!graphic || graphic->Empty()) return;
    Changing();
    RequiredState({csHandleValid});
    // The graphic draws itself and calls back for this canvas's Handle. It gets a rectangle of its
    // own size, so it is not scaled.
    graphic->Draw(this, Bounds(x, y, graphic->Width(), graphic->Height()));
    Changed();
}

void TCanvas::StretchDraw(const TRect& r, TGraphic* graphic) {
    if (!graphic || graphic->Empty()) return;
    Changing();
    RequiredState({csHandleValid});
    graphic->Draw(this, r);
    Changed();
}

void TCanvas::CopyRect(const TRect& dest, TCanvas* source, const TRect& sourceRect) {
    if (!source) return;
    Changing();
    RequiredState({csHandleValid, csBrushValid});
    // This may create the source's DC, and throws if the source cannot supply one.
    HDC src = source->Handle();
    // Scales when the rectangles differ in size. The copy mode is that of this canvas, not of the
    // source.
    StretchBlt(FHandle, dest.Left, dest.Top, dest.Right - dest.Left, dest.Bottom - dest.Top, src,
               sourceRect.Left, sourceRect.Top, sourceRect.Right - sourceRect.Left,
               sourceRect.Bottom - sourceRect.Top, FCopyMode);
    Changed();
}

void TCanvas::DrawFocusRect(const TRect& r) {
    Changing();
    RequiredState({csHandleValid, csBrushValid});
    ::DrawFocusRect(FHandle, &r);
    Changed();
}
