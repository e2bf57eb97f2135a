// What the inspector commands (inspect, paint, set, edit) share: their options, the designed
// form they open, and how rows and values are shown.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Cli.h"
#include "Designer.h"
#include "Inspector.h"

// The words after a command: positional ones and --name VALUE / --name=VALUE options.
struct TCommandArguments {
    std::vector<std::string> Positional;
    std::map<std::string, std::string> Values; // options with a value, by name ("--select")
    std::set<std::string> Flags;               // options without one ("--trace")

    // EUsageError for an option the command does not know or one that lacks its value.
    static TCommandArguments Parse(const std::vector<std::string>& words,
                                   const std::set<std::string>& valueOptions,
                                   const std::set<std::string>& flagOptions = {});
    bool Has(const std::string& option) const { return Values.count(option) != 0; }
    std::string Value(const std::string& option, const std::string& fallback = "") const;
    // EUsageError "COMMAND needs --option".
    std::string Required(const std::string& command, const std::string& option) const;
    bool Flag(const std::string& option) const { return Flags.count(option) != 0; }
};

// "150x16" -> 150, 16; EUsageError for anything else (sizes 1 to 4096).
void ParseCellSize(const std::string& text, int& width, int& height);

// The packages loaded, their registrations choosing the editors, and the form open.
class TInspectorSession {
public:
    TInspectorSession(const TCliContext& context, const std::string& form);
    ~TInspectorSession();
    TInspectorSession(const TInspectorSession&) = delete;
    TInspectorSession& operator=(const TInspectorSession&) = delete;
    TFormDesigner& Form() const { return *static_cast<TFormDesigner*>(FDesigner.get()); }
    const TDesignerRef& Designer() const { return FDesigner; }
    const TPackageManager& Packages() const { return FHost.Packages; }
    const TRegistrationTable& Registrations() const { return FHost.Registrations; }

private:
    THostSession FHost;
    TDesignerRef FDesigner;
};

// Makes the classes known that designed forms use and nobody else registers (TForm).
void RegisterDesignClasses();
// The form named on the command line: a form file, or "@demo" for the built-in demo form.
TDesignerRef OpenDesignedForm(const std::string& form, const TCliContext& context);
// What reading the form kept as written, on the error stream: a long list as its first
// lines and a count.
void ReportKeptPlaces(std::ostream& err, const std::string& form,
                      const std::vector<std::string>& warnings);
TFormDesigner& FormDesignerOf(const TDesignerRef& designer);

// Selects the components named (comma-separated) and returns them in that order.
std::vector<TComponent*> SelectComponents(TFormDesigner& designer, const std::string& names);

// The value text of the row at `path` for one component alone, as its editor shows it.
std::string ValueFor(TFormDesigner& designer, TComponent* component, const std::string& path);

std::string ComponentLabel(TComponent* component); // "Label1: TLabel"
// A verb as the menu shows it and as it may be typed: without the accelerator marks.
std::string MenuText(const std::string& caption);

// A property editor class by name, as the platform or a loaded package exports it (also
// those no package registers, such as TKVRPictureProperty). EPropertyError when there is no
// such class or it is not a property editor.
TPropertyEditorClass FindEditorClass(const TPackageManager& packages, const std::string& name);
// A row like `row` (same components, same property, same place) served by another editor.
// The editor must be made for the property's type: it descends from the platform's editor
// for the type (when that is more than the general class or property editor), or some
// registration names it for the type. EPropertyError otherwise, and for set element rows.
std::unique_ptr<TInspectorRow> RowWithEditor(TInspectorRow& row, TPropertyEditorClass editorClass,
                                             const TRegistrationTable& registrations);

// {"names": ["paDialog", ...], "value": 140}
TJson AttributesJson(TPropertyAttributes attributes);
// "paDialog,paMultiSelect,paRevertable (140)"; "- (0)" for none.
std::string AttributesText(TPropertyAttributes attributes);
// One inspector row for --json.
TJson RowJson(TInspectorRow& row);
// The rows as a table: name (indented by depth, + or - for rows with sub-properties), value,
// attributes, editor.
void WriteRowsTable(std::ostream& out, const std::vector<TInspectorRow*>& rows);
// The names of the selected components.
TJson SelectionJson(const std::vector<TComponent*>& selection);
// The selected components' values of `path`, each with its component name, for --json.
TJson ValuesJson(TFormDesigner& designer, const std::vector<TComponent*>& selection,
                 const std::string& path);
void PrintValuesText(std::ostream& out, TFormDesigner& designer,
                     const std::vector<TComponent*>& selection, const std::string& path);
