/*
 * Keeps a list of equal-sized images, each with a one-byte-per-pixel mask, and tells interested
 * parties when it changes. Bitmaps are cut into cells by Split and then stored by Append, Insert
 * or Replace, while AddIcon scales an icon into a single cell. Draw and GetBitmap read the cells
 * back by index. Stored pixels and masks are always FWidth by FHeight, which is why a size change
 * empties the list. Content changes end in Change, which calls the registered links and then
 * OnChange, or only notes the change while an update is open.
 */
#include "graphics/ImgList.h"

#include <algorithm>

#include "winapi/WinGdiInternal.h"

KVR_IMPLEMENT_CLASS(TChangeLink, TObject) {}

// UnRegisterChanges takes this pointer out of the list's FClients; without that the list would
// later call a destroyed link.
TChangeLink::~TChangeLink() {
    if (FSender) FSender->UnRegisterChanges(this);
}

void TChangeLink::Change() {
    if (OnChange) OnChange(FSender);
}

KVR_IMPLEMENT_CLASS(TCustomImageList, TComponent) {
    // The defaults repeat the member initialisers in the class, so change both together. BkColor
    // names its type record so that the colour identifiers can be found for it.
    info.Properties = {
        Prop<&TCustomImageList::AllocBy, &TCustomImageList::SetAllocBy>("AllocBy").WithDefault(4),
        Prop<&TCustomImageList::BkColor, &TCustomImageList::SetBkColor>("BkColor", TypeInfoTColor())
            .WithDefault(clNone),
        Prop<&TCustomImageList::Height, &TCustomImageList::SetHeight>("Height").WithDefault(16),
        Prop<&TCustomImageList::Masked, &TCustomImageList::SetMasked>("Masked").WithDefault(1),
        Prop<&TCustomImageList::Width, &TCustomImageList::SetWidth>("Width").WithDefault(16),
        Prop<&TCustomImageList::OnChange>("OnChange"),
    };
}

KVR_IMPLEMENT_CLASS(TImageList, TCustomImageList) {}

TCustomImageList::TCustomImageList(TComponent* AOwner) : TComponent(AOwner) {}

// Links can outlive the list. Clearing their sender keeps the link destructor from calling into a
// list that is gone.
TCustomImageList::~TCustomImageList() {
    for (TChangeLink* link : FClients)
        link->SetSender(nullptr);
}

void TCustomImageList::Assign(TPersistent* source) {
    if (TCustomImageList* list = dynamic_cast<TCustomImageList*>(source)) {
        if (list == this) return;
        // The fields are set directly because SetWidth and SetHeight would empty the list and
        // notify separately. The registered links and OnChange stay those of the target.
        FWidth = list->FWidth;
        FHeight = list->FHeight;
        FMasked = list->FMasked;
        FBkColor = list->FBkColor;
        FImages = list->FImages;
        Change();
        return;
    }
    inherited::Assign(source);
}

void TCustomImageList::SetWidth(int width) {
    // Refusing zero and negative widths keeps FWidth usable as the divisor in Split.
    if (width == FWidth || width <= 0) return;
    FWidth = width;
    FImages.clear();
    Change();
}

void TCustomImageList::SetHeight(int height) {
    if (height == FHeight || height <= 0) return;
    FHeight = height;
    FImages.clear();
    Change();
}

// The images can stay: the background is not baked into them but mixed in by GetBitmap.
void TCustomImageList::SetBkColor(TColor color) {
    if (color == FBkColor) return;
    FBkColor = color;
    Change();
}

void TCustomImageList::CheckIndex(int index) const {
    if (index < 0 || index >= Count())
        throw EInvalidOperation(std::string("Invalid image list index ") + IntToStr(index) +
                                " (the list has " + IntToStr(Count()) + " images)");
}

// Cuts the bitmap from left to right into cells of the list's size; a null or empty bitmap gives
// no cells. Nothing is stored here, so the callers decide where the cells go and when to notify.
std::vector<TCustomImageList::TImage> TCustomImageList::Split(TBitmap* image, TBitmap* mask,
                                                              const TPixel* maskColor) const {
    std::vector<TImage> out;
    if (!image || image->Empty()) return out;
    const TSurface& src = image->Surface();
    const TSurface* m = mask && !mask->Empty() ? &mask->Surface() : nullptr;
    // With a width of 16, a 50 pixel strip gives 3 cells and its last 2 columns are dropped. A 10
    // pixel bitmap still gives 1 cell.
    const int count = std::max(1, src.Width / FWidth);
    for (int i = 0; i < count; ++i) {
        TImage img;
        img.Pixels = TSurface(FWidth, FHeight, 0);
        // Starts fully transparent, so the parts of a cell that a smaller bitmap does not cover
        // stay transparent.
        img.Mask.assign(static_cast<size_t>(FWidth) * FHeight, 0);
        for (int y = 0; y < std::min(FHeight, src.Height); ++y)
            for (int x = 0; x < FWidth; ++x) {
                const int sx = i * FWidth + x;
                if (sx >= src.Width) break;
                const TPixel p = src.Row(y)[sx];
                bool opaque = true;
                // Only the low 24 bits decide whether a mask pixel is white. Pixels beyond the
                // edge of a smaller mask bitmap stay opaque, and so does everything when FMasked
                // is off.
                if (FMasked && m && sx < m->Width && y < m->Height)
                    opaque = (m->Row(y)[sx] & 0xFFFFFF) != 0xFFFFFF;
                if (FMasked && maskColor && p == *maskColor) opaque = false;
                img.Pixels.Row(y)[x] = p;
                img.Mask[static_cast<size_t>(y) * FWidth + x] = opaque ? 255 : 0;
            }
        out.push_back(std::move(img));
    }
    return out;
}

