// The kvride executable, run as a separate process with its own registry file.
#include <gtest/gtest.h>

#include <map>

#include "HostFixture.h"
#include "ProcessRun.h"
#include "TestJson.h"

namespace {

using TRun = TProcessRun;

// Each call starts a new process, so what one command leaves for the next passes through the
// registry file and not through memory.
class KvrideTest : public HostTest {
protected:
    // Runs kvride with the arguments; the environment is the test's (KVR_REGISTRY included).
    TRun Run(const std::vector<std::string>& arguments) {
        std::vector<std::string> argv = {KVR_KVRIDE};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        return RunProcess(std::move(argv), Temp.Path);
    }
    TJsonValue Json(const std::vector<std::string>& arguments) {
        TRun run = Run(arguments);
        // Not fatal, as a method that returns a value cannot use the ASSERT macros. After a
        // failure the output is still parsed.
        EXPECT_EQ(run.ExitCode, 0) << run.Err;
        return TJsonReader::Parse(run.Out);
    }
    // Folders given with --packages replace the usual one, so the folder of the program has to be
    // named again beside the test packages to keep kvrshared in reach.
    std::vector<std::string> WithTestPackages(std::vector<std::string> arguments) {
        arguments.insert(arguments.end(),
                         {"--packages", BinFolder(), "--packages", TestPackagesFolder()});
        return arguments;
    }
    // The switches come in the order of their bits, so position n in the result stands for bit n
    // of the mask.
    static std::vector<bool> Switches(const TJsonValue& options) {
        std::vector<bool> on;
        for (const TJsonValue& s : options["options"].Items)
            on.push_back(s["on"].B);
        return on;
    }
};

} // namespace

TEST_F(KvrideTest, OptionsWithoutAFileAreAllOn) {
    TJsonValue j = Json({"options", "--json"});
    // Seven switches, bits 0 to 6, all on: 2^7 - 1 = 127.
    EXPECT_EQ(j["mask"].N, 127);
    // Fatal on failure, since the loop below indexes all seven entries.
    ASSERT_EQ(j["options"].Items.size(), 7u);
    const char* names[] = {"geoBrushEditor", "geoCaptionEditor", "geoHintEditor", "geoStringEditor",
                           "geoFontOI",      "geoBooleanOI",     "geoSetOI"};
    for (size_t n = 0; n < 7; ++n) {
        EXPECT_EQ(j["options"][n]["name"].S, names[n]);
        EXPECT_EQ(j["options"][n]["bit"].N, int64_t(n));
        EXPECT_TRUE(j["options"][n]["on"].B);
    }
    EXPECT_TRUE(j["stored"].IsNull());
    EXPECT_EQ(j["storedType"].S, "none");
    EXPECT_FALSE(j["readFromStore"].B);
    EXPECT_EQ(j["file"].S, RegistryFile);
    EXPECT_FALSE(std::filesystem::exists(RegistryFile)); // reading writes nothing
}

TEST_F(KvrideTest, OptionsSetWritesTheMaskThatTheNextProcessReads) {
    // 65 is 64 + 1, so only bits 0 and 6 are on, the first and the last switch.
    TRun set = Run({"options", "set", "65"});
    ASSERT_EQ(set.ExitCode, 0) << set.Err;
    std::string file = ReadFileText(RegistryFile);
    EXPECT_NE(file.find("[HKEY_CURRENT_USER\\SOFTWARE\\Tarvique\\Brixo 2003\\Shared]"),
              std::string::npos)
        << file;
    // The mask is kept as a string, not as a dword, though reading accepts both.
    EXPECT_NE(file.find("\"EditorOptions\"=\"65\""), std::string::npos) << file;

    TJsonValue j = Json({"options", "--json"});
    EXPECT_EQ(j["mask"].N, 65);
    EXPECT_EQ(Switches(j), (std::vector<bool>{true, false, false, false, false, false, true}));
    EXPECT_EQ(j["stored"].S, "65");
}

