// What a path names instead of a form or registry file is refused at once, before it is read.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "HostFixture.h"
#include "ProcessRun.h"

namespace fs = std::filesystem;

namespace {

// Far below what reading any of these whole would take.
constexpr long kPeakLimitKiB = 100 * 1024;

struct THostileFile {
    const char* Label;
    std::function<std::string(const fs::path& folder)> Make; // the path to hand over
    // What follows the quoted path in the message. It may be only the beginning, as for the sparse
    // file, where the limit itself is left out.
    const char* Reason;
};

// Built once and shared by both tests. The files themselves are made afresh by Make in the folder
// each caller gives.
const std::vector<THostileFile>& HostileFiles() {
    static const std::vector<THostileFile> files = {
        {"an endless device", [](const fs::path&) { return std::string("/dev/zero"); },
         ": it is a device, not a file"},
        {"a sparse file of 1 GiB",
         [](const fs::path& folder) {
             fs::path file = folder / "sparse";
             WriteFileText(file, "");
             // Growing the file sets its length to 2^30 bytes without writing them, so the test
             // takes hardly any time or disk space.
             fs::resize_file(file, uintmax_t(1) << 30);
             return file.string();
         },
         ": it holds 1 GiB, more than the limit of "},
        {"a folder", [](const fs::path& folder) { return folder.string(); },
         ": it is a folder, not a file"},
        {"a pipe",
         [](const fs::path& folder) {
             fs::path fifo = folder / "fifo";
             // No one opens the pipe for writing, so a plain open for reading would wait for ever.
             // The kind of file has to be found out without such an open.
             EXPECT_EQ(mkfifo(fifo.c_str(), 0600), 0);
             return fifo.string();
         },
         ": it is a pipe, not a file"},
    };
    return files;
}

class FileLimitsTest : public HostTest {
protected:
    TProcessRun Kvride(const std::vector<std::string>& arguments) {
        std::vector<std::string> argv = {KVR_KVRIDE};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        return RunProcess(argv, Temp.Path);
    }
    // `small`: the refusal comes before anything is read, so the process stays small.
    void ExpectRefused(const TProcessRun& run, const std::string& message, bool small = true) {
        // A refusal is an orderly end: no signal, exit code 1, nothing on the output and the
        // message among the errors.
        EXPECT_EQ(run.Signal, 0) << run.Err;
        EXPECT_EQ(run.ExitCode, 1) << run.Err;
        EXPECT_TRUE(run.Out.empty()) << run.Out;
        EXPECT_NE(run.Err.find(message), std::string::npos) << run.Err;
        if (small) {
            EXPECT_LT(run.PeakKiB, kPeakLimitKiB);
        }
    }
};

} // namespace

TEST_F(FileLimitsTest, AFormThatIsNoFileIsRefusedWithWhatItIs) {
    for (const THostileFile& f : HostileFiles()) {
        SCOPED_TRACE(f.Label);
        // A folder of its own for each case, because the folder itself is one of the paths handed
        // over and nothing left by another case should be in it.
        TTempFolder folder;
        const std::string path = f.Make(folder.Path);
        // Both a command that only reads and one that changes a property are tried, as each has to
        // open the form first.
        for (const std::vector<std::string>& command :
             {std::vector<std::string>{"inspect", path, "--select", "Form1"},
              {"set", path, "--select", "Form1", "--property", "Caption", "--value", "x"}}) {
            SCOPED_TRACE(command[0]);
            ExpectRefused(Kvride(command),
                          "kvride: Cannot open the form file \"" + path + "\"" + f.Reason);
        }
    }
    const std::string missing = (Temp.Path / "missing.dfm").string();
    ExpectRefused(Kvride({"inspect", missing, "--select", "Form1"}),
                  "kvride: Cannot open the form file \"" + missing + "\": it does not exist");
}

