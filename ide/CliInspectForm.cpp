/*
 * Shared groundwork for the commands that work on a form: it parses their options, opens forms in
 * a session, reads property values and turns rows, attributes and selections into JSON or text. A
 * command parses its words first, then creates a session, which installs the editor rule around
 * the life of the designed form. Selections live in the designer, so the helpers that read one
 * component's value change that shared state for a moment and put it back. The last part checks a
 * chosen editor class against a property's type and builds a replacement row with it.
 */
#include "CliInspectForm.h"

#include <cctype>
#include <ostream>

#include "InspectorEditorRule.h"
#include "controls/Forms.h"
#include "demo/DemoForm.h"

// Sorts the words into positionals, flags and values in one pass. Both "--save=out" and "--save
// out" store "out" under "--save"; an option in neither set is an error, so each command accepts
// just what it lists.
TCommandArguments TCommandArguments::Parse(const std::vector<std::string>& words,
                                           const std::set<std::string>& valueOptions,
                                           const std::set<std::string>& flagOptions) {
    TCommandArguments args;
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        // Anything shorter than three characters or not starting with two dashes is positional,
        // which includes "-", "--" and "-x".
        if (w.size() < 3 || w.compare(0, 2, "--") != 0) {
            args.Positional.push_back(w);
            continue;
        }
        std::string name = w, value;
        // Only the first equals sign splits, so "--answer=a=b" gives the value "a=b".
        const size_t eq = w.find('=');
        const bool inlineValue = eq != std::string::npos;
        if (inlineValue) {
            name = w.substr(0, eq);
            value = w.substr(eq + 1);
        }
        if (flagOptions.count(name)) {
            if (inlineValue) throw EUsageError(name + " takes no value");
            // Flags form a set, so repeating one is harmless, unlike a repeated value option,
            // which is refused below.
            args.Flags.insert(name);
        } else if (valueOptions.count(name)) {
            if (!inlineValue) {
                if (i + 1 >= words.size()) throw EUsageError(name + " needs a value");
                // The next word is taken as it is, even when it looks like an option: "--save
                // --png" stores "--png" as the file name. The increment keeps the loop from
                // reading that word again.
                value = words[++i];
            }
            if (args.Values.count(name)) throw EUsageError(name + " is given twice");
            args.Values[name] = value;
        } else {
            throw EUsageError("unknown option " + name);
        }
    }
    return args;
}

// The fallback stands in only for an option that was not given. "--save=" is stored as an empty
// value and comes back empty.
std::string TCommandArguments::Value(const std::string& option, const std::string& fallback) const {
    auto it = Values.find(option);
    return it == Values.end() ? fallback : it->second;
}

// Stricter than Value: an option given with an empty value counts as missing, so callers can rely
// on a text that is not empty.
std::string TCommandArguments::Required(const std::string& command,
                                        const std::string& option) const {
    auto it = Values.find(option);
    if (it == Values.end() || it->second.empty()) throw EUsageError(command + " needs " + option);
    return it->second;
}

// Splits at the first x of either case and checks both parts. "150x16" gives 150 and 16, while
// "10x20x30" is malformed because the second part, "20x30", is not all digits. The outputs are
// assigned before the range check, so use them only when no exception was thrown.
void ParseCellSize(const std::string& text, int& width, int& height) {
    constexpr int Limit = 4096;
    const size_t x = text.find_first_of("xX");
    // Builds the exception without throwing it, so the places that need it share one message.
    auto malformed = [&] {
        return EUsageError("--size needs WIDTHxHEIGHT (e.g. 150x16), not \"" + text + "\"");
    };
    // Any number of digits is a size; one beyond the limit is reported as such, however long.
    auto number = [&](const std::string& part) {
        if (part.empty() || part.find_first_not_of("0123456789") != part.npos) throw malformed();
        // Leading zeros do not count towards the length: "000150" has three digits that matter and
        // is 150. A part made only of zeros becomes 0 and fails the range check below.
        const size_t digits = part.find_first_not_of('0');
        // More than five digits would risk overflowing stoi, so such a number becomes 4097, just
        // enough to fail the range check. Five digits reach at most 99999, which an int holds.
        if (digits != part.npos && part.size() - digits > 5) return Limit + 1;
        return std::stoi(part);
    };
    if (x == std::string::npos) throw malformed();
    width = number(text.substr(0, x));
    height = number(text.substr(x + 1));
    if (width < 1 || height < 1 || width > Limit || height > Limit)
        throw EUsageError("--size: width and height must be 1 to " + std::to_string(Limit) +
                          ", not \"" + text + "\"");
}

TInspectorSession::TInspectorSession(const TCliContext& context, const std::string& form)
    : FHost(context) {
    // The rule goes in before the form is opened, so it already applies when the designer first
    // needs editors.
    InstallEditorRule(FHost.Registrations.Registrations());
    try {
        // A destructor does not run for an object whose constructor throws, so a form that fails
        // to load has to take the rule out here.
        FDesigner = OpenDesignedForm(form, context);
    } catch (...) {
        RemoveEditorRule();
        throw;
    }
}

