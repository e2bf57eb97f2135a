/*
 * Turns the Components records of a registration table into palette pages and draws such a page as
 * a picture. PalettePages groups the classes by page name and looks up each one's bitmap resource;
 * BitmapBytes and LoadBitmap later depend on the handle it stored. The bitmaps returned here are
 * released from their owners, so the caller must free them.
 */
#include "Palette.h"

#include <algorithm>

#include "classes/Resources.h"
#include "rtl/SysUtils.h"
#include "winapi/Windows.h"

std::string TPaletteEntry::BitmapName() const {
    return Class ? UpperCase(Class->Name) : std::string();
}

uint32_t TPaletteEntry::BitmapBytes() const {
    return Bitmap ? SizeofResource(Module, Bitmap) : 0;
}

TBitmap* TPaletteEntry::LoadBitmap() const {
    // The handle only tells that the resource exists; loading goes by name again, so Module and
    // Class must still be those it was found with.
    if (!Bitmap) return nullptr;
    TOwned<TBitmap> bitmap(TBitmap::Create());
    bitmap->LoadFromResourceName(Module, BitmapName());
    return bitmap.release();
}

std::vector<TPalettePage> PalettePages(const TRegistrationTable& registrations) {
    std::vector<TPalettePage> pages;
    for (const TRegistration& r : registrations.Registrations()) {
        if (r.Kind != TRegistrationKind::Components) continue;
        auto page = std::find_if(pages.begin(), pages.end(),
                                 [&](const TPalettePage& p) { return p.Name == r.Page; });
        if (page == pages.end()) {
            pages.push_back({r.Page, {}});
            // push_back may move the pages, so the iterator is taken again.
            page = pages.end() - 1;
        }
        for (TClass c : r.Classes) {
            if (!c) continue;
            // The first registration wins: a later one of the same class on this page leaves
            // Package and Module as they are.
            if (std::any_of(page->Entries.begin(), page->Entries.end(),
                            [&](const TPaletteEntry& e) { return e.Class == c; }))
                continue;
            TPaletteEntry entry{c, r.Package, r.Module, nullptr};
            entry.Bitmap = FindResource(r.Module, entry.BitmapName(), RT_BITMAP);
            page->Entries.push_back(entry);
        }
    }
    return pages;
}

TBitmap* EnlargeBitmap(TBitmap* bitmap, int factor) {
    const TSurface& source = bitmap->Surface();
    TOwned<TBitmap> large(TBitmap::Create());
    large->SetSize(source.Width * factor, source.Height * factor);
    TSurface& target = large->Surface();
    for (int y = 0; y < target.Height; ++y) {
        // Integer division repeats the pixels: with factor 3, target rows 0 to 2 read source row 0
        // and rows 3 to 5 read row 1.
        const TPixel* from = source.Row(y / factor);
        TPixel* to = target.Row(y);
        for (int x = 0; x < target.Width; ++x)
            to[x] = from[x / factor];
    }
    return large.release();
}

namespace {
constexpr int ButtonSize = 28;
constexpr int TabHeight = 20;
constexpr int Margin = 4;
} // namespace

TBitmap* RenderPalettePage(const TPalettePage& page) {
    TOwned<TBitmap> picture(TBitmap::Create());
    // An empty page keeps the width of one button: 8 + 28 + 2 = 38 pixels.
    const int count = std::max<int>(1, int(page.Entries.size()));
    const int width = Margin * 2 + count * ButtonSize + 2;
    const int height = TabHeight + Margin * 2 + ButtonSize + 2;
    picture->SetSize(width, height);
    TCanvas* canvas = picture->Canvas();
    canvas->Brush()->SetColor(clBtnFace);
    canvas->FillRect(TRect{0, 0, width, height});
    canvas->Font()->SetName("MS Sans Serif");
    canvas->Font()->SetHeight(-11);
    canvas->Font()->SetColor(clBtnText);

    // The page below its tab, the tab joined to it (its lower edge left open).
    TRect body{0, TabHeight - 2, width, height};
    DrawEdge(canvas->Handle(), &body, BDR_RAISEDINNER | BDR_RAISEDOUTER, BF_RECT);
    const int tabWidth = canvas->TextWidth(page.Name) + 12;
    TRect tab{2, 0, 2 + tabWidth, TabHeight};
    // The body's top edge lies in rows 18 and 19, which the tab also covers, so this fill wipes
    // the edge beneath the tab.
    canvas->FillRect(tab);
    DrawEdge(canvas->Handle(), &tab, BDR_RAISEDINNER | BDR_RAISEDOUTER,
             BF_LEFT | BF_TOP | BF_RIGHT);
    canvas->FillRect(TRect{tab.Left + 2, TabHeight - 2, tab.Right - 2, TabHeight});
    canvas->Brush()->SetStyle(bsClear);
    canvas->TextOut(tab.Left + 6, 3, page.Name);

    int x = Margin + 1;
    const int y = TabHeight + Margin - 1;
    for (const TPaletteEntry& e : page.Entries) {
        TOwned<TBitmap> bitmap(e.LoadBitmap());
        if (bitmap) {
            bitmap->SetTransparent(true);
            // Centred in its cell: a bitmap 24 pixels wide starts 2 pixels in. An entry without a
            // bitmap still takes up its cell.
            canvas->Draw(x + (ButtonSize - bitmap->Width()) / 2,
                         y + (ButtonSize - bitmap->Height()) / 2, bitmap.get());
        }
        x += ButtonSize;
    }
    return picture.release();
}
