/*
 * Runs the Edit of one property row while a script plays the user in the dialogs it opens, then
 * reports the values, the modified state and what the script met. The command parses its whole
 * command line first, then opens the session, selects the components, finds the row and installs
 * the answer runner before calling Edit. A second entry point reuses the same row and runner with
 * no steps, just to get a picture of the dialog.
 */
#include "CliEdit.h"

#include <ostream>

#include "CliAnswer.h"

namespace {

int RunEdit(TCliContext& context) {
    const TCommandArguments args = TCommandArguments::Parse(
        context.Arguments, {"--select", "--property", "--answer", "--snapshot", "--save"});
    if (args.Positional.size() != 1) throw EUsageError("edit needs one FORM");
    const std::string selectNames = args.Required("edit", "--select");
    const std::string path = args.Required("edit", "--property");
    const std::string snapshot = args.Value("--snapshot");
    const std::string save = args.Value("--save");
    // A script that does not parse is a wrong command line: nothing is loaded or run.
    // "list" shows what a script can name: the first dialog's controls, nothing pressed.
    const bool listControls = args.Value("--answer") == "list";
    // The word "list" is a mode and not a script, so it must not reach the script parser; the
    // runner then gets no steps.
    const std::vector<TAnswerStep> steps =
        listControls ? std::vector<TAnswerStep>() : AnswerStepsOption(args.Value("--answer"));

    TInspectorSession session(context, args.Positional[0]);
    TFormDesigner& form = session.Form();
    const std::vector<TComponent*> selection = SelectComponents(form, selectNames);
    TObjectInspector inspector(session.Designer().get());
    TInspectorRow& row = inspector.Row(path);
    const std::string editor = row.EditorClassName();
    // Comparing counts shows whether this Edit marked the form, whatever happened to it earlier: 3
    // before and 4 after prints yes, 3 and 3 prints no.
    const int modifiedBefore = form.ModifiedCount();
    TAnswerRunner runner(steps, snapshot);
    // The runner has to be in place before Edit, since a dialog opened there waits for its
    // answers.
    runner.Install();
    row.Editor()->Edit();
    const bool modified = form.ModifiedCount() != modifiedBefore;
    // Saving comes after the modified state is taken, so it cannot influence it, and it happens
    // whether or not the value changed.
    if (!save.empty()) form.SaveToFile(save);

    // Listing ends here with the first dialog's controls and prints no values. The empty check
    // must come first, because element 0 is read right after it.
    if (listControls) {
        if (runner.Dialogs().empty()) throw EPropertyError(editor + " opened no dialog");
        const TAnswerDialog& d = runner.Dialogs()[0];
        context.Out << "dialog " << d.ClassName << " \"" << d.Caption << "\": " << d.Controls
                    << "\n";
        return 0;
    }
    const std::vector<std::string> problems = AnswerProblems(runner, snapshot);
    if (context.Json) {
        TJson json = TJson::Object({{"property", row.Path()},
                                    {"editor", editor},
                                    {"values", ValuesJson(form, selection, path)},
                                    {"modified", modified}});
        AddAnswerJson(json, runner, snapshot);
        json.Set("saved", TJson::StringOrNull(save));
        json.Set("problems", TJson::Strings(problems));
        PrintJson(context, json);
    } else {
        PrintValuesText(context.Out, form, selection, path);
        context.Out << "modified: " << (modified ? "yes" : "no") << "\n";
        PrintAnswerText(context.Out, runner, snapshot);
        if (!save.empty()) context.Out << "saved " << save << "\n";
    }
    for (const std::string& p : problems)
        context.Err << "kvride: edit: " << p << "\n";
    // Problems are printed as messages but do not change the exit code by themselves; a requested
    // snapshot that was not taken does.
    return SnapshotMissing(runner, snapshot) ? 1 : 0;
}

} // namespace

// The editor's class name is filled in before the dialog check, so a caller that gets false can
// still name the editor in its message.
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
    // The text is joined at run time and passed on as a bare pointer, so it is static to stay
    // valid after this function returns.
    static const std::string help =
        std::string(AnswerScriptHelp) +
        "Prints the property's value for each selected component afterwards and whether\n"
        "the form was marked modified; --snapshot writes a PNG of the first dialog as it\n"
        "first shows; --save writes the form file.\n";
    return {"edit",
            "edit FORM --select NAMES --property PATH [--answer SCRIPT] [--snapshot PNG] "
            "[--save OUT] [--json]",
            "Run a property editor's Edit with a scripted user in its dialogs.", help.c_str(),
            RunEdit};
}
