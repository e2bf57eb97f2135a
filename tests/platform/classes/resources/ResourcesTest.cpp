// The resources folder beside this file is compiled into this executable (kvr_add_resources).
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "Package.h"
#include "classes/Resources.h"
#include "classes/Streams.h"

// Checks resource lookup from the outside: strings, raw resources, streams and version info are
// read through a module handle and compared with known text or with the source files on disk. Two
// tests register a module of their own built from bytes in memory, which lets them change or
// damage its contents. A lookup that finds nothing gives an empty string, a null handle or an
// empty optional, while creating a resource stream raises instead. Modules registered here must be
// unregistered again, because the lookups by name and handle see every registered module.
KVR_RESOURCESTRING_DECL(sTestBrixo);
KVR_RESOURCESTRING(sTestBrixo, 65522);
// Id 1000 is not in the string table, so this string is declared but reads as "".
KVR_RESOURCESTRING(sTestMissing, 1000);

namespace {

// Binary mode keeps the bytes exact. A file that can't be opened gives an empty vector, not an
// error, so a wrong name shows up as a size or content mismatch in the caller.
std::vector<uint8_t> FileBytes(const std::string& name) {
    std::ifstream in(std::string(KVR_TEST_DATA) + "/resources/" + name, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
}

// Expects the stream to stand at its start: the buffer has the full Size(), and ReadBuffer raises
// if fewer bytes than that remain.
std::vector<uint8_t> StreamBytes(TStream* stream) {
    std::vector<uint8_t> bytes(static_cast<size_t>(stream->Size()));
    stream->ReadBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
    return bytes;
}

TEST(Resources, ModuleIsNamedAfterTheTarget) {
    ASSERT_NE(HInstance, 0u);
    EXPECT_EQ(FindModuleByName("test_resources"), HInstance);
}

TEST(Resources, StringTableById) {
    struct Case {
        unsigned Id;
        const char* Text;
    } cases[] = {
        {0, "zero"},
        {17, "seventeen"},
        {32, "thirty-two"},
        {65520, "(About...)"},
        {65521, "Component-Suite"},
        {65522, "Brixo"},
        {65526, "Drag, Drop and Docking"},
        {65530, "escapes: \"quoted\" back\\slash tab\tnewline\nAA"},
        {65531, "joined from two parts"},
        {65532, "trailing blank "},
        {65533, ""},
        {65535, "Input"},
        // Absent ids, in a present block and in absent ones, read as "" as LoadString has it.
        {1, ""},
        {65524, ""},
        {1000, ""},
        {70000, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LoadStr(HInstance, c.Id), c.Text) << "id " << c.Id;
    // Id 0 does exist in the executable ("zero"), so these show that handle 0 and an unknown
    // handle do not fall back to it.
    EXPECT_EQ(LoadStr(0, 0), "");
    EXPECT_EQ(LoadStr(9999, 0), "");
}

TEST(Resources, StringsAreGroupedInBlocksOfSixteen) {
    // Ids 65520-65535 are block 4096, ids 16-31 block 2.
    HRSRC last = FindResource(HInstance, "#4096", RT_STRING);
    ASSERT_NE(last, nullptr);
    HRSRC second = FindResource(HInstance, MAKEINTRESOURCE(2), RT_STRING);
    ASSERT_NE(second, nullptr);
    // Each of the 16 slots has a two-byte length, used or not, followed by its text without a
    // terminator. Only id 17 has text in this block, so the size is 32 + 9 = 41 bytes.
    EXPECT_EQ(SizeofResource(HInstance, second), 16u * 2 + std::strlen("seventeen"));
    // Block 5 would hold ids 64-79. None is defined, so the block itself is absent and not merely
    // empty.
    EXPECT_EQ(FindResource(HInstance, "#5", RT_STRING), nullptr);
}

TEST(Resources, ResourceStrings) {
    EXPECT_EQ(std::string(sTestBrixo), "Brixo");
    EXPECT_EQ(LoadResString(&sTestBrixo), "Brixo");
    EXPECT_EQ(sTestBrixo.Text(), "Brixo");
    EXPECT_EQ(LoadResString(&sTestMissing), "");
    EXPECT_EQ(LoadResString(nullptr), "");
    // The object is only a module and an id: it holds no copy of the text.
    static_assert(sizeof(TResourceString) <= sizeof(void*) + sizeof(int) + 4);
    // The object keeps the address of the handle variable, not the handle's value.
    EXPECT_EQ(sTestBrixo.Module, &HInstance);
    EXPECT_EQ(sTestBrixo.Identifier, 65522);
}

TEST(Resources, ResourceStringsReadTheTableOnEveryUse) {
    // A module of our own whose string table we may change under the resource string.
    std::vector<uint8_t> block;
    // Appends one slot: a two-byte length, low byte first, then the text. The high byte is fixed
    // at 0, so a text must stay below 256 bytes.
    auto put = [&](const std::string& text) {
        block.push_back(static_cast<uint8_t>(text.size()));
        block.push_back(0);
        block.insert(block.end(), text.begin(), text.end());
    };
    put("Alpha");
    // Fills slots 1-15, since a block has sixteen slots even when only the first has text.
    for (int i = 1; i < 16; ++i)
        put("");
    static TResourceEntry entry;
    // The entry points into the vector's storage, so nothing may be appended to block from here
    // on: a reallocation would leave the entry dangling.
    entry = {"STRING", "#1", block.data(), block.size()};
    static TModuleDescriptor descriptor;
    descriptor = {"patched", &entry, 1};
    HMODULE module = RegisterModule(&descriptor);
    // Id 0 is slot 0 of block "#1", since 0 / 16 + 1 = 1.
    const TResourceString patched(&module, 0);

    EXPECT_EQ(std::string(patched), "Alpha");
    // Skips the two length bytes and overwrites the text in place. "Omega" has five letters like
    // "Alpha", so the stored length stays right.
    std::memcpy(block.data() + 2, "Omega", 5);
    EXPECT_EQ(std::string(patched), "Omega");
    // Must happen before block goes out of scope, as the registered entry still points at its
    // bytes. The handle variable keeps its old value, and the string then reads "" because that
    // handle is no longer registered.
    UnregisterModule(module);
    EXPECT_EQ(std::string(patched), "");
    EXPECT_EQ(FindModuleByName("patched"), 0u);
}

TEST(Resources, EachModuleHasItsOwnTable) {
    const HMODULE package = PackageInstance();
    ASSERT_NE(package, 0u);
    EXPECT_NE(package, HInstance);
    EXPECT_EQ(FindModuleByName("test_resources_package"), package);
    // The same id and the same name in two modules.
    EXPECT_EQ(LoadStr(package, 65522), "Package Brixo");
    EXPECT_EQ(LoadStr(HInstance, 65522), "Brixo");
    EXPECT_EQ(std::string(sPackageCategoryName), "Package Brixo"); // declared there, used here
    EXPECT_EQ(std::string(sTestBrixo), "Brixo");
    TOwned<TResourceStream> form(TResourceStream::Create(package, "TKVRTESTDLG", RT_RCDATA));
    std::vector<uint8_t> bytes = StreamBytes(form.get());
    // The form data is searched as raw bytes, which is enough to tell the package's form from one
    // of the same name elsewhere.
    EXPECT_NE(std::string(bytes.begin(), bytes.end()).find("From the package"), std::string::npos);
    // The executable has a BANNER, the package has none: a miss in one module is not looked up in
    // another.
    EXPECT_EQ(FindResource(package, "BANNER", RT_JPEG), nullptr);
    EXPECT_FALSE(GetVersionInfo(package).has_value());
}

TEST(Resources, LookupByTypeAndName) {
    struct Case {
        const char* Name;
        const char* Type;
        const char* File;
        size_t Skip; // bytes of the file that the resource leaves out
    } cases[] = {
        {"TKVRTESTDLG", RT_RCDATA, "TKVRTestDlg.dfm", 0},
        {"tkvrtestdlg", "rcdata", "TKVRTestDlg.dfm", 0}, // names and types ignore case
        {"#7", RT_RCDATA, "7.dfm", 0},
        {"#007", RT_RCDATA, "7.dfm", 0},
        {"CHECKER", RT_BITMAP, "Checker.bmp", 14}, // without the file header
        {"BANNER", RT_JPEG, "Banner.jpg", 0},
        {"APP", RT_ICON, "App.ico", 0},
    };
    // "#7" and "#007" reach the same resource, so the digits after "#" are compared as a number
    // and not as text.
    for (const Case& c : cases) {
        HRSRC resource = FindResource(HInstance, c.Name, c.Type);
        // Stops the test here, because the calls below need a valid handle.
        ASSERT_NE(resource, nullptr) << c.Name;
        std::vector<uint8_t> expected = FileBytes(c.File);
        // For Checker.bmp this drops the 14-byte BMP file header, so the expected size is the file
        // size less 14. For the others Skip is 0 and nothing is erased.
        expected.erase(expected.begin(), expected.begin() + static_cast<long>(c.Skip));
        ASSERT_EQ(SizeofResource(HInstance, resource), expected.size()) << c.Name;
        const auto* data =
            static_cast<const uint8_t*>(LockResource(LoadResource(HInstance, resource)));
        EXPECT_EQ(std::vector<uint8_t>(data, data + expected.size()), expected) << c.Name;
    }
    // The bitmap resource starts with the 40-byte info header.
    const auto* bitmap = static_cast<const uint8_t*>(
        LockResource(LoadResource(HInstance, FindResource(HInstance, "CHECKER", RT_BITMAP))));
    // The info header begins with its own size as a little-endian number, so 40 appears in the
    // first byte.
    EXPECT_EQ(bitmap[0], 40);

    EXPECT_EQ(FindResource(HInstance, "BANNER", RT_BITMAP), nullptr); // right name, other type
    EXPECT_EQ(FindResource(HInstance, "NOSUCH", RT_RCDATA), nullptr);
    EXPECT_EQ(FindResource(0, "BANNER", RT_JPEG), nullptr);
    EXPECT_EQ(FindResource(12345, "BANNER", RT_JPEG), nullptr);
}

TEST(Resources, EmptyResourceIsFoundWithSizeZero) {
    HRSRC resource = FindResource(HInstance, "EMPTY", RT_JPEG);
    ASSERT_NE(resource, nullptr);
    EXPECT_EQ(SizeofResource(HInstance, resource), 0u);
    // A non-null result even for no bytes lets callers tell an empty resource from a missing one.
    EXPECT_NE(LoadResource(HInstance, resource), nullptr);
    TOwned<TResourceStream> stream(TResourceStream::Create(HInstance, "EMPTY", RT_JPEG));
    EXPECT_EQ(stream->Size(), 0);
}

TEST(Resources, ResourceStreamReadsTheResource) {
    TOwned<TResourceStream> stream(TResourceStream::Create(HInstance, "TKVRTestDlg", RT_RCDATA));
    EXPECT_EQ(StreamBytes(stream.get()), FileBytes("TKVRTestDlg.dfm"));
    // CreateFromID with 7 finds the resource that the name "#7" finds.
    TOwned<TResourceStream> byId(TResourceStream::CreateFromID(HInstance, 7, RT_RCDATA));
    EXPECT_EQ(StreamBytes(byId.get()), FileBytes("7.dfm"));
    TOwned<TResourceStream> jpeg(TResourceStream::Create(HInstance, "BANNER", RT_JPEG));
    std::vector<uint8_t> bytes = StreamBytes(jpeg.get());
    ASSERT_GE(bytes.size(), 2u);
    // FF D8 is the marker every JPEG file starts with.
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xD8);
}

TEST(Resources, ResourceStreamErrors) {
    try {
        // The result is not kept because the call has to raise; if it returns, FAIL ends the test.
        TResourceStream::Create(HInstance, "TKVRNOSUCHDLG", RT_RCDATA);
        FAIL() << "no error";
    } catch (const EResNotFound& e) {
        EXPECT_STREQ(e.what(), "Resource TKVRNOSUCHDLG not found");
    }
    EXPECT_THROW(TResourceStream::CreateFromID(HInstance, 8, RT_RCDATA), EResNotFound);
    EXPECT_THROW(TResourceStream::Create(0, "BANNER", RT_JPEG), EResNotFound);

    TOwned<TResourceStream> stream(TResourceStream::Create(HInstance, "BANNER", RT_JPEG));
    const char byte = 0;
    try {
        // A plain Write raises too, instead of reporting that 0 bytes were written.
        stream->Write(&byte, 1);
        FAIL() << "no error";
    } catch (const EStreamError& e) {
        EXPECT_STREQ(e.what(), "Can't write to a read-only resource stream");
    }
    EXPECT_THROW(stream->WriteBuffer(&byte, 1), EStreamError);
    // Neither refused write moved the position.
    EXPECT_EQ(stream->Position(), 0);
}

TEST(Resources, VersionInfoKeepsTrailingBlanks) {
    std::optional<TVersionInfo> info = GetVersionInfo(HInstance);
    // Stops before the optional is dereferenced below.
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(TVersionInfo::VersionText(info->FileVersion), "7.0.0.50");
    EXPECT_EQ(TVersionInfo::VersionText(info->ProductVersion), "7.1.2.3");
    std::vector<std::pair<std::string, std::string>> expected = {
        {"CompanyName", "Tarvique "}, {"FileDescription", "Brixo Designtime Enhancements "},
        {"FileVersion", "7.0.0.50 "}, {"ProductName", "Brixo "},
        {"ProductVersion", "7.0 "},
    };
    // Comparing vectors also fixes the order of the strings, not just their contents.
    EXPECT_EQ(info->Strings, expected);
    // Value ignores the case of the key. For an absent key it gives "", so HasValue is needed to
    // tell absent from empty.
    EXPECT_EQ(info->Value("productname"), "Brixo ");
    EXPECT_FALSE(info->HasValue("LegalCopyright"));
    EXPECT_EQ(info->Value("LegalCopyright"), "");

    // The platform library has no version resource.
    EXPECT_FALSE(GetVersionInfo(FindModuleByName("vcl")).has_value());
}

TEST(Resources, DamagedVersionResourceIsReported) {
    // Six bytes that are too few for a complete version resource. The data, entry and descriptor
    // are static, so the pointers between them stay valid for as long as the module is registered.
    static const uint8_t bytes[] = {'K', 'V', 'R', 'V', 1, 0};
    static TResourceEntry entry = {"VERSION", "#1", bytes, sizeof bytes};
    static TModuleDescriptor descriptor = {"damaged", &entry, 1};
    HMODULE module = RegisterModule(&descriptor);
    try {
        // A resource that is present but unreadable raises, whereas a module without one gives an
        // empty optional.
        GetVersionInfo(module);
        FAIL() << "no error";
    } catch (const EResNotFound& e) {
        EXPECT_STREQ(e.what(), "Damaged version resource in module damaged");
    }
    UnregisterModule(module);
    // The decoder itself does not raise: cut off after three bytes, it returns an empty optional.
    EXPECT_FALSE(kvr_detail::DecodeVersionInfo(bytes, 3).has_value());
}

} // namespace
