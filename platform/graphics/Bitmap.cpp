// Graphic classes: TGraphic, TBitmap (with its canvas), TIcon, TPicture.
#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "classes/Streams.h"
#include "graphics/Graphics.h"
#include "raster/codecs/ImageCodecs.h"
#include "rtl/FileAccess.h"
#include "winapi/WinGdiInternal.h"

namespace {

// No picture format the platform reads comes near this; a larger file is no picture of ours.
constexpr uint64_t kMaxPictureFileSize = 64 * kMiB;

// The size limit goes to ReadFileLimited, so an oversized file is refused there and not after the
// copy into a vector.
std::vector<uint8_t> ReadFileBytes(const std::string& fileName) {
    const std::string bytes = ReadFileLimited(fileName, kMaxPictureFileSize, "picture file");
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// An existing file is truncated on opening, so callers must have the complete bytes ready before
// they call this.
void WriteFileBytes(const std::string& fileName, const std::vector<uint8_t>& bytes) {
    std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
    if (!out) throw EFCreateError("Cannot create file \"" + fileName + "\"");
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // This catches a failed write on the stream. What is still buffered is flushed later, when the
    // stream closes.
    if (!out) throw EWriteError("Cannot write file \"" + fileName + "\"");
}

// Returns the extension in lower case and without its dot, the form FileFormats stores:
// "a/Pic.BMP" gives "bmp". A dot that belongs to a directory does not count, so "a.b/pic" gives an
// empty string.
std::string Extension(const std::string& fileName) {
    const size_t dot = fileName.find_last_of('.');
    const size_t slash = fileName.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    return LowerCase(fileName.substr(dot + 1));
}

// Low byte first, as BMP headers and the length field of stored data need it: 0x1234 becomes 34
// 12.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
// The low half goes first, which keeps the whole value little-endian: 0x12345678 becomes 78 56 34
// 12.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// A 24-bit bottom-up BMP file.
std::vector<uint8_t> EncodeBmp(const TSurface& s) {
    // BMP rows are padded to a multiple of four bytes. A width of 5 needs 15 bytes: (15 + 3) & ~3
    // is 16, so one byte of padding follows; a width of 4 needs 12 and gets none.
    const uint32_t stride = (static_cast<uint32_t>(s.Width) * 3 + 3) & ~3u;
    const uint32_t imageSize = stride * static_cast<uint32_t>(s.Height);
    std::vector<uint8_t> out;
    out.reserve(54 + imageSize);
    out.push_back('B');
    out.push_back('M');
    // The file size: 14 bytes of file header, 40 of info header, then the pixels.
    Put32(out, 54 + imageSize);
    Put32(out, 0);
    // The offset of the pixels, directly after both headers, as a 24-bit file has no palette.
    Put32(out, 54);
    Put32(out, 40);
    Put32(out, static_cast<uint32_t>(s.Width));
    // A positive height tells readers that the rows are stored bottom-up, which the loop below
    // must match.
    Put32(out, static_cast<uint32_t>(s.Height));
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, 0);
    Put32(out, imageSize);
    // The resolution in pixels per metre, across and down; 3780 is about 96 dots per inch.
    Put32(out, 3780);
    Put32(out, 3780);
    Put32(out, 0);
    Put32(out, 0);
    // The surface keeps its top row at index 0, so the rows are written from the last one back.
    for (int y = s.Height - 1; y >= 0; --y) {
        const TPixel* row = s.Row(y);
        for (int x = 0; x < s.Width; ++x) {
            // The low byte goes first, giving the blue, green, red order of BMP. Bits above the
            // lowest 24 are not written.
            out.push_back(static_cast<uint8_t>(row[x]));
            out.push_back(static_cast<uint8_t>(row[x] >> 8));
            out.push_back(static_cast<uint8_t>(row[x] >> 16));
        }
        // The count starts at the bytes the row really used and fills up to the stride computed
        // above.
        for (uint32_t pad = static_cast<uint32_t>(s.Width) * 3; pad < stride; ++pad)
            out.push_back(0);
    }
    return out;
}

constexpr TPixel White = 0xFFFFFF;

// FNV-1a over the pixels: whether a bitmap still holds what its file decoded to.
uint64_t PixelHash(const TSurface& s) {
    uint64_t h = 1469598103934665603ull;
    for (TPixel p : s.Pixels) {
        h ^= p;
        h *= 1099511628211ull;
    }
    return h;
}

// A canvas over its bitmap: the DC is made when first needed and freed when the bitmap's
// handle changes.
class TBitmapCanvas : public TCanvas {
public:
    explicit TBitmapCanvas(TBitmap* bitmap) : FBitmap(bitmap) {}
    // The DC has to be deleted here: the base destructor merely lets go of its handle and does not
    // delete it.
    ~TBitmapCanvas() override { FreeContext(); }
    // Reports the class as plain TCanvas, so class checks do not see this private helper.
    TClass ClassType() const override { return TCanvas::StaticClass(); }

