// kvride run in the test's process, as its command line runs it.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "Cli.h"
#include "TestJson.h"

struct TKvrideResult {
    int ExitCode = -1;
    std::string Out;
    std::string Err;
    TJsonValue Json() const { return TJsonReader::Parse(Out); }
};

inline TKvrideResult RunKvrideHere(const std::vector<std::string>& arguments) {
    std::ostringstream out, err;
    TKvrideResult r;
    r.ExitCode = RunKvride(arguments, out, err);
    r.Out = out.str();
    r.Err = err.str();
    return r;
}
