/*
 * Runs three commands on a form file: listing inspector rows, painting one value cell, and setting
 * a property. Each parses its words, opens a session that loads the packages and the form and
 * makes the selection, then builds an inspector over that session's designer. Results go out as
 * JSON or as text, depending on the context. The session is declared before the inspector in each
 * command, so the inspector and its editors are gone before the session removes the editor rule
 * and lets go of the form and the host.
 */
#include "InspectorCli.h"

#include <ostream>

#include "Designer.h"
#include "Inspector.h"
#include "InspectorEditorRule.h"
#include "InspectorPaint.h"

namespace {

// The options of the three commands: FORM, then --name VALUE pairs and flags.
struct TInspectArgs {
    std::string Form;
    std::vector<std::string> Select, Expand;
    std::string Property, Value, Png, Save, Size;
    // HasValue tells an empty --value, which is a legal text to set, from one that was not given.
    bool HasValue = false, Trace = false;
};

// Each command passes the options it takes, so one that belongs to another command is refused as
// unknown. A repeated option overwrites the earlier value. --json is in none of these lists; the
// commands read it from the context instead.
TInspectArgs ParseArgs(const TCliContext& context, const std::vector<std::string>& allowed) {
    TInspectArgs a;
    const auto& words = context.Arguments;
    auto allowedOption = [&](const std::string& o) {
        for (const auto& x : allowed)
            if (x == o) return true;
        return false;
    };
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        // Tests for a leading "--" only, so a word such as "-x" counts as the form name.
        if (w.rfind("--", 0) != 0) {
            if (!a.Form.empty()) throw EUsageError("unexpected " + w);
            a.Form = w;
            continue;
        }
        if (!allowedOption(w)) throw EUsageError("unknown option " + w);
        if (w == "--trace") {
            a.Trace = true;
            continue;
        }
        if (i + 1 >= words.size()) throw EUsageError(w + " needs a value");
        // The next word is taken as it stands, even when it begins with dashes: "--value --5" sets
        // the text "--5".
        const std::string& v = words[++i];
        if (w == "--select")
            a.Select = SplitNames(v);
        else if (w == "--expand")
            a.Expand = SplitNames(v);
        else if (w == "--property")
            a.Property = Trim(v);
        else if (w == "--value") {
            a.Value = v;
            a.HasValue = true;
        } else if (w == "--png")
            a.Png = v;
        else if (w == "--save")
            a.Save = v;
        else if (w == "--size")
            a.Size = v;
    }
    if (a.Form.empty()) throw EUsageError("a form file is needed");
    // Also reached when --select was given but held no names, such as ",", since SplitNames drops
    // empty parts.
    if (a.Select.empty()) throw EUsageError("--select names the components to inspect");
    return a;
}

// A session with the packages loaded, their registrations serving the inspector, and the
// form open with the selection made.
class TInspectSession {
public:
    // The host comes up first, so the packages' classes are registered before the form that may
    // use them is read. The rule goes in before any inspector asks for editors. An unknown name in
    // the selection throws, and the command goes no further.
    TInspectSession(const TCliContext& context, const TInspectArgs& args) : FHost(context) {
        InstallEditorRule(FHost.Registrations.Registrations());
        FDesigner = TFormDesigner::LoadFromFile(args.Form);
        Form()->SelectByNames(args.Select);
    }
    // The body runs before the members are destroyed, so the rule is taken out while the host's
    // registrations still exist.
    ~TInspectSession() { RemoveEditorRule(); }
    // The cast holds because FDesigner is only ever set from TFormDesigner::LoadFromFile.
    TFormDesigner* Form() { return static_cast<TFormDesigner*>(FDesigner.get()); }
    TDesignerRef Designer() { return FDesigner; }

private:
    // Declared before FDesigner so that it is destroyed after it: the session's hold on the form
    // is dropped while the packages are still loaded.
    THostSession FHost;
    TDesignerRef FDesigner;
};

TJson AttributesJson(TPropertyAttributes attributes) {
    std::vector<std::string> names;
    for (int i = 0; i < TPropertyAttributes::Count; ++i)
        if (attributes.Contains(static_cast<TPropertyAttribute>(i)))
            names.push_back(GetEnumName(TypeInfo<TPropertyAttribute>(), i));
    return TJson::Object({{"names", TJson::Strings(names)}, {"value", attributes.ToOrd()}});
}