TEST_F(FileLimitsTest, ARegistryThatIsNoFileIsRefusedAndNothingIsMadeBesideIt) {
    for (const THostileFile& f : HostileFiles()) {
        SCOPED_TRACE(f.Label);
        TTempFolder folder;
        const std::string path = f.Make(folder.Path);
        // The process started by Kvride inherits this variable, and so takes the path as its
        // registry file.
        setenv("KVR_REGISTRY", path.c_str(), 1);
        // Reading, writing and exporting are all refused alike, so a write does not replace what
        // the path names.
        for (const std::vector<std::string>& command : {std::vector<std::string>{"options"},
                                                        {"options", "set", "3"},
                                                        {"registry", "export"}}) {
            SCOPED_TRACE(command.back());
            ExpectRefused(Kvride(command),
                          "kvride: Cannot open the registry file \"" + path + "\"" + f.Reason);
        }
        // The sparse file is a regular file, for which a lock beside it is accepted. For the
        // device, the folder and the pipe there must be none.
        EXPECT_TRUE(fs::is_regular_file(path) || !fs::exists(path + ".lock"));
    }
}

TEST_F(FileLimitsTest, AFileAtTheLimitIsReadAndOneBeyondIsNot) {
    // The registry's limit is 16 MiB: a comment-padded store just inside it still reads.
    std::string store = "REGEDIT4\n\n[HKEY_CURRENT_USER\\SOFTWARE\\Tarvique\\Brixo 2003\\Shared]\n"
                        "\"EditorOptions\"=\"5\"\n";
    const size_t limit = size_t(16) << 20;
    // The comment takes two characters for "; " and one for the line break, hence the 3: together
    // with the store the length comes to exactly 16 << 20 = 16777216 bytes.
    std::string padded = store + "; " + std::string(limit - store.size() - 3, 'x') + "\n";
    ASSERT_EQ(padded.size(), limit);
    WriteFileText(RegistryFile, padded);
    TProcessRun inside = Kvride({"options", "--json"});
    EXPECT_EQ(inside.ExitCode, 0) << inside.Err;
    // Finding the stored 5, and not the default mask, shows that the file was really read. Only
    // the start of the output is printed on failure.
    EXPECT_NE(inside.Out.find("\"mask\": 5"), std::string::npos) << inside.Out.substr(0, 200);
    // One byte more gives the 16777217 in the message, so the limit itself still counts as
    // allowed.
    WriteFileText(RegistryFile, padded + "x");
    ExpectRefused(Kvride({"options"}), "it holds 16777217 bytes, more than the limit of 16 MiB",
                  false);
}

TEST_F(FileLimitsTest, ASaveClearsADeadWritersLeftoversAndSaysWhyItFails) {
    const fs::path out = Temp.Path / "out.dfm";
    // What a save killed before its rename leaves: a temporary named after a process that
    // is gone.
    pid_t child = fork();
    // _exit leaves at once, without running the exit handlers or flushing the buffers the child
    // has copied from the test process.
    if (child == 0) _exit(0);
    // Until it is waited for, an ended child still holds its process number and would look alive
    // to the save.
    waitpid(child, nullptr, 0);
    // The number after ".tmp." is the writer's process, which is how a later save can tell that
    // this file has been abandoned.
    const std::string leftover = "out.dfm.tmp." + std::to_string(child) + ".4242.Zx81Qa";
    WriteFileText(Temp.Path / leftover, "object Half");
    TProcessRun save = Kvride({"set", "@demo", "--select", "DemoForm", "--property", "Caption",
                               "--value", "Saved", "--save", out.string()});
    ASSERT_EQ(save.ExitCode, 0) << save.Err;
    EXPECT_FALSE(fs::exists(Temp.Path / leftover));
    EXPECT_NE(ReadFileText(out).find("Caption = 'Saved'"), std::string::npos);

    // Unlike the registry's folders, the folder of a saved form is not created, so the save fails
    // with the system's own reason.
    const std::string nowhere = (Temp.Path / "none" / "out.dfm").string();
    ExpectRefused(Kvride({"set", "@demo", "--select", "DemoForm", "--property", "Caption",
                          "--value", "Saved", "--save", nowhere}),
                  "kvride: Cannot create a temporary file for the form file \"" + nowhere +
                      "\": No such file or directory",
                  false);
}
