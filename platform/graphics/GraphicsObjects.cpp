// Fonts, pens and brushes: the logical objects a canvas selects into its DC.
#include <cstring>
#include <functional>
#include <unordered_map>

#include "graphics/Graphics.h"
#include "winapi/WinGdiInternal.h"

// Implements the fonts, pens and brushes, which hold plain settings and make their GDI handle only
// when Handle() is called. A setter that really changes something stores the value and calls
// Changed, which tells OnChange and drops the handle, so the next Handle() call builds one from
// the new settings. A font's colour is the exception, as it leaves the handle alone. Pens and
// brushes own their handles singly, while equal fonts share one through a counted table common to
// the process. Listeners are told before an old handle is released, so they can deselect it first.
KVR_IMPLEMENT_CLASS(TGraphicsObject, TPersistent) {}

void TGraphicsObject::Changed() {
    if (OnChange) OnChange(this);
}

// ---- TFont

KVR_IMPLEMENT_CLASS(TFont, TGraphicsObject) {
    // Size is marked as not stored because it is computed from Height, which holds the real value.
    info.Properties = {
        Prop<&TFont::Charset, &TFont::SetCharset>("Charset", TypeInfoTFontCharset()),
        Prop<&TFont::Color, &TFont::SetColor>("Color", TypeInfoTColor()),
        Prop<&TFont::Height, &TFont::SetHeight>("Height"),
        Prop<&TFont::Name, &TFont::SetName>("Name", TypeInfoTFontName()),
        Prop<&TFont::Pitch, &TFont::SetPitch>("Pitch").WithDefault(fpDefault),
        Prop<&TFont::Size, &TFont::SetSize>("Size").Stored(false),
        Prop<&TFont::Style, &TFont::SetStyle>("Style"),
    };
}

namespace {
// Fonts that describe the same logical font share its handle, as the controls of a form mostly
// do: one handle for a thousand labels, not a thousand.
struct TFontKey {
    std::string Name;
    // The colour is left out on purpose: two fonts that differ only in colour use the same handle.
    // Anything new that affects the logical font must be added to the key, or different fonts
    // would share a handle.
    int64_t Rest; // height, styles, charset and pitch
    bool operator==(const TFontKey&) const = default;
};
struct TFontKeyHash {
    // Equal keys give equal hashes, as both fields take part in the comparison too; colliding keys
    // are told apart by operator==.
    size_t operator()(const TFontKey& k) const {
        return std::hash<std::string>()(k.Name) ^ (std::hash<int64_t>()(k.Rest) * 31);
    }
};
struct TSharedFonts {
    struct TUse {
        // Points at the key stored inside ByKey. Map nodes do not move on a rehash, so it stays
        // valid until that entry is erased.
        const TFontKey* Key;
        // How many TFont objects hold the handle now.
        int Count;
    };
    // The two maps go together: a handle is entered in both by TFont::Handle and removed from both
    // when its last user lets go.
    std::unordered_map<TFontKey, HFONT, TFontKeyHash> ByKey;
    std::unordered_map<HFONT, TUse> Uses;
};
// Left to the end of the process: a font in a static of a library may go after this file's.
TSharedFonts& SharedFonts() {
    static auto* fonts = new TSharedFonts;
    return *fonts;
}

// Gives back one use of a shared font. A null handle, or one the table does not know, is ignored.
// With two users the count drops from 2 to 1 and the font stays; the next release brings it to 0
// and deletes it.
void ReleaseSharedFont(HFONT font) {
    if (!font) return;
    TSharedFonts& shared = SharedFonts();
    auto use = shared.Uses.find(font);
    if (use == shared.Uses.end()) return;
    if (--use->second.Count > 0) return;
    // The key is reached through the Uses entry, so ByKey has to be cleared first. After this line
    // the pointer is stale and the entry holding it goes next.
    shared.ByKey.erase(*use->second.Key);
    shared.Uses.erase(use);
    DeleteObject(font);
}
} // namespace

