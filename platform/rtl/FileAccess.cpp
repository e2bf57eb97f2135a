/*
 * Reads whole files within a size limit and swaps new content in under an existing name, with
 * errors that name the file. A read opens first, judges the open descriptor, then collects pieces
 * until the end of the file. A replacement clears leftovers, settles the permissions, fills a
 * temporary and renames it over the target, so other processes see either the old content or the
 * new. The process number and start time in a temporary's name link writing to the clean-up, which
 * parses them back.
 */
#include "rtl/FileAccess.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

#include "rtl/SysUtils.h"

namespace {

// Pieces of this size: a file is never asked for more than it said it holds, plus one piece.
constexpr size_t kPiece = 1 << 16;

// " file \"a.dfm\"", " the registry file \"r.reg\"".
std::string Named(const char* what, const std::string& path) {
    const std::string noun = std::strcmp(what, "file") == 0 ? "" : " the";
    return noun + " " + what + " \"" + path + "\"";
}

// Owns one descriptor and closes it on every way out, exceptions included. A negative handle from
// a failed open is allowed and left alone; copying is barred because two owners would close the
// same number twice.
class TFd {
public:
    explicit TFd(int fd) : FHandle(fd) {}
    ~TFd() {
        if (FHandle >= 0) ::close(FHandle);
    }
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    int Get() const { return FHandle; }

private:
    int FHandle;
};

// The reason a mode is refused, or nullptr for a regular file, so callers use one result as both
// test and message.
const char* NotAFile(mode_t mode) {
    if (S_ISDIR(mode)) return "it is a folder, not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device, not a file";
    if (S_ISFIFO(mode)) return "it is a pipe, not a file";
    if (S_ISSOCK(mode)) return "it is a socket, not a file";
    if (!S_ISREG(mode)) return "it is not a regular file";
    return nullptr;
}

[[noreturn]] void TooLarge(const char* what, const std::string& path, uint64_t size,
                           uint64_t limit) {
    throw EFOpenError("Cannot open" + Named(what, path) + ": it holds " + SizeText(size) +
                      ", more than the limit of " + SizeText(limit));
}

mode_t CurrentUmask() {
    // /proc states it without changing it (umask() would, for a moment, for every thread).
    TFd fd(::open("/proc/self/status", O_RDONLY | O_CLOEXEC));
    char buffer[4096];
    ssize_t n = fd.Get() >= 0 ? ::read(fd.Get(), buffer, sizeof buffer - 1) : -1;
    if (n > 0) {
        buffer[n] = '\0';
        // The leading newline ties the match to the start of a line, and 7 is the length of the
        // whole mark. The digits are octal: "0022" gives 022. Without a readable line the common
        // default below is used.
        if (const char* line = std::strstr(buffer, "\nUmask:"))
            return static_cast<mode_t>(std::strtoul(line + 7, nullptr, 8) & 0777);
    }
    return 022;
}

// The start time of a process in clock ticks since boot, from /proc; none when it is gone.
std::optional<uint64_t> ProcessStart(pid_t pid) {
    TFd fd(::open(("/proc/" + std::to_string(pid) + "/stat").c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.Get() < 0) return std::nullopt;
    char buffer[1024];
    ssize_t n = ::read(fd.Get(), buffer, sizeof buffer - 1);
    if (n <= 0) return std::nullopt;
    buffer[n] = '\0';
    // The command name may hold anything, so fields count from its closing parenthesis:
    // the start time is the 20th field after it.
    const char* p = std::strrchr(buffer, ')');
    if (!p) return std::nullopt;
    // The first step lands on the space right after the parenthesis, before the state letter; the
    // twentieth lands on the space before the start time. A line with too few fields ends the loop
    // with a null pointer.
    for (int field = 0; field < 20 && p; ++field)
        p = std::strchr(p + 1, ' ');
    if (!p) return std::nullopt;
    return std::strtoull(p + 1, nullptr, 10);
}

// "/x/a.reg" gives "/x", "/a.reg" gives "/", and a bare "a.reg" gives ".".
std::string DirectoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseName(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// True when the writer a temporary's name records (".tmp.<pid>.<start>.") has ended.
bool WriterIsGone(const std::string& rest) {
    char* end = nullptr;
    errno = 0;
    long pid = std::strtol(rest.c_str(), &end, 10);
    // A name that does not parse is reported as not gone, so a file that merely resembles a
    // temporary is kept. For "812.90417.Ab3xYz" the process is 812 and its start 90417.
    if (errno || end == rest.c_str() || *end != '.' || pid <= 0) return false;
    const char* startText = end + 1;
    uint64_t start = std::strtoull(startText, &end, 10);
    if (end == startText || *end != '.') return false;
    // Signal 0 delivers nothing and only asks whether the process exists. Just ESRCH proves it
    // does not; a refusal for lack of permission means that it runs.
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) return true;
    std::optional<uint64_t> now = ProcessStart(static_cast<pid_t>(pid));
    return now && *now != start; // the number belongs to a newer process now
}

void SyncFolder(const std::string& dir) {
    TFd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Get() >= 0) ::fsync(fd.Get());
}

} // namespace