    // Undoes CreateHandle. HandleAllocated is asked first because Handle would otherwise create a
    // DC just to delete it. After this the canvas stays usable: the next call that needs a handle
    // goes through CreateHandle again.
    void FreeContext() {
        HDC dc = HandleAllocated() ? Handle() : nullptr;
        if (!dc) return;
        // This must precede DeleteDC, since the base class uses the DC to select the stock pen,
        // brush and font back.
        SetHandle(nullptr);
        // The bitmap has to leave the DC before its owner deletes or hands over the bitmap handle.
        SelectObject(dc, FOldBitmap);
        DeleteDC(dc);
    }

protected:
    // Reached from TCanvas::RequiredState when no DC is set. The bitmap previously selected is
    // kept, so that FreeContext can put it back.
    void CreateHandle() override {
        HDC dc = CreateCompatibleDC(nullptr);
        FOldBitmap = SelectObject(dc, FBitmap->Handle());
        SetHandle(dc);
    }

private:
    TBitmap* FBitmap;
    HGDIOBJ FOldBitmap = nullptr;
};

} // namespace

// ---- TGraphic

KVR_IMPLEMENT_CLASS(TGraphic, TPersistent) {}

void TGraphic::Changed() {
    // Set before the event, so a handler already sees the graphic as modified.
    FModified = true;
    if (OnChange) OnChange(this);
}

void TGraphic::SetTransparent(bool value) {
    if (value == FTransparent) return;
    FTransparent = value;
    Changed();
}

// Reads everything from the current position to the end of the stream, so the graphic must be the
// last thing in it. The bytes then go to the LoadFromBytes of the concrete class.
void TGraphic::LoadFromStream(TStream* stream) {
    if (!stream) throw EInvalidGraphic("No stream to read the graphic from");
    const int64_t size = stream->Size() - stream->Position();
    // A limit of 1 GiB, which also keeps the size within the int32_t that ReadBuffer is given
    // below.
    if (size < 0 || size > (int64_t(1) << 30))
        throw EInvalidGraphic("The graphic's data is too large");
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (size) stream->ReadBuffer(bytes.data(), static_cast<int32_t>(size));
    LoadFromBytes(bytes.data(), bytes.size());
}

void TGraphic::SaveToStream(TStream* stream) {
    if (!stream) throw EInvalidGraphic("No stream to write the graphic to");
    // The bytes are made before anything is written, so a graphic that refuses to save leaves the
    // stream as it was.
    const std::vector<uint8_t> bytes = SaveToBytes();
    if (!bytes.empty()) stream->WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
}

void TGraphic::LoadFromFile(const std::string& fileName) {
    const std::vector<uint8_t> bytes = ReadFileBytes(fileName);
    // An invalid picture is reported again with its file name in front. Errors from reading the
    // file lie outside the try block and pass through unchanged.
    try {
        LoadFromBytes(bytes.data(), bytes.size());
    } catch (const EInvalidGraphic& e) {
        throw EInvalidGraphic(fileName + ": " + e.Message());
    }
}

