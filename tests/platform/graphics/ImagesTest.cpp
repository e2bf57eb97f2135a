// Bitmaps, icons, JPEG images, pictures and image lists.
#include <gtest/gtest.h>

#include "PixelArt.h"
#include "graphics/Graphics.h"
#include "graphics/ImgList.h"
#include "graphics/Jpeg.h"

namespace {

// Loads, copies and draws images and checks the outcome by single pixels or by a letter map of the
// surface. Several tests feed bad input to an object that already holds an image and expect that
// image to survive. Image lists cut a strip into equal cells, draw them through their masks and
// tell registered links about changes; freeing either the list or a link must detach the other.
std::string Data(const char* name) {
    return std::string(KVR_TEST_DATA) + "/data/" + name;
}

TOwned<TBitmap> Solid(int w, int h, TColor color) {
    TOwned<TBitmap> b(TBitmap::Create());
    b->SetSize(w, h);
    b->Canvas()->Brush()->SetColor(color);
    b->Canvas()->FillRect(Rect(0, 0, w, h));
    return b;
}

TEST(Bitmap, FourBitFileReadsWithTheRightPixelAtTheBottomLeft) {
    TOwned<TBitmap> b(TBitmap::Create());
    b->LoadFromFile(Data("pal4_24x24.bmp"));
    EXPECT_EQ(b->Width(), 24);
    EXPECT_EQ(b->Height(), 24);
    EXPECT_EQ(b->PixelFormat(), pf4bit);
    // BMP rows usually run from the bottom up, so a missed flip would swap red and blue here.
    // Four-bit data packs two pixels in a byte, the left one in the high half, and the white pixel
    // at (1,23) shows that the halves were not swapped.
    EXPECT_EQ(b->Canvas()->Pixels(0, 23), clRed);
    EXPECT_EQ(b->Canvas()->Pixels(0, 0), clBlue);
    EXPECT_EQ(b->Canvas()->Pixels(1, 23), clWhite);
}

TEST(Bitmap, BrokenDataRaisesAndKeepsTheOldImage) {
    TOwned<TBitmap> b = Solid(3, 3, clRed);
    // The data has the right BM mark but is shorter than the 14-byte file header. The red image
    // survives only if the new data is checked before the old is replaced.
    const uint8_t junk[] = {'B', 'M', 1, 2, 3};
    EXPECT_THROW(b->LoadFromBytes(junk, sizeof junk), EInvalidGraphic);
    EXPECT_EQ(b->Width(), 3);
    EXPECT_EQ(b->Canvas()->Pixels(1, 1), clRed);
    EXPECT_THROW(b->LoadFromFile(Data("no-such-file.bmp")), EFOpenError);
}

TEST(Bitmap, SavedBmpReadsBackTheSame) {
    TOwned<TBitmap> b = Solid(5, 3, clTeal);
    // The marked pixel sits in the last column and row, so a wrong row padding or a missed flip
    // would move it.
    b->Canvas()->SetPixels(4, 2, clYellow);
    const std::vector<uint8_t> bytes = b->SaveToBytes();
    TOwned<TBitmap> c(TBitmap::Create());
    c->LoadFromBytes(bytes.data(), bytes.size());
    EXPECT_EQ(pixelart::Art(c->Surface()), pixelart::Art(b->Surface()));
    EXPECT_EQ(c->Canvas()->Pixels(4, 2), clYellow);
}

TEST(Bitmap, HandleFromLoadBitmapGivesTheStripSize) {
    TOwned<TBitmap> b(TBitmap::Create());
    b->SetHandle(LoadBitmap(0, MAKEINTRESOURCE(OBM_CHECKBOXES)));
    // The system strip has four columns and three rows of boxes, so the divisions give the size of
    // one box.
    EXPECT_EQ(b->Width() / 4, 13);
    EXPECT_EQ(b->Height() / 3, 13);
    EXPECT_THROW(b->LoadFromResourceName(HInstance, "NO_SUCH_BITMAP"), EResNotFound);
    EXPECT_EQ(b->Width() / 4, 13) << "the bitmap keeps its image";
}

TEST(Bitmap, AssignMakesADeepCopy) {
    TOwned<TBitmap> a = Solid(4, 4, clRed);
    TOwned<TBitmap> b(TBitmap::Create());
    b->Assign(a.get());
    // The source changes after the copy; shared pixels would turn b blue as well.
    a->Canvas()->SetPixels(0, 0, clBlue);
    EXPECT_EQ(b->Canvas()->Pixels(0, 0), clRed);
    EXPECT_EQ(b->Width(), 4);
}

TEST(Bitmap, TransparentBitmapSkipsItsTransparentColour) {
    TOwned<TBitmap> glyph = Solid(3, 3, clFuchsia);
    // Only the centre changes, so the corner that supplies the transparent colour stays fuchsia.
    glyph->Canvas()->SetPixels(1, 1, clBlack);
    glyph->SetTransparent(true);
    EXPECT_EQ(glyph->TransparentColor(), clFuchsia) << "the bottom-left pixel";
    TOwned<TBitmap> dst = Solid(3, 3, clYellow);
    dst->Canvas()->Draw(0, 0, glyph.get());
    EXPECT_EQ(pixelart::Art(dst->Surface()), "yyy\nyky\nyyy\n");
}

TEST(Icon, DrawsWithItsMask) {
    TOwned<TIcon> icon(TIcon::Create());
    icon->LoadFromFile(Data("halfred16.ico"));
    ASSERT_EQ(icon->Width(), 16);
    ASSERT_EQ(icon->Height(), 16);
    EXPECT_TRUE(icon->Transparent());
    TOwned<TBitmap> dst = Solid(20, 20, clBlue);
    dst->Canvas()->Draw(2, 2, icon.get());
    EXPECT_EQ(dst->Canvas()->Pixels(2, 2), clRed);
    // The left eight columns of the icon are red and the rest is masked out. Drawn at 2, the red
    // covers columns 2 to 9, and column 10 shows the canvas.
    EXPECT_EQ(dst->Canvas()->Pixels(9, 17), clRed);
    EXPECT_EQ(dst->Canvas()->Pixels(10, 2), clBlue) << "transparent pixels leave the canvas";
    EXPECT_EQ(dst->Canvas()->Pixels(17, 17), clBlue);
    EXPECT_EQ(dst->Canvas()->Pixels(1, 1), clBlue);
    // Stretched, the mask stretches with it.
    TOwned<TBitmap> big = Solid(32, 32, clBlue);
    big->Canvas()->StretchDraw(Rect(0, 0, 32, 32), icon.get());
    EXPECT_EQ(big->Canvas()->Pixels(15, 31), clRed);
    EXPECT_EQ(big->Canvas()->Pixels(16, 0), clBlue);
}

TEST(Jpeg, ProgressiveFileReadsWithItsSize) {
    TOwned<TJPEGImage> j(TJPEGImage::Create());
    j->LoadFromFile(Data("progressive40x30.jpg"));
    EXPECT_EQ(j->Width(), 40);
    EXPECT_EQ(j->Height(), 30);
    EXPECT_TRUE(j->ProgressiveEncoding());
    TOwned<TBitmap> b(TBitmap::Create());
    b->Assign(j.get());
    EXPECT_EQ(b->Width(), 40);
    EXPECT_EQ(b->Height(), 30);
    // A gradient: red grows to the right.
    EXPECT_LT(GetRValue(static_cast<COLORREF>(b->Canvas()->Pixels(2, 15))),
              GetRValue(static_cast<COLORREF>(b->Canvas()->Pixels(37, 15))));
    // A JPEG start marker, then a segment whose length is cut off: the data begins well and ends
    // too soon.
    const uint8_t truncated[] = {0xFF, 0xD8, 0xFF, 0xE0, 0x00};
    EXPECT_THROW(j->LoadFromBytes(truncated, sizeof truncated), EInvalidGraphic);
    EXPECT_EQ(j->Width(), 40);
}

TEST(Picture, HoldsOneGraphicAndAssignCopiesIt) {
    TOwned<TPicture> p(TPicture::Create());
    int changes = 0;
    p->OnChange = [&](TObject*) { ++changes; };
    p->LoadFromFile(Data("halfred16.ico"));
    ASSERT_NE(p->Graphic(), nullptr);
    EXPECT_TRUE(p->Graphic()->Is<TIcon>());
    EXPECT_EQ(p->Width(), 16);
    EXPECT_GE(changes, 1);
    TOwned<TPicture> q(TPicture::Create());
    q->Assign(p.get());
    ASSERT_NE(q->Graphic(), nullptr);
    EXPECT_NE(q->Graphic(), p->Graphic()) << "a copy, not a share";
    EXPECT_TRUE(q->Graphic()->Is<TIcon>());
    // Assigning null empties p, while q keeps its icon because it holds its own copy.
    p->Assign(nullptr);
    EXPECT_EQ(p->Graphic(), nullptr);
    EXPECT_EQ(q->Width(), 16);
    p->LoadFromFile(Data("progressive40x30.jpg"));
    EXPECT_TRUE(p->Graphic()->Is<TJPEGImage>());
    // This is more than a read: with a JPEG loaded, asking for the bitmap puts a TBitmap in its
    // place. The check for TJPEGImage therefore has to come first.
    TBitmap* b = p->Bitmap();
    EXPECT_TRUE(p->Graphic()->Is<TBitmap>());
    EXPECT_EQ(b, p->Graphic());
    EXPECT_THROW(p->LoadFromFile(Data("picture.xyz")), EInvalidGraphic);
}

TEST(ImageList, NotifiesEveryLinkOnAddAndStopsAfterUnRegister) {
    TOwned<TImageList> list(TImageList::Create(nullptr));
    TOwned<TChangeLink> a(TChangeLink::Create()), b(TChangeLink::Create());
    int na = 0, nb = 0;
    a->OnChange = [&](TObject* sender) {
        EXPECT_EQ(sender, list.get());
        ++na;
    };
    b->OnChange = [&](TObject*) { ++nb; };
    list->RegisterChanges(a.get());
    list->RegisterChanges(b.get());
    EXPECT_EQ(a->Sender(), list.get());
    TOwned<TBitmap> img = Solid(16, 16, clRed);
    EXPECT_EQ(list->Add(img.get(), nullptr), 0);
    EXPECT_EQ(na, 1);
    EXPECT_EQ(nb, 1);
    list->UnRegisterChanges(a.get());
    EXPECT_EQ(a->Sender(), nullptr);
    list->Add(img.get(), nullptr);
    list->Delete(0);
    // The count for a stopped at its removal, while b heard two adds and one delete, 3 in all.
    // Those calls leave 2 - 1 = 1 image.
    EXPECT_EQ(na, 1);
    EXPECT_EQ(nb, 3);
    EXPECT_EQ(list->Count(), 1);
}

TEST(ImageList, FreeingTheListOrTheLinkDetachesTheOther) {
    TOwned<TChangeLink> link(TChangeLink::Create());
    {
        // The list is freed at the end of this block while link lives on, so link must drop its
        // Sender rather than point at a freed list.
        TOwned<TImageList> list(TImageList::Create(nullptr));
        list->RegisterChanges(link.get());
        {
            TOwned<TChangeLink> shortLived(TChangeLink::Create());
            // This link is freed while still registered, so its going away has to take it off the
            // list before the Add below.
            list->RegisterChanges(shortLived.get());
        }
        TOwned<TBitmap> img = Solid(16, 16, clRed);
        list->Add(img.get(), nullptr); // the freed link is no longer told
    }
    EXPECT_EQ(link->Sender(), nullptr);
}

TEST(ImageList, StripsSplitAndImagesComeBackWithTheirMask) {
    TOwned<TImageList> list(TImageList::Create(nullptr));
    // The cell size is set first because it decides the cut: a strip 12 wide gives 12 / 4 = 3
    // images.
    list->SetWidth(4);
    list->SetHeight(2);
    TOwned<TBitmap> strip = Solid(12, 2, clRed);
    strip->Canvas()->Brush()->SetColor(clLime);
    strip->Canvas()->FillRect(Rect(4, 0, 8, 2));
    // The third image starts at column 8, so this pixel is (1,0) within it.
    strip->Canvas()->SetPixels(9, 0, clFuchsia);
    EXPECT_EQ(list->AddMasked(strip.get(), clFuchsia), 0);
    EXPECT_EQ(list->Count(), 3);
    TOwned<TBitmap> out(TBitmap::Create());
    list->GetBitmap(1, out.get());
    EXPECT_EQ(out->Width(), 4);
    EXPECT_EQ(out->Height(), 2);
    EXPECT_EQ(out->Canvas()->Pixels(0, 0), clLime);
    TOwned<TBitmap> canvas = Solid(6, 3, clBlue);
    // Drawn at (1,1), the third image has its masked pixel at (2,1), which stays blue and gives
    // brbrrb in the second row.
    list->Draw(canvas->Canvas(), 1, 1, 2);
    EXPECT_EQ(pixelart::Art(canvas->Surface()), "bbbbbb\nbrbrrb\nbrrrrb\n");
    EXPECT_THROW(list->Delete(7), EInvalidOperation);
}

TEST(ImageList, DisabledImagesAreDrawnEngraved) {
    TOwned<TImageList> list(TImageList::Create(nullptr));
    list->SetWidth(2);
    list->SetHeight(2);
    TOwned<TBitmap> img = Solid(2, 2, clBlack);
    list->Add(img.get(), nullptr);
    TOwned<TBitmap> canvas = Solid(4, 4, clBtnFace);
    list->Draw(canvas->Canvas(), 0, 0, 0, false);
    // The shape appears twice: dark in its own place, and white one pixel to the right and down.
    // The dark one wins where they overlap at (1,1), which leaves white at (2,1), (1,2) and (2,2).
    EXPECT_EQ(pixelart::Art(canvas->Surface()), "ssff\nsswf\nfwwf\nffff\n");
}

} // namespace

namespace {
TEST(ImageList, IsRegisteredForFormFiles) {
    // The lookup goes by name and the test registers nothing itself, so the class must be
    // registered before it runs.
    EXPECT_EQ(GetClass("TImageList"), TImageList::StaticClass());
}
} // namespace
