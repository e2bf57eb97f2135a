#include "CliEdit.h"

#include <fstream>
#include <ostream>
#include <sstream>

#include "AnswerRunner.h"

namespace {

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

std::string DialogLabel(const TAnswerDialog& d) {
    return d.ClassName + (d.Caption.empty() ? std::string() : " \"" + d.Caption + "\"");
}

// --answer takes the script itself, or @FILE for a script kept in a file.
std::string AnswerText(const std::string& answer) {
    if (answer.empty() || answer[0] != '@') return answer;
    std::ifstream in(answer.substr(1), std::ios::binary);
    if (!in) throw EFOpenError("Cannot open the answer script \"" + answer.substr(1) + "\"");
    std::ostringstream text;
    text << in.rdbuf();
    std::string script = text.str();
    // A script file may end with a line break; it is no part of the last step.
    while (!script.empty() && (script.back() == '\n' || script.back() == '\r'))
        script.pop_back();
    return script;
}

int RunEdit(TCliContext& context) {
    const TCommandArguments args = TCommandArguments::Parse(
        context.Arguments, {"--select", "--property", "--answer", "--snapshot", "--save"});
    if (args.Positional.size() != 1) throw EUsageError("edit needs one FORM");
    const std::string selectNames = args.Required("edit", "--select");
    const std::string path = args.Required("edit", "--property");
    const std::string snapshot = args.Value("--snapshot");
    const std::string save = args.Value("--save");
    // A script that does not parse is a wrong command line: nothing is loaded or run.
    std::vector<TAnswerStep> steps;
    try {
        steps = ParseAnswerScript(AnswerText(args.Value("--answer")));
    } catch (const EAnswerScriptError& e) {
        throw EUsageError(e.Message());
    }

    TInspectorSession session(context, args.Positional[0]);
    TFormDesigner& form = session.Form();
    const std::vector<TComponent*> selection = SelectComponents(form, selectNames);
    TObjectInspector inspector(session.Designer().get());
    TInspectorRow& row = inspector.Row(path);
    const std::string editor = row.EditorClassName();
    const int modifiedBefore = form.ModifiedCount();
    TAnswerRunner runner(steps, snapshot);
    runner.Install();
    row.Editor()->Edit();
    const bool modified = form.ModifiedCount() != modifiedBefore;
    if (!save.empty()) form.SaveToFile(save);

    std::vector<std::string> problems;
    for (const TAnswerDialog& d : runner.Dialogs())
        if (d.Abandoned)
            problems.push_back("the answer script ended with the dialog " + DialogLabel(d) +
                               " still open; it was closed with Cancel (2)");
    if (runner.StepsLeft() > 0)
        problems.push_back(std::to_string(runner.StepsLeft()) +
                           " step(s) of the answer script were not played: no dialog was open");
    const bool snapshotMissing = !snapshot.empty() && !runner.SnapshotTaken();
    if (snapshotMissing) problems.push_back("no dialog opened, so no snapshot was written");

    if (context.Json) {
        TJson dialogs = TJson::Array();
        for (const TAnswerDialog& d : runner.Dialogs())
            dialogs.Add(TJson::Object({{"class", d.ClassName},
                                       {"name", d.Name},
                                       {"caption", d.Caption},
                                       {"modalResult", d.ModalResult},
                                       {"abandoned", d.Abandoned},
                                       {"steps", d.StepCount}}));
        PrintJson(context,
                  TJson::Object({{"property", row.Path()},
                                 {"editor", editor},
                                 {"values", ValuesJson(form, selection, path)},
                                 {"modified", modified},
                                 {"dialogs", dialogs},
                                 {"stepsUsed", runner.StepsUsed()},
                                 {"stepsLeft", runner.StepsLeft()},
                                 {"abandoned", runner.AnyAbandoned()},
                                 {"snapshot", runner.SnapshotTaken() ? TJson(snapshot) : TJson()},
                                 {"saved", TJson::StringOrNull(save)},
                                 {"problems", TJson::Strings(problems)}}));
    } else {
        PrintValuesText(context.Out, form, selection, path);
        context.Out << "modified: " << (modified ? "yes" : "no") << "\n";
        for (const TAnswerDialog& d : runner.Dialogs())
            context.Out << "dialog " << DialogLabel(d) << ": closed with " << d.ModalResult << " ("
                        << ResultName(d.ModalResult) << ")" << (d.Abandoned ? " by kvride" : "")
                        << " after " << d.StepCount << " step(s)\n";
        if (runner.Dialogs().empty()) context.Out << "no dialog opened\n";
        if (runner.SnapshotTaken()) context.Out << "wrote " << snapshot << "\n";
        if (!save.empty()) context.Out << "saved " << save << "\n";
    }
    for (const std::string& p : problems)
        context.Err << "kvride: edit: " << p << "\n";
    return snapshotMissing ? 1 : 0;
}

} // namespace

bool SnapshotEditorDialog(TInspectorSession& session, const std::string& path,
                          const std::string& file, std::string& editor) {
    TObjectInspector inspector(session.Designer().get());
    TInspectorRow& row = inspector.Row(path);
    TAnswerRunner runner({}, file);
    runner.Install();
    editor = row.EditorClassName();
    // An editor without a dialog would change the value: only paDialog rows are asked.
    if (!row.Attributes().Contains(paDialog)) return false;
    row.Editor()->Edit();
    return runner.SnapshotTaken();
}

TCliCommand EditCommand() {
    return {"edit",
            "edit FORM --select NAMES --property PATH [--answer SCRIPT] [--snapshot PNG] "
            "[--save OUT] [--json]",
            "Run a property editor's Edit with a scripted user in its dialogs.",
            "The script plays the user in every modal dialog that opens, its steps taken in\n"
            "order across dialogs (a dialog opened from a dialog takes the next steps):\n"
            "  click NAME               left click on the centre of the named control\n"
            "  text NAME=VALUE          focus it, select all, type VALUE (\\n: Ctrl+Enter,\n"
            "                           \\; a semicolon, \\\\ a backslash)\n"
            "  check NAME INDEX on|off  a row of a check-list box\n"
            "  key KEYS                 keys to the focused control (Return, Escape, Tab,\n"
            "                           Space, Up, Down, PageUp, PageDown, Ctrl+Return, ...)\n"
            "  close                    the close box\n"
            "Steps are separated by \";\"; --answer @FILE reads the script from a file. A\n"
            "dialog still open when the steps run out is closed with Cancel (2), and kvride\n"
            "says so. Prints the property's value for each selected component afterwards and\n"
            "whether the form was marked modified; --snapshot writes a PNG of the first\n"
            "dialog as it first shows; --save writes the form file.\n",
            RunEdit};
}