// The store file is written by hand here, because "options set" would refuse most of these values.
TEST_F(KvrideTest, OptionsSayWhatIsStoredAndHowItWasRead) {
    struct TCase {
        const char* Value; // the data of "EditorOptions" in the store file
        int64_t Mask;
        const char* Type;
        const char* Data; // nullptr: JSON null
        bool Read;
        const char* Text;
    };
    // Only text that is an integer and a dword count as read. The other values leave the mask at
    // 127 but are still shown as they are stored, binary data as upper-case hex pairs.
    const TCase cases[] = {
        {"\"65\"", 65, "string", "65", true, "(stored \"65\")"},
        {"\"\"", 127, "string", "", false,
         "(stored \"\"; not an integer, so read as the default 127)"},
        {"\"lots\"", 127, "string", "lots", false,
         "(stored \"lots\"; not an integer, so read as the default 127)"},
        {"dword:00000003", 3, "integer", "3", true, "(stored as integer 3)"},
        {"hex:01,02,ff", 127, "binary", "01 02 FF", false,
         "(stored as binary data 01 02 FF; not an integer, so read as the default 127)"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Value);
        WriteFileText(RegistryFile,
                      std::string("REGEDIT4\n\n[HKEY_CURRENT_USER\\SOFTWARE\\Tarvique\\Brixo "
                                  "2003\\Shared]\n\"EditorOptions\"=") +
                          c.Value + "\n");
        TJsonValue j = Json({"options", "--json"});
        EXPECT_EQ(j["mask"].N, c.Mask);
        EXPECT_EQ(j["storedType"].S, c.Type);
        EXPECT_EQ(j["stored"].S, c.Data);
        EXPECT_EQ(j["readFromStore"].B, c.Read);
        // The same store is read a second time for the plain output, so both forms of the answer
        // have to agree with the table.
        TRun text = Run({"options"});
        EXPECT_NE(text.Out.find(std::string("EditorOptions mask: ") + std::to_string(c.Mask) + " " +
                                c.Text),
                  std::string::npos)
            << text.Out;
    }
}

TEST_F(KvrideTest, OptionsMasksAreReadAsThePackageReadsThem) {
    struct Case {
        const char* Stored;
        int64_t Mask;
    };
    // Just the seven low bits are kept: 128 has none of them and gives 0, while 255 and -1 have
    // them all and give 127. A leading $ marks hex, so $42 is 4 * 16 + 2 = 66.
    for (Case c : {Case{"0", 0}, Case{"1", 1}, Case{"128", 0}, Case{"255", 127}, Case{"-1", 127},
                   Case{"$42", 66}}) {
        ASSERT_EQ(Run({"options", "set", c.Stored}).ExitCode, 0) << c.Stored;
        EXPECT_EQ(Json({"options", "--json"})["mask"].N, c.Mask) << c.Stored;
    }
}

TEST_F(KvrideTest, ABrokenRegistryFileIsAnErrorNamingFileAndLineAndIsNotRewritten) {
    // The error is expected on the third line of this text, which is where the ":3" below comes
    // from.
    WriteFileText(RegistryFile, BrokenRegistry());
    for (const std::vector<std::string>& command : {std::vector<std::string>{"options", "--json"},
                                                    {"options", "set", "65"},
                                                    {"options"},
                                                    {"registry", "export"}}) {
        TRun run = Run(command);
        EXPECT_EQ(run.ExitCode, 1) << command[0];
        EXPECT_TRUE(run.Out.empty()) << run.Out;
        EXPECT_NE(run.Err.find(RegistryFile + ":3"), std::string::npos) << run.Err;
        // Checked after each command, "options set" included: a store that cannot be read must not
        // be replaced by one holding just the new value.
        EXPECT_EQ(ReadFileText(RegistryFile), BrokenRegistry());
    }
}

