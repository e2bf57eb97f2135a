// kvride registrations: what the packages registered, in the order made.
#include <ostream>

#include "Cli.h"
#include "rtti/TypInfo.h"

namespace {

// A null class gives the default TJson value, so the key still appears in the output and c->Name
// is not read through a null pointer.
TJson ClassName(TClass c) {
    return c ? TJson(c->Name) : TJson();
}
TJson TypeName(PTypeInfo t) {
    return t ? TJson(t->Name) : TJson();
}

// Gives an object with a single key, and that key tells the reader which kind of filter it is. The
// field read is the one Kind names; the other two are left out of the output.
TJson FilterJson(const TCategoryFilter& f) {
    switch (f.Kind) {
    case TCategoryFilter::fkPropertyName:
        return TJson::Object({{"propertyName", f.PropertyName}});
    case TCategoryFilter::fkPropertyType:
        return TJson::Object({{"propertyType", TypeName(f.PropertyType)}});
    case TCategoryFilter::fkComponentClass:
        return TJson::Object({{"componentClass", ClassName(f.ComponentClass)}});
    }
    // Reached when Kind holds none of the three values above, so the function still returns
    // something.
    return TJson();
}

// The text twin of FilterJson: a name filter on Caption gives "Caption" in quotes, a type filter
// gives the word type and the name, and a missing type or class is written as nil.
std::string FilterText(const TCategoryFilter& f) {
    switch (f.Kind) {
    case TCategoryFilter::fkPropertyName:
        return "\"" + f.PropertyName + "\"";
    case TCategoryFilter::fkPropertyType:
        return f.PropertyType ? "type " + f.PropertyType->Name : "type nil";
    case TCategoryFilter::fkComponentClass:
        return f.ComponentClass ? std::string("class ") + f.ComponentClass->Name : "class nil";
    }
    return "";
}

// The index, kind and package are common to all registrations. The keys after them depend on the
// kind, so a reader of the JSON has to look at kind first.
TJson RegistrationJson(size_t index, const TRegistration& r) {
    TJson j = TJson::Object({{"index", int64_t(index)},
                             {"kind", RegistrationKindName(r.Kind)},
                             {"package", TJson::StringOrNull(r.Package)}});
    switch (r.Kind) {
    case TRegistrationKind::PropertyEditor:
        j.Set("propertyType", TypeName(r.PropertyType));
        j.Set("componentClass", ClassName(r.ComponentClass));
        j.Set("propertyName", TJson::StringOrNull(r.PropertyName));
        j.Set("editorClass", ClassName(r.EditorClass));
        break;
    case TRegistrationKind::ComponentEditor:
        j.Set("componentClass", ClassName(r.ComponentClass));
        j.Set("editorClass", ClassName(r.EditorClass));
        break;
    // The braces give the local array its own scope; without them the jump to a later case label
    // would cross its initialization, which C++ does not allow.
    case TRegistrationKind::Components: {
        TJson classes = TJson::Array();
        for (TClass c : r.Classes)
            classes.Add(ClassName(c));
        j.Set("page", r.Page);
        j.Set("classes", classes);
        break;
    }
    case TRegistrationKind::PropertiesInCategory: {
        j.Set("categoryClass", ClassName(r.CategoryClass));
        j.Set("categoryName", CategoryName(r.CategoryClass));
        j.Set("shape", CategoryShapeName(r.Shape));
        // A category registration holds either a list of filters or one class or type with a list
        // of property names. The shape decides which keys are written.
        if (r.Shape == TCategoryShape::Filters) {
            TJson filters = TJson::Array();
            for (const TCategoryFilter& f : r.Filters)
                filters.Add(FilterJson(f));
            j.Set("filters", filters);
        } else {
            // Whatever is neither Filters nor ComponentClass is written as a property type, so a
            // new shape would need a branch of its own here and in RegistrationText.
            if (r.Shape == TCategoryShape::ComponentClass)
                j.Set("componentClass", ClassName(r.ComponentClass));
            else
                j.Set("propertyType", TypeName(r.PropertyType));
            j.Set("propertyNames", TJson::Strings(r.PropertyNames));
        }
        break;
    }
    }
    return j;
}

// One line for the table's last column. A property editor TTextEditor for the type string, the
// class TLabel and the property Caption reads: string, TLabel, "Caption" -> TTextEditor. With no
// class and no name the middle becomes: any class, any name.
std::string RegistrationText(const TRegistration& r) {
    // A null class reads as "any class" in each place this lambda is used, including the editor
    // and the palette classes, while the JSON form gives the default TJson value there.
    auto name = [](TClass c) { return c ? std::string(c->Name) : std::string("any class"); };
    switch (r.Kind) {
    case TRegistrationKind::PropertyEditor:
        return std::string(r.PropertyType ? r.PropertyType->Name : "nil") + ", " +
               name(r.ComponentClass) + ", " +
               (r.PropertyName.empty() ? std::string("any name") : "\"" + r.PropertyName + "\"") +
               " -> " + name(r.EditorClass);
    case TRegistrationKind::ComponentEditor:
        return name(r.ComponentClass) + " -> " + name(r.EditorClass);
    case TRegistrationKind::Components: {
        std::vector<std::string> names;
        for (TClass c : r.Classes)
            names.push_back(name(c));
        return "page \"" + r.Page + "\": " + JoinNames(names);
    }
    case TRegistrationKind::PropertiesInCategory: {
        // The text opens with the category's class and its quoted name; what follows the colon
        // depends on the shape, as in RegistrationJson.
        std::string text = name(r.CategoryClass) + " (\"" + CategoryName(r.CategoryClass) + "\"): ";
        if (r.Shape == TCategoryShape::Filters) {
            std::vector<std::string> parts;
            for (const TCategoryFilter& f : r.Filters)
                parts.push_back(FilterText(f));
            return text + JoinNames(parts);
        }
        text += r.Shape == TCategoryShape::ComponentClass
                    ? "class " + name(r.ComponentClass)
                    : "type " + std::string(r.PropertyType ? r.PropertyType->Name : "nil");
        // The names are quoted one by one before joining, so a name can be told from the words
        // around it.
        std::vector<std::string> quoted;
        for (const std::string& n : r.PropertyNames)
            quoted.push_back("\"" + n + "\"");
        return text + ", properties " + JoinNames(quoted);
    }
    }
    return "";
}

} // namespace

