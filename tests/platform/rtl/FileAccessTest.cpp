/*
 * Tests the wording of sizes, reading up to a limit and replacing whole files, against real files
 * on disk. A test that writes files makes its own scratch folder, acts on paths inside it, and
 * compares contents, permission bits, error texts and the names left behind. Comparing the whole
 * set of names is what shows up a forgotten temporary file. The last test plants leftovers under
 * several process numbers and checks which of them the next write clears.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "rtl/FileAccess.h"
#include "rtl/SysUtils.h"

namespace fs = std::filesystem;

namespace {

struct TScratch {
    TScratch() {
        std::string pattern = (fs::temp_directory_path() / "kvrfile-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and the
        // real folder name can be read from the pattern only after the call.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        Path = pattern;
    }
    ~TScratch() {
        // The error_code overload reports a failure instead of throwing; an exception leaving a
        // destructor would end the whole test program.
        std::error_code ec;
        fs::remove_all(Path, ec);
    }
    void Write(const std::string& name, const std::string& text) const {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // it, so the text is on disk when Write returns.
        std::ofstream(Path / name, std::ios::binary) << text;
    }
    std::set<std::string> Names() const {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(Path))
            names.insert(e.path().filename().string());
        return names;
    }
    fs::path Path;
};

// Gives "" when f raises nothing, so comparing with a message also proves that something was
// raised. Exceptions not derived from Exception pass through and fail the test.
std::string MessageOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const Exception& e) {
        return e.Message();
    }
    return "";
}

// A process number that was just in use and is free now.
pid_t EndedProcess() {
    pid_t child = fork();
    // _exit skips the exit handlers and stream buffers the child copied from the test program,
    // which would otherwise print buffered output twice.
    if (child == 0) _exit(0);
    // Until the parent has waited for it, an ended child still occupies its process number and
    // would look alive.
    waitpid(child, nullptr, 0);
    return child;
}

} // namespace

TEST(FileAccess, SizesAreStatedAsPeopleReadThem) {
    EXPECT_EQ(SizeText(1), "1 byte");
    EXPECT_EQ(SizeText(1000), "1000 bytes");
    EXPECT_EQ(SizeText(4096), "4 KiB");
    EXPECT_EQ(SizeText(64 * kMiB), "64 MiB");
    EXPECT_EQ(SizeText(1024 * kMiB), "1 GiB");
    // A larger unit is used only when it divides the size exactly: 16 * 1048576 + 1 is 16777217,
    // so it stays in bytes.
    EXPECT_EQ(SizeText(16 * kMiB + 1), "16777217 bytes");
}

TEST(FileAccess, AFileIsReadWholeUpToItsLimit) {
    TScratch s;
    const std::string text(200000, 'k'); // several pieces
    s.Write("a.txt", text);
    const std::string path = (s.Path / "a.txt").string();
    // The limit is inclusive: 200000 bytes pass a limit of 200000 and fail one of 199999.
    EXPECT_EQ(ReadFileLimited(path, text.size()), text);
    EXPECT_EQ(MessageOf([&] { ReadFileLimited(path, text.size() - 1); }),
              "Cannot open file \"" + path +
                  "\": it holds 200000 bytes, more than the limit of 199999 bytes");
    std::string untouched = "before";
    EXPECT_FALSE(TryReadFileLimited((s.Path / "none").string(), 10, untouched));
    EXPECT_EQ(untouched, "before");
    EXPECT_EQ(MessageOf([&] { ReadFileLimited((s.Path / "none").string(), 10, "form file"); }),
              "Cannot open the form file \"" + (s.Path / "none").string() +
                  "\": it does not exist");
    EXPECT_EQ(MessageOf([&] { ReadFileLimited("/dev/null", 10); }),
              "Cannot open file \"/dev/null\": it is a device, not a file");
    EXPECT_THROW(ReadFileLimited(s.Path.string(), 10), EFOpenError);
}

TEST(FileAccess, AReplacedFileKeepsItsModeAndLeavesNoTemporary) {
    TScratch s;
    const std::string target = (s.Path / "form.dfm").string();
    ReplaceFileContents(target, "first", 0666);
    struct stat info {};
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    // The mask can only be read by setting it, so it is set to 0 and put back at once. With a mask
    // of 022 the new file gets 0666 & ~022 = 0644.
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);
    // 0640 differs from the 0600 passed next, so finding 0640 afterwards shows that the existing
    // file's mode wins over the argument.
    chmod(target.c_str(), 0640);
    ReplaceFileContents(target, "second", 0600);
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(ReadFileLimited(target, 100), "second");
    EXPECT_EQ(s.Names(), std::set<std::string>{"form.dfm"});
}

TEST(FileAccess, AFailedReplaceSaysWhyAndChangesNothing) {
    TScratch s;
    const std::string missingFolder = (s.Path / "none" / "form.dfm").string();
    EXPECT_EQ(MessageOf([&] { ReplaceFileContents(missingFolder, "x", 0666, "form file"); }),
              "Cannot create a temporary file for the form file \"" + missingFolder +
                  "\": No such file or directory");
    fs::create_directory(s.Path / "folder");
    EXPECT_EQ(MessageOf([&] { ReplaceFileContents((s.Path / "folder").string(), "x", 0666); }),
              "Cannot open file \"" + (s.Path / "folder").string() +
                  "\": it is a folder, not a file");
    EXPECT_EQ(s.Names(), std::set<std::string>{"folder"});
}

TEST(FileAccess, ADeadWritersTemporariesGoWithTheNextWrite) {
    TScratch s;
    const std::string target = (s.Path / "registry.reg").string();
    const std::string dead = std::to_string(EndedProcess());
    const std::string self = std::to_string(getpid());
    // TemporaryFilePrefix gives the start of the names this very process would use now, so the
    // sweep must take this file for work in progress.
    const std::string live = fs::path(TemporaryFilePrefix(target)).filename().string() + "Ab3xYz";
    struct Leftover {
        std::string Name;
        bool Stays;
    } leftovers[] = {
        {"registry.reg.tmp." + dead + ".12345.Qw8rTy", false}, // its writer ended
        {"registry.reg.tmp." + self + ".1.Qw8rTy", false},     // the number is someone else's now
        {live, true},                                          // a writer still at work
        {"registry.reg.tmp.notapid.1.Qw8rTy", true},           // not a name of ours
        {"other.reg.tmp." + dead + ".12345.Qw8rTy", true},     // another file's
    };
    for (const Leftover& l : leftovers)
        s.Write(l.Name, "partial");
    // Of the five leftovers the first two go. The second carries this process's number but not its
    // current prefix, so a running process with that number is not enough to keep a file.
    ReplaceFileContents(target, "whole", 0600);
    std::set<std::string> expected = {"registry.reg"};
    for (const Leftover& l : leftovers)
        if (l.Stays) expected.insert(l.Name);
    EXPECT_EQ(s.Names(), expected);
    // The write has already swept, so nothing stale is left to count, although three leftovers are
    // still in the folder.
    EXPECT_EQ(RemoveStaleTemporaries(target), 0);
}