TEST_F(KvrideTest, OptionsSetNeedsAnInteger) {
    // A wrong command line ends with exit code 2 and the usage, while a command that was
    // understood but failed ends with 1.
    for (const std::vector<std::string>& command : {std::vector<std::string>{"options", "set"},
                                                    {"options", "set", "lots"},
                                                    {"options", "set", "1", "2"},
                                                    {"options", "get"}}) {
        TRun run = Run(command);
        EXPECT_EQ(run.ExitCode, 2) << command.back();
        EXPECT_NE(run.Err.find("usage: kvride options"), std::string::npos) << run.Err;
    }
    // What is wrong with the mask is said as it is: not a number, or a number too large.
    struct TCase {
        const char* Mask;
        const char* Message;
    };
    // The limits are tried one step outside, 2^31 and -2^31 - 1. The twenty-digit number is too
    // large even for 64 bits, and $1FFFFFFFF needs 33, so neither may wrap round into a mask that
    // looks valid.
    const TCase cases[] = {
        {"lots", "is not an integer"},
        {"12x", "is not an integer"},
        {"2147483648", "is outside the 32-bit range (-2147483648 to 2147483647)"},
        {"-2147483649", "is outside the 32-bit range"},
        {"99999999999999999999", "is outside the 32-bit range"},
        {"$1FFFFFFFF", "is outside the 32-bit range"},
    };
    for (const TCase& c : cases) {
        TRun run = Run({"options", "set", c.Mask});
        EXPECT_EQ(run.ExitCode, 2) << c.Mask;
        EXPECT_NE(run.Err.find(std::string("the mask ") + c.Mask + " " + c.Message),
                  std::string::npos)
            << run.Err;
    }
    // None of the refused commands, in either loop, may have created the store.
    EXPECT_FALSE(std::filesystem::exists(RegistryFile));
}

TEST_F(KvrideTest, PackagesShowKvrsharedAndTheRefusedPackage) {
    TJsonValue j = Json(WithTestPackages({"packages", "--json"}));
    // The map holds pointers into j, which therefore has to stay alive and unchanged while they
    // are used.
    std::map<std::string, const TJsonValue*> byName;
    for (const TJsonValue& p : j["packages"].Items)
        byName[p["name"].S] = &p;

    // Looking up a missing name with [] would insert a null pointer, so each name is checked first
    // and the test stops if it is absent.
    ASSERT_TRUE(byName.count("kvrshared"));
    const TJsonValue& shared = *byName["kvrshared"];
    EXPECT_EQ(shared["state"].S, "loaded");
    EXPECT_TRUE(shared["reason"].IsNull());
    // The space at the end belongs to the text and must not be trimmed; the same goes for the
    // product version below.
    EXPECT_EQ(shared["description"].S, "Brixo Designtime Enhancements ");
    EXPECT_EQ(shared["version"]["fileVersion"].S, "7.0.0.50");
    EXPECT_EQ(shared["version"]["values"]["FileDescription"].S, "Brixo Designtime Enhancements ");
    EXPECT_EQ(shared["version"]["values"]["ProductVersion"].S, "7.0 ");
    EXPECT_EQ(shared["requires"].Strings(),
              (std::vector<std::string>{"vclx50", "vcljpg50", "vcl50", "dsnide50"}));
    // Compared as a list, so the order in which the units are initialized matters and not just
    // which ones there are.
    EXPECT_EQ(shared["initializationOrder"].Strings(),
              (std::vector<std::string>{"pKVRURLLabel", "pKVRCst", "pKVRCom70", "pKVRComAboutDlg",
                                        "pKVROIEnh", "KVRCPGetBase", "pKVRGlobalEditors",
                                        "_KVRRegDsgnEnh", "pKVRDsgnCategories", "pKVRColorBox",
                                        "pKVRImageBox", "pKVRSpinEdit"}));
    EXPECT_EQ(shared["packageOrder"].Items.size(), 13u);

    // These are provided by the platform itself, which is why their state is "platform" and not
    // "loaded".
    for (const char* platform : {"vcl50", "vclx50", "vcljpg50", "dsnide50", "dclstd50"}) {
        ASSERT_TRUE(byName.count(platform)) << platform;
        EXPECT_EQ((*byName[platform])["state"].S, "platform");
    }

    ASSERT_TRUE(byName.count("kvrtestmissing"));
    const TJsonValue& missing = *byName["kvrtestmissing"];
    EXPECT_EQ(missing["state"].S, "refused");
    EXPECT_EQ(missing["reason"].S, "it requires the package nosuchpkg, which is not available");

    TJsonValue r = Json(WithTestPackages({"registrations", "--json"}));
    // Counting what kvrtestbase registers shows that the list was not simply empty when the two
    // other packages were found absent from it.
    size_t fromBase = 0;
    for (const TJsonValue& reg : r["registrations"].Items) {
        EXPECT_NE(reg["package"].S, "kvrtestmissing");
        EXPECT_NE(reg["package"].S, "kvrtestdependent");
        if (reg["package"].S == "kvrtestbase") ++fromBase;
    }
    EXPECT_EQ(fromBase, 7u);
}

