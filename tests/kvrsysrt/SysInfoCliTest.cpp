// kvride sysinfo: the pack's rows through the host, on fixture trees and on this machine.
#include <fstream>
#include <map>
#include <sstream>

#include "ProcessRun.h"
#include "SysRtFixture.h"
#include "TestJson.h"

namespace {

class SysInfoCli : public ::testing::Test {
protected:
    TProcessRun Kvride(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), KVR_KVRIDE);
        return RunProcess(arguments, Scratch.Path);
    }
    TTempFolder Scratch;
};

// /proc/meminfo as the test reads it itself: kilobytes by name.
std::map<std::string, uint64_t> MeminfoNow() {
    std::map<std::string, uint64_t> values;
    std::ifstream in("/proc/meminfo");
    std::string name;
    uint64_t kb = 0;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        if (words >> name >> kb && !name.empty() && name.back() == ':') {
            name.pop_back();
            values[name] = kb;
        }
    }
    return values;
}

// "16333784 kB (15.6 GB)" -> 16333784
uint64_t Kilobytes(const std::string& value) {
    return std::stoull(value.substr(0, value.find(' ')));
}

} // namespace

TEST_F(SysInfoCli, MemoryAgreesWithProcMeminfoReadIndependently) {
    const auto before = MeminfoNow();
    const TProcessRun run = Kvride({"sysinfo", "TKVRSysMemory", "--json"});
    const auto after = MeminfoNow();
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    const TJsonValue doc = TJsonReader::Parse(run.Out);
    EXPECT_EQ(doc["root"].S, "/");
    ASSERT_EQ(doc["components"].Items.size(), 1u);
    const TJsonValue& memory = doc["components"][0];
    EXPECT_EQ(memory["class"].S, "TKVRSysMemory");
    EXPECT_TRUE(memory["error"].IsNull());
    std::map<std::string, std::string> rows;
    for (const TJsonValue& group : memory["groups"].Items)
        for (const TJsonValue& row : group["rows"].Items)
            rows[row["name"].S] = row["value"].S;
    struct Case {
        const char* Row;
        const char* Key;
    };
    const Case cases[] = {{"Total physical", "MemTotal"}, {"Available physical", "MemAvailable"},
                          {"Free physical", "MemFree"},   {"Buffers", "Buffers"},
                          {"Cached", "Cached"},           {"Total swap", "SwapTotal"},
                          {"Free swap", "SwapFree"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Row);
        ASSERT_TRUE(rows.count(c.Row));
        const uint64_t shown = Kilobytes(rows[c.Row]);
        // The machine moves on between the readings: the value lies between the two of the
        // test, give or take what changes in a moment (1% of the memory).
        const uint64_t low = std::min(before.at(c.Key), after.at(c.Key));
        const uint64_t high = std::max(before.at(c.Key), after.at(c.Key));
        const uint64_t slack = before.at("MemTotal") / 100;
        EXPECT_GE(shown + slack, low);
        EXPECT_LE(shown, high + slack);
    }
    EXPECT_EQ(Kilobytes(rows["Total physical"]), before.at("MemTotal"));
}

TEST_F(SysInfoCli, EveryInformationComponentOnThisMachineInPaletteOrder) {
    const TProcessRun run = Kvride({"sysinfo", "--json"});
    ASSERT_EQ(run.Signal, 0);
    const TJsonValue doc = TJsonReader::Parse(run.Out);
    std::vector<std::string> classes;
    for (const TJsonValue& c : doc["components"].Items) {
        classes.push_back(c["class"].S);
        // A component that could not read says why, and nothing else.
        if (!c["error"].IsNull()) {
            EXPECT_TRUE(c["groups"].Items.empty());
        }
    }
    std::vector<std::string> expected;
    for (TClass klass : KVRSysComponentClasses())
        if (klass->InheritsFrom(TKVRSysBaseComponent::StaticClass()))
            expected.push_back(klass->Name);
    EXPECT_EQ(classes, expected);
}

TEST_F(SysInfoCli, AFixtureTreeAsATable) {
    const TProcessRun run = Kvride({"sysinfo", "tkvrsysmemory", "--root", FixtureRoot("typical")});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(run.Out, "CLASS          GROUP   NAME                VALUE\n"
                       "TKVRSysMemory  Memory  Total physical      16333784 kB (15.6 GB)\n"
                       "TKVRSysMemory  Memory  Available physical  8166892 kB (7.8 GB)\n"
                       "TKVRSysMemory  Memory  Free physical       1203452 kB (1.1 GB)\n"
                       "TKVRSysMemory  Memory  Buffers             402120 kB (392.7 MB)\n"
                       "TKVRSysMemory  Memory  Cached              6801232 kB (6.5 GB)\n"
                       "TKVRSysMemory  Memory  Total swap          2097148 kB (2.0 GB)\n"
                       "TKVRSysMemory  Memory  Free swap           2086908 kB (2.0 GB)\n"
                       "TKVRSysMemory  Memory  Memory load         50%\n");
}

TEST_F(SysInfoCli, FailuresAndWrongCommandLines) {
    struct Case {
        std::vector<std::string> Arguments;
        int ExitCode;
        std::string ErrContains;
    };
    const Case cases[] = {
        // One broken component is reported with its file and line; the others still print.
        {{"sysinfo", "--root", FixtureRoot("broken")},
         1,
         "kvride: TKVRSysMemory: /proc/meminfo:3: expected a number of kilobytes"},
        {{"sysinfo", "TKVRSysNoSuch"}, 2, "TKVRSysNoSuch is not an information component"},
        // The enumerator and the views are not information components.
        {{"sysinfo", "TKVRSysNetworkEnumerator"}, 2, "not an information component"},
        {{"sysinfo", "--root", FixtureRoot("no-such-machine")}, 1, "not a folder"},
        {{"sysinfo", "--root"}, 2, "--root needs a value"},
        {{"sysinfo", "--rooot", "/"}, 2, "unknown option --rooot"},
        {{"sysinfo", "TKVRSysMemory", "TKVRSysMouse"}, 2, "sysinfo takes one class"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Arguments.back());
        const TProcessRun run = Kvride(c.Arguments);
        EXPECT_EQ(run.ExitCode, c.ExitCode);
        EXPECT_NE(run.Err.find(c.ErrContains), std::string::npos) << run.Err;
    }
    const TProcessRun broken = Kvride({"sysinfo", "--root", FixtureRoot("broken"), "--json"});
    const TJsonValue doc = TJsonReader::Parse(broken.Out);
    int errors = 0, read = 0;
    for (const TJsonValue& c : doc["components"].Items)
        (c["error"].IsNull() ? read : errors)++;
    EXPECT_EQ(errors, 15);
    EXPECT_EQ(read, 7);
}
