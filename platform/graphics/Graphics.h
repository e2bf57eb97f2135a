// The platform's Graphics unit: colours, cursors, fonts, pens, brushes, the canvas and the
// graphic classes (bitmaps, icons, pictures).
#pragma once

// The platform's interface, seen by every library (packages hide their own by default).
#pragma GCC visibility push(default)

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "classes/Classes.h"
#include "classes/Reader.h"
#include "raster/FontEngine.h"
#include "winapi/Colors.h"
#include "winapi/Windows.h"

class TStream;

// ---- Colours: TColor, the colour constants and names (winapi/Colors.h).
PTypeInfo TypeInfoTColor(); // tkInteger "TColor", with the colour identifiers registered

// ---- Cursors. crSize is the older name of crSizeAll.
using TCursor = int16_t;
constexpr TCursor crDefault = 0, crNone = -1, crArrow = -2, crCross = -3, crIBeam = -4,
                  crSize = -22, crSizeNESW = -6, crSizeNS = -7, crSizeNWSE = -8, crSizeWE = -9,
                  crUpArrow = -10, crHourGlass = -11, crDrag = -12, crNoDrop = -13, crHSplit = -14,
                  crVSplit = -15, crMultiDrag = -16, crSQLWait = -17, crNo = -18, crAppStart = -19,
                  crHelp = -20, crHandPoint = -21, crSizeAll = -22;
std::string CursorToString(TCursor cursor);      // identifier, else the number
TCursor StringToCursor(const std::string& text); // EConvertError for anything else
bool CursorToIdent(int32_t cursor, std::string& ident);
bool IdentToCursor(const std::string& ident, int32_t& cursor);
void GetCursorValues(const std::function<void(const std::string&)>& proc);
PTypeInfo TypeInfoTCursor(); // tkInteger "TCursor", with the cursor identifiers registered

// ---- Fonts, pens and brushes.
KVR_ENUM(TFontStyle, fsBold, fsItalic, fsUnderline, fsStrikeOut)
KVR_SET(TFontStyles, TFontStyle)
KVR_ENUM(TFontPitch, fpDefault, fpVariable, fpFixed)
KVR_ENUM(TPenStyle, psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame)
KVR_ENUM(TPenMode, pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot,
         pmMergeNotPen, pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor)
KVR_ENUM(TBrushStyle, bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross,
         bsDiagCross)
using TFontCharset = uint8_t;
using TFontName = std::string;
PTypeInfo TypeInfoTFontCharset(); // tkInteger "TFontCharset", 0..255
PTypeInfo TypeInfoTFontName();    // tkLString "TFontName"

class TGraphicsObject : public TPersistent {
    KVR_CLASS(TGraphicsObject, TPersistent)
public:
    TNotifyEvent OnChange;

protected:
    virtual void Changed();
};

class TFont : public TGraphicsObject {
    KVR_CLASS(TFont, TGraphicsObject)
public:
    TFont() = default;
    ~TFont() override;
    void Assign(TPersistent* source) override;
    // True when assigning `source` would change nothing.
    bool SameAs(const TFont& source) const;

    const std::string& Name() const { return FName; }
    void SetName(const std::string& name);
    int Height() const { return FHeight; }
    void SetHeight(int height);
    // Points at PixelsPerInch: Size = -MulDiv(Height, 72, PixelsPerInch).
    int Size() const;
    void SetSize(int size);
    TFontStyles Style() const { return FStyle; }
    void SetStyle(TFontStyles style);
    TColor Color() const { return FColor; }
    void SetColor(TColor color);
    TFontCharset Charset() const { return FCharset; }
    void SetCharset(TFontCharset charset);
    TFontPitch Pitch() const { return FPitch; }
    void SetPitch(TFontPitch pitch);
    int PixelsPerInch() const { return FPixelsPerInch; }
    void SetPixelsPerInch(int ppi) { FPixelsPerInch = ppi > 0 ? ppi : 96; }

    // The logical font; made on first use and remade after a change. The font owns it.
    HFONT Handle();
    // What the font engine is asked for.
    TFontRequest Request() const;

protected:
    void Changed() override;

private:
    void ReleaseHandle();
    std::string FName = "MS Sans Serif";
    int FHeight = -11;
    TFontStyles FStyle;
    TColor FColor = clWindowText;
    TFontCharset FCharset = DEFAULT_CHARSET;
    TFontPitch FPitch = fpDefault;
    int FPixelsPerInch = 96;
    HFONT FHandle = nullptr;
};