void TGraphic::SaveToFile(const std::string& fileName) {
    // SaveToBytes runs before the file is opened, so when it throws, as an empty icon does, an
    // existing file is not truncated.
    WriteFileBytes(fileName, SaveToBytes());
}

// ---- TBitmap

KVR_IMPLEMENT_CLASS(TBitmap, TGraphic) {}

TBitmap::TBitmap() = default;

TBitmap::~TBitmap() {
    // The canvas goes first: its destructor selects the bitmap out of the DC, after which the
    // handle can be deleted.
    if (FCanvas) {
        FCanvas->Free();
        FCanvas = nullptr;
    }
    if (FHandle) DeleteObject(FHandle);
}

// Made on first use as a bitmap of 0 by 0 with 32 bits per pixel, so Surface has an object to
// refer to even for a bitmap that was never given a size.
HBITMAP TBitmap::Handle() {
    if (!FHandle) FHandle = CreateBitmap(0, 0, 1, 32, nullptr);
    return FHandle;
}

TSurface& TBitmap::Surface() {
    return *GetBitmapSurface(Handle());
}

// Row 0 is the top row. Writing through the pointer raises no change event, but SaveToBytes still
// notices the new pixels by their hash.
TPixel* TBitmap::ScanLine(int row) {
    TSurface& s = Surface();
    if (row < 0 || row >= s.Height) throw EInvalidGraphicOperation("Scan line index out of range");
    return s.Row(row);
}

void TBitmap::FreeContext() {
    if (FCanvas) static_cast<TBitmapCanvas*>(FCanvas)->FreeContext();
}

// The bitmap takes ownership of the handle and deletes the one it held. The context is freed
// first, because the old handle may still be selected in the canvas's DC.
void TBitmap::SetHandle(HBITMAP handle) {
    if (handle == FHandle) return;
    FreeContext();
    if (FHandle) DeleteObject(FHandle);
    FHandle = handle;
    Changed();
}

// Ownership passes to the caller. The bitmap then counts as empty, with a width and height of 0,
// and no change event is raised.
HBITMAP TBitmap::ReleaseHandle() {
    FreeContext();
    HBITMAP handle = FHandle;
    FHandle = nullptr;
    return handle;
}

// The canvas is created on first use and belongs to the bitmap; callers must not free it. Drawing
// on it marks the bitmap as modified.
TCanvas* TBitmap::Canvas() {
    if (!FCanvas) {
        FCanvas = CreateObject<TBitmapCanvas>(this);
        FCanvas->OnChange = [this](TObject*) { SetModified(true); };
    }
    return FCanvas;
}

// Looks at the handle field directly, so asking for the size does not create a handle.
int TBitmap::Width() const {
    return FHandle ? GetBitmapSurface(FHandle)->Width : 0;
}
int TBitmap::Height() const {
    return FHandle ? GetBitmapSurface(FHandle)->Height : 0;
}
bool TBitmap::Empty() const {
    return Width() == 0 || Height() == 0;
}

// Keeps the pixels that fit both sizes, anchored at the top left, and fills new area with white.
// Negative sizes count as 0, and an unchanged size does nothing, not even raise the event.
void TBitmap::SetSize(int width, int height) {
    width = std::max(0, width);
    height = std::max(0, height);
    if (width == Width() && height == Height()) return;
    // The product is taken in 64 bits so that it cannot overflow. 16384 x 16384 is exactly the
    // limit of 2^28 pixels and passes; 16385 x 16384 throws.
    if (static_cast<int64_t>(width) * height > (int64_t(1) << 28))
        throw EOutOfResources(std::string("Bitmap of ") + IntToStr(width) + " x " +
                              IntToStr(height) + " is too large");
    TSurface& s = Surface();
    TSurface resized(width, height, White);
    // Copies the overlap alone: going from 10 x 4 to 6 x 8 copies 4 rows of 6 pixels and leaves
    // the lower 4 rows white.
    for (int y = 0; y < std::min(height, s.Height); ++y)
        std::copy(s.Row(y), s.Row(y) + std::min(width, s.Width), resized.Row(y));
    s = std::move(resized); // the DC keeps pointing at the same surface object
    Changed();
}

