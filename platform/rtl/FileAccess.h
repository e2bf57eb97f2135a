// Whole-file reads and replacing writes, safe against what a path may name instead of a file.
//
// A read checks the file before it takes any memory: it must be a regular file (not a
// folder, device, pipe or socket) no larger than the caller's limit, and it is read in bounded
// pieces, so a sparse file or a device that never ends costs nothing. A replacing write goes
// through a temporary file beside the target, synced before and after the rename; the
// temporary's name carries its writer's process, so a later writer removes what a killed one
// left.
#pragma once

// The platform's interface, seen by every library (packages hide their own by default).
#pragma GCC visibility push(default)

#include <sys/types.h>

#include <cstdint>
#include <string>

constexpr uint64_t kMiB = uint64_t(1) << 20;

// "64 MiB", "512 KiB", "100 bytes": a size as messages state it.
std::string SizeText(uint64_t bytes);

// The whole file. EFOpenError when it is missing, no regular file or larger than `limit`
// (the message names the file, what it is, and the limit); EReadError when reading fails.
// `what` names the file in messages ("Cannot open the registry file ...").
std::string ReadFileLimited(const std::string& path, uint64_t limit, const char* what = "file");
// As ReadFileLimited, but false (and `text` untouched) when the file does not exist.
bool TryReadFileLimited(const std::string& path, uint64_t limit, std::string& text,
                        const char* what = "file");

// Raises EFOpenError when `path` exists and is no regular file; a missing file is fine.
void CheckNoSpecialFile(const std::string& path, const char* what = "file");

// Writes `text` as the new content of `path`: a temporary file beside it, written, fsynced,
// renamed over the target, the folder fsynced. A new file gets `mode` less the umask; an existing
// one keeps its mode. Leftover temporaries of writers that are gone are removed first.
// EFCreateError or EWriteError carry the system's reason; the target is unchanged on failure.
void ReplaceFileContents(const std::string& path, const std::string& text, mode_t mode,
                         const char* what = "file");

// The temporary file ReplaceFileContents would use, without the unique suffix (for tests):
// "<path>.tmp.<pid>.<start>.".
std::string TemporaryFilePrefix(const std::string& path);
// Removes the temporaries of `path` whose writers are no longer running; returns how many.
int RemoveStaleTemporaries(const std::string& path);

#pragma GCC visibility pop
