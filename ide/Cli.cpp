/*
 * Runs a kvride command line from its words to its exit code. Parse sorts the words into a
 * context, RunKvride finds the command in the table of CliCommands and runs it, and exceptions end
 * there as a message and a code. The table also supplies the help texts, so a command added to it
 * appears in the usage as well. The session and the table printing used by the commands are here
 * too.
 */
#include "Cli.h"

#include <iostream>
#include <sstream>

// Folders given on the command line replace the default ones; the two are not merged.
std::vector<std::string> TCliContext::Folders() const {
    return PackageFolders.empty() ? DefaultPackageFolders() : PackageFolders;
}

// The registration table is installed first, so that it is in place while the packages load.
THostSession::THostSession(const TCliContext& context, TPackageLoadOptions options) {
    Registrations.Install();
    Packages.LoadFolders(context.Folders(), options);
}

// The reverse of the constructor: the packages go while the registration table is still installed.
THostSession::~THostSession() {
    Packages.UnloadAll();
    Registrations.Uninstall();
}

// Built on the first call and kept until the program ends, so the reference stays valid. The order
// here is the order in the usage text.
const std::vector<TCliCommand>& CliCommands() {
    static const std::vector<TCliCommand> commands = {
        PackagesCommand(), RegistrationsCommand(), OptionsCommand(), RegistryCommand(),
        InspectCommand(),  PaintCommand(),         SetCommand(),     EditCommand(),
        VerbsCommand(),    VerbCommand(),          PaletteCommand(), GalleryCommand(),
        SysInfoCommand(),  DesignCommand()};
    return commands;
}

void PrintJson(TCliContext& context, const TJson& json) {
    context.Out << json.Dump() << "\n";
}

std::string TableCell(const std::string& text) {
    if (text.size() <= kMaxCellWidth) return text;
    // Exactly kMaxCellWidth wide, so the column widths can be measured without cutting.
    const std::string mark =
        "... (" + std::to_string(text.size()) + " characters; --json shows all)";
    // A text of 1000 characters gets a mark of 39, so its first 121 characters stay and the cell
    // is 160 wide.
    return text.substr(0, kMaxCellWidth - mark.size()) + mark;
}

std::string FormatTable(const std::vector<std::string>& header,
                        const std::vector<std::vector<std::string>>& rows) {
    std::ostringstream out;
    WriteTable(out, header, rows);
    return out.str();
}

void WriteTable(std::ostream& out, const std::vector<std::string>& header,
                const std::vector<std::vector<std::string>>& rows) {
    // The header sets the number of columns: cells beyond it are neither measured nor written, and
    // a row may be shorter.
    std::vector<size_t> widths(header.size(), 0);
    auto measure = [&](const std::vector<std::string>& row) {
        for (size_t i = 0; i < row.size() && i < widths.size(); ++i)
            widths[i] = std::max(widths[i], std::min(row[i].size(), kMaxCellWidth));
    };
    measure(header);
    for (const auto& row : rows)
        measure(row);
    std::string text;
    auto line = [&](const std::vector<std::string>& row) {
        text.clear();
        for (size_t i = 0; i < row.size() && i < widths.size(); ++i) {
            const std::string cell = TableCell(row[i]);
            text += cell;
            // In a column 10 wide, a cell of 4 characters is followed by 8 blanks: 6 to fill the
            // column and 2 between columns.
            if (i + 1 < row.size()) text.append(widths[i] - cell.size() + 2, ' ');
        }
        // Empty last columns leave no trailing blanks.
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        out << text << '\n';
    };
    line(header);
    for (const auto& row : rows)
        line(row);
}

std::string JoinNames(const std::vector<std::string>& names, const char* separator) {
    std::string out;
    for (size_t i = 0; i < names.size(); ++i)
        out += (i ? separator : "") + names[i];
    return out;
}

