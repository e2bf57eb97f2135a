// kvride verbs and verb: the context menu of a component, as its component editor offers it,
// and one of its verbs run with a scripted user in the dialogs it opens.
#include <cctype>
#include <ostream>

#include "CliAnswer.h"
#include "CliInspectForm.h"

namespace {

// A verb as the menu would show it: its number, which ExecuteVerb takes, and the caption and state
// left after PrepareItem.
struct TVerbItem {
    int Index = 0;
    TMenuItemInfo Item; // the caption is the verb
};

// The component named by --select (exactly one) with the editor the host's rule gives it.
class TVerbSession {
public:
    // Takes the first positional argument without looking, so the callers check that there is
    // exactly one before they make a session.
    TVerbSession(const TCliContext& context, const TCommandArguments& args, const char* command)
        : FSession(context, args.Positional[0]) {
        const std::vector<TComponent*> selection =
            SelectComponents(FSession.Form(), args.Required(command, "--select"));
        if (selection.size() != 1)
            throw EUsageError(std::string(command) + " works on one component; --select named " +
                              std::to_string(selection.size()));
        FComponent = selection[0];
        // The registrations choose the editor class for the component's own class; the editor is
        // then made for this component and this designer and owned here.
        FEditor.reset(CreateComponentEditor(
            FSession.Registrations().ComponentEditorOf(FComponent->ClassType()), FComponent,
            FSession.Designer().get()));
    }
    TFormDesigner& Form() const { return FSession.Form(); }
    TComponent* Component() const { return FComponent; }
    TComponentEditor* Editor() const { return FEditor.get(); }

    // Asks the editor anew on each call. The caption is filled in before PrepareItem, so the
    // editor sees the item with its text and has the last word on how it looks.
    std::vector<TVerbItem> Verbs() const {
        std::vector<TVerbItem> verbs;
        const int count = FEditor->GetVerbCount();
        for (int i = 0; i < count; ++i) {
            TVerbItem v;
            v.Index = i;
            v.Item.Caption = FEditor->GetVerb(i);
            FEditor->PrepareItem(i, v.Item);
            verbs.push_back(v);
        }
        return verbs;
    }

