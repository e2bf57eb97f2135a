// kvride packages: the packages, their make-up and whether they were loaded.
#include <ostream>

#include "Cli.h"

// Reports on the package manager's records: as JSON or text for the packages command, and as
// warnings when packages a caller relies on did not load. The command refuses arguments, opens a
// host session, and passes that session's packages to one of the two report writers. The warnings
// take a separate path: a list of expected names is reduced to those without a loaded record, and
// each is then looked up again to tell a refusal from a package that was not found. The records
// are only read here, and they belong to the session, which must stay open while a report is
// written.
TJson PackagesJson(const TPackageManager& packages) {
    TJson list = TJson::Array();
    for (const TPackageRecord& p : packages.Packages()) {
        TJson version;
        // Version information is optional. Without it the entry keeps an empty version value, so
        // the key is present for every package.
        if (p.Version) {
            TJson values = TJson::Object();
            for (const auto& [key, text] : p.Version->Strings)
                values.Set(key, text);
            version = TJson::Object({
                {"fileVersion", TVersionInfo::VersionText(p.Version->FileVersion)},
                {"productVersion", TVersionInfo::VersionText(p.Version->ProductVersion)},
                {"values", values},
            });
        }
        list.Add(TJson::Object({
            {"name", p.Name},
            {"state", PackageStateName(p.State)},
            {"reason", TJson::StringOrNull(p.Reason)},
            {"file", TJson::StringOrNull(p.File)},
            {"description", p.Description},
            {"version", version},
            {"requires", TJson::Strings(p.Requires)},
            {"initializationOrder", TJson::Strings(p.InitializationOrder)},
            {"packageOrder", TJson::Strings(p.PackageOrder)},
        }));
    }
    return TJson::Object({{"packages", list}});
}

// Makes two passes over the records. The first prints a block for each package that is not the
// platform's; the second gathers the platform's names into one closing line, since their details
// are left out.
void PrintPackagesText(std::ostream& out, const TPackageManager& packages) {
    std::vector<std::vector<std::string>> platform;
    for (const TPackageRecord& p : packages.Packages()) {
        if (p.State == TPackageState::Platform) continue;
        out << p.Name << "  " << PackageStateName(p.State);
        if (p.Version) out << "  " << TVersionInfo::VersionText(p.Version->FileVersion);
        out << "\n";
        // The reason line appears only when there is a reason. Description, file and the name
        // lists are printed even when empty.
        if (!p.Reason.empty()) out << "  reason:               " << p.Reason << "\n";
        out << "  description:          \"" << p.Description << "\"\n";
        out << "  file:                 " << p.File << "\n";
        out << "  requires:             " << JoinNames(p.Requires) << "\n";
        out << "  initialization order: " << JoinNames(p.InitializationOrder) << "\n";
        out << "  package order:        " << JoinNames(p.PackageOrder) << "\n";
        if (p.Version)
            for (const auto& [key, text] : p.Version->Strings)
                out << "  version " << key << ": \"" << text << "\"\n";
        out << "\n";
    }
    std::vector<std::string> names;
    for (const TPackageRecord& p : packages.Packages())
        if (p.State == TPackageState::Platform) names.push_back(p.Name);
    out << "platform packages (provided by the platform library): " << JoinNames(names) << "\n";
}

// Returns the names in the order expected, with a repeated name repeated in the result. An empty
// result means that every expected package is loaded.
std::vector<std::string> MissingPackages(const TPackageManager& packages,
                                         const std::vector<std::string>& expected) {
    std::vector<std::string> missing;
    for (const std::string& name : expected) {
        const TPackageRecord* p = packages.Find(name);
        // Having a record is not enough: a refused package is still listed, with its reason, so
        // the state must be checked too. The null test has to come first.
        if (!p || p->State != TPackageState::Loaded) missing.push_back(name);
    }
    return missing;
}

// Writes to the error stream, so a table or JSON on the normal output is not mixed with warnings.
// Nothing is thrown and the command goes on.
void WarnMissingPackages(TCliContext& context, const TPackageManager& packages,
                         const std::vector<std::string>& expected) {
    for (const std::string& name : MissingPackages(packages, expected)) {
        // MissingPackages returns only names, so the record is fetched again. A null result here
        // means that no such package was found, and the folders searched are named instead of a
        // reason.
        const TPackageRecord* p = packages.Find(name);
        context.Err << "kvride: warning: the package " << name << " was expected and ";
        if (p)
            context.Err << "was refused: " << p->Reason;
        else
            context.Err << "not found in the package folders (" << JoinNames(context.Folders())
                        << ")";
        context.Err << "; its editors and components are not available\n";
    }
}

TCliCommand PackagesCommand() {
    return {"packages", "packages [--json]",
            "List the packages: make-up, version, and whether they were loaded or refused.",
            "Loads every package of the package folders in dependency order, as the host does\n"
            "on start-up, and shows each with its description, version, required packages and\n"
            "units (initialization order and package order). A package whose required packages\n"
            "are missing is listed as refused, with the reason.\n",
            [](TCliContext& context) {
                if (!context.Arguments.empty()) throw EUsageError("packages takes no arguments");
                // Opened after the argument check, so wrong usage is reported before any package
                // is loaded.
                THostSession session(context);
                if (context.Json)
                    PrintJson(context, PackagesJson(session.Packages));
                else
                    PrintPackagesText(context.Out, session.Packages);
                return 0;
            }};
}
