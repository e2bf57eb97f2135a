// A picture's stored data as form files hold it, and graphics read from streams.
#include <gtest/gtest.h>

#include "graphics/Graphics.h"
#include "graphics/Jpeg.h"

namespace {

std::string Data(const char* name) {
    return std::string(KVR_TEST_DATA) + "/data/" + name;
}

// Returns a default-constructed property when the class has none called Data, so callers first
// check that Read or Write is set.
TDefinedProperty DataOf(TClass klass) {
    for (const TDefinedProperty& p : GetDefinedProperties(klass))
        if (p.Name == "Data") return p;
    return TDefinedProperty{};
}

// The lookup runs once, at the first call, and later calls share the static result.
const TDefinedProperty& PictureData() {
    static const TDefinedProperty d = DataOf(TPicture::StaticClass());
    return d;
}

// The copy is made with an explicit size while m still owns the memory, so zero bytes inside the
// file are kept and nothing points into the stream after it is gone.
std::string FileBytes(const std::string& file) {
    TOwned<TMemoryStream> m(TMemoryStream::Create());
    m->LoadFromFile(file);
    return std::string(static_cast<const char*>(m->Memory()), static_cast<size_t>(m->Size()));
}

TEST(PictureData, WrittenDataReadsBackForEveryGraphicClass) {
    ASSERT_TRUE(PictureData().Read);
    for (const char* file : {"pal4_24x24.bmp", "halfred16.ico", "progressive40x30.jpg"}) {
        TOwned<TPicture> p(TPicture::Create());
        p->LoadFromFile(Data(file));
        TFormValue value;
        ASSERT_TRUE(PictureData().Write(p.get(), value)) << file;
        EXPECT_EQ(value.Kind, TFormValueKind::Binary);
        // The stored data opens with one length byte and then the class name. For a bitmap the
        // byte is 7, the length of "TBitmap", which is the prefix the broken cases below build by
        // hand.
        EXPECT_EQ(static_cast<size_t>(value.Str[0]), p->Graphic()->ClassName().size());
        TOwned<TPicture> q(TPicture::Create());
        PictureData().Read(q.get(), value);
        ASSERT_NE(q->Graphic(), nullptr) << file;
        EXPECT_EQ(q->Graphic()->ClassName(), p->Graphic()->ClassName());
        EXPECT_EQ(q->Width(), p->Width());
        EXPECT_EQ(q->Height(), p->Height());
    }
}

TEST(PictureData, EmptyPictureStoresNothing) {
    TOwned<TPicture> p(TPicture::Create());
    TFormValue value;
    EXPECT_FALSE(PictureData().Write(p.get(), value));
}

TEST(PictureData, BrokenDataRaisesReadErrors) {
    const std::string bmpName = "\x07TBitmap";
    // Explicit lengths keep the zero bytes of the four-byte, low-byte-first size field, which a
    // plain literal would cut short. The second case claims a 32-character name but holds 7, the
    // third promises 16 bytes of image but has 2, and the last gives only 3 of the 4 size bytes.
    const std::vector<std::string> cases{
        std::string("\x05TNope", 6) + "xxxx",                     // unknown class
        std::string("\x20TBitmap", 8),                            // name longer than the data
        bmpName + std::string("\x10\x00\x00\x00", 4) + "BM",      // length beyond the data
        bmpName + std::string("\x04\x00\x00\x00", 4) + "BMxx",    // not a bitmap
        std::string("\x0ATJPEGImage", 11) + std::string(3, '\0'), // no length field
    };
    // A fresh picture for each case lets the null check show that a failed read leaves no
    // half-made graphic behind.
    for (const std::string& c : cases) {
        TOwned<TPicture> p(TPicture::Create());
        EXPECT_THROW(PictureData().Read(p.get(), TFormValue::MakeBinary(c)), EReadError);
        EXPECT_EQ(p->Graphic(), nullptr);
    }
    TOwned<TPicture> p(TPicture::Create());
    // A value of the wrong kind raises the same error as damaged binary data.
    EXPECT_THROW(PictureData().Read(p.get(), TFormValue::MakeString("abc")), EReadError);
}

TEST(IconData, AnIconStoresItsFileAndReadsBackPixelForPixel) {
    const TDefinedProperty data = DataOf(TIcon::StaticClass());
    ASSERT_TRUE(data.Read && data.Write);
    TOwned<TIcon> icon(TIcon::Create());
    TFormValue value;
    EXPECT_FALSE(data.Write(icon.get(), value)); // no icon, nothing stored

    icon->LoadFromFile(Data("halfred16.ico"));
    ASSERT_TRUE(data.Write(icon.get(), value));
    EXPECT_EQ(value.Kind, TFormValueKind::Binary);
    EXPECT_EQ(value.Str, FileBytes(Data("halfred16.ico"))); // the file itself, no prefix

    TOwned<TIcon> read(TIcon::Create());
    data.Read(read.get(), value);
    ASSERT_EQ(read->Width(), 16);
    EXPECT_EQ(read->Surface().Pixels, icon->Surface().Pixels);
    EXPECT_EQ(read->Mask(), icon->Mask());
    TFormValue again;
    // Writing the icon that was read must give the same bytes again, so repeated saving does not
    // change the data.
    ASSERT_TRUE(data.Write(read.get(), again));
    EXPECT_EQ(again.Str, value.Str);

    // {} is no icon; anything else that is no icon is an error, and the icon stays.
    data.Read(read.get(), TFormValue::MakeBinary(""));
    EXPECT_TRUE(read->Empty());
    // The icon is loaded again because the empty value above cleared it. Without that, the width
    // check at the end could not show that failed reads keep the old icon.
    data.Read(read.get(), value);
    // Bad bytes of the right kind raise EInvalidGraphic, while a value of the wrong kind raises
    // EReadError.
    EXPECT_THROW(data.Read(read.get(), TFormValue::MakeBinary(std::string("\x00\x11\x22", 3))),
                 EInvalidGraphic);
    EXPECT_THROW(data.Read(read.get(), TFormValue::MakeString("x")), EReadError);
    EXPECT_EQ(read->Width(), 16);
}

TEST(GraphicStreams, LoadFromStreamReadsFromThePosition) {
    TOwned<TMemoryStream> file(TMemoryStream::Create());
    file->LoadFromFile(Data("progressive40x30.jpg"));
    TOwned<TMemoryStream> stream(TMemoryStream::Create());
    // Four junk bytes come before the image, so a loader that rewound to the start instead of
    // using the current position would fail.
    stream->Write("junk", 4);
    stream->Write(file->Memory(), static_cast<int32_t>(file->Size()));
    stream->SetPosition(4);
    TOwned<TJPEGImage> j(TJPEGImage::Create());
    j->LoadFromStream(stream.get());
    EXPECT_EQ(j->Width(), 40);
    TOwned<TMemoryStream> out(TMemoryStream::Create());
    TOwned<TBitmap> b(TBitmap::Create());
    b->SetSize(3, 2);
    b->SaveToStream(out.get());
    // Saving leaves the position at the end of what was written, so the stream is rewound before
    // the bitmap is read back.
    out->SetPosition(0);
    TOwned<TBitmap> c(TBitmap::Create());
    c->LoadFromStream(out.get());
    EXPECT_EQ(c->Width(), 3);
    EXPECT_EQ(c->Height(), 2);
}

} // namespace