// Takes the largest unit that divides the size exactly, so nothing is rounded: 1536 KiB stays
// "1536 KiB", 2048 MiB becomes "2 GiB" and 1025 stays "1025 bytes".
std::string SizeText(uint64_t bytes) {
    if (bytes >= 1024 * kMiB && bytes % (1024 * kMiB) == 0)
        return std::to_string(bytes / (1024 * kMiB)) + " GiB";
    if (bytes >= kMiB && bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
    if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes / 1024) + " KiB";
    return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

bool TryReadFileLimited(const std::string& path, uint64_t limit, std::string& text,
                        const char* what) {
    // Non-blocking: opening a pipe must not wait for a writer before it can be refused.
    TFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.Get() < 0) {
        if (errno == ENOENT) return false;
        throw EFOpenError("Cannot open" + Named(what, path) + ": " + std::strerror(errno));
    }
    struct stat info {};
    // Asks the descriptor, not the path, so the file checked is the one read even if the name is
    // given to another meanwhile.
    if (::fstat(fd.Get(), &info) != 0)
        throw EFOpenError("Cannot open" + Named(what, path) + ": " + std::strerror(errno));
    if (const char* kind = NotAFile(info.st_mode))
        throw EFOpenError("Cannot open" + Named(what, path) + ": " + kind);
    const uint64_t size = static_cast<uint64_t>(info.st_size);
    if (size > limit) TooLarge(what, path, size, limit);
    // Never outgrows the limit, as each piece is checked before it is appended; the subtraction
    // below therefore cannot wrap. With a limit of 100 and 90 bytes held, a piece of 11 exceeds
    // the 10 left and is refused as 101 bytes.
    std::string result;
    result.reserve(static_cast<size_t>(size));
    std::vector<char> piece(kPiece);
    for (;;) {
        ssize_t n = ::read(fd.Get(), piece.data(), piece.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0)
            throw EReadError("Cannot read" + Named(what, path) + ": " + std::strerror(errno));
        if (n == 0) break;
        // A file that grows while it is read is held to the same limit.
        if (uint64_t(n) > limit - result.size())
            TooLarge(what, path, result.size() + uint64_t(n), limit);
        result.append(piece.data(), static_cast<size_t>(n));
    }
    // Handed over only after a complete read, so a failure halfway leaves the caller's string as
    // it was.
    text = std::move(result);
    return true;
}

std::string ReadFileLimited(const std::string& path, uint64_t limit, const char* what) {
    std::string text;
    if (!TryReadFileLimited(path, limit, text, what))
        throw EFOpenError("Cannot open" + Named(what, path) + ": it does not exist");
    return text;
}

void CheckNoSpecialFile(const std::string& path, const char* what) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return;
    if (const char* kind = NotAFile(info.st_mode))
        throw EFOpenError("Cannot open" + Named(what, path) + ": " + kind);
}

std::string TemporaryFilePrefix(const std::string& path) {
    const pid_t self = ::getpid();
    return path + ".tmp." + std::to_string(self) + "." +
           std::to_string(ProcessStart(self).value_or(0)) + ".";
}

int RemoveStaleTemporaries(const std::string& path) {
    const std::string dir = DirectoryOf(path), mark = BaseName(path) + ".tmp.";
    DIR* folder = ::opendir(dir.c_str());
    if (!folder) return 0;
    // Names are gathered first and unlinked after the folder is closed, so the listing does not
    // change while it is walked.
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        if (name.compare(0, mark.size(), mark) == 0 && WriterIsGone(name.substr(mark.size())))
            stale.push_back(dir + "/" + name);
    }
    ::closedir(folder);
    int removed = 0;
    for (const std::string& file : stale)
        if (::unlink(file.c_str()) == 0) ++removed;
    return removed;
}

void ReplaceFileContents(const std::string& path, const std::string& text, mode_t mode,
                         const char* what) {
    CheckNoSpecialFile(path, what);
    RemoveStaleTemporaries(path);
    // fchmod ignores the umask, so a new file's mode is masked here: 0666 under umask 022 becomes
    // 0644.
    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0)
        mode = existing.st_mode & 07777;
    else
        mode &= ~CurrentUmask();
    std::string temporary = TemporaryFilePrefix(path) + "XXXXXX";
    // Fills in the six X's in place, so from here on the string holds the real name. Being in the
    // target's folder keeps the later rename within one file system.
    int handle = ::mkstemp(temporary.data());
    if (handle < 0)
        throw EFCreateError("Cannot create a temporary file for" + Named(what, path) + ": " +
                            std::strerror(errno));
    TFd fd(handle);
    auto fail = [&](const std::string& what) {
        // Saved first, because unlink may overwrite errno before the message is built.
        int saved = errno;
        ::unlink(temporary.c_str());
        throw EWriteError(what + ": " + std::strerror(saved));
    };
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd.Get(), text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that returns 0 sets no errno, so one is supplied for the message.
            if (n == 0) errno = EIO;
            fail("Cannot write" + Named(what, temporary));
        }
        done += static_cast<size_t>(n);
    }
    // Both come before the rename: the target's name must not appear with mkstemp's private mode,
    // or with content that a crash could still lose.
    if (::fchmod(fd.Get(), mode) != 0 || ::fsync(fd.Get()) != 0)
        fail("Cannot write" + Named(what, temporary));
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        int saved = errno;
        ::unlink(temporary.c_str());
        throw EFCreateError("Cannot replace" + Named(what, path) + ": " + std::strerror(saved));
    }
    // Makes the rename itself last through a crash. The content is already in place, so a failure
    // here is not reported.
    SyncFolder(DirectoryOf(path));
}