TFont::~TFont() {
    ReleaseHandle();
}

// Gives up this font's share without telling OnChange; other fonts with the same settings keep the
// handle.
void TFont::ReleaseHandle() {
    ReleaseSharedFont(FHandle);
    FHandle = nullptr;
}

void TFont::Changed() {
    // Whoever measures while told of the change gets a handle of the new font; the old one
    // goes only after those who have it selected (a canvas, on OnChange) let go of it.
    HFONT old = FHandle;
    FHandle = nullptr;
    inherited::Changed();
    // If the key did not change, as when Assign brings only a new colour, a listener calling
    // Handle() finds the old entry still in the table. The count goes from 1 to 2 and this release
    // takes it back to 1, so the handle survives.
    ReleaseSharedFont(old);
}

// Assigning a font to itself does nothing, while another font causes a change notice even when all
// its values are equal; SameAs can tell beforehand. A source that is no TFont, null included, goes
// to the inherited method.
void TFont::Assign(TPersistent* source) {
    if (TFont* f = dynamic_cast<TFont*>(source)) {
        if (f == this) return;
        FName = f->FName;
        // The target keeps its own PixelsPerInch and the height is scaled to it: -12 at 96 becomes
        // -18 at 144.
        FHeight = MulDiv(f->FHeight, FPixelsPerInch, f->FPixelsPerInch);
        FStyle = f->FStyle;
        FColor = f->FColor;
        FCharset = f->FCharset;
        FPitch = f->FPitch;
        Changed();
        return;
    }
    inherited::Assign(source);
}

bool TFont::SameAs(const TFont& source) const {
    return FName == source.FName &&
           FHeight == MulDiv(source.FHeight, FPixelsPerInch, source.FPixelsPerInch) &&
           FStyle == source.FStyle && FColor == source.FColor && FCharset == source.FCharset &&
           FPitch == source.FPitch;
}

// An empty name is ignored, so the font keeps the one it has.
void TFont::SetName(const std::string& name) {
    if (name.empty() || name == FName) return;
    FName = name;
    Changed();
}

void TFont::SetHeight(int height) {
    if (height == FHeight) return;
    FHeight = height;
    Changed();
}

// The sign is turned because a negative height means a positive point size. A height of -11 at 96
// gives -8.25, rounded to -8, so the size is 8. SetSize(8) goes back through 10.67 to -11.
int TFont::Size() const {
    return -MulDiv(FHeight, 72, FPixelsPerInch);
}
void TFont::SetSize(int size) {
    SetHeight(-MulDiv(size, FPixelsPerInch, 72));
}

void TFont::SetStyle(TFontStyles style) {
    if (style == FStyle) return;
    FStyle = style;
    Changed();
}

void TFont::SetColor(TColor color) {
    if (color == FColor) return;
    FColor = color;
    // The colour is not part of the logical font: the handle stays.
    inherited::Changed();
}

void TFont::SetCharset(TFontCharset charset) {
    if (charset == FCharset) return;
    FCharset = charset;
    Changed();
}

void TFont::SetPitch(TFontPitch pitch) {
    if (pitch == FPitch) return;
    FPitch = pitch;
    Changed();
}

TFontRequest TFont::Request() const {
    TFontRequest r;
    r.Name = FName;
    r.Height = FHeight;
    r.Bold = FStyle.Contains(fsBold);
    r.Italic = FStyle.Contains(fsItalic);
    r.Underline = FStyle.Contains(fsUnderline);
    r.StrikeOut = FStyle.Contains(fsStrikeOut);
    return r;
}