void TBitmap::SetWidth(int width) {
    SetSize(width, Height());
}
void TBitmap::SetHeight(int height) {
    SetSize(Width(), height);
}

// A fixed colour wins unless it is clDefault. An empty bitmap has no pixel to take the colour from
// and answers clDefault.
TColor TBitmap::TransparentColor() const {
    if (FTransparentMode == tmFixed && FTransparentColor != clDefault) return FTransparentColor;
    if (!FHandle || Empty()) return clDefault;
    // Automatic: the bottom-left pixel.
    const TSurface& s = *GetBitmapSurface(FHandle);
    // The last row is the bottom one, as the surface is stored top-down.
    const TPixel p = s.Row(s.Height - 1)[0];
    return static_cast<TColor>(PixelToColorRef(p));
}

// Setting clDefault switches back to the automatic colour; another colour also makes the mode
// fixed.
void TBitmap::SetTransparentColor(TColor color) {
    FTransparentColor = color;
    FTransparentMode = color == clDefault ? tmAuto : tmFixed;
    Changed();
}

// The stored colour is kept when the mode turns automatic, so returning to tmFixed brings it back.
void TBitmap::SetTransparentMode(TTransparentMode mode) {
    if (mode == FTransparentMode) return;
    FTransparentMode = mode;
    Changed();
}

void TBitmap::Assign(TPersistent* source) {
    if (!source) {
        SetSize(0, 0);
        return;
    }
    if (TBitmap* b = dynamic_cast<TBitmap*>(source)) {
        if (b == this) return;
        FreeContext();
        // Copies the pixels into this bitmap's own surface, so both bitmaps keep separate handles.
        Surface() = b->Surface();
        // The bytes read from the file travel with their hash and size, so an unchanged copy still
        // saves as the original file.
        FReadBytes = b->FReadBytes;
        FReadHash = b->FReadHash;
        FReadWidth = b->FReadWidth;
        FReadHeight = b->FReadHeight;
        FTransparentColor = b->FTransparentColor;
        FTransparentMode = b->FTransparentMode;
        FPixelFormat = b->FPixelFormat;
        SetTransparent(b->Transparent());
        Changed();
        return;
    }
    if (TGraphic* g = dynamic_cast<TGraphic*>(source)) {
        // Other graphics are drawn onto a bitmap of their size. White is painted first, because
        // SetSize keeps old pixels and a masked icon does not cover its whole area. The canvas
        // brush stays solid white afterwards.
        SetSize(g->Width(), g->Height());
        Canvas()->Brush()->SetColor(clWhite);
        Canvas()->Brush()->SetStyle(bsSolid);
        Canvas()->FillRect(Rect(0, 0, Width(), Height()));
        Canvas()->Draw(0, 0, g);
        Changed();
        return;
    }
    inherited::Assign(source);
}

// Three ways to draw: transparent bitmaps leave out the key colour and ignore the copy mode, a
// plain copy draws the surface directly, and other copy modes go through StretchBlt, which needs
// this bitmap's own DC.
void TBitmap::Draw(TCanvas* canvas, const TRect& r) {
    if (!canvas || Empty()) return;
    HDC dc = canvas->Handle();
    const TSurface& s = Surface();
    if (Transparent()) {
        const TPixel key = ColorRefToPixel(ColorToRGB(TransparentColor()));
        kvr_detail::DrawSurface(dc, r, s, Rect(0, 0, s.Width, s.Height), nullptr, &key,
                                "DrawBitmap");
    } else if (canvas->CopyMode() == SRCCOPY) {
        kvr_detail::DrawSurface(dc, r, s, Rect(0, 0, s.Width, s.Height), nullptr, nullptr,
                                "DrawBitmap");
    } else {
        StretchBlt(dc, r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top, Canvas()->Handle(), 0, 0,
                   s.Width, s.Height, canvas->CopyMode());
    }
}

