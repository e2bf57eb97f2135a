// A picture's stored data as form files hold it, and graphics read from streams.
#include <gtest/gtest.h>

#include "graphics/Graphics.h"
#include "graphics/Jpeg.h"

namespace {

std::string Data(const char* name) {
    return std::string(KVR_TEST_DATA) + "/data/" + name;
}

const TDefinedProperty& PictureData() {
    static const TDefinedProperty d = [] {
        for (const TDefinedProperty& p : GetDefinedProperties(TPicture::StaticClass()))
            if (p.Name == "Data") return p;
        return TDefinedProperty{};
    }();
    return d;
}

TEST(PictureData, WrittenDataReadsBackForEveryGraphicClass) {
    ASSERT_TRUE(PictureData().Read);
    for (const char* file : {"pal4_24x24.bmp", "halfred16.ico", "progressive40x30.jpg"}) {
        TOwned<TPicture> p(TPicture::Create());
        p->LoadFromFile(Data(file));
        TFormValue value;
        ASSERT_TRUE(PictureData().Write(p.get(), value)) << file;
        EXPECT_EQ(value.Kind, TFormValueKind::Binary);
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
    const std::vector<std::string> cases{
        std::string("\x05TNope", 6) + "xxxx",                     // unknown class
        std::string("\x20TBitmap", 8),                            // name longer than the data
        bmpName + std::string("\x10\x00\x00\x00", 4) + "BM",      // length beyond the data
        bmpName + std::string("\x04\x00\x00\x00", 4) + "BMxx",    // not a bitmap
        std::string("\x0ATJPEGImage", 11) + std::string(3, '\0'), // no length field
    };
    for (const std::string& c : cases) {
        TOwned<TPicture> p(TPicture::Create());
        EXPECT_THROW(PictureData().Read(p.get(), TFormValue::MakeBinary(c)), EReadError);
        EXPECT_EQ(p->Graphic(), nullptr);
    }
    TOwned<TPicture> p(TPicture::Create());
    EXPECT_THROW(PictureData().Read(p.get(), TFormValue::MakeString("abc")), EReadError);
}

TEST(GraphicStreams, LoadFromStreamReadsFromThePosition) {
    TOwned<TMemoryStream> file(TMemoryStream::Create());
    file->LoadFromFile(Data("progressive40x30.jpg"));
    TOwned<TMemoryStream> stream(TMemoryStream::Create());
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
    out->SetPosition(0);
    TOwned<TBitmap> c(TBitmap::Create());
    c->LoadFromStream(out.get());
    EXPECT_EQ(c->Width(), 3);
    EXPECT_EQ(c->Height(), 2);
}

} // namespace
