// A program run as a child process: exit status, what it printed, how much memory it took.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "HostFixture.h"

extern char** environ;

struct TProcessRun {
    int ExitCode = -1; // -1 when it did not exit normally
    int Signal = 0;    // the signal that ended it, 0 when it exited
    std::string Out;
    std::string Err;
    long PeakKiB = 0; // its largest resident set
};

// Runs argv[0] with the test's environment; stdin is /dev/null, output goes through files of
// `scratch`.
inline TProcessRun RunProcess(std::vector<std::string> argv, const std::filesystem::path& scratch) {
    std::vector<char*> raw;
    for (std::string& a : argv)
        raw.push_back(a.data());
    raw.push_back(nullptr);
    const std::string outFile = (scratch / "run.stdout").string(),
                      errFile = (scratch / "run.stderr").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, raw[0], &actions, nullptr, raw.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    TProcessRun run;
    if (rc != 0) return run;
    int status = 0;
    struct rusage usage {};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status)) run.ExitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) run.Signal = WTERMSIG(status);
    run.PeakKiB = usage.ru_maxrss;
    run.Out = ReadFileText(outFile);
    run.Err = ReadFileText(errFile);
    return run;
}