TJson RowJson(TInspectorRow& row) {
    return TJson::Object({{"name", row.Name()},
                          {"path", row.Path()},
                          {"value", row.Value()},
                          {"attributes", AttributesJson(row.Attributes())},
                          {"editor", row.EditorClassName()},
                          {"depth", row.Depth()},
                          {"expanded", row.Expanded()}});
}

std::string AttributesText(TPropertyAttributes attributes) {
    std::string names = AttributeNames(attributes);
    // An empty set shows as "- (0)".
    return (names.empty() ? std::string("-") : names) + " (" + IntToStr(attributes.ToOrd()) + ")";
}

void ParseSize(const std::string& text, int& width, int& height) {
    size_t x = text.find_first_of("xX");
    int32_t w = 0, h = 0;
    // The missing separator is tested first, because the substr calls rely on x being a real
    // position. "150x16" splits into 150 and 16; "10x20x30" fails, as "20x30" is not a number. The
    // outputs are written only once both parts have passed.
    if (x == std::string::npos || !TryStrToInt(text.substr(0, x), w) ||
        !TryStrToInt(text.substr(x + 1), h) || w <= 0 || h <= 0 || w > 4096 || h > 4096)
        throw EUsageError("--size wants WIDTHxHEIGHT of 1 to 4096 pixels, not " + text);
    width = w;
    height = h;
}

// The value text of the row for each selected component on its own.
TJson ValuesPerComponent(TInspectSession& session, const std::string& path, std::ostream* text) {
    TJson values = TJson::Array();
    // GetSelections returns a copy, so the loop keeps walking the original list while the
    // designer's selection is changed and put back inside it.
    for (TPersistent* p : session.Form()->GetSelections()) {
        auto* c = static_cast<TComponent*>(p);
        TObjectInspector single(session.Designer().get());
        // A throwaway selection of one, restored below.
        std::vector<TPersistent*> all = session.Form()->GetSelections();
        // With one component selected the row cannot be blank for differing values, as it could be
        // with all of them selected.
        single.Select({p});
        TInspectorRow* row = single.FindRow(path);
        std::string value = row ? row->Value() : std::string();
        session.Form()->SetSelections(all);
        values.Add(TJson::Object({{"component", c->Name()}, {"value", value}}));
        if (text) *text << c->Name() << "." << path << " = " << value << "\n";
    }
    return values;
}

int RunInspect(TCliContext& context) {
    TInspectArgs args = ParseArgs(context, {"--select", "--expand", "--png"});
    TInspectSession session(context, args);
    TObjectInspector inspector(session.Designer().get());
    // Done before painting and listing, since both show the rows as they are expanded at that
    // moment. A path that does not exist throws here, before a picture is written.
    for (const std::string& path : args.Expand)
        inspector.Expand(path);
    if (!args.Png.empty()) {
        TOwned<TBitmap> picture(RenderInspector(inspector, TInspectorLayout()));
        picture->SaveToPNG(args.Png);
    }
    std::vector<TInspectorRow*> rows = inspector.VisibleRows();
    if (context.Json) {
        TJson list = TJson::Array();
        for (TInspectorRow* r : rows)
            list.Add(RowJson(*r));
        TJson out = TJson::Object(
            {{"form", args.Form}, {"selection", TJson::Strings(args.Select)}, {"rows", list}});
        if (!args.Png.empty()) out.Set("png", args.Png);
        PrintJson(context, out);
        return 0;
    }
    std::vector<std::vector<std::string>> table;
    for (TInspectorRow* r : rows) {
        // Two spaces of indent per level, then a two-character mark, so names on one level line
        // up: a collapsed Font.Style, at depth 1, reads "  + Style".
        std::string mark = r->Expandable() ? (r->Expanded() ? "- " : "+ ") : "  ";
        table.push_back({std::string(static_cast<size_t>(r->Depth()) * 2, ' ') + mark + r->Name(),
                         r->Value(), AttributesText(r->Attributes()), r->EditorClassName()});
    }
    context.Out << FormatTable({"property", "value", "attributes", "editor"}, table);
    if (!args.Png.empty()) context.Out << "wrote " << args.Png << "\n";
    return 0;
}

