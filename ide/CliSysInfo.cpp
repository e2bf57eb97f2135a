// kvride sysinfo: what the system-information components read, as name/value rows in groups.
#include <filesystem>
#include <ostream>

#include "Cli.h"

namespace {

// The type of the export KVRSysReadInfo of kvrsysrt's entry point record (docs/packages.md).
using TRowProc = void (*)(void* context, const char* className, const char* group, const char* name,
                          const char* value, const char* error);
using TReadInfo = int (*)(const char* className, const char* root, TRowProc row, void* context);

// Vectors of pairs keep components, groups and rows in the order they were reported; a map would
// sort them. An empty Error means the component reported none.
struct TComponentRows {
    std::string Class;
    std::string Error;
    std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> Groups;
};

// The callback that KVRSysReadInfo is given. Its context is the vector that SysInfoCommand passes
// along, and the texts are copied into strings there. It compares with the last entry alone, so
// the rows of a component, and of a group, must come one after another: groups A, A, B, A make
// three groups, A with two rows, B and A again.
void Collect(void* context, const char* className, const char* group, const char* name,
             const char* value, const char* error) {
    auto& all = *static_cast<std::vector<TComponentRows>*>(context);
    if (all.empty() || all.back().Class != className) all.push_back({className, "", {}});
    TComponentRows& c = all.back();
    // An error call carries no row, so group, name and value are not looked at. Rows collected
    // earlier for the component stay, and a second error would replace the first.
    if (error) {
        c.Error = error;
        return;
    }
    if (c.Groups.empty() || c.Groups.back().first != group) c.Groups.push_back({group, {}});
    c.Groups.back().second.emplace_back(name, value);
}

// Nests the rows as components, groups and rows. A component that failed before its first row
// still appears, with its error and an empty list of groups.
TJson RowsJson(const std::string& root, const std::vector<TComponentRows>& all) {
    TJson components = TJson::Array();
    for (const TComponentRows& c : all) {
        TJson groups = TJson::Array();
        for (const auto& [name, rows] : c.Groups) {
            TJson list = TJson::Array();
            for (const auto& [rowName, value] : rows)
                list.Add(TJson::Object({{"name", rowName}, {"value", value}}));
            groups.Add(TJson::Object({{"name", name}, {"rows", list}}));
        }
        components.Add(TJson::Object(
            {{"class", c.Class}, {"error", TJson::StringOrNull(c.Error)}, {"groups", groups}}));
    }
    return TJson::Object({{"root", root}, {"components", components}});
}

} // namespace

TCliCommand SysInfoCommand() {
    return {
        "sysinfo", "sysinfo [CLASS] [--root DIR] [--json]",
        "Show what a system-information component (or every one) reads, as rows in groups.",
        "CLASS is one of the information components of kvrsysrt (TKVRSysMemory, ...); without\n"
        "it every information component is read, in palette order.\n"
        "  --root DIR  read the machine under DIR instead of / (a fixture tree); then only\n"
        "              files are read, and values that only the live machine can give stay empty\n"
        "A component that meets a malformed file reports the file and line; the others are\n"
        "still shown, and the exit code is 1.\n",
        [](TCliContext& context) {
            std::string className, root = "/";
            for (size_t i = 0; i < context.Arguments.size(); ++i) {
                const std::string& a = context.Arguments[i];
                if (a == "--root") {
                    if (i + 1 >= context.Arguments.size())
                        throw EUsageError("--root needs a value");
                    // The index moves on past the value, so the loop does not take the folder for
                    // a class name. If --root is given twice, the last one counts.
                    root = context.Arguments[++i];
                } else if (a.rfind("--root=", 0) == 0) {
                    // Seven is the length of "--root=", so "--root=/fixture" leaves "/fixture".
                    root = a.substr(7);
                } else if (!a.empty() && a[0] == '-') {
                    throw EUsageError("unknown option " + a);
                } else if (className.empty()) {
                    className = a;
                } else {
                    throw EUsageError("sysinfo takes one class");
                }
            }
            // With an error code the test returns false for a path that cannot be examined instead
            // of throwing, so the message below is the one shown.
            std::error_code ec;
            if (!std::filesystem::is_directory(root, ec))
                throw Exception("--root " + root + ": not a folder");
            // The session has to outlive the call through read, which points into a package the
            // session holds.
            THostSession session(context, {.CallRegister = false});
            // The cast is not checked by the compiler: TReadInfo and TRowProc must match the
            // package's export exactly, and a change to one side has to be made on the other.
            const auto read = reinterpret_cast<TReadInfo>(
                session.Packages.FindExport("kvrsysrt", "KVRSysReadInfo"));
            std::vector<TComponentRows> all;
            // A null class name asks for every component. Collect fills the vector during this
            // call; a result other than 0 is reported as a wrong class name.
            if (read(className.empty() ? nullptr : className.c_str(), root.c_str(), &Collect,
                     &all) != 0)
                throw EUsageError(className + " is not an information component of kvrsysrt");
            // Errors go to the error stream, so the JSON or the table on the output stays whole,
            // and the components that could be read are still printed after them.
            bool failed = false;
            for (const TComponentRows& c : all)
                if (!c.Error.empty()) {
                    failed = true;
                    context.Err << "kvride: " << c.Class << ": " << c.Error << "\n";
                }
            if (context.Json) {
                PrintJson(context, RowsJson(root, all));
            } else {
                std::vector<std::vector<std::string>> rows;
                // The nesting is flattened to one line for each value, with class and group
                // repeated. A component with an error and no rows has no line here.
                for (const TComponentRows& c : all)
                    for (const auto& [group, groupRows] : c.Groups)
                        for (const auto& [name, value] : groupRows)
                            rows.push_back({c.Class, group, name, value});
                context.Out << FormatTable({"CLASS", "GROUP", "NAME", "VALUE"}, rows);
            }
            return failed ? 1 : 0;
        }};
}
