// Library files that are no whole package of this machine are refused unopened; the host's own
// platform library beside the packages is passed over.
#include <gtest/gtest.h>

#include <elf.h>
#include <link.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>

#include "HostFixture.h"
#include "PackageFile.h"
#include "Packages.h"
#include "ProcessRun.h"
#include "TestJson.h"
#include "classes/Classes.h"

namespace fs = std::filesystem;

namespace {

// Makes damaged or foreign copies of a built package library and compares what is said of them at
// three levels. CheckPackageLibrary judges the file alone, TPackageManager turns that verdict into
// a record, and the host program, run as a child process, lists the record as JSON or text. The
// small byte helpers feed the table of damages, which one test walks from file to verdict to
// record. Changed bytes go into temporary folders, so the build's own libraries stay as they are.
// In each test that makes a manager, the registration table is created and installed first and
// outlives it.
std::string Bytes(const fs::path& file) {
    return ReadFileText(file);
}

// The built kvrshared with its bytes changed by `damage`.
struct TDamagedLibrary {
    // Shown by SCOPED_TRACE when a case fails, since all cases share one loop.
    const char* Label;
    // Takes the whole library by value, so each case starts from the unharmed bytes and damages
    // don't add up.
    std::function<std::string(std::string)> Damage;
    const char* Reason; // part of the refusal
    // Also decides the wording expected of the manager: only an Unfit library gets the prefix "the
    // library cannot be loaded: ". Cases that are sound libraries without the entry point override
    // it with NotPackage.
    TLibraryKind Kind = TLibraryKind::Unfit;
};

// The minimum matters because resize would pad a shorter input with zero bytes instead of leaving
// it alone.
std::string Cut(std::string bytes, size_t size) {
    bytes.resize(std::min(size, bytes.size()));
    return bytes;
}

// Writes the low byte first, the order of an x86-64 ELF file: 0x7fff becomes ff 7f. Both `at` and
// `at + 1` must lie inside the bytes, as nothing is checked here.
std::string Poke16(std::string bytes, size_t at, uint16_t value) {
    bytes[at] = char(value & 0xff);
    bytes[at + 1] = char(value >> 8);
    return bytes;
}

// The file offset and size of the library's (first) section of `type`.
std::pair<size_t, size_t> SectionOf(const std::string& bytes, uint32_t type) {
    // The structures are copied out with memcpy because a string's buffer promises no alignment
    // for them. The input has to be an undamaged library, since its header and section table are
    // believed as they stand.
    ElfW(Ehdr) header{};
    std::memcpy(&header, bytes.data(), sizeof header);
    for (size_t i = 0; i < header.e_shnum; ++i) {
        ElfW(Shdr) section{};
        std::memcpy(&section, bytes.data() + header.e_shoff + i * sizeof section, sizeof section);
        if (section.sh_type == type) return {section.sh_offset, section.sh_size};
    }
    // Records a failure without leaving the function, because gtest's ASSERT macros cannot be used
    // where a value is returned. The size 0 then makes FillSection and PokeSection32 leave the
    // bytes unchanged.
    ADD_FAILURE() << "no section of type " << type;
    return {0, 0};
}

// The size of the GNU hash table's bloom filter, in words.
uint32_t BloomWords(const std::string& bytes) {
    // The table opens with four 32-bit words, and the third, at byte 8, counts the filter's words.
    // Each of those is 8 bytes in a 64-bit library, so the buckets begin at 16 + 8 * words: with 4
    // words, at byte 48.
    uint32_t words = 0;
    std::memcpy(&words, bytes.data() + SectionOf(bytes, SHT_GNU_HASH).first + 8, 4);
    return words;
}

// The section of `type` overwritten with `fill` from its offset `skip` on.
std::string FillSection(std::string bytes, uint32_t type, size_t skip, char fill) {
    const auto [offset, size] = SectionOf(bytes, type);
    // The test keeps the unsigned `size - skip` from wrapping round to a huge count when the
    // section is shorter than `skip`.
    if (size > skip) std::fill_n(bytes.begin() + std::ptrdiff_t(offset + skip), size - skip, fill);
    return bytes;
}

// The 32-bit word at `at` of the section of `type` set to `value`.
std::string PokeSection32(std::string bytes, uint32_t type, size_t at, uint32_t value) {
    const auto [offset, size] = SectionOf(bytes, type);
    // The word has to fit whole: a value at 8 needs a section of at least 12 bytes. Otherwise the
    // library stays undamaged and the case fails on its expected refusal.
    if (size >= at + 4) std::memcpy(bytes.data() + offset + at, &value, 4);
    return bytes;
}

// `platform` is the platform library's bytes.
std::vector<TDamagedLibrary> DamagedLibraries(const std::string& platform) {
    // The 40-byte cut falls inside the 64-byte ELF header, while the later cuts keep the header
    // and lose segment contents. Offsets 16 and 18 are the header's type and machine fields.
    // Filling the hash table from 16 + 8 spares its four header words and the first bloom word, so
    // the sizes still read well and only the contents are wrong. Filling the names from 1 keeps
    // the empty name at the start; the file remains a sound library, hence NotPackage and not
    // Unfit.
    return {
        {"empty", [](std::string) { return std::string(); }, "does not start with the ELF"},
        {"cut in the ELF header", [](std::string b) { return Cut(b, 40); },
         "ends inside the ELF header"},
        {"cut at 1 KiB", [](std::string b) { return Cut(b, 1024); },
         "it is cut short: its segments"},
        {"cut at 4 KiB", [](std::string b) { return Cut(b, 4096); },
         "it is cut short: its segments"},
        {"cut at 64 KiB", [](std::string b) { return Cut(b, 65536); },
         "it is cut short: its segments"},
        {"cut at 150 KiB", [](std::string b) { return Cut(b, 150 * 1024); },
         "it is cut short: its segments"},
        {"a text file", [](std::string) { return std::string("INPUT(libvcl.so)\n"); },
         "does not start with the ELF signature"},
        {"a 32-bit class", [](std::string b) { return b[EI_CLASS] = ELFCLASS32, b; },
         "it is a 32-bit library (x86-64); this host loads 64-bit libraries"},
        {"big-endian", [](std::string b) { return b[EI_DATA] = ELFDATA2MSB, b; },
         "it is a big-endian library"},
        {"another machine", [](std::string b) { return Poke16(b, 18, EM_AARCH64); },
         "it is a library for AArch64; this host runs on x86-64"},
        {"an executable", [](std::string b) { return Poke16(b, 16, ET_EXEC); },
         "no shared library"},
        {"program headers beyond the end",
         [](std::string b) { return Poke16(b, offsetof(ElfW(Ehdr), e_phnum), 0x7fff); },
         "program header table is malformed"},
        // The loader would stop the process (the bloom filter size is no power of two) or
        // follow the buckets and chains out of the table.
        {"its symbol hash table overwritten",
         [](std::string b) { return FillSection(b, SHT_GNU_HASH, 0, char(0xff)); },
         "it is damaged: its symbol hash table is malformed"},
        {"its hash table's bloom filter sized 3 words",
         [](std::string b) { return PokeSection32(b, SHT_GNU_HASH, 8, 3); },
         "it is damaged: its symbol hash table is malformed"},
        {"its first hash bucket before the first hashed symbol",
         [](std::string b) { return PokeSection32(b, SHT_GNU_HASH, 16 + 8 * BloomWords(b), 1); },
         "it is damaged: its symbol hash table is malformed"},
        {"its hash buckets and chains overwritten",
         [](std::string b) { return FillSection(b, SHT_GNU_HASH, 16 + 8, char(0xfe)); },
         "it is damaged: its symbol hash table is malformed"},
        {"its symbol names overwritten",
         [](std::string b) { return FillSection(b, SHT_STRTAB, 1, 'x'); },
         "it is not a package: it defines no KvrPackageInfo entry point", TLibraryKind::NotPackage},
        {"a copy of the platform library", [platform](std::string) { return platform; },
         "it is not a package: it defines no KvrPackageInfo entry point", TLibraryKind::NotPackage},
    };
}

class PackageFileTest : public HostTest {
protected:
    fs::path Folder() {
        fs::path folder = Temp.Path / "packages";
        // Succeeds as well when the folder exists, so a test may call Folder() more than once.
        fs::create_directories(folder);
        return folder;
    }
    // Names a file of the build itself: read or copy it, but write only to copies.
    static fs::path Built(const char* name) { return fs::path(BinFolder()) / name; }
};

// Compares the loader's own list of mapped objects with `file` as plain text. The path must
// therefore be spelled as it was when the library was opened; another spelling of the same file
// would not match.
bool IsMapped(const std::string& file) {
    // Carries the name in and the answer out through the single void pointer of the C callback;
    // the lambda can't capture, as it has to convert to a function pointer.
    struct Search {
        std::string File;
        bool Found = false;
    } search{file};
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto* s = static_cast<Search*>(data);
            if (info->dlpi_name && s->File == info->dlpi_name) s->Found = true;
            // Zero lets the walk continue; any other value would end it.
            return 0;
        },
        &search);
    return search.Found;
}

} // namespace