int RunPaint(TCliContext& context) {
    TInspectArgs args =
        ParseArgs(context, {"--select", "--property", "--size", "--png", "--trace"});
    // These checks come before the session, so wrong usage is reported without loading packages or
    // the form.
    if (args.Property.empty()) throw EUsageError("--property names the row to paint");
    if (args.Png.empty() && !args.Trace) throw EUsageError("--png FILE (or --trace) is needed");
    int width = 150, height = 16;
    if (!args.Size.empty()) ParseSize(args.Size, width, height);
    TInspectSession session(context, args);
    TObjectInspector inspector(session.Designer().get());
    TInspectorRow& row = inspector.Row(args.Property);
    TOwned<TBitmap> cell(TBitmap::Create());
    cell->SetSize(width, height);
    PrepareInspectorCanvas(cell->Canvas());
    // The background is filled before the trace is attached, so the trace holds only the calls
    // made while painting the cell.
    cell->Canvas()->FillRect(Rect(0, 0, width, height));
    TDrawTrace trace;
    cell->Canvas()->SetTrace(&trace);
    PaintValueCell(row, cell->Canvas(), Rect(0, 0, width, height));
    // The canvas was given the address of a local that is destroyed before the bitmap, so it is
    // detached as soon as painting ends.
    cell->Canvas()->SetTrace(nullptr);
    if (!args.Png.empty()) cell->SaveToPNG(args.Png);
    if (context.Json) {
        TJson out = RowJson(row);
        out.Set("size", TJson::Object({{"width", width}, {"height", height}}));
        if (args.Trace) out.Set("trace", TJson::Strings(trace.Lines));
        if (!args.Png.empty()) out.Set("png", args.Png);
        PrintJson(context, out);
        return 0;
    }
    context.Out << row.Path() << " (" << row.EditorClassName() << "): " << row.Value() << "\n";
    if (args.Trace) context.Out << trace.Text();
    if (!args.Png.empty()) context.Out << "wrote " << args.Png << "\n";
    return 0;
}

int RunSet(TCliContext& context) {
    TInspectArgs args = ParseArgs(context, {"--select", "--property", "--value", "--save"});
    if (args.Property.empty()) throw EUsageError("--property names the row to set");
    if (!args.HasValue) throw EUsageError("--value gives the text to set");
    TInspectSession session(context, args);
    TObjectInspector inspector(session.Designer().get());
    inspector.SetValue(args.Property, args.Value);
    // Read before saving, because SaveToFile clears the flag and the report would then say the
    // form was not modified.
    const bool modified = session.Form()->IsModified();
    if (!args.Save.empty()) session.Form()->SaveToFile(args.Save);
    // In JSON mode no stream is passed, so the value lines do not mix with the JSON output.
    std::ostream* text = context.Json ? nullptr : &context.Out;
    // Asks the editors again after the write, so what is printed is the value each component now
    // has, which need not be spelled as --value was.
    TJson values = ValuesPerComponent(session, args.Property, text);
    if (context.Json) {
        TJson out = TJson::Object(
            {{"property", args.Property}, {"values", values}, {"modified", modified}});
        if (!args.Save.empty()) out.Set("saved", args.Save);
        PrintJson(context, out);
        return 0;
    }
    context.Out << "modified: " << (modified ? "yes" : "no") << "\n";
    if (!args.Save.empty()) context.Out << "wrote " << args.Save << "\n";
    return 0;
}

} // namespace

TCliCommand InspectCommand() {
    return {"inspect",
            "inspect FORM --select NAME[,NAME...] [--expand PATH[,PATH...]] [--png FILE] [--json]",
            "Show the Object Inspector rows of components of a form file.",
            "Each row: the property name (sub-rows indented, + and - for rows with\n"
            "sub-properties), the value text (blank where the selected components differ),\n"
            "the editor's attributes (names and number) and the editor class serving it.\n"
            "With several components, only the properties they share whose editor allows\n"
            "multi-selection are shown. --expand opens rows by path (Font, Font.Style);\n"
            "--png paints the whole inspector as the IDE shows it.\n",
            RunInspect};
}

TCliCommand PaintCommand() {
    return {"paint",
            "paint FORM --select NAME --property PATH [--size WxH] --png FILE [--trace] [--json]",
            "Paint one value cell of the Object Inspector with its editor.",
            "The cell (default 150x16) gets the inspector's own brush (clWindow) and font\n"
            "(MS Sans Serif, height -11), then the row's editor paints it. PATH names\n"
            "sub-rows with dots (Font.Style.fsBold). --trace prints the drawing calls.\n",
            RunPaint};
}

TCliCommand SetCommand() {
    return {"set", "set FORM --select NAMES --property PATH --value TEXT [--save OUT] [--json]",
            "Set a property through its editor's SetValue.",
            "The row's editor writes every selected component; the command prints the\n"
            "value of the row for each of them afterwards and whether the form was marked\n"
            "modified. --save writes the form file (it replaces OUT whole).\n",
            RunSet};
}
