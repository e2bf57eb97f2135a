/*
 * Hands a target to the desktop's opener program and turns the outcome into a shell result code.
 * ShellExecute copies its arguments into a launch record, checks the verb and the normalised
 * target, then starts the opener and waits a limited time for its exit. A child that outlasts the
 * wait is passed to a detached thread that reaps it. Refused and failed calls are recorded as
 * well, because the record is appended to the attached trace only after the result is known. That
 * trace is one pointer shared by the whole process.
 */
#include "winapi/ShellApi.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "rtl/SysUtils.h"

extern char** environ;

namespace {

TLaunchTrace* ActiveTrace = nullptr;

bool StartsWithText(const std::string& text, const char* prefix) {
    const std::string p(prefix);
    return text.size() >= p.size() && SameText(text.substr(0, p.size()), p);
}

std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// A KVR_OPENER that is set but empty counts as not set.
std::string OpenerProgram() {
    const char* opener = std::getenv("KVR_OPENER");
    return opener && *opener ? opener : "xdg-open";
}

bool DefaultVerb(LPCSTR operation) {
    return !operation || !*operation || SameText(operation, "open");
}

// Starts the opener; 0 when it cannot be started.
pid_t Spawn(const std::string& program, const std::string& argument) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // With /dev/null as its standard input the opener cannot consume input meant for this process.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, defaults;
    // Blocked and ignored signals are inherited through exec. The child therefore starts with an
    // empty signal mask, and with SIGPIPE and SIGCHLD back at their defaults, whatever the calling
    // program has set.
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGCHLD);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    // The mask and the default set take effect only when these flags name them.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    // argv needs writable char pointers, so the strings are copied into locals that live until the
    // spawn has returned.
    std::string arg0 = program, arg1 = argument;
    char* argv[] = {arg0.data(), arg1.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number itself rather than setting errno, so zero is the only
    // success.
    int error = posix_spawnp(&pid, program.c_str(), &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? pid : 0;
}

enum class TWaitOutcome { Succeeded, Failed, StillRunning };

// Polls with WNOHANG, so the wait can end at the deadline; a blocking waitpid would last as long
// as the opener. The child is polled at least once before the deadline is looked at.
TWaitOutcome WaitGrace(pid_t pid) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(LaunchGraceMilliseconds);
    for (;;) {
        int status = 0;
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            // 127 is what a failed exec in the child leaves.
            return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? TWaitOutcome::Succeeded
                                                                 : TWaitOutcome::Failed;
        }
        // Somebody else reaped it (SIGCHLD ignored): it was started, nothing more is known.
        if (done < 0 && errno != EINTR) return TWaitOutcome::Succeeded;
        // Reached when waitpid gave 0 (the child still runs) or was interrupted by a signal.
        if (Clock::now() >= deadline) return TWaitOutcome::StillRunning;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// An opener still running after the grace time (a browser started in the foreground) is
// reaped whenever it ends, without holding up the caller.
void ReapLater(pid_t pid) {
    // The pid is captured by value because the detached thread outlives this call. Its waitpid
    // blocks and is repeated only after an interruption.
    std::thread([pid] {
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

} // namespace

std::string ShellNormalizeTarget(const std::string& file) {
    std::string target = Trim(file);
    // Tested after trimming, so " -x" is refused just like "-x".
    if (target.empty() || target[0] == '-') return "";
    if (StartsWithText(target, "www.")) return "http://" + target;
    if (StartsWithText(target, "ftp.")) return "ftp://" + target;
    return target;
}

HINSTANCE ShellExecute(HWND owner, LPCSTR operation, LPCSTR file, LPCSTR parameters,
                       LPCSTR directory, int showCmd) {
    TShellLaunch launch;
    launch.Owner = owner;
    launch.Operation = operation ? operation : "";
    launch.File = file ? file : "";
    launch.Parameters = parameters ? parameters : "";
    launch.Directory = directory ? directory : "";
    launch.ShowCmd = showCmd;

    const std::string target = ShellNormalizeTarget(launch.File);
    // The order of the tests picks the error code. ShellNormalizeTarget returns an empty string
    // both for a blank target and for a refused one, so the blank case is tested separately first:
    // "  " gives SE_ERR_FNF, "-x" gives SE_ERR_ACCESSDENIED.
    if (!DefaultVerb(operation)) {
        launch.Result = SE_ERR_NOASSOC;
    } else if (Trim(launch.File).empty()) {
        launch.Result = SE_ERR_FNF;
    } else if (target.empty()) {
        launch.Result = SE_ERR_ACCESSDENIED;
    } else {
        launch.Opener = OpenerProgram();
        launch.Argument = target;
        pid_t pid = Spawn(launch.Opener, target);
        launch.Pid = pid;
        if (!pid) {
            launch.Result = SE_ERR_FNF;
        } else {
            switch (WaitGrace(pid)) {
            case TWaitOutcome::Succeeded:
                launch.Result = SE_LAUNCHED;
                break;
            case TWaitOutcome::Failed:
                launch.Result = SE_ERR_NOASSOC;
                break;
            case TWaitOutcome::StillRunning:
                ReapLater(pid);
                launch.Result = SE_LAUNCHED;
                break;
            }
        }
    }
    if (ActiveTrace) ActiveTrace->Launches.push_back(launch);
    return launch.Result;
}

std::string TShellLaunch::Text() const {
    std::string line = "ShellExecute(owner=" + std::string(Owner ? "set" : "nil") +
                       ",verb=" + Quoted(Operation) + ",file=" + Quoted(File) +
                       ",params=" + Quoted(Parameters) + ",dir=" + Quoted(Directory) +
                       ",show=" + std::to_string(ShowCmd) + ") -> ";
    // Opener is filled in just before the spawn, so a program that could not be started still
    // shows its name here, with the error code after it.
    if (Opener.empty())
        line += "refused";
    else
        line += Opener + " " + Quoted(Argument);
    return line + " = " + std::to_string(Result);
}

std::string TLaunchTrace::Text() const {
    std::string text;
    for (const TShellLaunch& launch : Launches)
        text += launch.Text() + "\n";
    return text;
}

TLaunchTrace* SetLaunchTrace(TLaunchTrace* trace) {
    TLaunchTrace* previous = ActiveTrace;
    ActiveTrace = trace;
    return previous;
}