TEST_F(PackageFileTest, DamagedOrForeignLibrariesAreRefusedWithTheirReasonAndNeverOpened) {
    const std::string original = Bytes(Built("libkvrshared.so"));
    // Keeps the largest cut, 150 KiB, a real cut. With a smaller library Cut would return it whole
    // and the case would test nothing.
    ASSERT_GT(original.size(), 200u * 1024);
    // The platform's bytes are a temporary that ends with this call, which is why the case that
    // needs them captures its own copy.
    for (const TDamagedLibrary& c : DamagedLibraries(Bytes(Built("libvcl.so")))) {
        SCOPED_TRACE(c.Label);
        // A new folder for each case, so the manager meets one library only and no path was used
        // by an earlier case.
        TTempFolder scratch;
        // The record is named after the file, not its contents: even the text file and the
        // platform's copy are found as "kvrshared" below.
        const fs::path file = scratch.Path / "libkvrshared.so";
        WriteFileText(file, c.Damage(original));

        TLibraryCheck check = CheckPackageLibrary(file.string(), KvrPackageInfoSymbol);
        EXPECT_EQ(check.Kind, c.Kind);
        EXPECT_NE(check.Reason.find(c.Reason), std::string::npos) << check.Reason;

        TRegistrationTable registrations;
        registrations.Install();
        {
            TPackageManager packages(registrations);
            packages.LoadFolders({scratch.Path.string()});
            const TPackageRecord* p = packages.Find("kvrshared");
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->State, TPackageState::Refused);
            // An Unfit text file reads "the library cannot be loaded: it ...", while a NotPackage
            // reason is passed on word for word.
            EXPECT_EQ(p->Reason, c.Kind == TLibraryKind::Unfit
                                     ? "the library cannot be loaded: " + check.Reason
                                     : check.Reason);
            // Asked while the manager still lives; after its end, a missing mapping could also
            // mean that the library was opened and unloaded again.
            EXPECT_FALSE(IsMapped(file.string()));
        }
        EXPECT_TRUE(registrations.Registrations().empty());
    }
}