class TPen : public TGraphicsObject {
    KVR_CLASS(TPen, TGraphicsObject)
public:
    TPen() = default;
    ~TPen() override;
    void Assign(TPersistent* source) override;

    TColor Color() const { return FColor; }
    void SetColor(TColor color);
    int Width() const { return FWidth; }
    void SetWidth(int width);
    TPenStyle Style() const { return FStyle; }
    void SetStyle(TPenStyle style);
    TPenMode Mode() const { return FMode; }
    void SetMode(TPenMode mode);
    HPEN Handle();

protected:
    void Changed() override;

private:
    void ReleaseHandle();
    TColor FColor = clBlack;
    int FWidth = 1;
    TPenStyle FStyle = psSolid;
    TPenMode FMode = pmCopy;
    HPEN FHandle = nullptr;
};

class TBitmap;

class TBrush : public TGraphicsObject {
    KVR_CLASS(TBrush, TGraphicsObject)
public:
    TBrush() = default;
    ~TBrush() override;
    // Colour, style and pattern bitmap.
    void Assign(TPersistent* source) override;

    TColor Color() const { return FColor; }
    void SetColor(TColor color);
    TBrushStyle Style() const { return FStyle; }
    void SetStyle(TBrushStyle style);
    // A pattern the brush tiles instead of its colour; not owned. The pattern is copied when the
    // brush's handle is made.
    TBitmap* Bitmap() const { return FBitmap; }
    void SetBitmap(TBitmap* bitmap);
    HBRUSH Handle();

protected:
    void Changed() override;

private:
    void ReleaseHandle();
    TColor FColor = clWhite;
    TBrushStyle FStyle = bsSolid;
    TBitmap* FBitmap = nullptr;
    HBRUSH FHandle = nullptr;
};

// ---- The canvas.
KVR_ENUM(TCanvasStates, csHandleValid, csFontValid, csPenValid, csBrushValid)
KVR_SET(TCanvasState, TCanvasStates)

class TGraphic;

// Copy modes of TCanvas::CopyMode (the raster operations of BitBlt).
constexpr DWORD cmBlackness = BLACKNESS, cmDstInvert = DSTINVERT, cmMergePaint = MERGEPAINT,
                cmNotSrcCopy = NOTSRCCOPY, cmNotSrcErase = NOTSRCERASE, cmPatCopy = PATCOPY,
                cmPatInvert = PATINVERT, cmSrcAnd = SRCAND, cmSrcCopy = SRCCOPY,
                cmSrcErase = SRCERASE, cmSrcInvert = SRCINVERT, cmSrcPaint = SRCPAINT,
                cmWhiteness = WHITENESS;

class TCanvas : public TPersistent {
    KVR_CLASS(TCanvas, TPersistent)
public:
    TCanvas();
    ~TCanvas() override;

    // The DC drawn on. Setting it attaches the canvas to a DC it does not own (0 detaches);
    // reading it on a canvas without one asks CreateHandle, which raises EInvalidOperation
    // for a plain canvas.
    HDC Handle();
    void SetHandle(HDC dc);
    bool HandleAllocated() const { return FHandle != nullptr; }

    TFont* Font() const { return FFont; }
    void SetFont(TFont* font) { FFont->Assign(font); }
    TBrush* Brush() const { return FBrush; }
    void SetBrush(TBrush* brush) { FBrush->Assign(brush); }
    TPen* Pen() const { return FPen; }
    void SetPen(TPen* pen) { FPen->Assign(pen); }
    TPoint PenPos();
    void SetPenPos(TPoint p) { MoveTo(p.X, p.Y); }
    DWORD CopyMode() const { return FCopyMode; }
    void SetCopyMode(DWORD mode) { FCopyMode = mode; }
    TRect ClipRect();

    void FillRect(const TRect& r);
    void FrameRect(const TRect& r);
    void Rectangle(int left, int top, int right, int bottom);
    void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
    void Ellipse(int left, int top, int right, int bottom);
    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    void Polygon(const std::vector<TPoint>& points);
    void Polyline(const std::vector<TPoint>& points);
    TColor Pixels(int x, int y);
    void SetPixels(int x, int y, TColor color);
    void TextOut(int x, int y, const std::string& text);
    // Text clipped to r; with a brush that is not bsClear the whole of r is filled first.
    void TextRect(const TRect& r, int x, int y, const std::string& text);
    int TextWidth(const std::string& text);
    int TextHeight(const std::string& text);
    TSize TextExtent(const std::string& text);
    void Draw(int x, int y, TGraphic* graphic);
    void StretchDraw(const TRect& r, TGraphic* graphic);
    void CopyRect(const TRect& dest, TCanvas* source, const TRect& sourceRect);
    void DrawFocusRect(const TRect& r);

