// kvride paint: one value cell painted by its editor, with the drawing calls on request.
#include <ostream>

#include "CliInspectForm.h"
#include "InspectorPainter.h"

namespace {

// Checks all options first, then opens the form, selects, finds the row, paints it and reports.
// The order matters: the row depends on the selection, and the report on the row that was really
// painted.
int RunPaint(TCliContext& context) {
    const TCommandArguments args = TCommandArguments::Parse(
        context.Arguments, {"--select", "--property", "--size", "--png", "--editor"},
        {"--trace", "--selected"});
    if (args.Positional.size() != 1) throw EUsageError("paint needs one FORM");
    const std::string selectNames = args.Required("paint", "--select");
    const std::string path = args.Required("paint", "--property");
    const std::string png = args.Value("--png");
    // Without a picture or a trace the painting would leave no result. An empty --png value counts
    // as no file.
    if (png.empty() && !args.Flag("--trace"))
        throw EUsageError("paint needs --png FILE (or --trace)");
    int width = 150, height = 16;
    // The size is parsed before the session opens, so a bad one is reported without loading the
    // form. The defaults above are repeated in the help text.
    if (args.Has("--size")) ParseCellSize(args.Value("--size"), width, height);
    const bool traced = args.Flag("--trace");

    TInspectorSession session(context, args.Positional[0]);
    TDesignerRef designer = session.Designer();
    TFormDesigner& form = session.Form();
    // Must come before the inspector is made, which gets only the designer and so learns the
    // components from its selection.
    const std::vector<TComponent*> selection = SelectComponents(form, selectNames);
    TObjectInspector inspector(designer.get());
    TInspectorRow* shown = &inspector.Row(path);
    // Owns the replacement row. It is declared outside the branch because shown still points to
    // that row during painting and reporting.
    std::unique_ptr<TInspectorRow> chosen;
    if (args.Has("--editor")) {
        // RowWithEditor throws EPropertyError for an editor that does not suit the property's
        // type, so painting never starts with one.
        chosen = RowWithEditor(*shown, FindEditorClass(session.Packages(), args.Value("--editor")),
                               session.Registrations());
        shown = chosen.get();
    }
    TInspectorRow& row = *shown;
    TDrawTrace trace;
    // A null trace pointer asks for painting without recording.
    TOwned<TBitmap> bitmap(
        RenderValueCell(row, width, height, args.Flag("--selected"), traced ? &trace : nullptr));
    // Saved before anything is reported, so a failed save cannot follow a line saying the file was
    // written.
    if (!png.empty()) bitmap->SaveToPNG(png);

    if (context.Json) {
        TJson out = RowJson(row);
        out.Set("selection", SelectionJson(selection));
        out.Set("size", TJson::Object({{"width", width}, {"height", height}}));
        out.Set("png", TJson::StringOrNull(png));
        // An empty list means the editor drew nothing; the empty TJson means no trace was asked
        // for.
        out.Set("trace", traced ? TJson::Strings(trace.Lines) : TJson());
        PrintJson(context, out);
        return 0;
    }
    context.Out << row.Path() << " (" << row.EditorClassName() << "): " << row.Value() << "\n";
    if (traced) context.Out << trace.Text();
    if (!png.empty()) context.Out << "wrote " << png << " (" << width << "x" << height << ")\n";
    return 0;
}

} // namespace

TCliCommand PaintCommand() {
    return {"paint",
            "paint FORM --select NAME --property PATH [--size WxH] [--png FILE] [--trace] "
            "[--selected] [--editor CLASS] [--json]",
            "Paint one value cell with its editor's PropDrawValue into a PNG.",
            "The cell is painted alone at (0,0) of a WxH picture (default 150x16) on the\n"
            "inspector's canvas: brush clWindow, font MS Sans Serif height -11 clWindowText.\n"
            "PATH names sub-rows with dots (Font.Style.fsBold). --trace prints the drawing\n"
            "calls the editor made, one per line, in cell coordinates; --selected paints the\n"
            "cell as the selected row's. --editor CLASS paints with that editor class instead\n"
            "of the one the registrations choose (any property editor the platform or a\n"
            "loaded package exports, e.g. TKVRPictureProperty, which nobody registers).\n",
            RunPaint};
}