TEST_F(KvrideTest, RegistrationsListEveryKindWithItsArguments) {
    TJsonValue r = Json({"registrations", "--json", "--packages", TestPackagesFolder()});
    // Pointers into r again, in the order of registration. The checks below go by position, so a
    // registration added to the test package in between would shift them.
    std::vector<const TJsonValue*> base;
    for (const TJsonValue& reg : r["registrations"].Items)
        if (reg["package"].S == "kvrtestbase") base.push_back(&reg);
    ASSERT_EQ(base.size(), 7u);
    // Null for the class or the name means that the editor serves any of them; the plain output
    // below says so in words.
    const TJsonValue& any = *base[0];
    EXPECT_EQ(any["kind"].S, "PropertyEditor");
    EXPECT_EQ(any["propertyType"].S, "String");
    EXPECT_TRUE(any["componentClass"].IsNull());
    EXPECT_TRUE(any["propertyName"].IsNull());
    EXPECT_EQ(any["editorClass"].S, "TTestBaseEditor");
    EXPECT_EQ((*base[1])["propertyType"].S, "TCaption");
    EXPECT_EQ((*base[1])["componentClass"].S, "TTestBaseComponent");
    EXPECT_EQ((*base[1])["propertyName"].S, "Caption");
    EXPECT_EQ((*base[2])["kind"].S, "ComponentEditor");
    EXPECT_EQ((*base[3])["kind"].S, "Components");
    EXPECT_EQ((*base[3])["page"].S, "Test");
    EXPECT_EQ((*base[3])["classes"].Strings(), std::vector<std::string>{"TTestBaseComponent"});
    // The three registrations from here on are of one kind but differ in "shape", which tells
    // which fields hold their arguments: a list of filters, a component class with property names,
    // or a property type.
    const TJsonValue& filters = *base[4];
    EXPECT_EQ(filters["kind"].S, "PropertiesInCategory");
    EXPECT_EQ(filters["categoryClass"].S, "TVisualCategory");
    EXPECT_EQ(filters["categoryName"].S, "Visual");
    EXPECT_EQ(filters["shape"].S, "filters");
    EXPECT_EQ(filters["filters"][0]["propertyName"].S, "Col*");
    EXPECT_EQ(filters["filters"][1]["propertyType"].S, "String");
    EXPECT_EQ(filters["filters"][2]["componentClass"].S, "TTestBaseComponent");
    EXPECT_EQ((*base[5])["shape"].S, "componentClass");
    EXPECT_EQ((*base[5])["categoryName"].S, "Test base");
    EXPECT_EQ((*base[5])["propertyNames"].Strings(), (std::vector<std::string>{"Tag", "Name"}));
    EXPECT_EQ((*base[6])["shape"].S, "propertyType");
    EXPECT_EQ((*base[6])["propertyType"].S, "Integer");

    TRun text = Run({"registrations", "--packages", TestPackagesFolder()});
    EXPECT_EQ(text.ExitCode, 0);
    EXPECT_NE(text.Out.find("String, any class, any name -> TTestBaseEditor"), std::string::npos)
        << text.Out;
}

TEST_F(KvrideTest, RegistryExportPrintsTheStore) {
    ASSERT_EQ(Run({"options", "set", "3"}).ExitCode, 0);
    TRun run = Run({"registry", "export"});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    // rfind with position 0 looks only at the very start, so this asks whether the output begins
    // with the header.
    EXPECT_EQ(run.Out.rfind("REGEDIT4", 0), 0u) << run.Out;
    EXPECT_NE(run.Out.find("\"EditorOptions\"=\"3\""), std::string::npos) << run.Out;
    TJsonValue j = Json({"registry", "export", "--json"});
    // The JSON form wraps the same text, which must equal the plain output to the last line break.
    EXPECT_EQ(j["text"].S, run.Out);
}