void TBitmap::LoadFromBytes(const uint8_t* data, size_t size) {
    // Decoding comes before any change, so data that fails to decode leaves the old picture in
    // place.
    TDecodedImage image = DecodeBmp(data, size, true);
    FreeContext();
    // The source bytes are kept with the hash and size of what they decoded to; SaveToBytes
    // compares these with the current surface.
    FReadBytes.assign(data, data + size);
    FReadHash = PixelHash(image.Pixels);
    FReadWidth = image.Pixels.Width;
    FReadHeight = image.Pixels.Height;
    Surface() = std::move(image.Pixels);
    // Records the depth of the file. A depth not listed is treated as 32 bits.
    switch (image.BitsPerPixel) {
    case 1:
        FPixelFormat = pf1bit;
        break;
    case 4:
        FPixelFormat = pf4bit;
        break;
    case 8:
        FPixelFormat = pf8bit;
        break;
    case 16:
        FPixelFormat = pf16bit;
        break;
    case 24:
        FPixelFormat = pf24bit;
        break;
    default:
        FPixelFormat = pf32bit;
        break;
    }
    Changed();
}

// An untouched bitmap returns the exact bytes it was loaded from, so an 8-bit file is not turned
// into a 24-bit one. After a pixel or size change the surface is encoded anew.
std::vector<uint8_t> TBitmap::SaveToBytes() {
    const TSurface& s = Surface();
    // The size is compared as well because the hash covers the pixels alone: 2 x 3 and 3 x 2
    // pixels in the same sequence would hash alike.
    if (!FReadBytes.empty() && s.Width == FReadWidth && s.Height == FReadHeight &&
        PixelHash(s) == FReadHash)
        return FReadBytes;
    return EncodeBmp(s);
}

namespace kvr_detail {
// Stored data starts with a four-byte little-endian length. For 05 00 00 00 followed by five
// bytes, size is 9 and the graphic gets those five. Bytes beyond the announced length are ignored.
void ReadSizedData(TGraphic* graphic, const uint8_t* data, size_t size) {
    if (size < 4)
        throw EInvalidGraphic("The graphic's stored data is shorter than its length field");
    const uint32_t length = static_cast<uint32_t>(data[0]) | (static_cast<uint32_t>(data[1]) << 8) |
                            (static_cast<uint32_t>(data[2]) << 16) |
                            (static_cast<uint32_t>(data[3]) << 24);
    // Subtracting from size is possible because it is known to be at least 4; adding 4 to the
    // length instead could wrap where size_t has 32 bits.
    if (length > size - 4)
        throw EInvalidGraphic(std::string("The graphic's stored data is truncated: ") +
                              IntToStr(length) + " bytes announced, " +
                              IntToStr(static_cast<int64_t>(size - 4)) + " present");
    graphic->LoadFromBytes(data + 4, length);
}

// The counterpart of ReadSizedData. Empty input gives four zero bytes.
std::vector<uint8_t> WriteSizedData(const std::vector<uint8_t>& bytes) {
    std::vector<uint8_t> out;
    Put32(out, static_cast<uint32_t>(bytes.size()));
    out.insert(out.end(), bytes.begin(), bytes.end());
    return out;
}
} // namespace kvr_detail

void TBitmap::ReadData(const uint8_t* data, size_t size) {
    kvr_detail::ReadSizedData(this, data, size);
}

std::vector<uint8_t> TBitmap::WriteData() {
    // An empty bitmap is written as a bare zero length, without BMP headers.
    if (Empty()) return kvr_detail::WriteSizedData({});
    return kvr_detail::WriteSizedData(SaveToBytes());
}

void TBitmap::LoadFromResourceName(HINSTANCE instance, const std::string& name) {
    HBITMAP handle = LoadBitmap(instance, name);
    if (!handle) throw EResNotFound(std::string("Resource ") + name + " not found");
    // SetHandle makes the loaded bitmap this object's property and deletes the previous one.
    SetHandle(handle);
}