// The index is the position in the table, the same number the text output shows in its # column,
// so the two forms can be compared.
TJson RegistrationsJson(const TRegistrationTable& table) {
    TJson list = TJson::Array();
    const auto& all = table.Registrations();
    for (size_t i = 0; i < all.size(); ++i)
        list.Add(RegistrationJson(i, all[i]));
    return TJson::Object({{"registrations", list}});
}

TCliCommand RegistrationsCommand() {
    return {
        "registrations", "registrations [--json]",
        "List every registration the loaded packages made, in the order made.",
        "Property editors (property type, component class or any, property name or any,\n"
        "editor class), component editors, palette components (page and classes) and\n"
        "category registrations (category class and filters), each with its package.\n",
        [](TCliContext& context) {
            if (!context.Arguments.empty()) throw EUsageError("registrations takes no arguments");
            THostSession session(context);
            if (context.Json) {
                PrintJson(context, RegistrationsJson(session.Registrations));
                return 0;
            }
            std::vector<std::vector<std::string>> rows;
            // This is a reference into the session's table, so the session has to live until the
            // rows are built and the count is printed.
            const auto& all = session.Registrations.Registrations();
            for (size_t i = 0; i < all.size(); ++i)
                rows.push_back({std::to_string(i), all[i].Package.empty() ? "-" : all[i].Package,
                                RegistrationKindName(all[i].Kind), RegistrationText(all[i])});
            WriteTable(context.Out, {"#", "package", "kind", "registration"}, rows);
            // The plural is left off for exactly one: "0 registrations", "1 registration", "2
            // registrations".
            context.Out << all.size() << " registration" << (all.size() == 1 ? "" : "s") << "\n";
            return 0;
        }};
}