TEST_F(KvrideTest, WrongCommandLinesGiveTheUsageAndExitCode2) {
    // Unknown commands and options, a missing or unknown subcommand, an extra argument and an
    // option without its value are all treated alike.
    for (const std::vector<std::string>& command : {std::vector<std::string>{"frobnicate"},
                                                    {"packages", "--frob"},
                                                    {"--frob"},
                                                    {"registry"},
                                                    {"registry", "import"},
                                                    {"packages", "extra"},
                                                    {"--packages"}}) {
        TRun run = Run(command);
        EXPECT_EQ(run.ExitCode, 2) << command[0];
        EXPECT_NE(run.Err.find("usage: kvride"), std::string::npos) << run.Err;
        // After a mistake the usage goes to the error stream; on the output it would be taken for
        // a result. Only --help, below, prints it there.
        EXPECT_TRUE(run.Out.empty());
    }
}

TEST_F(KvrideTest, EveryCommandHasHelp) {
    for (const char* command : {"packages", "registrations", "options", "registry"}) {
        TRun run = Run({command, "--help"});
        EXPECT_EQ(run.ExitCode, 0) << command;
        EXPECT_EQ(run.Out.rfind(std::string("usage: kvride ") + command, 0), 0u) << run.Out;
    }
    TRun general = Run({"--help"});
    EXPECT_EQ(general.ExitCode, 0);
    EXPECT_NE(general.Out.find("registrations"), std::string::npos);
    // The phrase is matched with the line break the help has at this place, so wrapping that
    // paragraph anew breaks the test.
    EXPECT_NE(general.Out.find("creates the folders of that\npath"), std::string::npos)
        << general.Out;
}

TEST_F(KvrideTest, ARegistryInAMissingFolderGetsItsFoldersAsTheHelpSays) {
    const std::filesystem::path nested = Temp.Path / "a" / "b" / "registry.reg";
    // Neither "a" nor "b" exists yet, so writing the store has to create two levels of folders.
    setenv("KVR_REGISTRY", nested.c_str(), 1);
    TRun run = Run({"options", "set", "5"});
    // Put back before the checks, so the variable no longer points at the nested file whatever
    // they find.
    setenv("KVR_REGISTRY", RegistryFile.c_str(), 1);
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_TRUE(std::filesystem::exists(nested));
}

TEST_F(KvrideTest, TheDefaultRunShowsThePackagesAndWritesThemToOut) {
    std::string out = (Temp.Path / "demo").string();
    // No command is given, only an option, and the run still lists the packages. The folder is not
    // made by the test, so the program has to create it.
    TRun run = Run({"--out", out});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_NE(run.Out.find("kvrshared  loaded  7.0.0.50"), std::string::npos) << run.Out;
    TJsonValue j = TJsonReader::Parse(ReadFileText(std::filesystem::path(out) / "packages.json"));
    EXPECT_FALSE(j["packages"].Items.empty());
}

TEST_F(KvrideTest, AMissingPackageFolderIsAnError) {
    TRun run = Run({"packages", "--packages", (Temp.Path / "none").string()});
    // Exit code 1 and not 2: the command line is well formed, and it is the folder that is wrong.
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_NE(run.Err.find("does not exist"), std::string::npos) << run.Err;
}

TEST_F(KvrideTest, OptionsNeedTheSharedPackage) {
    // The package says where its switches live, for reading and for writing alike.
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"options"}, std::vector<std::string>{"options", "set", "7"}}) {
        std::vector<std::string> args = command;
        // Naming only the test folder leaves kvrshared out, and without it neither form of the
        // command can tell where in the registry the mask is kept.
        args.insert(args.end(), {"--packages", TestPackagesFolder()});
        TRun run = Run(args);
        EXPECT_EQ(run.ExitCode, 1) << command.size();
        EXPECT_NE(run.Err.find("The package kvrshared is not loaded"), std::string::npos)
            << run.Err;
    }
}