    void Lock() {}
    void Unlock() {}
    bool TryLock() { return true; }

    // A trace that stays attached to every DC this canvas draws on.
    void SetTrace(TDrawTrace* trace);
    TDrawTrace* Trace() const { return FTrace; }

    TNotifyEvent OnChange;
    TNotifyEvent OnChanging;

    // Makes sure the DC exists and has the canvas's objects selected.
    void RequiredState(TCanvasState state);

protected:
    virtual void CreateHandle() {}
    virtual void Changing();
    virtual void Changed();
    // Selects the stock objects back and forgets the DC.
    void DeselectHandles();

private:
    void FontChanged(TObject* sender);
    void PenChanged(TObject* sender);
    void BrushChanged(TObject* sender);
    void CreateFont();
    void CreatePen();
    void CreateBrush();

    HDC FHandle = nullptr;
    TCanvasState FState;
    TFont* FFont;
    TPen* FPen;
    TBrush* FBrush;
    DWORD FCopyMode = SRCCOPY;
    TDrawTrace* FTrace = nullptr;
};

// ---- Graphics.
class TGraphic : public TPersistent {
    KVR_CLASS(TGraphic, TPersistent)
public:
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual void SetWidth(int width) = 0;
    virtual void SetHeight(int height) = 0;
    virtual bool Empty() const = 0;
    // Draws the graphic stretched into r (logical coordinates of the canvas).
    virtual void Draw(TCanvas* canvas, const TRect& r) = 0;
    // EInvalidGraphic for broken or truncated data; the graphic keeps its old content then.
    virtual void LoadFromStream(TStream* stream);
    virtual void SaveToStream(TStream* stream);
    void LoadFromFile(const std::string& fileName);
    void SaveToFile(const std::string& fileName);
    virtual void LoadFromBytes(const uint8_t* data, size_t size) = 0;
    virtual std::vector<uint8_t> SaveToBytes() = 0;
    // The graphic's part of a picture's stored data (form files): by default the file itself;
    // bitmaps and JPEG images put a 32-bit length first, as the platform does.
    virtual void ReadData(const uint8_t* data, size_t size) { LoadFromBytes(data, size); }
    virtual std::vector<uint8_t> WriteData() { return SaveToBytes(); }

    virtual bool Transparent() const { return FTransparent; }
    virtual void SetTransparent(bool value);
    bool Modified() const { return FModified; }
    void SetModified(bool value) { FModified = value; }

    TNotifyEvent OnChange;

protected:
    virtual void Changed();

private:
    bool FTransparent = false;
    bool FModified = false;
};
using TGraphicClass = TClass;

KVR_ENUM(TTransparentMode, tmAuto, tmFixed)
KVR_ENUM(TPixelFormat, pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit,
         pfCustom)

class TBitmap : public TGraphic {
    KVR_CLASS(TBitmap, TGraphic)
public:
    TBitmap();
    ~TBitmap() override;
    // A bitmap (a deep copy), or any other graphic drawn onto a bitmap of its size.
    void Assign(TPersistent* source) override;

    int Width() const override;
    int Height() const override;
    void SetWidth(int width) override;
    void SetHeight(int height) override;
    // New areas are white; what was there stays at the top left.
    void SetSize(int width, int height);
    bool Empty() const override;
    void Draw(TCanvas* canvas, const TRect& r) override;
    // BMP files (1 to 32 bits per pixel, RLE and bit-field ones too) in; out, the file as it was
    // read while the pixels are unchanged (a form's glyph saves back as it was), else 24-bit BMP.
    void LoadFromBytes(const uint8_t* data, size_t size) override;
    std::vector<uint8_t> SaveToBytes() override;
    void ReadData(const uint8_t* data, size_t size) override;
    std::vector<uint8_t> WriteData() override;
    // A BITMAP resource of the module; EResNotFound when it has none of that name.
    void LoadFromResourceName(HINSTANCE instance, const std::string& name);
    void LoadFromResourceID(HINSTANCE instance, int id);
    void SaveToPNG(const std::string& fileName);

    TCanvas* Canvas();
    // The bitmap owns its handle; setting one frees the previous handle and takes the new one.
    HBITMAP Handle();
    void SetHandle(HBITMAP handle);
    // Gives up the handle: the caller owns it, the bitmap is empty afterwards.
    HBITMAP ReleaseHandle();
    bool HandleAllocated() const { return FHandle != nullptr; }

