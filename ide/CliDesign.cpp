// kvride design: the form and an Object Inspector as real windows on the X display.
#include <ostream>

#include "CliInspectForm.h"
#include "DesignWindows.h"
#include "x11/X11Display.h"

namespace {

// Opens the form named on the command line in designer windows and stays in the display's event
// loop until they close. Control runs straight down one function: arguments, display, session,
// then the windows, which work on the session's form. The order of the locals matters because they
// are destroyed in reverse: the windows go first, then the dialog driver is put back, then the
// session ends, and the display goes last.
int RunDesign(TCliContext& context) {
    const TCommandArguments args = TCommandArguments::Parse(context.Arguments, {"--save"});
    if (args.Positional.size() != 1) throw EUsageError("design needs one FORM");
    const std::string form = args.Positional[0];
    // An explicit --save wins. Without it "@demo" gives an empty name, as there is no file to
    // write back to, while "main.form" is saved over itself.
    const std::string save = args.Has("--save")        ? args.Value("--save")
                             : form.rfind('@', 0) == 0 ? std::string()
                                                       : form;
    std::string error;
    std::unique_ptr<TDisplay> display = OpenX11Display("", &error);
    if (!display) throw Exception("design needs a display: " + error);

    TInspectorSession session(context, form);
    TModalDriver previous = UseDisplayForDialogs(*display);
    // Puts the earlier dialog driver back on an exception too, while the display that the
    // temporary driver uses still exists.
    struct TRestore {
        TModalDriver& Previous;
        ~TRestore() { SetModalDriver(std::move(Previous)); }
    } restore{previous};
    {
        TDesignWindows windows(session.Form(), save, &session.Registrations());
        // A form in design state does not close itself: the designer closes its window.
        display->CloseRequest = [&windows](HWND w) { return windows.CloseRequested(w); };
        display->Sync();
        context.Out << "designing " << ComponentLabel(session.Form().GetRoot()) << "\n"
                    << std::flush;
        RunDisplayLoop(*display, [&] { return !windows.Open(); });
        // The handler holds a reference to windows, which dies at the end of this block, so it
        // must be gone before the Sync below.
        display->CloseRequest = nullptr;
    }
    // X reports errors asynchronously, so the count is read only after the requests made while
    // closing the windows have been synchronised.
    display->Sync();
    const int errors = X11ErrorCount();
    if (errors) {
        context.Err << "kvride: the display reported " << errors << " errors\n";
        return 1;
    }
    return 0;
}

} // namespace

TCliCommand DesignCommand() {
    return {"design", "design FORM [--save FILE]",
            "Open FORM (or @demo) with an Object Inspector in windows on the X display.",
            "Needs DISPLAY. Click a control on the form to select it (Ctrl+click adds or\n"
            "removes; grab handles show the selection). Right-click a component, on the form or\n"
            "in the list, for its editor's verbs. The inspector window lists the components\n"
            "(Ctrl+click selects several), shows their properties as the inspector paints them\n"
            "and edits them in place: type a value and press Enter, pick one from the arrow\n"
            "button's list, click or press Space on a value painted with a check box to toggle\n"
            "it, click a row's + to expand it, click the ... button (or press Ctrl+Enter) to\n"
            "open the property's editor dialog. The form repaints as values change. Ctrl+S\n"
            "saves to FORM itself, or to --save FILE (replaced whole; @demo needs --save).\n"
            "Closing either window ends kvride; with changes not saved it first asks \"Save\n"
            "changes to FILE?\": Yes saves, No drops them, Cancel keeps the designer open.\n",
            RunDesign};
}