TInspectorSession::~TInspectorSession() {
    // The designer is let go while the rule is still installed, the reverse of the constructor's
    // order. The host is a member and outlives this whole body.
    FDesigner = TDesignerRef();
    RemoveEditorRule();
}

void RegisterDesignClasses() {
    // Form files name these classes; the platform registers its controls where they live,
    // the form class is the host's to make known.
    RegisterClasses({TForm::StaticClass()});
}

TDesignerRef OpenDesignedForm(const std::string& form, const TCliContext& context) {
    RegisterDesignClasses();
    // The demo form is built in, so the strict and ancestor options play no part and there are no
    // warnings to report.
    if (form == "@demo") return OpenDemoForm();
    TFormLoadOptions options;
    options.Strict = context.Strict;
    options.AncestorFile = context.AncestorFile;
    TDesignerRef designer = TFormDesigner::LoadFromFile(form, options);
    ReportKeptPlaces(context.Err, form, FormDesignerOf(designer).Warnings());
    return designer;
}

void ReportKeptPlaces(std::ostream& err, const std::string& form,
                      const std::vector<std::string>& warnings) {
    constexpr size_t kListed = 5, kAllListed = 10;
    // Up to 10 warnings are listed in full; beyond that only 5 are shown, so the summary never
    // stands for just one or two. With 11 warnings, 5 are listed and the last line says 6 more, 11
    // in all.
    const size_t listed = warnings.size() <= kAllListed ? warnings.size() : kListed;
    for (size_t i = 0; i < listed; ++i)
        err << "kvride: warning: " << warnings[i] << "\n";
    if (listed < warnings.size())
        err << "kvride: warning: " << form << ": " << warnings.size() - listed
            << " more places kept as they are (" << warnings.size()
            << " in all); --strict refuses such a form instead\n";
}

// The cast is unchecked: the reference must not be empty and must hold a form designer, as those
// from OpenDesignedForm do.
TFormDesigner& FormDesignerOf(const TDesignerRef& designer) {
    return *static_cast<TFormDesigner*>(designer.get());
}

// The result is read back from the designer, so it is in the designer's own order and matches what
// an inspector on it will serve. An empty list of names is a usage error and leaves the selection
// alone.
std::vector<TComponent*> SelectComponents(TFormDesigner& designer, const std::string& names) {
    std::vector<std::string> list = SplitNames(names);
    if (list.empty()) throw EUsageError("--select needs at least one component name");
    designer.SelectByNames(list);
    std::vector<TComponent*> selection;
    for (TPersistent* p : designer.GetSelections())
        selection.push_back(static_cast<TComponent*>(p));
    return selection;
}

// Selects the one component, reads the row through a temporary inspector, and restores the
// previous selection on success and on failure alike. The value is copied into a string before the
// selection changes back, since the inspector was built for the single component.
std::string ValueFor(TFormDesigner& designer, TComponent* component, const std::string& path) {
    const std::vector<TPersistent*> saved = designer.GetSelections();
    designer.SetSelections({component});
    try {
        TObjectInspector single(&designer);
        std::string value = single.Row(path).Value();
        designer.SetSelections(saved);
        return value;
    } catch (...) {
        designer.SetSelections(saved);
        throw;
    }
}

std::string ComponentLabel(TComponent* component) {
    return component->Name() + ": " + component->ClassName();
}

// Removes the accelerator marks: "&Open" becomes "Open" and "A && B" becomes "A & B". An "&" at
// the very end has nothing to mark and is kept.
std::string MenuText(const std::string& caption) {
    std::string text;
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && i + 1 < caption.size()) ++i; // "&&" stands for one "&"
        text += caption[i];
    }
    return text;
}

TJson AttributesJson(TPropertyAttributes attributes) {
    std::vector<std::string> names;
    // Walks the ordinals of the whole enumeration, so the names come out in declaration order.
    for (int i = 0; i < TPropertyAttributes::Count; ++i)
        if (attributes.Contains(static_cast<TPropertyAttribute>(i)))
            names.push_back(GetEnumName(TypeInfo<TPropertyAttribute>(), i));
    return TJson::Object({{"names", TJson::Strings(names)}, {"value", attributes.ToOrd()}});
}

std::string AttributesText(TPropertyAttributes attributes) {
    const std::string names = AttributeNames(attributes);
    // A dash stands for an empty set, so the column is not left starting with a bare number.
    return (names.empty() ? std::string("-") : names) + " (" + IntToStr(attributes.ToOrd()) + ")";
}

TJson RowJson(TInspectorRow& row) {
    return TJson::Object({{"name", row.Name()},
                          {"path", row.Path()},
                          {"value", row.Value()},
                          {"attributes", AttributesJson(row.Attributes())},
                          {"editor", row.EditorClassName()},
                          {"depth", row.Depth()},
                          {"expandable", row.Expandable()},
                          {"expanded", row.Expanded()}});
}