// Returns the handle already held, else joins a shared one with the same key, else creates a font
// and enters it in the table. Either way this font holds exactly one use, which Changed or the
// destructor gives back.
HFONT TFont::Handle() {
    if (FHandle) return FHandle;
    const int64_t styles = (FStyle.Contains(fsBold) ? 1 : 0) | (FStyle.Contains(fsItalic) ? 2 : 0) |
                           (FStyle.Contains(fsUnderline) ? 4 : 0) |
                           (FStyle.Contains(fsStrikeOut) ? 8 : 0);
    // Packs the height into the upper 32 bits, the styles from bit 16, the charset from bit 8 and
    // the pitch below. A bold font of height -11 with charset 1 and pitch 0 gives
    // 0xFFFFFFF500010100.
    TFontKey key{FName, (static_cast<int64_t>(static_cast<uint32_t>(FHeight)) << 32) |
                            (styles << 16) | (static_cast<int64_t>(FCharset) << 8) |
                            static_cast<int64_t>(FPitch)};
    TSharedFonts& shared = SharedFonts();
    if (auto found = shared.ByKey.find(key); found != shared.ByKey.end()) {
        ++shared.Uses[found->second].Count;
        return FHandle = found->second;
    }
    {
        LOGFONT log;
        log.lfHeight = FHeight;
        log.lfWeight = FStyle.Contains(fsBold) ? FW_BOLD : FW_NORMAL;
        log.lfItalic = FStyle.Contains(fsItalic);
        log.lfUnderline = FStyle.Contains(fsUnderline);
        log.lfStrikeOut = FStyle.Contains(fsStrikeOut);
        log.lfCharSet = FCharset;
        log.lfPitchAndFamily = FPitch == fpFixed      ? FIXED_PITCH
                               : FPitch == fpVariable ? VARIABLE_PITCH
                                                      : DEFAULT_PITCH;
        std::strncpy(log.lfFaceName, FName.c_str(), LF_FACESIZE - 1);
        FHandle = CreateFontIndirect(&log);
        // The engine gets the full name even when it is longer than a LOGFONT holds.
        kvr_detail::AsFont(FHandle)->Request.Name = FName;
    }
    // The local key is moved away here, so the next line takes the address of the key inside the
    // map.
    auto entry = shared.ByKey.emplace(std::move(key), FHandle).first;
    shared.Uses[FHandle] = {&entry->first, 1};
    return FHandle;
}

// ---- TPen

KVR_IMPLEMENT_CLASS(TPen, TGraphicsObject) {
    // The defaults repeat the field initialisers of the class, and the two have to be changed
    // together.
    info.Properties = {
        Prop<&TPen::Color, &TPen::SetColor>("Color", TypeInfoTColor()).WithDefault(clBlack),
        Prop<&TPen::Mode, &TPen::SetMode>("Mode").WithDefault(pmCopy),
        Prop<&TPen::Style, &TPen::SetStyle>("Style").WithDefault(psSolid),
        Prop<&TPen::Width, &TPen::SetWidth>("Width").WithDefault(1),
    };
}

TPen::~TPen() {
    ReleaseHandle();
}

void TPen::ReleaseHandle() {
    if (FHandle) DeleteObject(FHandle);
    FHandle = nullptr;
}

// The old handle stays in place while OnChange runs and is deleted only afterwards, so a canvas
// that has it selected can let go of it.
void TPen::Changed() {
    inherited::Changed();
    ReleaseHandle();
}

void TPen::Assign(TPersistent* source) {
    if (TPen* p = dynamic_cast<TPen*>(source)) {
        if (p == this) return;
        FColor = p->FColor;
        FWidth = p->FWidth;
        FStyle = p->FStyle;
        FMode = p->FMode;
        Changed();
        return;
    }
    inherited::Assign(source);
}

void TPen::SetColor(TColor color) {
    if (color == FColor) return;
    FColor = color;
    Changed();
}
void TPen::SetWidth(int width) {
    // Clamped before the comparison, so -3 on a pen of width 0 counts as no change.
    if (width < 0) width = 0;
    if (width == FWidth) return;
    FWidth = width;
    Changed();
}
void TPen::SetStyle(TPenStyle style) {
    if (style == FStyle) return;
    FStyle = style;
    Changed();
}
void TPen::SetMode(TPenMode mode) {
    if (mode == FMode) return;
    FMode = mode;
    Changed();
}