    // The pixels; TPixel is 0x00RRGGBB.
    TSurface& Surface();
    TPixel* ScanLine(int row);

    TColor TransparentColor() const;
    void SetTransparentColor(TColor color);
    TTransparentMode TransparentMode() const { return FTransparentMode; }
    void SetTransparentMode(TTransparentMode mode);
    TPixelFormat PixelFormat() const { return FPixelFormat; }
    void SetPixelFormat(TPixelFormat format) { FPixelFormat = format; }
    bool Monochrome() const { return FPixelFormat == pf1bit; }

    // Called by the bitmap's canvas and by SetHandle.
    void FreeContext();

private:
    HBITMAP FHandle = nullptr;
    TCanvas* FCanvas = nullptr;
    TColor FTransparentColor = clDefault;
    TTransparentMode FTransparentMode = tmAuto;
    TPixelFormat FPixelFormat = pf32bit;
    // The file last read, and the size and a hash of the pixels it decoded to.
    std::vector<uint8_t> FReadBytes;
    uint64_t FReadHash = 0;
    int FReadWidth = 0, FReadHeight = 0;
};

class TIcon : public TGraphic {
    KVR_CLASS(TIcon, TGraphic)
public:
    TIcon();
    void Assign(TPersistent* source) override;
    int Width() const override { return FImage.Width; }
    int Height() const override { return FImage.Height; }
    // Icons have the size they were read with.
    void SetWidth(int width) override;
    void SetHeight(int height) override;
    bool Empty() const override { return FImage.Pixels.empty(); }
    // Transparent pixels (mask 0) leave the canvas untouched.
    void Draw(TCanvas* canvas, const TRect& r) override;
    void LoadFromBytes(const uint8_t* data, size_t size) override;
    std::vector<uint8_t> SaveToBytes() override;

    const TSurface& Surface() const { return FImage; }
    const std::vector<uint8_t>& Mask() const { return FMask; }

private:
    TSurface FImage;
    std::vector<uint8_t> FMask;
    std::vector<uint8_t> FData; // the file as read, written back unchanged
};

class TPicture : public TPersistent {
    KVR_CLASS(TPicture, TPersistent)
public:
    TPicture() = default;
    ~TPicture() override;
    // A picture or a graphic: a deep copy of its graphic; nullptr empties the picture.
    void Assign(TPersistent* source) override;

    TGraphic* Graphic() const { return FGraphic; }
    // Holds a copy of the graphic (nullptr empties).
    void SetGraphic(TGraphic* graphic);
    // The held bitmap; a picture that holds something else is emptied and given a new one.
    TBitmap* Bitmap();
    void SetBitmap(TBitmap* bitmap) { SetGraphic(bitmap); }
    TIcon* Icon();
    void SetIcon(TIcon* icon) { SetGraphic(icon); }
    int Width() const { return FGraphic ? FGraphic->Width() : 0; }
    int Height() const { return FGraphic ? FGraphic->Height() : 0; }

    // By extension (.bmp, .ico, .jpg/.jpeg and the registered formats); EInvalidGraphic for an
    // unknown one.
    void LoadFromFile(const std::string& fileName);
    void SaveToFile(const std::string& fileName);
    // The stored form of the picture ("Picture.Data" in form files): the graphic's class name
    // (one length byte, then the name) followed by the graphic's data. EReadError for data
    // that names no known graphic class or does not decode.
    void ReadData(const uint8_t* data, size_t size);
    std::vector<uint8_t> WriteData() const;

    static void RegisterFileFormat(const std::string& extension, const std::string& description,
                                   TGraphicClass graphicClass);
    static void UnregisterGraphicClass(TGraphicClass graphicClass);
    // The class of a file extension (without the dot, case-insensitive); nullptr when unknown.
    static TGraphicClass FileFormatClass(const std::string& extension);

    TNotifyEvent OnChange;

protected:
    virtual void Changed(TObject* sender);

private:
    void Take(TGraphic* graphic);
    TGraphic* FGraphic = nullptr;
};

namespace kvr_detail {
// The length-prefixed data of bitmaps and JPEG images in pictures' stored data.
void ReadSizedData(TGraphic* graphic, const uint8_t* data, size_t size);
std::vector<uint8_t> WriteSizedData(const std::vector<uint8_t>& bytes);
} // namespace kvr_detail

// ---- PNG output of any surface (rendering for people and tests).
void SaveSurfaceToPNG(const TSurface& surface, const std::string& fileName);

#pragma GCC visibility pop
