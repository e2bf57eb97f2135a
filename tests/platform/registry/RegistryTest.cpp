/*
 * Checks a registry that keeps its keys in one REGEDIT4 text file, from the ini-style and registry
 * classes down to the parser and formatter. Each fixture case points KVR_REGISTRY at a store in a
 * fresh temporary directory, works through the classes and often compares the exact text of the
 * file. The store path follows the environment at each access, so an object can meet another store
 * later in its life. Two cases fork children to show that locking and replacing by rename keep
 * concurrent readers and writers consistent; the RegeditFormat cases use no store at all.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "classes/Strings.h"
#include "registry/Registry.h"
#include "registry/RegistryStore.h"

namespace {

const char* const kBrixoKey = "SOFTWARE\\Tarvique\\Brixo 2003";

// Each test gets its own store file through KVR_REGISTRY.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the unique name over the X's, so it needs a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/kvr-registry-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        Dir = pattern;
        // The sub directory is not created here, so the first write has to make it.
        Store = (Dir / "sub" / "registry.reg").string();
        // All three variables that decide the store path are saved, though just the first is
        // changed here, because StorePathFollowsTheEnvironment changes the others.
        SaveEnv("KVR_REGISTRY");
        SaveEnv("XDG_CONFIG_HOME");
        SaveEnv("HOME");
        setenv("KVR_REGISTRY", Store.c_str(), 1);
    }
    void TearDown() override {
        for (const auto& [name, value] : Saved)
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        std::filesystem::remove_all(Dir);
    }
    // The value is copied into a string because the pointer from getenv may stop being valid once
    // setenv or unsetenv changes the variable.
    void SaveEnv(const char* name) {
        const char* v = std::getenv(name);
        Saved.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
    }
    // Binary mode keeps line ends as they are, so CR LF and LF stay distinct in comparisons. A
    // missing file reads as an empty string.
    std::string Contents() const {
        std::ifstream in(Store, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    void Put(const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(Store).parent_path());
        std::ofstream(Store, std::ios::binary) << text;
    }
    std::filesystem::path Dir;
    std::string Store;
    std::vector<std::pair<std::string, std::optional<std::string>>> Saved;
};

TEST_F(RegistryTest, MissingFileReadsAsEmptyAndIsMadeByTheFirstWrite) {
    TOwned<TRegIniFile> ini(TRegIniFile::Create(kBrixoKey));
    EXPECT_EQ(ini->ReadInteger("Shared", "EditorOptions", 127), 127);
    EXPECT_EQ(ini->ReadString("Shared", "Other", "dflt"), "dflt");
    EXPECT_FALSE(ini->KeyExists(""));
    EXPECT_FALSE(std::filesystem::exists(Store)); // reading writes nothing
    // Repeating the read with the directory in place shows that reading leaves nothing behind
    // there, not even a lock file.
    std::filesystem::create_directories(std::filesystem::path(Store).parent_path());
    EXPECT_EQ(ini->ReadInteger("Shared", "EditorOptions", 127), 127);
    EXPECT_TRUE(std::filesystem::is_empty(std::filesystem::path(Store).parent_path()));
    EXPECT_EQ(RegistryExport(), "REGEDIT4\n\n");

    // The ini class stores integers as decimal strings, "65" here, where TRegistry writes a dword.
    // The section becomes a sub-key of the key given to Create.
    ini->WriteInteger("Shared", "EditorOptions", 65);
    EXPECT_EQ(Contents(), "REGEDIT4\n\n"
                          "[HKEY_CURRENT_USER\\SOFTWARE\\Tarvique\\Brixo 2003\\Shared]\n"
                          "\"EditorOptions\"=\"65\"\n"
                          "\n");
    EXPECT_EQ(RegistryExport(), Contents());
    // Another object, as another caller would make it, reads it back.
    TOwned<TRegIniFile> again(TRegIniFile::Create(kBrixoKey));
    EXPECT_EQ(again->ReadInteger("Shared", "EditorOptions", 127), 65);
    EXPECT_EQ(again->ReadString("Shared", "EditorOptions", ""), "65");
    EXPECT_TRUE(std::filesystem::is_regular_file(Store));
    EXPECT_FALSE(std::filesystem::exists(Store + ".XXXXXX"));
}

TEST_F(RegistryTest, IniIntegerReading) {
    // 99 is the default and marks values that do not count as an integer: text with a blank on
    // either side, an empty string, a number beyond 32 bits, plain hex data. $7F is hexadecimal, 7
    // x 16 + 15 = 127. A dword is taken as signed, so ffffffff is -1, and the bytes of hex(4) are
    // little-endian: 41,00,00,00 is 0x41 = 65.
    struct Case {
        const char* Stored; // a REGEDIT4 value after "Value"=
        int32_t Expected;
    } cases[] = {
        {"\"42\"", 42},
        {"\"-7\"", -7},
        {"\"$7F\"", 127},
        {"\"abc\"", 99},
        {"\"\"", 99},
        {"\" 12\"", 99},
        {"\"12 \"", 99},
        {"\"99999999999\"", 99},
        {"dword:0000007f", 127},
        {"dword:ffffffff", -1},
        {"hex:01,02", 99},
        {"hex(4):41,00,00,00", 65},
    };
    for (const Case& c : cases) {
        Put(std::string("REGEDIT4\n\n[HKEY_CURRENT_USER\\SOFTWARE\\Tarvique\\Brixo "
                        "2003\\Shared]\n\"Value\"=") +
            c.Stored + "\n");
        TOwned<TRegIniFile> ini(TRegIniFile::Create(kBrixoKey));
        EXPECT_EQ(ini->ReadInteger("Shared", "Value", 99), c.Expected) << c.Stored;
        EXPECT_EQ(ini->ReadInteger("Shared", "Absent", 99), 99);
        EXPECT_EQ(ini->ReadInteger("Absent", "Value", 99), 99);
    }
}

TEST_F(RegistryTest, IniFileSections) {
    TOwned<TRegIniFile> ini(TRegIniFile::Create(kBrixoKey));
    ini->WriteString("Shared", "Name", "Brixo ");
    ini->WriteBool("Shared", "On", true);
    ini->WriteBool("Shared", "Off", false);
    ini->WriteInteger("Other", "Count", 3);
    EXPECT_EQ(ini->ReadString("shared", "NAME", ""), "Brixo "); // case-insensitive, blanks kept
    EXPECT_TRUE(ini->ReadBool("Shared", "On", false));
    EXPECT_FALSE(ini->ReadBool("Shared", "Off", true));
    EXPECT_TRUE(ini->ReadBool("Shared", "Absent", true));

    TOwned<TStringList> list(TStringList::Create());
    // The same list is passed to each read and ends up with just the new names, so a read replaces
    // the contents. Names come in the order they were first written, not sorted.
    ini->ReadSections(list.get());
    EXPECT_EQ(list->CommaText(), "Shared,Other");
    ini->ReadSection("Shared", list.get());
    EXPECT_EQ(list->CommaText(), "Name,On,Off");

    // In the ini class DeleteKey removes one value of a section; TRegistry's method of that name
    // removes a whole key.
    ini->DeleteKey("Shared", "On");
    EXPECT_EQ(ini->ReadString("Shared", "On", "gone"), "gone");
    ini->EraseSection("Other");
    EXPECT_EQ(ini->ReadInteger("Other", "Count", -1), -1);
    ini->ReadSections(list.get());
    EXPECT_EQ(list->CommaText(), "Shared");
    EXPECT_EQ(Contents(), "REGEDIT4\n\n"
                          "[HKEY_CURRENT_USER\\SOFTWARE\\Tarvique\\Brixo 2003\\Shared]\n"
                          "\"Name\"=\"Brixo \"\n"
                          "\"Off\"=\"0\"\n"
                          "\n");
}

TEST_F(RegistryTest, RegistryKeysAndValues) {
    TOwned<TRegistry> reg(TRegistry::Create());
    EXPECT_EQ(reg->RootKey(), HKEY_CURRENT_USER);
    // The second argument allows creation: with false a missing key is just reported, with true it
    // is made along with its parents.
    EXPECT_FALSE(reg->OpenKey("Software\\Test", false));
    ASSERT_TRUE(reg->OpenKey("Software\\Test", true));
    EXPECT_EQ(reg->CurrentPath(), "Software\\Test");
    reg->WriteInteger("Count", 127);
    reg->WriteString("Path", "C:\\Program Files\\\"Brixo\"");
    reg->WriteString("", "default");
    // A line break cannot stand inside a quoted string of the file, so this text is stored as
    // hex(1) bytes with a closing 00, yet it must still read back and report its type as a string.
    reg->WriteString("Lines", "one\ntwo\r\n");
    reg->WriteBinaryData("Blob", {0, 1, 254, 255});
    reg->WriteBool("Flag", true);

    EXPECT_EQ(reg->ReadInteger("count"), 127);
    EXPECT_EQ(reg->ReadString("Path"), "C:\\Program Files\\\"Brixo\"");
    EXPECT_EQ(reg->ReadString(""), "default");
    EXPECT_EQ(reg->ReadString("Lines"), "one\ntwo\r\n");
    EXPECT_EQ(reg->ReadBinaryData("Blob"), (std::vector<uint8_t>{0, 1, 254, 255}));
    EXPECT_TRUE(reg->ReadBool("Flag"));
    EXPECT_EQ(reg->ReadString("Absent"), "");
    EXPECT_EQ(reg->GetDataType("Count"), rdInteger);
    EXPECT_EQ(reg->GetDataType("Path"), rdString);
    EXPECT_EQ(reg->GetDataType("Lines"), rdString);
    EXPECT_EQ(reg->GetDataType("Blob"), rdBinary);
    EXPECT_EQ(reg->GetDataType("Absent"), rdUnknown);
    EXPECT_EQ(reg->ValueNames(),
              (std::vector<std::string>{"Count", "Path", "", "Lines", "Blob", "Flag"}));

    try {
        reg->ReadInteger("Path");
        FAIL() << "no error";
    } catch (const ERegistryException& e) {
        EXPECT_STREQ(e.what(), "Invalid data type for 'Path'");
    }
    // An absent value is an error for ReadInteger, while ReadString returned an empty string for
    // the same name above.
    try {
        reg->ReadInteger("Absent");
        FAIL() << "no error";
    } catch (const ERegistryException& e) {
        EXPECT_STREQ(e.what(), "Failed to get data for 'Absent'");
    }
    EXPECT_THROW(reg->ReadString("Count"), ERegistryException);

    EXPECT_TRUE(reg->ValueExists("PATH"));
    EXPECT_TRUE(reg->DeleteValue("path"));
    EXPECT_FALSE(reg->DeleteValue("path"));
    EXPECT_FALSE(reg->ValueExists("Path"));

    // Sub-keys: relative to the open key, or from the root with a leading backslash.
    ASSERT_TRUE(reg->OpenKey("Inner\\Deeper", true));
    EXPECT_EQ(reg->CurrentPath(), "Software\\Test\\Inner\\Deeper");
    EXPECT_TRUE(reg->OpenKey("\\SOFTWARE\\TEST", false));
    EXPECT_EQ(reg->CurrentPath(), "SOFTWARE\\TEST");
    EXPECT_EQ(reg->KeyNames(), std::vector<std::string>{"Inner"});
    EXPECT_TRUE(reg->HasSubKeys());
    EXPECT_TRUE(reg->KeyExists("\\software\\test\\inner")); // only a sub-key of its own
    reg->CloseKey();
    EXPECT_TRUE(reg->KeyExists("Software"));
    EXPECT_EQ(reg->KeyNames(), std::vector<std::string>{"Software"});
    EXPECT_TRUE(reg->DeleteKey("Software\\Test\\Inner"));
    EXPECT_FALSE(reg->KeyExists("Software\\Test\\Inner\\Deeper"));
    EXPECT_TRUE(reg->KeyExists("Software\\Test"));
    EXPECT_FALSE(reg->DeleteKey("Software\\Test\\Inner"));
    EXPECT_FALSE(reg->DeleteKey(""));

    // Software has no line of its own: it exists merely as the parent of Test. The Path value and
    // the Inner branch are gone, and the other values keep the order of their first write.
    EXPECT_EQ(Contents(), "REGEDIT4\n\n"
                          "[HKEY_CURRENT_USER\\Software\\Test]\n"
                          "\"Count\"=dword:0000007f\n"
                          "@=\"default\"\n"
                          "\"Lines\"=hex(1):6f,6e,65,0a,74,77,6f,0d,0a,00\n"
                          "\"Blob\"=hex:00,01,fe,ff\n"
                          "\"Flag\"=dword:00000001\n"
                          "\n");
}

TEST_F(RegistryTest, OtherRootsAndFirstSpelling) {
    TOwned<TRegistry> reg(TRegistry::Create());
    reg->SetRootKey(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg->OpenKey("System\\A", true));
    reg->WriteInteger("x", 1);
    // Changing the root also leaves the open key: SYSTEM\B below lands directly under
    // HKEY_CURRENT_USER and not inside System\A.
    reg->SetRootKey(HKEY_CURRENT_USER);
    EXPECT_FALSE(reg->KeyExists("System\\A"));
    ASSERT_TRUE(reg->OpenKey("SYSTEM\\B", true));
    reg->SetRootKey(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg->OpenKey("SYSTEM\\A\\C", true)); // placed with its parent, spelt as stored
    reg->WriteInteger("X", 2);                       // the value keeps its first spelling
    EXPECT_EQ(Contents(), "REGEDIT4\n\n"
                          "[HKEY_LOCAL_MACHINE\\System\\A]\n"
                          "\"x\"=dword:00000001\n"
                          "\n"
                          "[HKEY_LOCAL_MACHINE\\System\\A\\C]\n"
                          "\"X\"=dword:00000002\n"
                          "\n"
                          "[HKEY_CURRENT_USER\\SYSTEM\\B]\n"
                          "\n");
    EXPECT_THROW(reg->SetRootKey(42), ERegistryException);
}

TEST_F(RegistryTest, HandWrittenFileKeepsWhatItHolds) {
    // The input mixes CR LF ends, a comment, a continued hex line and a hex(7) value. Writing New
    // puts out the whole file again, so all of this has to be carried over, with just the line
    // ends changed to LF.
    Put("REGEDIT4\r\n"
        "\r\n"
        "; settings of the IDE\r\n"
        "[HKEY_CURRENT_USER\\SOFTWARE\\Tarvique\\Brixo 2003\\Shared]\r\n"
        "@=\"root value\"\r\n"
        "\"Big\"=hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,16,\\\r\n"
        "  17,18,19,1a,1b,1c,1d,1e,1f\r\n"
        "\"Multi\"=hex(7):61,00,62,00,00\r\n"
        "\"EditorOptions\"=dword:00000041\r\n");
    TOwned<TRegIniFile> ini(TRegIniFile::Create(kBrixoKey));
    EXPECT_EQ(ini->ReadInteger("Shared", "EditorOptions", 127), 65);
    EXPECT_EQ(ini->ReadString("Shared", "", ""), "root value");
    ini->WriteString("Shared", "New", "v");
    // Big shows the wrap limit: 10 characters for the name and hex:, 23 bytes of 3 characters each
    // and the backslash make 80, and the other 9 bytes follow on an indented line.
    EXPECT_EQ(
        Contents(),
        "REGEDIT4\n\n"
        "; settings of the IDE\n"
        "[HKEY_CURRENT_USER\\SOFTWARE\\Tarvique\\Brixo 2003\\Shared]\n"
        "@=\"root value\"\n"
        "\"Big\"=hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,16,\\\n"
        "  17,18,19,1a,1b,1c,1d,1e,1f\n"
        "\"Multi\"=hex(7):61,00,62,00,00\n"
        "\"EditorOptions\"=dword:00000041\n"
        "\"New\"=\"v\"\n"
        "\n");
}

TEST_F(RegistryTest, BrokenFileIsReportedAndNeverRewritten) {
    // The number in Error is the line in the file, blank lines included: in the second case Name=1
    // stands on the seventh line.
    struct Case {
        const char* Text;
        const char* Error; // after "<file>:"
    } cases[] = {
        {"REGEDIT5\n", "1: expected the header line REGEDIT4"},
        {"REGEDIT4\n\n[HKEY_CURRENT_USER\\A]\n\"x\"=\"1\"\n\n\nName=1\n",
         "7: expected a value line \"Name\"=... or a [key] line"},
        {"REGEDIT4\n\"x\"=\"1\"\n", "2: expected a [key] line before the first value"},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\A\n", "2: expected ] at the end of the key line"},
        {"REGEDIT4\n[SOFTWARE\\A]\n",
         "2: expected a key under a root key such as HKEY_CURRENT_USER, not \"SOFTWARE\""},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"x\"=\"1\n",
         "3: expected \" at the end of the string"},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"x\"=\"a\\nb\"\n",
         "3: unknown escape \\n in a string (expected \\\\ or \\\")"},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"x\"=dword:123456789\n",
         "3: expected dword: and 1 to 8 hexadecimal digits"},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"x\"=dword:\n",
         "3: expected dword: and 1 to 8 hexadecimal digits"},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"x\"=hex:0g\n",
         "3: expected two hexadecimal digits per byte in hex: data"},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"x\"=hex:01,\\\n",
         "3: expected more hex: data after the \\ at the end of the line"},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"x\"=42\n",
         "3: expected a value after =: \"text\", dword:XXXXXXXX or hex:XX,XX,..."},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"x\" \"1\"\n", "3: expected = after the value name"},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"x\"=\"1\" junk\n",
         "3: expected the end of the line after the string"},
        {"REGEDIT4\n[-HKEY_CURRENT_USER\\A]\n",
         "2: key deletions ([-key]) are not allowed in the store"},
    };
    for (const Case& c : cases) {
        Put(c.Text);
        const std::string expected = Store + ":" + c.Error;
        TOwned<TRegIniFile> ini(TRegIniFile::Create(kBrixoKey));
        try {
            // The key asked for has nothing to do with the broken line. The whole file must parse
            // before a value is looked up, so one bad line stops reads and writes alike, and a
            // write cannot replace text it failed to understand.
            ini->ReadInteger("Shared", "EditorOptions", 127);
            ADD_FAILURE() << "no error for " << c.Text;
        } catch (const ERegistryException& e) {
            EXPECT_EQ(e.what(), expected);
        }
        try {
            ini->WriteInteger("Shared", "EditorOptions", 1);
            ADD_FAILURE() << "no error for " << c.Text;
        } catch (const ERegistryException& e) {
            EXPECT_EQ(e.what(), expected);
        }
        EXPECT_THROW(RegistryExport(), ERegistryException);
        EXPECT_EQ(Contents(), c.Text); // byte for byte
    }
}

TEST_F(RegistryTest, StorePathFollowsTheEnvironment) {
    unsetenv("KVR_REGISTRY");
    setenv("XDG_CONFIG_HOME", (Dir / "xdg").c_str(), 1);
    EXPECT_EQ(RegistryFileName(), (Dir / "xdg/kvride/registry.reg").string());
    // One object is used across the changes of environment below. It does not hold on to a path,
    // so the last read finds another store and returns its default instead of the 3 written here.
    TOwned<TRegIniFile> ini(TRegIniFile::Create(kBrixoKey));
    ini->WriteInteger("Shared", "EditorOptions", 3);
    EXPECT_TRUE(std::filesystem::is_regular_file(Dir / "xdg/kvride/registry.reg"));

    // A relative XDG_CONFIG_HOME is treated as if it were not set, so .config under HOME applies.
    setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
    setenv("HOME", (Dir / "home").c_str(), 1);
    EXPECT_EQ(RegistryFileName(), (Dir / "home/.config/kvride/registry.reg").string());
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(RegistryFileName(), (Dir / "home/.config/kvride/registry.reg").string());
    EXPECT_EQ(ini->ReadInteger("Shared", "EditorOptions", 127), 127); // another store
}

TEST_F(RegistryTest, EmptyFileIsAnEmptyStore) {
    Put("");
    TOwned<TRegIniFile> ini(TRegIniFile::Create(kBrixoKey));
    EXPECT_EQ(ini->ReadInteger("Shared", "EditorOptions", 127), 127);
    ini->WriteInteger("Shared", "EditorOptions", 0);
    EXPECT_EQ(ini->ReadInteger("Shared", "EditorOptions", 127), 0);
}

// ---- Two processes

// Runs body in a child process; its result is the child's exit code.
template <class F> pid_t Spawn(F body) {
    pid_t pid = fork();
    if (pid == 0) {
        int code = 1;
        try {
            code = body();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "child: %s\n", e.what());
        }
        // _exit ends the child without running exit handlers or flushing stdio buffers copied from
        // the parent, and it keeps the child from returning into the rest of the test run.
        _exit(code);
    }
    return pid;
}

int Wait(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(RegistryTest, ReaderNeverSeesAHalfWrittenFile) {
    TOwned<TRegIniFile> ini(TRegIniFile::Create(kBrixoKey));
    ini->WriteString("Shared", "Payload", std::string(5000, '0'));
    // The pipe carries no data. Closing its write end in the parent is the signal to stop: poll
    // then reports a hang-up on the read end.
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    pid_t reader = Spawn([&] {
        // The child's own copy of the write end must go, or the pipe would stay open after the
        // parent closes its copy and the loop would not end.
        close(pipeFds[1]);
        TOwned<TRegIniFile> mine(TRegIniFile::Create(kBrixoKey));
        int reads = 0;
        for (;;) {
            pollfd p{pipeFds[0], POLLIN, 0};
            // Asked before the reads, so the round that sees the signal still checks the file once
            // after the last write. The wait of up to 1 ms also paces the loop.
            bool done = poll(&p, 1, 0) > 0;
            // Through the class (under the shared lock), and straight from the file with no
            // lock at all: the replace by rename alone must give whole files.
            std::string payload = reads % 8 == 0 ? mine->ReadString("Shared", "Payload", "missing")
                                                 : std::string(5000, '0');
            // The file is read raw in each round, but through the class just when reads is a
            // multiple of 8 (0, 8, 16); the 5000 zeros used otherwise pass the payload check
            // below.
            std::ifstream raw(Store, std::ios::binary);
            std::string text((std::istreambuf_iterator<char>(raw)),
                             std::istreambuf_iterator<char>());
            kvr_detail::TRegDocument doc = kvr_detail::ParseRegedit(text, Store);
            const kvr_detail::TRegKey* key =
                doc.FindKey("HKEY_CURRENT_USER\\SOFTWARE\\Tarvique\\Brixo 2003\\Shared");
            const kvr_detail::TRegValue* value =
                key ? kvr_detail::FindValue(*key, "Payload") : nullptr;
            // Exit codes tell the failures apart: 4 for a torn raw file, 2 for a torn value read
            // through the class, 3 for too few rounds.
            if (!value || value->Text.size() != 5000) {
                std::fprintf(stderr, "child: torn file of %zu bytes\n", text.size());
                return 4;
            }
            ++reads;
            // A payload is one digit repeated 5000 times, so a second digit in it would mean that
            // two writes were mixed.
            if (payload.size() != 5000 ||
                payload.find_first_not_of(payload[0]) != std::string::npos) {
                std::fprintf(stderr, "child: torn value of %zu bytes\n", payload.size());
                return 2;
            }
            if (done) return reads > 1 ? 0 : 3;
        }
    });
    close(pipeFds[0]);
    for (int i = 0; i < 300; ++i)
        ini->WriteString("Shared", "Payload", std::string(5000, static_cast<char>('0' + i % 10)));
    close(pipeFds[1]);
    EXPECT_EQ(Wait(reader), 0);
}

TEST_F(RegistryTest, TwoWritersNeverLoseAValue) {
    // Both children write to the same key, 60 numbered values and one Last each, 122 in the end.
    // Reading, changing and replacing the file has to happen as one step for each write; a writer
    // that started from an older copy would drop the other's latest value.
    constexpr int kWrites = 60;
    auto writer = [](const char* prefix) {
        return [prefix] {
            TOwned<TRegIniFile> mine(TRegIniFile::Create(kBrixoKey));
            for (int i = 0; i < kWrites; ++i) {
                mine->WriteInteger("Shared", std::string(prefix) + std::to_string(i), i);
                mine->WriteInteger("Shared", std::string(prefix) + "Last", i);
            }
            return 0;
        };
    };
    pid_t a = Spawn(writer("A"));
    pid_t b = Spawn(writer("B"));
    EXPECT_EQ(Wait(a), 0);
    EXPECT_EQ(Wait(b), 0);
    TOwned<TRegIniFile> ini(TRegIniFile::Create(kBrixoKey));
    for (const char* prefix : {"A", "B"}) {
        for (int i = 0; i < kWrites; ++i)
            EXPECT_EQ(ini->ReadInteger("Shared", std::string(prefix) + std::to_string(i), -1), i)
                << prefix << i;
        EXPECT_EQ(ini->ReadInteger("Shared", std::string(prefix) + "Last", -1), kWrites - 1);
    }
    // No temporary file is left behind.
    int files = 0;
    // The trailing dot in the prefix leaves out registry.reg itself, and the lock file may stay; a
    // match is a temporary file that was not renamed or removed.
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(Store).parent_path()))
        files += entry.path().filename().string().rfind("registry.reg.", 0) == 0 &&
                 entry.path().extension() != ".lock";
    EXPECT_EQ(files, 0);
}

// ---- The text format on its own

TEST(RegeditFormat, RoundTripsWhatItWrites) {
    kvr_detail::TRegDocument doc;
    kvr_detail::TRegKey& key = doc.CreateKey("HKEY_CURRENT_USER\\A");
    kvr_detail::TRegValue v;
    v.Name = "quote\"back\\slash";
    v.Text = "tab\there \"q\" \\";
    key.Values.push_back(v);
    v.Name = "bin";
    v.Kind = kvr_detail::TRegValueKind::Hex;
    v.HexType = 3;
    // At three characters per byte, 100 bytes take about 300, so this value needs at least four
    // lines of 80.
    v.Bytes.assign(100, 0xAB);
    key.Values.push_back(v);
    std::string text = kvr_detail::FormatRegedit(doc);
    for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
         start = end + 1)
        EXPECT_LE(end - start, 80u); // long hex data wraps
    kvr_detail::TRegDocument back = kvr_detail::ParseRegedit(text, "x.reg");
    EXPECT_EQ(kvr_detail::FormatRegedit(back), text);
    ASSERT_EQ(back.Keys.size(), 1u);
    EXPECT_EQ(back.Keys[0].Values[0].Name, "quote\"back\\slash");
    EXPECT_EQ(back.Keys[0].Values[0].Text, "tab\there \"q\" \\");
    EXPECT_EQ(back.Keys[0].Values[1].Bytes, std::vector<uint8_t>(100, 0xAB));
}

TEST(RegeditFormat, DuplicatesMerge) {
    // The second key and value differ from the first just in case and data. The later data wins,
    // so x becomes 2, while both names keep their first spelling.
    auto doc = kvr_detail::ParseRegedit(
        "REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"x\"=\"1\"\n[hkey_current_user\\a]\n"
        "\"X\"=\"2\"\n",
        "d.reg");
    EXPECT_EQ(kvr_detail::FormatRegedit(doc),
              "REGEDIT4\n\n[HKEY_CURRENT_USER\\A]\n\"x\"=\"2\"\n\n");
}

} // namespace