void TBitmap::LoadFromResourceID(HINSTANCE instance, int id) {
    // A numeric resource is looked up by the "#" form of its name, so 101 becomes "#101".
    LoadFromResourceName(instance, "#" + IntToStr(id));
}

void TBitmap::SaveToPNG(const std::string& fileName) {
    SaveSurfaceToPNG(Surface(), fileName);
}

void SaveSurfaceToPNG(const TSurface& surface, const std::string& fileName) {
    WriteFileBytes(fileName, EncodePng(surface));
}

// ---- TIcon

KVR_IMPLEMENT_CLASS(TIcon, TGraphic) {}

TIcon::TIcon() {
    SetTransparent(true);
}

// A null source is not treated as a request to clear, unlike in TBitmap; it goes to the inherited
// method. To clear an icon, assign an empty one.
void TIcon::Assign(TPersistent* source) {
    if (TIcon* icon = dynamic_cast<TIcon*>(source)) {
        if (icon == this) return;
        FImage = icon->FImage;
        FMask = icon->FMask;
        FData = icon->FData;
        Changed();
        return;
    }
    inherited::Assign(source);
}

// Setting the present size is accepted, so code that copies sizes back works; a different one
// throws.
void TIcon::SetWidth(int width) {
    if (width != Width()) throw EInvalidGraphicOperation("Cannot change the size of an icon");
}
void TIcon::SetHeight(int height) {
    if (height != Height()) throw EInvalidGraphicOperation("Cannot change the size of an icon");
}

void TIcon::Draw(TCanvas* canvas, const TRect& r) {
    if (!canvas || Empty()) return;
    // What shows is decided by the mask, when there is one. No key colour is passed, and
    // Transparent is not consulted.
    kvr_detail::DrawSurface(canvas->Handle(), r, FImage, Rect(0, 0, FImage.Width, FImage.Height),
                            FMask.empty() ? nullptr : &FMask, nullptr, "DrawIcon");
}

void TIcon::LoadFromBytes(const uint8_t* data, size_t size) {
    TDecodedImage image = DecodeIco(data, size);
    FImage = std::move(image.Pixels);
    FMask = std::move(image.Mask);
    // The file's bytes are kept because SaveToBytes returns them as they are; there is no encoder
    // for icons here.
    FData.assign(data, data + size);
    Changed();
}

std::vector<uint8_t> TIcon::SaveToBytes() {
    if (Empty()) throw EInvalidGraphic("Cannot save an empty icon");
    return FData;
}

// ---- TPicture

KVR_IMPLEMENT_CLASS(TPicture, TPersistent) {}

namespace {
struct TFileFormat {
    std::string Extension;
    std::string Description;
    TGraphicClass Class;
};

// The list is built on first call, so other static initialisers may register formats without
// depending on initialisation order. Callers get the shared list itself, not a copy.
std::vector<TFileFormat>& FileFormats() {
    static std::vector<TFileFormat> formats{
        {"bmp", "Bitmaps", TBitmap::StaticClass()},
        {"ico", "Icons", TIcon::StaticClass()},
    };
    return formats;
}

// The caller owns the result. An object that turns out not to be a graphic is freed before the
// exception.
TGraphic* NewGraphic(TGraphicClass klass) {
    TObject* object = klass->NewInstance(nullptr);
    if (TGraphic* g = dynamic_cast<TGraphic*>(object)) return g;
    if (object) object->Free();
    throw EInvalidGraphic(std::string("Class ") + klass->Name + " is not a graphic");
}
} // namespace

// Give the extension without a dot, as Extension returns it. A known extension, whatever its case,
// gets the new description and class instead of a second entry.
void TPicture::RegisterFileFormat(const std::string& extension, const std::string& description,
                                  TGraphicClass graphicClass) {
    for (TFileFormat& f : FileFormats())
        if (SameText(f.Extension, extension)) {
            f.Description = description;
            f.Class = graphicClass;
            return;
        }
    FileFormats().push_back({LowerCase(extension), description, graphicClass});
}