TEST_F(PackageFileTest, TheHostReportsADamagedLibraryAndGoesOn) {
    // The whole package beside a cut copy of it under another name: the cut one is refused,
    // the host lists both and exits normally.
    fs::path folder = Folder();
    fs::copy_file(Built("libkvrshared.so"), folder / "libkvrshared.so");
    WriteFileText(folder / "libzcut.so", Cut(Bytes(Built("libkvrshared.so")), 4096));
    TProcessRun run =
        RunProcess({KVR_KVRIDE, "--packages", folder.string(), "packages", "--json"}, Temp.Path);
    // The signal comes first, so a crash of the host is reported as one and not as an odd exit
    // code.
    ASSERT_EQ(run.Signal, 0) << run.Err;
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    TJsonValue j = TJsonReader::Parse(run.Out);
    // Looking up an absent name gives a pair of empty strings, so a package missing from the
    // listing fails the comparisons below instead of stopping the test.
    std::map<std::string, std::pair<std::string, std::string>> states;
    for (const TJsonValue& p : j["packages"].Items)
        if (!p["file"].IsNull())
            states[p["name"].S] = {p["state"].S, p["reason"].IsNull() ? "" : p["reason"].S};
    EXPECT_EQ(states["kvrshared"].first, "loaded");
    EXPECT_EQ(states["zcut"].first, "refused");
    EXPECT_NE(states["zcut"].second.find("it is cut short"), std::string::npos)
        << states["zcut"].second;
}