int TCustomImageList::Append(std::vector<TImage> images) {
    if (images.empty()) return -1;
    // Taken before the insertion, Count is the index the first new image will get: adding 2 cells
    // to a list of 3 returns 3. A whole strip causes one notification.
    const int index = Count();
    FImages.insert(FImages.end(), std::make_move_iterator(images.begin()),
                   std::make_move_iterator(images.end()));
    Change();
    return index;
}

int TCustomImageList::Add(TBitmap* image, TBitmap* mask) {
    return Append(Split(image, mask, nullptr));
}

int TCustomImageList::AddMasked(TBitmap* image, TColor maskColor) {
    const TPixel key = ColorRefToPixel(ColorToRGB(maskColor));
    return Append(Split(image, nullptr, &key));
}

int TCustomImageList::AddIcon(TIcon* icon) {
    if (!icon || icon->Empty()) return -1;
    TImage img;
    img.Pixels = TSurface(FWidth, FHeight, 0);
    img.Mask.assign(static_cast<size_t>(FWidth) * FHeight, 0);
    const TSurface& s = icon->Surface();
    const std::vector<uint8_t>& mask = icon->Mask();
    for (int y = 0; y < FHeight; ++y)
        for (int x = 0; x < FWidth; ++x) {
            // Icons of another size are scaled to the list's size.
            const int sx = x * s.Width / FWidth, sy = y * s.Height / FHeight;
            // Takes the nearest source pixel, without blending: from a 32 pixel icon to a 16 pixel
            // cell, x = 5 reads column 10.
            img.Pixels.Row(y)[x] = s.Row(sy)[sx];
            const size_t i = static_cast<size_t>(sy) * s.Width + sx;
            // The icon's mask is reduced to on or off: 128 becomes 255 and 127 becomes 0. An icon
            // without a mask is opaque throughout.
            img.Mask[static_cast<size_t>(y) * FWidth + x] =
                mask.empty() ? 255 : (mask[i] >= 128 ? 255 : 0);
        }
    FImages.push_back(std::move(img));
    Change();
    return Count() - 1;
}

void TCustomImageList::Insert(int index, TBitmap* image, TBitmap* mask) {
    // An index equal to Count is allowed and appends. CheckIndex would reject it, so it is called
    // only for indexes outside that wider range, where it throws.
    if (index < 0 || index > Count()) CheckIndex(index);
    std::vector<TImage> images = Split(image, mask, nullptr);
    if (images.empty()) return;
    FImages.insert(FImages.begin() + index, std::make_move_iterator(images.begin()),
                   std::make_move_iterator(images.end()));
    Change();
}

void TCustomImageList::Replace(int index, TBitmap* image, TBitmap* mask) {
    CheckIndex(index);
    std::vector<TImage> images = Split(image, mask, nullptr);
    if (images.empty()) return;
    // Only the first cell of a strip is used, so the count and the other indexes do not change.
    FImages[static_cast<size_t>(index)] = std::move(images.front());
    Change();
}

void TCustomImageList::Delete(int index) {
    if (index == -1) {
        Clear();
        return;
    }
    CheckIndex(index);
    FImages.erase(FImages.begin() + index);
    Change();
}

void TCustomImageList::Clear() {
    FImages.clear();
    Change();
}

void TCustomImageList::Move(int curIndex, int newIndex) {
    if (curIndex == newIndex) return;
    CheckIndex(curIndex);
    CheckIndex(newIndex);
    TImage img = std::move(FImages[static_cast<size_t>(curIndex)]);
    FImages.erase(FImages.begin() + curIndex);
    // newIndex is the final position, counted after the removal: moving 0 to 2 in A B C D leaves B
    // C D, then gives B C A D.
    FImages.insert(FImages.begin() + newIndex, std::move(img));
    Change();
}

