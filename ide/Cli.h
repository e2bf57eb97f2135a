// The kvride command line: one subcommand per file (CliPackages.cpp, ...), all sharing the
// parsed arguments and the way they print.
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "Json.h"
#include "Packages.h"
#include "Registrations.h"
#include "rtl/SysUtils.h"

// A wrong command line: the message and the usage go to stderr, the exit code is 2.
KVR_EXCEPTION(EUsageError, Exception);

struct TCliContext {
    TCliContext(std::ostream& out, std::ostream& err) : Out(out), Err(err) {}
    std::string Command;                     // the subcommand, "" for none
    std::vector<std::string> Arguments;      // the words after it
    std::vector<std::string> PackageFolders; // --packages, in the order given
    std::string OutFolder;                   // --out
    bool Json = false;
    bool Help = false;
    bool Strict = false;      // --strict: a form is read whole or not at all
    std::string AncestorFile; // --ancestor FILE: the ancestor form of an inherited one
    std::ostream& Out;
    std::ostream& Err;

    // --packages, else the default folders.
    std::vector<std::string> Folders() const;
};

// The host's state for one command: the registration table installed, the packages loaded;
// destroying it unloads them.
class THostSession {
public:
    explicit THostSession(const TCliContext& context, TPackageLoadOptions options = {});
    ~THostSession();
    TRegistrationTable Registrations;
    TPackageManager Packages{Registrations};
};

struct TCliCommand {
    const char* Name;
    const char* Synopsis; // "packages [--json]"
    const char* Summary;  // one line
    const char* Help;     // the rest of --help
    std::function<int(TCliContext&)> Run;
};

const std::vector<TCliCommand>& CliCommands();
TCliCommand PackagesCommand();
TCliCommand RegistrationsCommand();
TCliCommand OptionsCommand();
TCliCommand RegistryCommand();
TCliCommand InspectCommand();
TCliCommand PaintCommand();
TCliCommand SetCommand();
TCliCommand EditCommand();
TCliCommand VerbsCommand();
TCliCommand VerbCommand();
TCliCommand PaletteCommand();
TCliCommand GalleryCommand();
TCliCommand SysInfoCommand();
TCliCommand DesignCommand();
// kvride without a subcommand.
int RunDefault(TCliContext& context);

// Writes JSON or text, as --json asks.
void PrintJson(TCliContext& context, const TJson& json);
// Left-aligned columns, two blanks apart, with a header line, written a row at a time. A cell
// longer than kMaxCellWidth is cut, marked, and its length stated (--json has it whole).
constexpr size_t kMaxCellWidth = 160;
void WriteTable(std::ostream& out, const std::vector<std::string>& header,
                const std::vector<std::vector<std::string>>& rows);
// The same table as one text.
std::string FormatTable(const std::vector<std::string>& header,
                        const std::vector<std::vector<std::string>>& rows);
// A cell as the table shows it.
std::string TableCell(const std::string& text);
std::string JoinNames(const std::vector<std::string>& names, const char* separator = ", ");
// The packages as `kvride packages` shows them.
TJson PackagesJson(const TPackageManager& packages);
TJson RegistrationsJson(const TRegistrationTable& table);
void PrintPackagesText(std::ostream& out, const TPackageManager& packages);
// Of the packages named, those not loaded: missing from the package folders or refused.
std::vector<std::string> MissingPackages(const TPackageManager& packages,
                                         const std::vector<std::string>& expected);
// A warning on standard error for each expected package that is not loaded.
void WarnMissingPackages(TCliContext& context, const TPackageManager& packages,
                         const std::vector<std::string>& expected);

// The whole command line; returns the exit code (0, 1 for a failure, 2 for a wrong command
// line).
int RunKvride(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
