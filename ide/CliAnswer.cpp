/*
 * Connects the --answer option to the script parser, and reports afterwards how the script went.
 * Before the run, AnswerStepsOption turns the option into steps. After it, the runner's records
 * are read, without changing them, as sentences about what went wrong, as JSON or as plain lines.
 * The runner must therefore outlive the run it reports on.
 */
#include "CliAnswer.h"

#include <ostream>

#include "Cli.h"
#include "rtl/FileAccess.h"

// A const at namespace scope would be private to its source file; the extern declaration in the
// included header is what makes it visible to the commands.
const char* const AnswerScriptHelp =
    "The script plays the user in every modal dialog that opens, its steps taken in\n"
    "order across dialogs (a dialog opened from a dialog takes the next steps):\n"
    "  click NAME               left click on the centre of the named control\n"
    "  text NAME=VALUE          focus it, select all, type VALUE (\\n: Ctrl+Enter,\n"
    "                           \\; a semicolon, \\\\ a backslash)\n"
    "  check NAME INDEX on|off  a row of a check-list box\n"
    "  key KEYS                 keys to the focused control (Return, Escape, Tab,\n"
    "                           Space, Up, Down, PageUp, PageDown, Ctrl+Return, ...)\n"
    "  close                    the close box\n"
    "  page NAME INDEX          a click on the tab of page INDEX (from 0) of a page\n"
    "                           control\n"
    "  snapshot FILE            a PNG of the dialog as it is at this step\n"
    "Steps are separated by \";\"; --answer @FILE reads the script from a file. A\n"
    "dialog still open when the steps run out is closed with Cancel (2), and kvride\n"
    "says so. --answer list (kvride edit) prints the controls of the first dialog,\n"
    "name, class and caption, and closes it with Cancel without pressing anything.\n";

namespace {

// Names just the results listed here. PrintAnswerText puts the number beside the name, so "other"
// loses nothing.
const char* ResultName(int result) {
    switch (result) {
    case mrOk:
        return "OK";
    case mrCancel:
        return "Cancel";
    case mrNone:
        return "none";
    default:
        return "other";
    }
}

// A dialog without a caption is shown by its class alone, without empty quotes.
std::string DialogLabel(const TAnswerDialog& d) {
    return d.ClassName + (d.Caption.empty() ? std::string() : " \"" + d.Caption + "\"");
}

// A script answers a few dialogs; nothing this size is one.
constexpr uint64_t kMaxAnswerScriptSize = 4 * kMiB;

// Only an "@" in the first place means a file; anywhere else it is part of the script.
std::string AnswerText(const std::string& answer) {
    if (answer.empty() || answer[0] != '@') return answer;
    // Line breaks are dropped at the end of the file alone. One that stands before the semicolon
    // of a text step remains in the value and is typed.
    std::string script = ReadFileLimited(answer.substr(1), kMaxAnswerScriptSize, "answer script");
    // A script file may end with a line break; it is no part of the last step.
    while (!script.empty() && (script.back() == '\n' || script.back() == '\r'))
        script.pop_back();
    return script;
}

} // namespace

// A script error becomes a usage error, which RunKvride answers with the usage and exit code 2.
// Other exceptions pass through unchanged.
std::vector<TAnswerStep> AnswerStepsOption(const std::string& answer) {
    try {
        return ParseAnswerScript(AnswerText(answer));
    } catch (const EAnswerScriptError& e) {
        throw EUsageError(e.Message());
    }
}

// Concerns the picture of the first dialog alone; the files of snapshot steps are not looked at.
bool SnapshotMissing(const TAnswerRunner& runner, const std::string& snapshot) {
    return !snapshot.empty() && !runner.SnapshotTaken();
}

// Empty when there is nothing to report. With 5 steps of which 3 were used, the sentence about
// unplayed steps says 2.
std::vector<std::string> AnswerProblems(const TAnswerRunner& runner, const std::string& snapshot) {
    std::vector<std::string> problems;
    for (const TAnswerDialog& d : runner.Dialogs())
        if (d.Abandoned)
            problems.push_back("the answer script ended with the dialog " + DialogLabel(d) +
                               " still open; it was closed with Cancel (2)");
    if (runner.StepsLeft() > 0)
        problems.push_back(std::to_string(runner.StepsLeft()) +
                           " step(s) of the answer script were not played: no dialog was open");
    if (SnapshotMissing(runner, snapshot))
        problems.push_back("no dialog opened, so no snapshot was written");
    return problems;
}

void AddAnswerJson(TJson& object, const TAnswerRunner& runner, const std::string& snapshot) {
    TJson dialogs = TJson::Array();
    for (const TAnswerDialog& d : runner.Dialogs())
        dialogs.Add(TJson::Object({{"class", d.ClassName},
                                   {"name", d.Name},
                                   {"caption", d.Caption},
                                   {"modalResult", d.ModalResult},
                                   {"abandoned", d.Abandoned},
                                   {"steps", d.StepCount}}));
    object.Set("dialogs", dialogs);
    object.Set("stepsUsed", runner.StepsUsed());
    object.Set("stepsLeft", runner.StepsLeft());
    object.Set("abandoned", runner.AnyAbandoned());
    // The name is given only when the picture was taken, so a caller cannot mistake a requested
    // file for a written one.
    object.Set("snapshot", runner.SnapshotTaken() ? TJson(snapshot) : TJson());
    object.Set("snapshots", TJson::Strings(runner.StepSnapshots()));
}

// A line reads, for example: dialog TForm1 "Options": closed with 2 (Cancel) by kvride after 0
// step(s). The words "by kvride" mark a dialog that the script left open.
void PrintAnswerText(std::ostream& out, const TAnswerRunner& runner, const std::string& snapshot) {
    for (const TAnswerDialog& d : runner.Dialogs())
        out << "dialog " << DialogLabel(d) << ": closed with " << d.ModalResult << " ("
            << ResultName(d.ModalResult) << ")" << (d.Abandoned ? " by kvride" : "") << " after "
            << d.StepCount << " step(s)\n";
    if (runner.Dialogs().empty()) out << "no dialog opened\n";
    if (runner.SnapshotTaken()) out << "wrote " << snapshot << "\n";
    for (const std::string& file : runner.StepSnapshots())
        out << "wrote " << file << "\n";
}