TEST_F(PackageFileTest, ACopyOfThePlatformLibraryIsRefusedUnopened) {
    // Every library of the build in one folder, as a careless copy would put them.
    fs::path folder = Folder();
    for (const auto& entry : fs::directory_iterator(BinFolder()))
        if (entry.path().extension() == ".so")
            fs::copy_file(entry.path(), folder / entry.path().filename());
    // Without the copy in place the checks below would have nothing to refuse.
    ASSERT_TRUE(fs::exists(folder / "libvcl.so"));
    const std::string reason = "it is not a package: it defines no KvrPackageInfo entry point";

    TLibraryCheck check =
        CheckPackageLibrary((folder / "libvcl.so").string(), KvrPackageInfoSymbol);
    EXPECT_EQ(check.Kind, TLibraryKind::NotPackage);
    EXPECT_EQ(check.Reason, reason);
    {
        TRegistrationTable registrations;
        registrations.Install();
        TPackageManager packages(registrations);
        packages.LoadFolders({folder.string()});
        // The platform library is mapped in this process from the build folder, so the full path
        // of the copy is what tells the two apart.
        EXPECT_FALSE(IsMapped((folder / "libvcl.so").string()));
        const TPackageRecord* vcl = packages.Find("vcl");
        ASSERT_NE(vcl, nullptr);
        EXPECT_EQ(vcl->State, TPackageState::Refused);
        EXPECT_EQ(vcl->Reason, reason);
        EXPECT_EQ(vcl->File, (folder / "libvcl.so").string());
        // The refused neighbour must not keep a good package in the same folder from loading.
        const TPackageRecord* p = packages.Find("kvrshared");
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->State, TPackageState::Loaded) << p->Reason;
    }
    // The host lists the refusal, runs and ends cleanly with the copy beside its packages.
    TProcessRun json =
        RunProcess({KVR_KVRIDE, "--packages", folder.string(), "packages", "--json"}, Temp.Path);
    ASSERT_EQ(json.Signal, 0) << json.Err;
    ASSERT_EQ(json.ExitCode, 0) << json.Err;
    // The loop alone would pass on a listing without "vcl"; the flag makes the absence a failure.
    bool listed = false;
    const TJsonValue listing = TJsonReader::Parse(json.Out);
    for (const TJsonValue& p : listing["packages"].Items) {
        if (p["name"].S != "vcl") continue;
        listed = true;
        EXPECT_EQ(p["state"].S, "refused");
        EXPECT_EQ(p["reason"].S, reason);
    }
    EXPECT_TRUE(listed) << json.Out;
    for (const char* command : {"packages", "registrations"}) {
        TProcessRun run =
            RunProcess({KVR_KVRIDE, "--packages", folder.string(), command}, Temp.Path);
        EXPECT_EQ(run.Signal, 0) << command << run.Err;
        EXPECT_EQ(run.ExitCode, 0) << command << run.Err;
        // Only the package listing is expected to print the reason; "registrations" just has to
        // end normally.
        if (std::string(command) == "packages") {
            EXPECT_NE(run.Out.find(reason), std::string::npos) << run.Out;
        }
    }
}

