// kvride inspect: the Object Inspector's rows for a selection, optionally painted to a PNG.
#include <ostream>

#include "CliInspectForm.h"
#include "InspectorPainter.h"

namespace {

// Prints the inspector rows for the selected components and, on request, paints the whole
// inspector to a PNG. A session opens the form, the names become the designer's selection, and an
// inspector built on that designer supplies the rows. The selection must be made before the
// inspector is created, and rows are expanded before painting and listing so that both show the
// same state. The result goes out as JSON or as a table.
int RunInspect(TCliContext& context) {
    const TCommandArguments args = TCommandArguments::Parse(
        context.Arguments, {"--select", "--expand", "--png", "--row"}, {"--events"});
    if (args.Positional.size() != 1) throw EUsageError("inspect needs one FORM");
    const std::string selectNames = args.Required("inspect", "--select");
    TInspectorSession session(context, args.Positional[0]);
    WarnMissingPackages(context, session.Packages(), {"kvrshared"});
    // This extra reference is declared after the session, so it is released before the session
    // drops its own and removes the editor rule.
    TDesignerRef designer = session.Designer();
    TFormDesigner& form = session.Form();
    const std::vector<TComponent*> selection = SelectComponents(form, selectNames);
    TObjectInspector inspector(designer.get());
    // Paths are opened in the order given, so "Font,Font.Style" opens Font first and then the row
    // inside it. A row without sub-rows is an error and is not silently passed over.
    for (const std::string& path : SplitNames(args.Value("--expand"))) {
        TInspectorRow& row = inspector.Row(path);
        if (!row.Expandable()) throw EPropertyError("The row " + path + " has no sub-properties");
        row.Expand();
    }
    std::string png = args.Value("--png");
    // --row is read only in here, so without --png it has no effect.
    if (!png.empty()) {
        TInspectorPaintOptions options;
        options.SelectedPath = args.Value("--row");
        if (args.Flag("--events")) options.Page = TInspectorPage::Events;
        // The row itself is not needed: looking it up lets a wrong path show itself before
        // anything is painted or written.
        if (!options.SelectedPath.empty()) inspector.Row(options.SelectedPath);
        TOwned<TBitmap> bitmap(RenderWholeInspector(inspector, options));
        bitmap->SaveToPNG(png);
    }

    // The listing has its own options, apart from those used for painting, so it works without
    // --png and carries no selected row.
    TInspectorPaintOptions page;
    page.Page = TInspectorPage::Events;
    // --events lists the Events page: the handlers the form assigns.
    const std::vector<TInspectorRow*> rows =
        args.Flag("--events") ? PaintedRows(inspector, page) : inspector.VisibleRows();
    if (context.Json) {
        TJson list = TJson::Array();
        for (TInspectorRow* r : rows)
            list.Add(RowJson(*r));
        PrintJson(context, TJson::Object({{"form", args.Positional[0]},
                                          {"selection", SelectionJson(selection)},
                                          {"rows", list},
                                          {"png", TJson::StringOrNull(png)}}));
        return 0;
    }
    // The heading joins one label per component, such as "Button1: TButton", in the order of the
    // selection.
    std::vector<std::string> labels;
    for (TComponent* c : selection)
        labels.push_back(ComponentLabel(c));
    context.Out << JoinNames(labels) << "\n";
    WriteRowsTable(context.Out, rows);
    if (!png.empty()) context.Out << "wrote " << png << "\n";
    return 0;
}

} // namespace

TCliCommand InspectCommand() {
    return {"inspect",
            "inspect FORM --select NAME[,NAME...] [--expand PATH[,PATH...]] [--png FILE] "
            "[--row PATH] [--events] [--json]",
            "Show the Object Inspector's rows for the selected components.",
            "FORM is a form file, or @demo for the built-in demo form. Each row shows its\n"
            "name (indented by depth; + or - for rows with sub-properties), the value text\n"
            "(blank where the selected components differ), the attributes as a number and\n"
            "by name, and the editor class that serves it. --expand opens sub-rows by path\n"
            "(Font, Font.Style). --png paints the whole inspector, name and value columns,\n"
            "with the row of --row selected (its ellipsis or drop-down button showing):\n"
            "the Properties page, or with --events the Events page (the method rows);\n"
            "--events also lists only the Events page's rows, each handler by its name.\n"
            "A form file is read as its own class (TForm1), its handler names kept as the\n"
            "class's methods; what cannot be read is kept as written, reported on stderr,\n"
            "and saved back at its place (see --strict and --ancestor).\n",
            RunInspect};
}
