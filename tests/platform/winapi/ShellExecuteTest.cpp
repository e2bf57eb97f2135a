/*
 * Checks which targets ShellExecute passes to an opener program, which it refuses, and what it
 * returns and records. Each test creates a TRecordingOpener before the first call, because that
 * object sets how the opener behaves and collects the arguments it got. A result above 32 means
 * launched and anything lower a failure, as in Win32. Where a launch trace is used it is installed
 * before the calls it should record; process states are read from /proc, which ties these checks
 * to Linux.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "RecordingOpener.h"
#include "winapi/ShellApi.h"

namespace {

// A made-up handle that is not null. The tests only pass it on and compare it with the owner in
// the trace.
HWND SomeWindow() {
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(0x1000));
}

HINSTANCE Open(const std::string& target) {
    return ShellExecute(SomeWindow(), nullptr, target.c_str(), nullptr, nullptr, 1);
}

// 'Z' for a zombie, '-' when the process is gone, otherwise its state letter.
char ProcessState(int pid) {
    // For a process that is gone the file does not open, the text stays empty and the result is
    // '-'.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The state follows the command name, which stands in parentheses and may contain ')' itself,
    // so the last one counts. In "12 (a) b) S 1" the letter is two characters after it.
    size_t paren = text.rfind(')');
    return paren == std::string::npos || paren + 2 >= text.size() ? '-' : text[paren + 2];
}

struct TargetCase {
    const char* Name;
    std::string Target;
    std::optional<std::string> Received; // nullopt: refused, the opener never runs
};

TEST(ShellExecute, HandsTheNormalisedTargetToTheOpenerAsItsOneArgument) {
    TRecordingOpener opener;
    // This file appears only if a shell evaluates one of the targets that contain a touch command.
    const std::string marker = (opener.Folder / "x").string();
    const TargetCase cases[] = {
        {"mail address", "mailto:someone@example.org", "mailto:someone@example.org"},
        {"www form", "www.tarvique.example/support", "http://www.tarvique.example/support"},
        {"www form, other case", "WWW.tarvique.example", "http://WWW.tarvique.example"},
        {"ftp form", "ftp.tarvique.example", "ftp://ftp.tarvique.example"},
        {"blanks around", "  \thttp://bugs.tarvique.example \r\n", "http://bugs.tarvique.example"},
        {"blanks around a www form", "  www.a.example ", "http://www.a.example"},
        {"scheme kept", "http://www.a.example", "http://www.a.example"},
        {"command substitution", "$(touch " + marker + ")", "$(touch " + marker + ")"},
        {"command list", "; rm -rf ~", "; rm -rf ~"},
        {"quotes and backticks", "a'b\"c`touch " + marker + "`", "a'b\"c`touch " + marker + "`"},
        {"inner blanks kept", "my file.txt", "my file.txt"},
        {"leading dash", "-version", std::nullopt},
        {"leading dash after blanks", "  --help", std::nullopt},
        {"blank only", "   ", std::nullopt},
        {"empty", "", std::nullopt},
    };
    // Grows with each accepted target and is compared in full after every case. A refused target
    // adds nothing, so the comparison also shows that the opener did not run for it.
    std::vector<std::string> expected;
    for (const TargetCase& c : cases) {
        SCOPED_TRACE(c.Name);
        HINSTANCE result = Open(c.Target);
        if (c.Received) {
            EXPECT_GT(result, 32u);
            expected.push_back(*c.Received);
        } else {
            EXPECT_LE(result, 32u);
        }
        EXPECT_EQ(opener.Arguments(), expected);
    }
    EXPECT_FALSE(std::filesystem::exists(marker)) << "a target ran a command";
}

TEST(ShellExecute, FailsWhenTheOpenerFailsOrCannotBeStarted) {
    struct {
        const char* Name;
        TRecordingOpener::TKind Kind;
    } cases[] = {{"exits 1", TRecordingOpener::ExitsOne}, {"not found", TRecordingOpener::Missing}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TRecordingOpener opener(c.Kind);
        // A new trace for each case, so that exactly one launch is expected in it.
        TScopedLaunchTrace launches;
        const TLaunchTrace& trace = launches.Trace;
        HINSTANCE result = Open("http://www.a.example");
        EXPECT_LE(result, 32u);
        EXPECT_NE(result, 0u);
        ASSERT_EQ(trace.Launches.size(), 1u);
        // Checked only where a process id was recorded. '-' and not 'Z' means the failed child had
        // already been reaped when the call returned.
        if (trace.Launches[0].Pid) {
            EXPECT_EQ(ProcessState(trace.Launches[0].Pid), '-');
        }
    }
}

TEST(ShellExecute, AnOpenerStillRunningAfterTheGraceTimeCountsAsLaunchedAndIsReapedLater) {
    TRecordingOpener opener(TRecordingOpener::Sleeps);
    TScopedLaunchTrace launches;
    const TLaunchTrace& trace = launches.Trace;
    HINSTANCE result = Open("www.a.example");
    EXPECT_GT(result, 32u);
    ASSERT_EQ(trace.Launches.size(), 1u);
    const int pid = trace.Launches[0].Pid;
    ASSERT_GT(pid, 0);
    // The call came back while the opener still sleeps.
    char state = ProcessState(pid);
    // 'S' is sleeping and 'R' running; a 'Z' here would mean that the opener had already ended.
    EXPECT_TRUE(state == 'S' || state == 'R') << state;
    // Ends the opener early instead of waiting for it. The loop below then allows 500 polls of 10
    // ms, about five seconds, for it to be reaped.
    kill(pid, SIGTERM);
    // Whoever reaps it, it must not stay a zombie of ours.
    for (int i = 0; i < 500 && ProcessState(pid) != '-'; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(ProcessState(pid), '-');
}

TEST(ShellExecute, TheTraceRecordsOwnerVerbShowCommandAndWhatTheOpenerGot) {
    TRecordingOpener opener;
    TLaunchTrace trace;
    TLaunchTrace* previous = SetLaunchTrace(&trace);
    // No earlier test may have left its trace installed.
    EXPECT_EQ(previous, nullptr);
    // A nested scoped trace takes the launches while it lives and gives the outer one back.
    {
        TScopedLaunchTrace inner;
        ShellExecute(nullptr, nullptr, "inner.example", nullptr, nullptr, 1);
        EXPECT_EQ(inner.Trace.Launches.size(), 1u);
    }
    // Drops the argument recorded by the inner launch, so that the last check sees only the
    // launches of the outer trace.
    opener.Clear();
    ShellExecute(SomeWindow(), nullptr, " www.a.example", nullptr, nullptr, 1);
    ShellExecute(nullptr, "open", "-x", "p", "/tmp", 5);
    ShellExecute(nullptr, "print", "a.txt", nullptr, nullptr, 1);
    ShellExecute(nullptr, nullptr, nullptr, nullptr, nullptr, 1);
    // trace is a local variable, so it must not stay installed after the test.
    SetLaunchTrace(nullptr);
    ASSERT_EQ(trace.Launches.size(), 4u);
    EXPECT_EQ(trace.Launches[0].Owner, SomeWindow());
    EXPECT_EQ(trace.Launches[0].ShowCmd, 1);
    // Refused calls are recorded too. The file appears as the caller passed it, with its leading
    // blank, and the normalised target follows the arrow. Null strings read as "". The failure
    // codes differ: 5 for the leading dash, 31 for the verb "print" and 2 for a missing file.
    EXPECT_EQ(trace.Text(),
              "ShellExecute(owner=set,verb=\"\",file=\" www.a.example\",params=\"\",dir=\"\","
              "show=1) -> " +
                  opener.Program +
                  " \"http://www.a.example\" = 42\n"
                  "ShellExecute(owner=nil,verb=\"open\",file=\"-x\",params=\"p\",dir=\"/tmp\","
                  "show=5) -> refused = 5\n"
                  "ShellExecute(owner=nil,verb=\"print\",file=\"a.txt\",params=\"\",dir=\"\","
                  "show=1) -> refused = 31\n"
                  "ShellExecute(owner=nil,verb=\"\",file=\"\",params=\"\",dir=\"\",show=1) -> "
                  "refused = 2\n");
    EXPECT_EQ(opener.Arguments(), std::vector<std::string>{"http://www.a.example"});
}

} // namespace