TEST_F(PackageFileTest, TheDefaultFolderHoldsNothingToRefuse) {
    // The platform library the host runs on sits in the same folder: it is the one mapped
    // already, so it is passed over without a word.
    TProcessRun run = RunProcess({KVR_KVRIDE, "packages", "--json"}, Temp.Path);
    ASSERT_EQ(run.Signal, 0) << run.Err;
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    const TJsonValue listing = TJsonReader::Parse(run.Out);
    for (const TJsonValue& p : listing["packages"].Items)
        EXPECT_NE(p["state"].S, "refused") << p["name"].S << ": " << p["reason"].S;
    {
        TRegistrationTable registrations;
        registrations.Install();
        TPackageManager packages(registrations);
        packages.LoadFolders({BinFolder()});
        // No record at all, unlike the copy in another folder, which gets a Refused one.
        EXPECT_EQ(packages.Find("vcl"), nullptr);
    }
}

TEST_F(PackageFileTest, APackageIsFoundInItsOwnSymbolTableOnly) {
    // A test package that links against another package does not define the other's entry
    // point, and the platform library defines none.
    for (const auto& entry : fs::directory_iterator(TestPackagesFolder())) {
        if (entry.path().extension() != ".so") continue;
        SCOPED_TRACE(entry.path().string());
        // The verdict concerns the file alone: a package whose requirements are missing, which the
        // manager would refuse, still counts as a Package here.
        EXPECT_EQ(CheckPackageLibrary(entry.path().string(), KvrPackageInfoSymbol).Kind,
                  TLibraryKind::Package);
    }
    // The same good library changes its verdict with the symbol asked for, and is NotPackage, not
    // Unfit, as nothing is wrong with the file.
    EXPECT_EQ(CheckPackageLibrary(Built("libkvrshared.so").string(), "NoSuchEntryPoint").Kind,
              TLibraryKind::NotPackage);
    TLibraryCheck folder = CheckPackageLibrary(Temp.Path.string(), KvrPackageInfoSymbol);
    EXPECT_EQ(folder.Kind, TLibraryKind::Unfit);
    EXPECT_EQ(folder.Reason, "it is not a regular file");
    TLibraryCheck missing =
        CheckPackageLibrary((Temp.Path / "none.so").string(), KvrPackageInfoSymbol);
    EXPECT_EQ(missing.Reason, "it cannot be opened: No such file or directory");
}

TEST_F(PackageFileTest, TheLibrariesOfAFolderAreItsRegularSoFilesInNameOrder) {
    const fs::path folder = Folder();
    // "b.so" is written before "a.so" so that creation order can't pass for name order. The
    // extension has to be the last one, which drops "c.so.1" and "libx.so.txt", and ".so" is a
    // bare name with no extension.
    for (const char* name : {"b.so", "a.so", "c.so.1", "notes.txt", ".so", "libx.so.txt"})
        WriteFileText(folder / name, "x");
    fs::create_directory(folder / "dir.so");
    // Links are judged by their target: this one leads to a regular file and is listed under its
    // own name, while the dangling one and the one to a folder are left out.
    fs::create_symlink(folder / "b.so", folder / "link.so");
    fs::create_symlink(folder / "missing", folder / "dangling.so");
    fs::create_directory_symlink(folder / "dir.so", folder / "dirlink.so");
    // Opening a pipe for reading would wait for a writer, so it has to be ruled out by its type.
    ASSERT_EQ(::mkfifo((folder / "pipe.so").c_str(), 0600), 0);

    const std::string base = folder.string();
    EXPECT_EQ(LibraryFiles(base),
              (std::vector<std::string>{base + "/a.so", base + "/b.so", base + "/link.so"}));
    // A trailing slash must not show up as a double one in the paths.
    EXPECT_EQ(LibraryFiles(base + "/"), LibraryFiles(base));
    // A missing folder, or a file given as the folder, yields an empty list and no exception.
    EXPECT_TRUE(LibraryFiles((folder / "none").string()).empty());
    EXPECT_TRUE(LibraryFiles((folder / "a.so").string()).empty());
}
