/*
 * Reads input devices, mounts, file system space and the ends of files for the components. An
 * empty optional means the source could not be read, which callers can tell from a source that was
 * read but listed nothing.
 */
#include "pKVRSysUnix.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

using namespace KVRSysParse;

std::optional<std::vector<TInputDevice>> KVRSysReadInputDevices() {
    const auto text = KVRSysReadFile("/proc/bus/input/devices");
    if (!text) return std::nullopt;
    return InputDevices(*text);
}

// True when a handler starts with the prefix, as "event3" does for "event". A handler shorter than
// the prefix does not match, and an empty prefix matches any handler.
bool KVRSysHasHandler(const TInputDevice& device, const std::string& prefix) {
    for (const std::string& handler : device.Handlers)
        if (handler.compare(0, prefix.size(), prefix) == 0) return true;
    return false;
}

std::optional<std::vector<TMount>> KVRSysReadMounts() {
    auto text = KVRSysReadFile("/proc/self/mounts");
    if (!text) text = KVRSysReadFile("/proc/mounts");
    if (!text) return std::nullopt;
    return Mounts(*text);
}

bool KVRSysIsNetworkFileSystem(const std::string& type) {
    static const char* const types[] = {"nfs", "nfs4",  "cifs",       "smb3", "smbfs",    "9p",
                                        "afs", "ncpfs", "fuse.sshfs", "ceph", "glusterfs"};
    for (const char* t : types)
        if (type == t) return true;
    return false;
}

// Compares whole type names; network types count as storage too, while kernel types such as proc
// do not.
bool KVRSysIsStorageFileSystem(const std::string& type) {
    static const char* const types[] = {"ext2",    "ext3",    "ext4",  "xfs",     "btrfs",   "vfat",
                                        "exfat",   "ntfs",    "ntfs3", "f2fs",    "zfs",     "jfs",
                                        "hfsplus", "iso9660", "udf",   "fuseblk", "reiserfs"};
    for (const char* t : types)
        if (type == t) return true;
    return KVRSysIsNetworkFileSystem(type);
}

// Mount points from a fixture tree would be looked up on the running machine, so only a live root
// is measured.
std::optional<TKVRSysSpace> KVRSysStatVfs(const std::string& mountPoint) {
    if (!KVRSysLiveRoot()) return std::nullopt;
    struct statvfs st {};
    if (::statvfs(mountPoint.c_str(), &st) != 0) return std::nullopt;
    // Block counts are in units of f_frsize; f_bsize stands in when that is zero.
    const uint64_t unit = st.f_frsize ? st.f_frsize : st.f_bsize;
    // Sizes are in KiB, multiplied first so that small blocks are not rounded away: 3 blocks of
    // 512 bytes give 1.
    return TKVRSysSpace{st.f_blocks * unit / 1024, st.f_bfree * unit / 1024,
                        st.f_bavail * unit / 1024};
}

std::optional<TKVRSysText> KVRSysReadTail(const std::string& absolute, size_t bytes) {
    // O_NONBLOCK keeps the open from waiting on a pipe, which the file type test then rejects.
    const int fd = ::open(KVRSysPath(absolute).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    const off_t size = st.st_size;
    // With 1000 bytes in the file and 300 wanted, reading starts at 700; a shorter file is read
    // whole.
    const off_t start = size > static_cast<off_t>(bytes) ? size - static_cast<off_t>(bytes) : 0;
    TKVRSysText text{absolute, std::string(static_cast<size_t>(size - start), '\0')};
    size_t got = 0;
    while (got < text.Text.size()) {
        const ssize_t n = ::pread(fd, text.Text.data() + got, text.Text.size() - got,
                                  start + static_cast<off_t>(got));
        // The file can shrink while being read, so an early end or an error keeps what has
        // arrived.
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    text.Text.resize(got);
    if (start > 0) {
        // Drop the cut line at the front.
        const size_t newline = text.Text.find('\n');
        // Without a line break the whole piece is part of one cut line, and nothing is kept.
        text.Text.erase(0, newline == std::string::npos ? text.Text.size() : newline + 1);
    }
    return text;
}
