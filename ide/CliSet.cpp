// kvride set: SetValue through the row's editor, as typing into the inspector does.
#include <ostream>

#include "CliInspectForm.h"

namespace {

int RunSet(TCliContext& context) {
    // The options named here are the ones this command takes; the checks below run before the
    // session is made, so a wrong command line loads no form.
    const TCommandArguments args = TCommandArguments::Parse(
        context.Arguments, {"--select", "--property", "--value", "--save"});
    if (args.Positional.size() != 1) throw EUsageError("set needs one FORM");
    const std::string selectNames = args.Required("set", "--select");
    const std::string path = args.Required("set", "--property");
    // Only the presence of --value is checked here. Whether the text suits the property is left to
    // the property's editor.
    if (!args.Has("--value")) throw EUsageError("set needs --value");
    const std::string save = args.Value("--save");

    TInspectorSession session(context, args.Positional[0]);
    TDesignerRef designer = session.Designer();
    TFormDesigner& form = session.Form();
    // Kept for the output: the values printed at the end are read back from these components, not
    // echoed from the command line.
    const std::vector<TComponent*> selection = SelectComponents(form, selectNames);
    TObjectInspector inspector(designer.get());
    const std::string value = args.Value("--value");
    try {
        inspector.SetValue(path, value);
    } catch (const Exception& e) {
        // The editors' messages ("Invalid property value") do not say which value was meant.
        throw EPropertyError("Cannot set " + path + " of " + selectNames + " to \"" + value +
                             "\": " + e.Message());
    }
    // Read before the file is written, so the answer tells what setting the value did, whatever
    // saving does to the flag.
    const bool modified = form.IsModified();
    // A rejected value has thrown by now, so the file is not touched in that case.
    if (!save.empty()) form.SaveToFile(save);

    if (context.Json) {
        // The path is taken from the inspector's row, not from what was typed.
        PrintJson(context, TJson::Object({{"property", inspector.Row(path).Path()},
                                          {"values", ValuesJson(form, selection, path)},
                                          {"modified", modified},
                                          {"saved", TJson::StringOrNull(save)}}));
        return 0;
    }
    PrintValuesText(context.Out, form, selection, path);
    context.Out << "modified: " << (modified ? "yes" : "no") << "\n";
    if (!save.empty()) context.Out << "saved " << save << "\n";
    return 0;
}

} // namespace

TCliCommand SetCommand() {
    return {"set", "set FORM --select NAMES --property PATH --value TEXT [--save OUT] [--json]",
            "Set a property through its editor's SetValue for every selected component.",
            "Prints the value each selected component then holds and whether the designer\n"
            "was told the form changed. --save writes the form file (replaced whole).\n"
            "A value the editor rejects is an error (exit code 1) and nothing is saved.\n",
            RunSet};
}