void TPicture::UnregisterGraphicClass(TGraphicClass graphicClass) {
    auto& formats = FileFormats();
    // Removes every extension registered for exactly this class; descendants stay. ReadData
    // searches the same list, so stored pictures of a removed class can no longer be read.
    formats.erase(std::remove_if(formats.begin(), formats.end(),
                                 [&](const TFileFormat& f) { return f.Class == graphicClass; }),
                  formats.end());
}

TGraphicClass TPicture::FileFormatClass(const std::string& extension) {
    for (const TFileFormat& f : FileFormats())
        if (SameText(f.Extension, extension)) return f.Class;
    return nullptr;
}

TPicture::~TPicture() {
    if (FGraphic) FGraphic->Free();
}

// The sender is dropped: listeners are told that the picture changed, whichever graphic caused it.
void TPicture::Changed(TObject*) {
    if (OnChange) OnChange(this);
}

// Takes ownership of the graphic, or of nothing when null. It must not be passed the graphic
// already held, which would be freed as the old one. The new one is in place before the old is
// freed and the event raised.
void TPicture::Take(TGraphic* graphic) {
    TGraphic* old = FGraphic;
    FGraphic = graphic;
    if (FGraphic) FGraphic->OnChange = [this](TObject* sender) { Changed(sender); };
    if (old) old->Free();
    Changed(this);
}

void TPicture::SetGraphic(TGraphic* graphic) {
    if (graphic == FGraphic) return;
    if (!graphic) {
        Take(nullptr);
        return;
    }
    // The picture keeps a copy of the same class, and the caller keeps its own object. If Assign
    // throws, TOwned frees the copy and the picture stays unchanged.
    TOwned<TGraphic> copy(NewGraphic(graphic->ClassType()));
    copy->Assign(graphic);
    Take(copy.release());
}

void TPicture::Assign(TPersistent* source) {
    if (!source) {
        SetGraphic(nullptr);
    } else if (TPicture* p = dynamic_cast<TPicture*>(source)) {
        if (p != this) SetGraphic(p->FGraphic);
    } else if (TGraphic* g = dynamic_cast<TGraphic*>(source)) {
        SetGraphic(g);
    } else {
        inherited::Assign(source);
    }
}

// Asking for a bitmap when the picture holds something else discards that graphic: a picture with
// an icon ends up with a new, empty bitmap. Check Graphic first if the content matters.
TBitmap* TPicture::Bitmap() {
    if (!dynamic_cast<TBitmap*>(FGraphic)) Take(TBitmap::Create());
    return static_cast<TBitmap*>(FGraphic);
}

TIcon* TPicture::Icon() {
    if (!dynamic_cast<TIcon*>(FGraphic)) Take(TIcon::Create());
    return static_cast<TIcon*>(FGraphic);
}

// The extension alone chooses the class. The file is loaded into a new graphic that replaces the
// old one after success, so a failed load changes nothing.
void TPicture::LoadFromFile(const std::string& fileName) {
    const std::string ext = Extension(fileName);
    TGraphicClass klass = FileFormatClass(ext);
    if (!klass)
        throw EInvalidGraphic(std::string("Unknown picture file extension (.") + ext + ") of \"" +
                              fileName + "\"");
    TOwned<TGraphic> graphic(NewGraphic(klass));
    graphic->LoadFromFile(fileName);
    Take(graphic.release());
}

