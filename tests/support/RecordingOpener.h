// A stand-in for the desktop's opener, put in place through KVR_OPENER: it records the
// arguments of every launch, or fails, sleeps, or is missing, as a test needs.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

class TRecordingOpener {
public:
    enum TKind { Records, ExitsOne, Sleeps, Missing };

    explicit TRecordingOpener(TKind kind = Records) {
        std::string pattern = (std::filesystem::temp_directory_path() /
                               ("kvr-opener-" + std::to_string(getpid()) + "-XXXXXX"))
                                  .string();
        if (mkdtemp(pattern.data())) Folder = pattern;
        Log = (Folder / "launches").string();
        std::string body;
        switch (kind) {
        // One record per launch: the argument count, then the first argument.
        case Records:
            body = "printf '%s:%s\\036' \"$#\" \"$1\" >> '" + Log + "'\n";
            break;
        case ExitsOne:
            body = "exit 1\n";
            break;
        case Sleeps:
            body = "exec sleep 10\n";
            break;
        case Missing:
            break;
        }
        Program = (Folder / "opener").string();
        if (kind != Missing) {
            std::ofstream(Program) << "#!/bin/sh\n" << body;
            chmod(Program.c_str(), 0700);
        }
        if (const char* old = std::getenv("KVR_OPENER")) FOld = old;
        setenv("KVR_OPENER", Program.c_str(), 1);
    }
    ~TRecordingOpener() {
        if (FOld)
            setenv("KVR_OPENER", FOld->c_str(), 1);
        else
            unsetenv("KVR_OPENER");
        std::error_code ec;
        std::filesystem::remove_all(Folder, ec);
    }
    TRecordingOpener(const TRecordingOpener&) = delete;
    TRecordingOpener& operator=(const TRecordingOpener&) = delete;

    // The single argument of each launch so far; "<n args>" when a launch got other than one.
    std::vector<std::string> Arguments() const {
        std::ifstream in(Log, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        std::vector<std::string> out;
        std::string record;
        std::istringstream records(s.str());
        while (std::getline(records, record, '\036')) {
            size_t colon = record.find(':');
            std::string count = record.substr(0, colon);
            out.push_back(count == "1" ? record.substr(colon + 1) : "<" + count + " args>");
        }
        return out;
    }

    void Clear() const { std::filesystem::remove(Log); }

    std::filesystem::path Folder;
    std::string Program;
    std::string Log;

private:
    std::optional<std::string> FOld;
};