    // The part of the JSON that both commands share; they add their own keys to it.
    TJson Json() const {
        return TJson::Object({{"component", FComponent->Name()},
                              {"class", FComponent->ClassName()},
                              {"editor", FEditor->ClassName()}});
    }

private:
    // The order of these members matters: members are destroyed from the last to the first, so the
    // editor goes while the session with its form and designer still exists.
    TInspectorSession FSession;
    TComponent* FComponent = nullptr;
    TOwned<TComponentEditor> FEditor;
};

// Nine digits at most, since 999999999 fits an int of 32 bits and ten digits might not; std::stoi
// in FindVerb therefore cannot overflow. An empty word is not an index.
bool IsIndex(const std::string& word) {
    if (word.empty() || word.size() > 9) return false;
    for (char c : word)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// The end of FindVerb's error message, for example: its verbs are 0 "Edit...", 1 "Clear".
std::string VerbList(const std::vector<TVerbItem>& verbs) {
    std::vector<std::string> names;
    for (const TVerbItem& v : verbs)
        names.push_back(std::to_string(v.Index) + " \"" + v.Item.Caption + "\"");
    return names.empty() ? "it has none" : "its verbs are " + JoinNames(names);
}

// Returns a reference into the given vector, so it is good for as long as that vector is. A word
// of digits is taken as an index, and "02" finds verb 2; other words are compared as menu text. If
// two captions match, the first wins.
const TVerbItem& FindVerb(const TVerbSession& session, const std::vector<TVerbItem>& verbs,
                          const std::string& wanted) {
    for (const TVerbItem& v : verbs)
        if (IsIndex(wanted) ? v.Index == std::stoi(wanted)
                            : SameText(MenuText(v.Item.Caption), MenuText(wanted)))
            return v;
    throw EComponentError("The editor " + session.Editor()->ClassName() + " of " +
                          ComponentLabel(session.Component()) + " has no verb " +
                          (IsIndex(wanted) ? wanted : "\"" + wanted + "\"") + "; " +
                          VerbList(verbs));
}

// Names just what differs from a plain item: one that is enabled, not checked and visible adds no
// words, and a disabled checked one adds two.
std::string ItemState(const TMenuItemInfo& item) {
    std::vector<std::string> state;
    if (!item.Enabled) state.push_back("disabled");
    if (item.Checked) state.push_back("checked");
    if (!item.Visible) state.push_back("hidden");
    return JoinNames(state);
}

int RunVerbs(TCliContext& context) {
    const TCommandArguments args = TCommandArguments::Parse(context.Arguments, {"--select"});
    // This check has to come before the session, whose constructor reads the first positional
    // argument.
    if (args.Positional.size() != 1) throw EUsageError("verbs needs one FORM");
    TVerbSession session(context, args, "verbs");
    const std::vector<TVerbItem> verbs = session.Verbs();
    if (context.Json) {
        TJson list = TJson::Array();
        for (const TVerbItem& v : verbs)
            list.Add(TJson::Object({{"index", v.Index},
                                    {"verb", v.Item.Caption},
                                    {"enabled", v.Item.Enabled},
                                    {"checked", v.Item.Checked},
                                    {"visible", v.Item.Visible}}));
        TJson json = session.Json();
        json.Set("verbs", list);
        PrintJson(context, json);
        return 0;
    }
    context.Out << ComponentLabel(session.Component()) << ", editor "
                << session.Editor()->ClassName() << "\n";
    // With no verbs a plain sentence takes the place of a table that would have a heading and no
    // rows.
    if (verbs.empty()) {
        context.Out << "no verbs\n";
        return 0;
    }
    std::vector<std::vector<std::string>> rows;
    for (const TVerbItem& v : verbs)
        rows.push_back({std::to_string(v.Index), v.Item.Caption, ItemState(v.Item)});
    WriteTable(context.Out, {"index", "verb", "state"}, rows);
    return 0;
}

int RunVerb(TCliContext& context) {
    const TCommandArguments args = TCommandArguments::Parse(
        context.Arguments, {"--select", "--verb", "--answer", "--snapshot", "--save"});
    if (args.Positional.size() != 1) throw EUsageError("verb needs one FORM");
    const std::string wanted = args.Required("verb", "--verb");
    const std::string snapshot = args.Value("--snapshot");
    const std::string save = args.Value("--save");
    // A script that does not parse is a wrong command line: nothing is loaded or run.
    const std::vector<TAnswerStep> steps = AnswerStepsOption(args.Value("--answer"));

    TVerbSession session(context, args, "verb");
    // The vector from Verbs is a temporary that ends with this statement. The verb is therefore
    // copied; a reference would be left pointing at freed memory.
    const TVerbItem verb = FindVerb(session, session.Verbs(), wanted);
    TFormDesigner& form = session.Form();
    // The count is compared, not the modified flag, so changes marked before the verb ran are not
    // put down to it: 2 before and 3 after means modified, 2 and 2 means not.
    const int modifiedBefore = form.ModifiedCount();
    // The runner must be in place before the verb starts, because the dialogs open and close
    // inside ExecuteVerb.
    TAnswerRunner runner(steps, snapshot);
    runner.Install();
    // The order of the handlers matters: the script's own error is passed on as it is, and the
    // general handler after it adds the verb and the component to the message.
    try {
        session.Editor()->ExecuteVerb(verb.Index);
    } catch (const EAnswerScriptError&) {
        throw; // the script's fault, not the verb's: it names the step
    } catch (const std::exception& e) {
        throw Exception("The verb \"" + verb.Item.Caption + "\" of " +
                        ComponentLabel(session.Component()) + " failed: " + e.what());
    }
    const bool modified = form.ModifiedCount() != modifiedBefore;
    // Reached only when the verb did not throw, so a failed verb writes no file.
    if (!save.empty()) form.SaveToFile(save);

    // The problems go into the JSON and, in both forms of output, to the error stream as well.
    const std::vector<std::string> problems = AnswerProblems(runner, snapshot);
    if (context.Json) {
        TJson json = session.Json();
        json.Set("verb", TJson::Object({{"index", verb.Index}, {"verb", verb.Item.Caption}}));
        json.Set("modified", modified);
        AddAnswerJson(json, runner, snapshot);
        json.Set("saved", TJson::StringOrNull(save));
        json.Set("problems", TJson::Strings(problems));
        PrintJson(context, json);
    } else {
        context.Out << ComponentLabel(session.Component()) << ", editor "
                    << session.Editor()->ClassName() << ", verb " << verb.Index << " \""
                    << verb.Item.Caption << "\"\n";
        context.Out << "modified: " << (modified ? "yes" : "no") << "\n";
        PrintAnswerText(context.Out, runner, snapshot);
        if (!save.empty()) context.Out << "saved " << save << "\n";
    }
    for (const std::string& p : problems)
        context.Err << "kvride: verb: " << p << "\n";
    // The problems alone do not decide the exit code; SnapshotMissing does.
    return SnapshotMissing(runner, snapshot) ? 1 : 0;
}

} // namespace

TCliCommand VerbsCommand() {
    return {"verbs", "verbs FORM --select NAME [--json]",
            "The context-menu verbs of a component's editor.",
            "The editor is the one the host's rule chooses for the component's class (the most\n"
            "derived registered class; the later registration on a tie; TDefaultEditor when\n"
            "none is registered). Lists each verb with its index, and the state PrepareItem\n"
            "gives its menu item (disabled, checked, hidden).\n",
            RunVerbs};
}

TCliCommand VerbCommand() {
    // Static because the command is given help.c_str(): the pointer must stay good after this
    // function returns, which a local string would not allow.
    static const std::string help =
        "Runs ExecuteVerb of the component's editor with a scripted user in every dialog\n"
        "it opens. --verb is the verb's index (from 0) or its text (without regard to case\n"
        "or \"&\"). Prints whether the form was marked modified and how each dialog closed;\n"
        "--snapshot writes a PNG of the first dialog as it first shows; --save writes the\n"
        "form file. An error the verb raises is reported (exit code 1).\n\n" +
        std::string(AnswerScriptHelp);
    return {"verb",
            "verb FORM --select NAME --verb INDEX|TEXT [--answer SCRIPT] [--snapshot PNG] "
            "[--save OUT] [--json]",
            "Run a component editor's verb with a scripted user in its dialogs.", help.c_str(),
            RunVerb};
}
