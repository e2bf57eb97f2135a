/*
 * Exercises the stream classes through reading, writing, seeking, resizing and copying. One
 * parameterized fixture runs the same tests on memory, string and file streams, so these must
 * agree on positions, short reads and errors; the remaining tests cover what is particular to one
 * class. Both fixtures work in a fresh temporary directory that is removed after each test. Read
 * and Write style calls share one position per stream, so the expected numbers in a test depend on
 * the order of its calls.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

#include "classes/Streams.h"

namespace {

// Gives each test its own empty directory, so file names can be reused between tests without
// clashing.
class TempDir : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place, so this must be a writable array and not a pointer to
        // a literal.
        char pattern[] = "/tmp/kvr-streams-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        Dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(Dir); }
    std::string Path(const std::string& name) const { return (Dir / name).string(); }
    // Reads the file through the standard library, so a stream class under test is not checked
    // with itself.
    std::string Contents(const std::string& name) const {
        std::ifstream in(Path(name), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    std::filesystem::path Dir;
};

// The same behaviour from every stream that can read and write.
using StreamFactory = std::function<TStream*()>;
// The parameter pairs a name, used as the suffix of the test name, with the number that selects
// the stream class in SetUp.
class ReadWriteStream : public ::testing::TestWithParam<std::pair<const char*, int>> {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/kvr-rw-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        Dir = pattern;
        // The directory is made first because the file stream creates f.bin in it; the other two
        // streams leave it empty.
        switch (GetParam().second) {
        case 0:
            Stream.reset(TMemoryStream::Create());
            break;
        case 1:
            Stream.reset(TStringStream::Create());
            break;
        default:
            Stream.reset(TFileStream::Create((Dir / "f.bin").string(), fmCreate));
            break;
        }
    }
    void TearDown() override {
        // Frees the stream, and with it an open file, before the directory is removed.
        Stream.reset();
        std::filesystem::remove_all(Dir);
    }
    std::filesystem::path Dir;
    TOwned<TStream> Stream;
};

TEST_P(ReadWriteStream, WriteSeekRead) {
    TStream* s = Stream.get();
    EXPECT_EQ(s->Size(), 0);
    s->WriteBuffer("hello world", 11);
    EXPECT_EQ(s->Position(), 11);
    EXPECT_EQ(s->Size(), 11);

    // Five back from the end of 11 bytes is position 6, the "w" of "world".
    EXPECT_EQ(s->Seek(-5, soFromEnd), 6);
    char buffer[16] = {};
    EXPECT_EQ(s->Read(buffer, 16), 5); // a short read at the end is not an error
    EXPECT_STREQ(buffer, "world");
    // At the end Read returns 0; unlike ReadBuffer it doesn't raise.
    EXPECT_EQ(s->Read(buffer, 1), 0);

    s->SetPosition(0);
    s->WriteBuffer("J", 1); // overwrites in place
    // Writing "J" left the position at 1, and 1 + 2 = 3.
    EXPECT_EQ(s->Seek(2, soFromCurrent), 3);
    s->SetPosition(0);
    std::memset(buffer, 0, sizeof buffer);
    s->ReadBuffer(buffer, 11);
    EXPECT_STREQ(buffer, "Jello world");
    EXPECT_EQ(s->Size(), 11);
}

TEST_P(ReadWriteStream, ReadBufferPastTheEndRaises) {
    TStream* s = Stream.get();
    s->WriteBuffer("abc", 3);
    // Two bytes, "bc", remain after position 1, so asking for three must fail.
    s->SetPosition(1);
    char buffer[8];
    try {
        s->ReadBuffer(buffer, 3);
        FAIL() << "no error";
    } catch (const EReadError& e) {
        EXPECT_STREQ(e.what(), "Stream read error");
    }
    s->ReadBuffer(buffer, 0); // nothing asked, nothing wrong
}

TEST_P(ReadWriteStream, SetSizeTruncatesAndExtends) {
    TStream* s = Stream.get();
    s->WriteBuffer("abcdef", 6);
    s->SetSize(3);
    EXPECT_EQ(s->Size(), 3);
    // Truncation may not leave the position beyond the new end. Only this limit is checked, not
    // the exact position.
    EXPECT_LE(s->Position(), 3);
    s->SetSize(5);
    EXPECT_EQ(s->Size(), 5);
    s->SetPosition(0);
    char buffer[5];
    s->ReadBuffer(buffer, 5);
    // Compares just the bytes that survived the truncation; the contents of the two added ones are
    // left open here.
    EXPECT_EQ(std::string(buffer, 3), "abc");
}

TEST_P(ReadWriteStream, CopyFrom) {
    TOwned<TMemoryStream> source(TMemoryStream::Create());
    std::string data(200000, 'x');
    // The alphabet repeats every 26 bytes, so a copy that begins at offset 26 must begin with
    // "abc".
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>('a' + i % 26);
    source->WriteBuffer(data.data(), static_cast<int32_t>(data.size()));

    // Count 0: the whole source from its start, wherever its position was.
    source->SetPosition(100);
    EXPECT_EQ(Stream->CopyFrom(source.get(), 0), static_cast<int64_t>(data.size()));
    // A count: from the source's position.
    source->SetPosition(26);
    // The first copy left the destination at its end, so these three bytes are appended and the
    // size becomes 200003.
    EXPECT_EQ(Stream->CopyFrom(source.get(), 3), 3);
    EXPECT_EQ(Stream->Size(), static_cast<int64_t>(data.size()) + 3);
    Stream->Seek(-3, soFromEnd);
    char tail[3];
    Stream->ReadBuffer(tail, 3);
    EXPECT_EQ(std::string(tail, 3), "abc");
    // More than the source holds.
    source->SetPosition(source->Size() - 1);
    // One byte remains in the source and two are asked for, which raises instead of giving a short
    // copy.
    EXPECT_THROW(Stream->CopyFrom(source.get(), 2), EReadError);
}

INSTANTIATE_TEST_SUITE_P(Streams, ReadWriteStream,
                         ::testing::Values(std::make_pair("Memory", 0), std::make_pair("String", 1),
                                           std::make_pair("File", 2)),
                         [](const auto& info) { return std::string(info.param.first); });

TEST(MemoryStream, WriteAfterSeekingPastTheEndFillsWithZeros) {
    TOwned<TMemoryStream> s(TMemoryStream::Create());
    s->WriteBuffer("ab", 2);
    // Moving past the end doesn't grow the stream. The write at position 5 does: the size becomes
    // 6 and bytes 2-4 are filled with zeros.
    s->SetPosition(5);
    EXPECT_EQ(s->Size(), 2);
    s->WriteBuffer("z", 1);
    ASSERT_EQ(s->Size(), 6);
    EXPECT_EQ(std::memcmp(s->Memory(), "ab\0\0\0z", 6), 0);
    EXPECT_EQ(s->Seek(-100, soFromCurrent), 0); // clamps at the start
}

TEST(MemoryStream, ClearAndGrow) {
    TOwned<TMemoryStream> s(TMemoryStream::Create());
    for (int i = 0; i < 10000; ++i)
        s->WriteBuffer(&i, sizeof i);
    EXPECT_EQ(s->Size(), 40000);
    EXPECT_EQ(static_cast<const int*>(s->Memory())[9999], 9999);
    s->Clear();
    EXPECT_EQ(s->Size(), 0);
    EXPECT_EQ(s->Position(), 0);
    // Clear gives up the buffer as well as resetting size and position, so pointers taken from
    // Memory() before it must not be used.
    EXPECT_EQ(s->Memory(), nullptr);
}

TEST_F(TempDir, MemoryStreamFilesAndStreams) {
    TOwned<TMemoryStream> s(TMemoryStream::Create());
    s->WriteBuffer("line one\nline two\n", 18);
    s->SaveToFile(Path("a.txt"));
    EXPECT_EQ(Contents("a.txt"), "line one\nline two\n");

    TOwned<TMemoryStream> loaded(TMemoryStream::Create());
    // Starts with 28 bytes so that loading the 18-byte file shows the old contents are replaced,
    // with no leftover tail.
    loaded->WriteBuffer("old contents that are longer", 28);
    loaded->LoadFromFile(Path("a.txt"));
    EXPECT_EQ(loaded->Size(), 18);
    EXPECT_EQ(loaded->Position(), 0);
    EXPECT_EQ(std::string(static_cast<const char*>(loaded->Memory()), 18), "line one\nline two\n");

    TOwned<TStringStream> text(TStringStream::Create());
    loaded->SaveToStream(text.get());
    EXPECT_EQ(text->DataString(), "line one\nline two\n");
    text->SetPosition(5);
    TOwned<TMemoryStream> copy(TMemoryStream::Create());
    copy->LoadFromStream(text.get()); // always from the start
    EXPECT_EQ(copy->Size(), 18);
}

TEST_F(TempDir, FileStreamModes) {
    {
        // Each block closes its stream at the end of the scope, so the next one opens a file that
        // is completely written.
        TOwned<TFileStream> created(TFileStream::Create(Path("f.bin"), fmCreate));
        created->WriteBuffer("12345", 5);
        EXPECT_EQ(created->FileName(), Path("f.bin"));
    }
    {
        TOwned<TFileStream> reader(
            TFileStream::Create(Path("f.bin"), fmOpenRead | fmShareDenyWrite));
        EXPECT_EQ(reader->Size(), 5);
        EXPECT_THROW(reader->WriteBuffer("x", 1), EWriteError); // opened for reading only
    }
    {
        TOwned<TFileStream> writer(TFileStream::Create(Path("f.bin"), fmOpenReadWrite));
        // Opening for reading and writing keeps the contents, so the move to the end is what makes
        // the next write append and not overwrite.
        writer->Seek(0, soFromEnd);
        writer->WriteBuffer("6", 1);
    }
    EXPECT_EQ(Contents("f.bin"), "123456");
    {
        // fmCreate on an existing file empties it.
        TOwned<TFileStream> truncated(TFileStream::Create(Path("f.bin"), fmCreate));
        EXPECT_EQ(truncated->Size(), 0);
    }
}

TEST_F(TempDir, FileStreamErrorsNameTheFile) {
    const std::string missing = Path("missing.txt");
    try {
        TFileStream::Create(missing, fmOpenRead);
        FAIL() << "no error";
    } catch (const EFOpenError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Cannot open file \"" + missing + "\": No such file or directory");
    }
    // A directory exists but can't be opened as a file stream, so it counts as an open error.
    EXPECT_THROW(TFileStream::Create(Dir.string(), fmOpenRead), EFOpenError);
    // A failed creation has its own exception class; here the parent directory is missing.
    EXPECT_THROW(TFileStream::Create(Path("no/such/dir/x"), fmCreate), EFCreateError);
    TOwned<TMemoryStream> s(TMemoryStream::Create());
    EXPECT_THROW(s->LoadFromFile(missing), EFOpenError);
    // Both are stream errors, as callers catching the family expect.
    EXPECT_THROW(TFileStream::Create(missing, fmOpenRead), EStreamError);
}

TEST(StringStream, ReadAndWriteStrings) {
    // The explicit length of 7 keeps the embedded zero. Built from the bare literal, the string
    // would end after "abc".
    TOwned<TStringStream> s(TStringStream::Create(std::string("abc\0def", 7)));
    EXPECT_EQ(s->Size(), 7);
    EXPECT_EQ(s->ReadString(2), "ab");
    // Five bytes remain after "ab", so a request for 100 is cut down to those, zero included.
    EXPECT_EQ(s->ReadString(100), std::string("c\0def", 5));
    EXPECT_EQ(s->ReadString(1), "");
    // The position is at the end, 7, so "XY" is appended. Further down, writing at position 1
    // replaces "bc" and leaves the size at 9.
    s->WriteString("XY");
    EXPECT_EQ(s->DataString(), std::string("abc\0defXY", 9));
    s->SetPosition(1);
    s->WriteString("__");
    EXPECT_EQ(s->DataString(), std::string("a__\0defXY", 9));
}

TEST(Streams, ClassesKnowTheirAncestry) {
    TOwned<TMemoryStream> s(TMemoryStream::Create());
    EXPECT_EQ(s->ClassName(), "TMemoryStream");
    // Is accepts the object's own class and its ancestors, but not a sibling branch such as
    // THandleStream.
    EXPECT_TRUE(s->Is<TCustomMemoryStream>());
    EXPECT_TRUE(s->Is<TStream>());
    EXPECT_FALSE(s->Is<THandleStream>());
    EXPECT_TRUE(TResourceStream::StaticClass()->InheritsFrom(TCustomMemoryStream::StaticClass()));
}

} // namespace
