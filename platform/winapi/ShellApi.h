// The shell's ShellExecute: hands a web or mail address (or a file) to the desktop's opener.
//
// The opener is `xdg-open`, or the program the environment variable KVR_OPENER names (one
// program, looked up on PATH, never split or given to a shell). It is started directly with the
// target as its one argument, so no character of the target can run a command.
//
// As the system shell does, the target's ends are trimmed (characters of code 32 and below),
// "http://" goes in front of a target starting with "www." and "ftp://" in front of one starting
// with "ftp."; a target starting with '-' is refused, since it would reach the opener as an
// option. The call waits a grace time (LaunchGraceMilliseconds) for the opener: an opener that
// cannot be started or exits non-zero within it fails the call, one still running after it
// counts as launched. The child is reaped either way.
//
// Results above 32 mean success; 32 and below are the shell's error codes.
#pragma once

// The platform's interface, seen by every library (packages hide their own by default).
#pragma GCC visibility push(default)

#include <string>
#include <vector>

#include "winapi/Windows.h"

enum : HINSTANCE {
    SE_ERR_FNF = 2,          // the opener could not be started, or no target
    SE_ERR_ACCESSDENIED = 5, // the target was refused
    SE_ERR_NOASSOC = 31,     // the opener failed, or a verb it does not offer
    SE_LAUNCHED = 42,        // success
};

// Operation: nullptr, "" or "open" (the default verb); anything else fails with
// SE_ERR_NOASSOC. Parameters and directory are accepted and recorded; the opener gets none.
HINSTANCE ShellExecute(HWND owner, LPCSTR operation, LPCSTR file, LPCSTR parameters,
                       LPCSTR directory, int showCmd);
inline HINSTANCE ShellExecuteA(HWND owner, LPCSTR operation, LPCSTR file, LPCSTR parameters,
                               LPCSTR directory, int showCmd) {
    return ShellExecute(owner, operation, file, parameters, directory, showCmd);
}

inline constexpr int LaunchGraceMilliseconds = 2000;

// One call of ShellExecute as the launch trace records it.
struct TShellLaunch {
    HWND Owner = nullptr;
    std::string Operation, File, Parameters, Directory;
    int ShowCmd = 0;
    std::string Opener;   // the program started; empty when nothing was started
    std::string Argument; // its one argument, the target as normalised
    int Pid = 0;          // of the opener, 0 when none was started
    HINSTANCE Result = 0;
    // e.g. ShellExecute(owner=set,verb="",file=" www.x.example",params="",dir="",show=1)
    //      -> xdg-open "http://www.x.example" = 42
    std::string Text() const;
};

struct TLaunchTrace {
    std::vector<TShellLaunch> Launches;
    std::string Text() const; // one line per launch, each ended by "\n"
};
// Attaches (or with nullptr detaches) the trace every ShellExecute appends to; returns the one
// attached before. The caller keeps it alive while attached.
TLaunchTrace* SetLaunchTrace(TLaunchTrace* trace);

// A trace attached for the lifetime of the object; the one before comes back afterwards.
class TScopedLaunchTrace {
public:
    TScopedLaunchTrace() : FPrevious(SetLaunchTrace(&Trace)) {}
    ~TScopedLaunchTrace() { SetLaunchTrace(FPrevious); }
    TScopedLaunchTrace(const TScopedLaunchTrace&) = delete;
    TScopedLaunchTrace& operator=(const TScopedLaunchTrace&) = delete;

    TLaunchTrace Trace;

private:
    TLaunchTrace* FPrevious;
};

// The target as the opener would get it, or the empty string when it is refused.
std::string ShellNormalizeTarget(const std::string& file);

#pragma GCC visibility pop