HPEN TPen::Handle() {
    if (!FHandle) {
        // Indexed by TPenStyle, so the order must follow the enum: psClear is 5 and picks PS_NULL.
        static const int styles[] = {PS_SOLID,      PS_DASH, PS_DOT,        PS_DASHDOT,
                                     PS_DASHDOTDOT, PS_NULL, PS_INSIDEFRAME};
        // A system colour is resolved now, and the handle keeps that RGB value until a change
        // drops it.
        FHandle = CreatePen(styles[FStyle], FWidth, static_cast<COLORREF>(ColorToRGB(FColor)));
        auto* pen = static_cast<kvr_detail::TGdiPen*>(FHandle);
        // The pen also carries the colour as it was set, before ColorToRGB resolved it.
        pen->Named = true;
        pen->Name = FColor;
    }
    return FHandle;
}

// ---- TBrush

KVR_IMPLEMENT_CLASS(TBrush, TGraphicsObject) {
    info.Properties = {
        Prop<&TBrush::Color, &TBrush::SetColor>("Color", TypeInfoTColor()).WithDefault(clWhite),
        Prop<&TBrush::Style, &TBrush::SetStyle>("Style").WithDefault(bsSolid),
    };
}

TBrush::~TBrush() {
    ReleaseHandle();
}

void TBrush::ReleaseHandle() {
    if (FHandle) DeleteObject(FHandle);
    FHandle = nullptr;
}

// As with pens, listeners hear of the change while the old handle still exists.
void TBrush::Changed() {
    inherited::Changed();
    ReleaseHandle();
}

void TBrush::Assign(TPersistent* source) {
    if (TBrush* b = dynamic_cast<TBrush*>(source)) {
        if (b == this) return;
        FColor = b->FColor;
        FStyle = b->FStyle;
        // Only the pointer is copied: both brushes then refer to one bitmap that neither of them
        // owns.
        FBitmap = b->FBitmap;
        Changed();
        return;
    }
    inherited::Assign(source);
}

void TBrush::SetColor(TColor color) {
    // The same colour still counts as a change on a clear brush: a white brush set to bsClear
    // turns solid again when given white. Hatched styles keep their style.
    if (color == FColor && FStyle != bsClear) return;
    FColor = color;
    // Giving a clear brush a colour makes it solid, as the platform does.
    if (FStyle == bsClear) FStyle = bsSolid;
    Changed();
}

void TBrush::SetStyle(TBrushStyle style) {
    if (style == FStyle) return;
    FStyle = style;
    Changed();
}

void TBrush::SetBitmap(TBitmap* bitmap) {
    // Compares pointers only, so setting the same bitmap again after redrawing it does not renew
    // the pattern in an existing handle.
    if (bitmap == FBitmap) return;
    FBitmap = bitmap;
    Changed();
}

HBRUSH TBrush::Handle() {
    if (!FHandle) {
        const COLORREF color = static_cast<COLORREF>(ColorToRGB(FColor));
        // A bitmap that is not empty wins over the style, even over bsClear; an empty one is
        // passed over and the style decides.
        if (FBitmap && !FBitmap->Empty()) {
            FHandle = CreatePatternBrush(FBitmap->Handle());
        } else if (FStyle == bsSolid) {
            FHandle = CreateSolidBrush(color);
        } else if (FStyle == bsClear) {
            LOGBRUSH lb;
            lb.lbStyle = BS_NULL;
            FHandle = CreateBrushIndirect(&lb);
        } else {
            // Relies on both lists having the same order from horizontal on: bsCross is 6, and 6 -
            // 2 + 0 gives 4, which is HS_CROSS.
            FHandle = CreateHatchBrush(FStyle - bsHorizontal + HS_HORIZONTAL, color);
        }
        auto* brush = kvr_detail::AsBrush(FHandle);
        brush->Named = true;
        // Set for each kind of brush, including pattern and clear ones, whose handles are made
        // without the colour.
        brush->Name = FColor;
    }
    return FHandle;
}
