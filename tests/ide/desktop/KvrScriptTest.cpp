// scripts/kvr design refuses what it cannot do before it installs or builds anything.
#include <gtest/gtest.h>

#include "ProcessRun.h"

namespace {

// Runs the script itself in a child process and checks that it refuses unusable command lines with
// the right exit code, an explanation on the error stream and nothing on standard output.
class KvrScriptTest : public HostTest {};

TEST_F(KvrScriptTest, DesignNeedsADisplayAndAtMostOneForm) {
    const std::string script = std::string(KVR_TEST_DATA) + "/../../../scripts/kvr";
    struct TCase {
        std::vector<std::string> Arguments;
        bool WithDisplay;
        int ExitCode;
        const char* Says;
    };
    // Exit code 1 goes with the missing display, 2 with a bad argument. The cases for 2 have
    // DISPLAY set, so a missing display cannot be the reason for their refusal.
    const TCase cases[] = {
        {{"design"}, false, 1, "scripts/kvr design needs a display: DISPLAY is not set"},
        {{"design", "a.dfm"}, false, 1, "needs a display"},
        {{"design", "a.dfm", "b.dfm"}, true, 2, "unexpected argument: b.dfm"},
        {{"demo", "a.dfm"}, true, 2, "unexpected argument: a.dfm"},
        {{"design", "--nonsense"}, true, 2, "unknown option: --nonsense"},
    };
    for (const TCase& c : cases) {
        // env sets or unsets DISPLAY for the child alone, whatever the test's own environment
        // holds.
        std::vector<std::string> argv = {"/usr/bin/env"};
        if (c.WithDisplay)
            argv.push_back("DISPLAY=:99");
        else
            argv.insert(argv.end(), {"-u", "DISPLAY"});
        argv.insert(argv.end(), {"bash", script});
        argv.insert(argv.end(), c.Arguments.begin(), c.Arguments.end());
        const TProcessRun run = RunProcess(argv, Temp.Path);
        SCOPED_TRACE(c.Arguments.back());
        EXPECT_EQ(run.ExitCode, c.ExitCode) << run.Err;
        EXPECT_NE(run.Err.find(c.Says), std::string::npos) << run.Err;
        EXPECT_EQ(run.Out, "");
    }
}

} // namespace