namespace {

const char* const GeneralOptions =
    "Options of every command:\n"
    "  --packages DIR  load the packages of DIR instead of those beside kvride (repeatable)\n"
    "  --json          machine-readable output (see docs/kvride.md)\n"
    "  --strict        read a form whole or not at all: the first class, property,\n"
    "                  value or reference that cannot be read fails the command\n"
    "                  (without it such places are kept as written and reported)\n"
    "  --ancestor FILE the form file of the ancestor of an inherited form\n"
    "  --help          this help\n"
    "Links that editors open (the About box's addresses) go to xdg-open, or to the program\n"
    "$KVR_OPENER names, started directly with the address as its one argument.\n"
    "The registry store is the file $KVR_REGISTRY, else $XDG_CONFIG_HOME/kvride/registry.reg\n"
    "(~/.config when XDG_CONFIG_HOME is not set); writing to it creates the folders of that\n"
    "path that do not exist yet.\n";

std::string Usage() {
    std::ostringstream out;
    out << "usage: kvride [--packages DIR] [--out DIR] [COMMAND [ARGS]] [--json] [--help]\n\n"
        << "Without a command kvride loads the packages and runs the demo (--out DIR).\n\n"
        << "Commands:\n";
    for (const TCliCommand& c : CliCommands()) {
        std::string synopsis = c.Synopsis;
        // Both forms start the summary at column 32. A synopsis of 29 characters still leaves one
        // blank before it; from 30 on there would be none.
        if (synopsis.size() < 30)
            out << "  " << synopsis << std::string(30 - synopsis.size(), ' ') << c.Summary << "\n";
        else // a long synopsis gets the summary on a line of its own
            out << "  " << synopsis << "\n" << std::string(32, ' ') << c.Summary << "\n";
    }
    out << "\n" << GeneralOptions;
    return out.str();
}

// Lets a negative number such as "-5" through as an ordinary argument. A lone "-" and "-x" are not
// numbers.
bool LooksLikeNumber(const std::string& word) {
    return word.size() > 1 && word[0] == '-' && std::isdigit(static_cast<unsigned char>(word[1]));
}

// The general options are recognised before and after the command. The first word that is not an
// option becomes the command, and later ones are its arguments.
TCliContext Parse(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    TCliContext context(out, err);
    bool positionalOnly = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        // Takes the next word as the value, whatever it looks like, and moves i past it so that
        // the loop does not read it again.
        auto value = [&](const char* option) -> std::string {
            if (i + 1 >= arguments.size())
                throw EUsageError(std::string(option) + " needs a value");
            return arguments[++i];
        };
        // The first "--" is dropped and makes all later words positional, even those that start
        // with a dash. A second "--" is kept as a word.
        if (!positionalOnly && a == "--") {
            positionalOnly = true;
        } else if (!positionalOnly && a.size() > 1 && a[0] == '-' && !LooksLikeNumber(a)) {
            // In the forms with an equals sign, substr cuts off the prefix: 11 characters for
            // "--ancestor=" and "--packages=", 6 for "--out=".
            if (a == "--json")
                context.Json = true;
            else if (a == "--strict")
                context.Strict = true;
            else if (a == "--ancestor")
                context.AncestorFile = value("--ancestor");
            else if (a.rfind("--ancestor=", 0) == 0)
                context.AncestorFile = a.substr(11);
            else if (a == "--help" || a == "-h")
                context.Help = true;
            else if (a == "--packages")
                context.PackageFolders.push_back(value("--packages"));
            else if (a.rfind("--packages=", 0) == 0)
                context.PackageFolders.push_back(a.substr(11));
            else if (a == "--out")
                context.OutFolder = value("--out");
            else if (a.rfind("--out=", 0) == 0)
                context.OutFolder = a.substr(6);
            else if (!context.Command.empty())
                context.Arguments.push_back(a); // the command's own option
            else
                throw EUsageError("unknown option " + a);
        } else if (context.Command.empty()) {
            context.Command = a;
        } else {
            context.Arguments.push_back(a);
        }
    }
    return context;
}

} // namespace

int RunKvride(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    // Kept outside the try so that the handler can show the usage of the command concerned. It is
    // still empty when Parse throws, and then the whole usage is printed.
    std::string command;
    try {
        TCliContext context = Parse(arguments, out, err);
        command = context.Command;
        if (context.Command.empty()) {
            if (context.Help) {
                out << Usage();
                return 0;
            }
            return RunDefault(context);
        }
        for (const TCliCommand& c : CliCommands()) {
            if (context.Command != c.Name) continue;
            // Help is answered from the table without running the command, so it loads no
            // packages.
            if (context.Help) {
                out << "usage: kvride " << c.Synopsis << "\n\n" << c.Summary << "\n";
                if (*c.Help) out << "\n" << c.Help;
                out << "\n" << GeneralOptions;
                return 0;
            }
            return c.Run(context);
        }
        throw EUsageError("unknown command " + context.Command);
    } catch (const EUsageError& e) {
        // Handled ahead of the general case, as a wrong command line has its own exit code, 2, and
        // shows the usage.
        err << "kvride: " << e.Message() << "\n\n";
        bool known = false;
        for (const TCliCommand& c : CliCommands())
            if (command == c.Name) {
                err << "usage: kvride " << c.Synopsis << "\n";
                known = true;
            }
        if (!known) err << Usage();
        return 2;
    } catch (const std::exception& e) {
        err << "kvride: " << e.what() << "\n";
        return 1;
    }
}