void WriteRowsTable(std::ostream& out, const std::vector<TInspectorRow*>& rows) {
    std::vector<std::vector<std::string>> table;
    for (TInspectorRow* r : rows)
        table.push_back({std::string(static_cast<size_t>(r->Depth()) * 2, ' ') +
                             (r->Expandable() ? (r->Expanded() ? "- " : "+ ") : "  ") + r->Name(),
                         r->Value(), AttributesText(r->Attributes()), r->EditorClassName()});
    WriteTable(out, {"property", "value", "attributes", "editor"}, table);
}

TJson SelectionJson(const std::vector<TComponent*>& selection) {
    TJson names = TJson::Array();
    for (TComponent* c : selection)
        names.Add(c->Name());
    return names;
}

// Reads each component by itself through ValueFor, because a row for several components is blank
// where they differ. The selection is switched and restored once per component.
TJson ValuesJson(TFormDesigner& designer, const std::vector<TComponent*>& selection,
                 const std::string& path) {
    TJson list = TJson::Array();
    for (TComponent* c : selection)
        list.Add(TJson::Object({{"component", c->Name()},
                                {"class", c->ClassName()},
                                {"value", ValueFor(designer, c, path)}}));
    return list;
}

void PrintValuesText(std::ostream& out, TFormDesigner& designer,
                     const std::vector<TComponent*>& selection, const std::string& path) {
    for (TComponent* c : selection)
        out << c->Name() << "." << path << " = " << ValueFor(designer, c, path) << "\n";
}

// Checks in three steps, each with its own message: the text is a plausible identifier, a class of
// that name exists, and it descends from TPropertyEditor. The empty test comes first because the
// digit test reads the first character.
TPropertyEditorClass FindEditorClass(const TPackageManager& packages, const std::string& name) {
    bool identifier =
        !name.empty() && name.size() < 200 && !std::isdigit(static_cast<unsigned char>(name[0]));
    for (char c : name)
        identifier = identifier && (std::isalnum(static_cast<unsigned char>(c)) || c == '_');
    if (!identifier) throw EPropertyError("\"" + name + "\" is not a class name");
    TClass klass = packages.FindClass(name);
    if (!klass)
        throw EPropertyError("Neither the platform nor a loaded package has a class named " + name);
    if (!klass->InheritsFrom(TPropertyEditor::StaticClass()))
        throw EPropertyError(name + " is not a property editor class");
    return klass;
}

namespace {

// Whether an editor class is made for properties of the type: editors cast the edited value
// to what they expect, so a font editor on a brush would read a brush as a font.
bool EditsType(TPropertyEditorClass editorClass, PTypeInfo type,
               const TRegistrationTable& registrations) {
    // Descending from the type's default editor proves a match only when that default is specific.
    // The two general classes excluded here are bases for editors of unrelated types, so descent
    // from them says nothing.
    TPropertyEditorClass platform = DefaultPropertyEditorClass(type);
    if (platform != TClassProperty::StaticClass() && platform != TPropertyEditor::StaticClass() &&
        editorClass->InheritsFrom(platform))
        return true;
    // Otherwise the editor needs a registration of its own for a matching type. Passing no class
    // and an empty property name limits the match to the type; the rank is required by the call
    // but not used.
    for (const TRegistration& r : registrations.Registrations()) {
        if (r.Kind != TRegistrationKind::PropertyEditor || r.EditorClass != editorClass) continue;
        kvr_detail::TEditorMatchRank rank;
        if (r.PropertyType && kvr_detail::RankEditorRegistration(r.PropertyType, nullptr, "", type,
                                                                 nullptr, "", rank))
            return true;
    }
    return false;
}

} // namespace

// Builds a second row that shows the same property of the same components through another editor
// class. The given row and its editor are only read, so they remain usable. The type check comes
// before creation because an editor casts the value to the type it expects.
std::unique_ptr<TInspectorRow> RowWithEditor(TInspectorRow& row, TPropertyEditorClass editorClass,
                                             const TRegistrationTable& registrations) {
    TPropertyEditor* old = row.Editor();
    if (old->Is<TSetElementProperty>())
        throw EPropertyError("The element row " + row.Path() +
                             " is always served by its set's element editor");
    const PTypeInfo type = old->GetPropType();
    if (!EditsType(editorClass, type, registrations))
        throw EPropertyError(std::string(editorClass->Name) + " does not edit properties of type " +
                             (type ? type->Name : std::string("?")) + " (" + row.Path() + ")");
    const std::vector<TInstProp>& entries = old->PropList();
    // The new editor is sized for one entry per component the old one serves, and TOwned frees it
    // if a later step throws.
    TOwned<TPropertyEditor> editor(
        CreatePropertyEditor(editorClass, old->Designer(), static_cast<int>(entries.size())));
    if (!editor)
        throw EPropertyError(std::string("The editor ") + editorClass->Name +
                             " cannot be created for " + row.Path());
    // Each entry is filled before Initialize is called, so the editor never starts up on a partly
    // empty list.
    for (size_t i = 0; i < entries.size(); ++i)
        editor->SetPropEntry(static_cast<int>(i), entries[i].Instance, entries[i].PropInfo);
    editor->Initialize();
    // release hands the editor over to the new row, which takes the same parent and so the same
    // place in the tree.
    return std::make_unique<TInspectorRow>(editor.release(), row.Parent());
}
