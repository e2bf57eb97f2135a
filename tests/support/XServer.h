// An X server of a test's own: Xvfb on a free display it names through -displayfd, and
// the child-process helpers the X tests and benchmarks share.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

// Polls `ready` until it holds or `seconds` pass.
inline bool WaitFor(const std::function<bool()>& ready, double seconds = 20) {
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
    while (Clock::now() < end) {
        if (ready()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return ready();
}

// Runs argv with extra environment, its output (stdout and stderr) in `out`, in the folder
// `cwd` when one is given.
inline pid_t Spawn(std::vector<std::string> argv, const std::vector<std::string>& extraEnv,
                   const std::string& out, const std::string& cwd = "") {
    std::vector<char*> raw;
    for (std::string& a : argv)
        raw.push_back(a.data());
    raw.push_back(nullptr);
    std::vector<std::string> env(extraEnv);
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("DISPLAY=", 0) != 0) env.push_back(*e);
    std::vector<char*> rawEnv;
    for (std::string& e : env)
        rawEnv.push_back(e.data());
    rawEnv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    pid_t pid = 0;
    if (posix_spawnp(&pid, raw[0], &actions, nullptr, raw.data(), rawEnv.data()) != 0) pid = 0;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Waits for a child to end within `seconds`; kills it when it does not. -1 unless it exited.
inline int Reap(pid_t pid, double seconds) {
    int status = 0;
    bool done = WaitFor([&] { return waitpid(pid, &status, WNOHANG) == pid; }, seconds);
    if (!done) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// An Xvfb of the test's own on a free display, which it names through -displayfd.
class TXServer {
public:
    // `extra` are further Xvfb options ("-extension", "MIT-SHM" leaves that one out).
    explicit TXServer(const std::vector<std::string>& extra = {}) {
        int fds[2];
        if (pipe(fds) != 0) return;
        const std::string fd = std::to_string(fds[1]);
        std::vector<std::string> argv = {"Xvfb", "-displayfd",  fd,          "-screen",
                                         "0",    "1024x768x24", "-nolisten", "tcp"};
        argv.insert(argv.end(), extra.begin(), extra.end());
        std::vector<char*> raw;
        for (std::string& a : argv)
            raw.push_back(a.data());
        raw.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        if (posix_spawnp(&FPid, "Xvfb", &actions, nullptr, raw.data(), environ) != 0) FPid = 0;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        std::string number;
        char c;
        while (FPid && read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (!number.empty()) Name = ":" + number;
    }
    ~TXServer() {
        if (FPid) {
            kill(FPid, SIGTERM);
            Reap(FPid, 10);
        }
    }
    std::string Name; // "" when no server could be started

private:
    pid_t FPid = 0;
};