// Unlike Delete or Replace, a bad index is ignored here without an exception, leaving the bitmap
// as it was.
void TCustomImageList::GetBitmap(int index, TBitmap* image) {
    if (!image || index < 0 || index >= Count()) return;
    const TImage& img = FImages[static_cast<size_t>(index)];
    image->SetSize(FWidth, FHeight);
    const TPixel bk = ColorRefToPixel(ColorToRGB(FBkColor == clNone ? clWindow : FBkColor));
    TSurface& s = image->Surface();
    for (int y = 0; y < FHeight; ++y)
        for (int x = 0; x < FWidth; ++x)
            s.Row(y)[x] = img.Mask[static_cast<size_t>(y) * FWidth + x] ? img.Pixels.Row(y)[x] : bk;
    // The pixels were written straight into the surface, so the modified flag and the notification
    // are handled here.
    image->SetModified(true);
    if (image->OnChange) image->OnChange(image);
}

void TCustomImageList::Draw(TCanvas* canvas, int x, int y, int index, bool enabled) {
    if (!canvas || index < 0 || index >= Count()) return;
    const TImage& img = FImages[static_cast<size_t>(index)];
    HDC dc = canvas->Handle();
    const TRect r = Bounds(x, y, FWidth, FHeight);
    if (enabled) {
        kvr_detail::DrawSurface(dc, r, img.Pixels, Rect(0, 0, FWidth, FHeight), &img.Mask, nullptr,
                                "ImageListDraw");
        return;
    }
    // Disabled: the dark pixels as an engraved shape, highlight below right, shadow on top.
    TSurface shade(FWidth, FHeight, 0);
    std::vector<uint8_t> dark(img.Mask.size(), 0);
    for (int py = 0; py < FHeight; ++py)
        for (int px = 0; px < FWidth; ++px) {
            const size_t i = static_cast<size_t>(py) * FWidth + px;
            const TPixel p = img.Pixels.Row(py)[px];
            const int lum =
                (((p >> 16) & 0xFF) * 30 + ((p >> 8) & 0xFF) * 59 + (p & 0xFF) * 11) / 100;
            // Weights of 30, 59 and 11 sum to 100, so a grey keeps its own level: 0xC0C0C0 gives
            // 192 and is left out, while pure red gives 76 and is drawn.
            if (img.Mask[i] && lum < 192) dark[i] = 255;
        }
    const COLORREF hi = GetSysColor(COLOR_BTNHIGHLIGHT), sh = GetSysColor(COLOR_BTNSHADOW);
    std::fill(shade.Pixels.begin(), shade.Pixels.end(),
              RGBToPixel(GetRValue(hi), GetGValue(hi), GetBValue(hi)));
    // The highlight must come first: the shadow drawn afterwards at the original position covers
    // the overlap, leaving a light edge one pixel to the right and below.
    kvr_detail::DrawSurface(dc, Bounds(x + 1, y + 1, FWidth, FHeight), shade,
                            Rect(0, 0, FWidth, FHeight), &dark, nullptr, "ImageListDrawDisabled");
    std::fill(shade.Pixels.begin(), shade.Pixels.end(),
              RGBToPixel(GetRValue(sh), GetGValue(sh), GetBValue(sh)));
    kvr_detail::DrawSurface(dc, r, shade, Rect(0, 0, FWidth, FHeight), &dark, nullptr, nullptr);
}

void TCustomImageList::RegisterChanges(TChangeLink* link) {
    if (!link) return;
    // A link belongs to one list at a time. Leaving the old list comes first, because that call
    // clears the sender which is set again below.
    if (link->Sender() && link->Sender() != this) link->Sender()->UnRegisterChanges(link);
    if (std::find(FClients.begin(), FClients.end(), link) == FClients.end())
        FClients.push_back(link);
    link->SetSender(this);
}

void TCustomImageList::UnRegisterChanges(TChangeLink* link) {
    auto it = std::find(FClients.begin(), FClients.end(), link);
    // A link that is not registered here is left alone, so its connection to another list
    // survives.
    if (it == FClients.end()) return;
    FClients.erase(it);
    link->SetSender(nullptr);
}

void TCustomImageList::EndUpdate() {
    // Updates nest: after two BeginUpdate calls, the first EndUpdate only lowers the count to 1
    // and the second sends one notification for all the changes. A surplus EndUpdate does nothing.
    if (FUpdateCount > 0 && --FUpdateCount == 0 && FChanged) Change();
}

void TCustomImageList::Change() {
    if (FUpdateCount > 0) {
        FChanged = true;
        return;
    }
    // Cleared before anyone is told, so that a change a handler makes within its own update block
    // is recorded anew.
    FChanged = false;
    // A link may unregister itself (or others) while it is told.
    const std::vector<TChangeLink*> clients = FClients;
    // Walks the copy but checks the live list before each call, so a link removed by an earlier
    // handler, and perhaps already destroyed, is not touched.
    for (TChangeLink* link : clients)
        if (std::find(FClients.begin(), FClients.end(), link) != FClients.end()) link->Change();
    if (OnChange) OnChange(this);
}

namespace {
// Form files create image lists by class name.
const bool ImageListRegistered = (RegisterClass(TImageList::StaticClass()), true);
} // namespace