// The layout is a length byte, the class name, then that class's own data. For "TBitmap" the first
// byte is 7, the name fills bytes 1 to 7, and the graphic's data starts at byte 8. No data at all
// means no graphic.
void TPicture::ReadData(const uint8_t* data, size_t size) {
    if (size == 0) {
        SetGraphic(nullptr);
        return;
    }
    const size_t nameLength = data[0];
    if (nameLength == 0 || 1 + nameLength > size)
        throw EReadError("Picture data does not start with the name of a graphic class");
    const std::string name(reinterpret_cast<const char*>(data + 1), nameLength);
    TGraphicClass klass = nullptr;
    // The name is matched against registered classes alone, so stored data cannot create an object
    // of another class.
    for (const TFileFormat& f : FileFormats())
        if (SameText(f.Class->Name, name)) klass = f.Class;
    if (!klass) throw EReadError("Picture data names an unknown graphic class '" + name + "'");
    TOwned<TGraphic> graphic(NewGraphic(klass));
    try {
        graphic->ReadData(data + 1 + nameLength, size - 1 - nameLength);
    } catch (const EInvalidGraphic& e) {
        // Turned into a read error, so callers loading a form meet the same exception type as for
        // the other faults in the data.
        throw EReadError("Picture data of class " + name + " is not valid: " + e.Message());
    }
    Take(graphic.release());
}

std::vector<uint8_t> TPicture::WriteData() const {
    std::vector<uint8_t> out;
    // Empty output stands for no graphic, as ReadData expects.
    if (!FGraphic) return out;
    const std::string name = FGraphic->ClassName();
    out.push_back(static_cast<uint8_t>(name.size()));
    out.insert(out.end(), name.begin(), name.end());
    const std::vector<uint8_t> data = FGraphic->WriteData();
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

namespace {
// The bytes are held in the value's string; the returned reference is valid as long as the value
// lives.
const std::string& BinaryData(const TFormValue& value, const char* what) {
    if (value.Kind != TFormValueKind::Binary)
        throw EReadError(std::string(what) + " data must be binary data ({...})");
    return value.Str;
}

void ReadPictureData(TObject* instance, const TFormValue& value) {
    const std::string& bytes = BinaryData(value, "Picture");
    static_cast<TPicture*>(instance)->ReadData(reinterpret_cast<const uint8_t*>(bytes.data()),
                                               bytes.size());
}

bool WritePictureData(const TObject* instance, TFormValue& value) {
    const auto* picture = static_cast<const TPicture*>(instance);
    // False leaves the value untouched; a picture without content produces no data.
    if (!picture->Graphic() || picture->Graphic()->Empty()) return false;
    const std::vector<uint8_t> bytes = picture->WriteData();
    value = TFormValue::MakeBinary(std::string(bytes.begin(), bytes.end()));
    return true;
}

// An icon property (a form's Icon) stores the icon file itself; {} is no icon.
void ReadIconData(TObject* instance, const TFormValue& value) {
    const std::string& bytes = BinaryData(value, "Icon");
    auto* icon = static_cast<TIcon*>(instance);
    if (bytes.empty()) {
        // TIcon::Assign does not clear on null, so a fresh icon is assigned to remove the image,
        // mask and stored bytes.
        TOwned<TIcon> none(TIcon::Create());
        icon->Assign(none.get());
        return;
    }
    icon->ReadData(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

bool WriteIconData(const TObject* instance, TFormValue& value) {
    auto* icon = const_cast<TIcon*>(static_cast<const TIcon*>(instance));
    if (icon->Empty()) return false;
    const std::vector<uint8_t> bytes = icon->WriteData();
    value = TFormValue::MakeBinary(std::string(bytes.begin(), bytes.end()));
    return true;
}

// The constant exists for its initialiser, which registers both Data properties during static
// initialisation.
const bool PictureDataDefined = [] {
    RegisterDefinedProperty(TPicture::StaticClass(), "Data", &ReadPictureData, &WritePictureData);
    RegisterDefinedProperty(TIcon::StaticClass(), "Data", &ReadIconData, &WriteIconData);
    return true;
}();
} // namespace

// The graphic decides the format, not the file name: an icon saved under a name ending in .bmp is
// still written as icon data.
void TPicture::SaveToFile(const std::string& fileName) {
    if (!FGraphic) throw EInvalidGraphic("The picture holds no graphic to save");
    FGraphic->SaveToFile(fileName);
}
