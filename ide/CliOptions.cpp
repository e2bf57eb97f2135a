// kvride options: the editor switches as the package reads them, and writing their mask.
#include <cctype>
#include <ostream>

#include "Cli.h"
#include "designintf/PackageOptions.h"
#include "registry/Registry.h"

namespace {

// kvrshared describes its switches through this export of its entry point record.
constexpr const char* EditorOptionsExport = "KVRDsgnEditorOptions";

// Fetches the switch description through an export of kvrshared rather than fixing the registry
// place here. The result refers to what the package handed back, so callers keep their
// THostSession alive as long as they use it; Show and Set both declare the session first for that
// reason.
const TPackageOptions& EditorOptions(const TPackageManager& packages) {
    auto describe = reinterpret_cast<TPackageOptionsProc>(
        packages.FindExport("kvrshared", EditorOptionsExport));
    return *describe();
}

// What the value holds now, for people who wonder where a mask came from, and whether the
// package's reading (an integer, or a text that is one) takes it or falls back to the default.
struct TStored {
    const char* Type = "none"; // none, string, expand-string, integer, binary, unknown
    std::string Data;          // the text; an integer in decimal; binary data in hex
    bool Read = false;         // the mask comes from it, not from the default
};

// Looks at the raw registry value apart from store.Read(), which yields only the finished mask. A
// missing key or value returns the untouched record: type none, no text, Read false.
TStored StoredValue(const TPackageOptions& store) {
    TOwned<TRegistry> registry(TRegistry::Create());
    TStored stored;
    // The leading backslash makes the path absolute from the root key. ValueExists is asked only
    // once the key has opened, because it looks in the current key.
    if (!registry->OpenKeyReadOnly("\\" + std::string(store.Key) + "\\" + store.Section) ||
        !registry->ValueExists(store.Value))
        return stored;
    int32_t number = 0;
    switch (registry->GetDataType(store.Value)) {
    case rdString:
    case rdExpandString:
        stored.Type = registry->GetDataType(store.Value) == rdString ? "string" : "expand-string";
        stored.Data = registry->ReadString(store.Value);
        // Only the success of the conversion matters here; number is thrown away, since Show takes
        // the mask from store.Read(). Text such as "abc" keeps its Data for display but leaves
        // Read false.
        stored.Read = TryStrToInt(stored.Data, number);
        break;
    case rdInteger:
        stored.Type = "integer";
        stored.Data = std::to_string(registry->ReadInteger(store.Value));
        stored.Read = true;
        break;
    case rdBinary:
        stored.Type = "binary";
        // Bytes become two-digit hex with single spaces between them, so 7F 00 gives "7F 00". Read
        // stays false because binary data is not taken as a mask.
        for (uint8_t b : registry->ReadBinaryData(store.Value))
            stored.Data += (stored.Data.empty() ? "" : " ") + IntToHex(b, 2);
        break;
    default:
        stored.Type = "unknown";
        break;
    }
    return stored;
}

// Words the origin of the mask for the text report. With the text abc and a fallback of 127 the
// result is: stored "abc"; not an integer, so read as the default 127. The fallback must be the
// store's own default, or the sentence would contradict the mask printed beside it.
std::string DescribeStored(const TStored& stored, int32_t fallback) {
    const std::string type = stored.Type;
    if (type == "none") return "nothing stored: the default";
    std::string what =
        type == "string" ? "stored \"" + stored.Data + "\""
        : type == "binary"
            ? "stored as binary data" +
                  (stored.Data.empty() ? std::string(", empty") : std::string(" ") + stored.Data)
            : "stored as " + type + " " + stored.Data;
    // Reached only when something is stored, so the addition separates an unusable value from an
    // absent one.
    if (!stored.Read)
        what += "; not an integer, so read as the default " + std::to_string(fallback);
    return what;
}

// Digits in the forms a mask takes (decimal with a sign, hexadecimal after $ or 0x), of any
// length: what is not a 32-bit integer for its size alone.
bool IsIntegerText(const std::string& text) {
    // Skips one sign. The index is then at most text.size(), which compare still accepts as a
    // start, so an empty text or a lone sign passes through the prefix tests without an exception.
    size_t i = (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
    bool hex = false;
    if (text.compare(i, 1, "$") == 0) {
        hex = true;
        i += 1;
    } else if (text.compare(i, 2, "0x") == 0 || text.compare(i, 2, "0X") == 0) {
        hex = true;
        i += 2;
    }
    // At least one digit must follow the sign and prefix: "-", "$" and "0x" are refused here,
    // while "-$80" goes on to check "80".
    if (i >= text.size()) return false;
    for (; i < text.size(); ++i)
        if (!(hex ? std::isxdigit(static_cast<unsigned char>(text[i]))
                  : std::isdigit(static_cast<unsigned char>(text[i]))))
            return false;
    return true;
}

// The cast to unsigned makes the shift bring in zeros even for a negative mask. Mask 5 has bits 0
// and 2 on; mask -1 has every bit on. The bit must lie between 0 and 63.
bool IsOn(int64_t mask, int bit) {
    return (static_cast<uint64_t>(mask) >> bit) & 1;
}

// Reads the mask twice over: as the package sees it through store.Read(), and as it lies in the
// registry through StoredValue, so that the report can explain the first by the second.
int Show(TCliContext& context) {
    // Only an export of kvrshared is needed, not what the packages register, so the session is
    // opened with CallRegister off.
    THostSession session(context, {.CallRegister = false});
    const TPackageOptions& store = EditorOptions(session.Packages);
    const int64_t mask = store.Read();
    const TStored stored = StoredValue(store);
    PTypeInfo type = store.Switches;
    // The switch names come from the type information of the package's enumeration. Its values are
    // walked from 0, so the count is the highest value plus one: a MaxValue of 6 makes seven
    // switches. The same ordinal serves as the bit number in the mask.
    const int count = GetTypeData(type)->MaxValue + 1;
    if (context.Json) {
        TJson switches = TJson::Array();
        for (int n = 0; n < count; ++n)
            switches.Add(
                TJson::Object({{"name", GetEnumName(type, n)}, {"bit", n}, {"on", IsOn(mask, n)}}));
        // "stored" separates nothing stored (an empty TJson) from a stored empty text (an empty
        // string). Type is a C string, hence the conversion before comparing, which would
        // otherwise compare pointers.
        PrintJson(context, TJson::Object(
                               {{"mask", mask},
                                {"options", switches},
                                {"stored",
                                 std::string(stored.Type) == "none" ? TJson() : TJson(stored.Data)},
                                {"storedType", stored.Type},
                                {"readFromStore", stored.Read},
                                {"key", store.Key},
                                {"section", store.Section},
                                {"name", store.Value},
                                {"file", RegistryFileName()}}));
        return 0;
    }
    context.Out << "EditorOptions mask: " << mask << " (" << DescribeStored(stored, store.Default)
                << ")\n";
    std::vector<std::vector<std::string>> rows;
    for (int n = 0; n < count; ++n)
        rows.push_back({std::to_string(n), GetEnumName(type, n), IsOn(mask, n) ? "on" : "off"});
    WriteTable(context.Out, {"bit", "option", "state"}, rows);
    context.Out << "registry: " << RegistryFileName() << " [HKEY_CURRENT_USER\\" << store.Key
                << "\\" << store.Section << "] " << store.Value << "\n";
    return 0;
}

// The whole argument list is checked before the session opens, so a mistyped mask is reported
// without loading packages or touching the registry. Arguments[0] is the word "set" itself, which
// is why two arguments are expected.
int Set(TCliContext& context) {
    if (context.Arguments.size() != 2) throw EUsageError("options set takes one MASK");
    int32_t mask = 0;
    // A failed conversion has two causes with separate messages. "99999999999" consists of digits
    // only, so IsIntegerText holds and the range is named; "12a" is called not an integer.
    if (!TryStrToInt(context.Arguments[1], mask)) {
        if (IsIntegerText(context.Arguments[1]))
            throw EUsageError("the mask " + context.Arguments[1] +
                              " is outside the 32-bit range (-2147483648 to 2147483647)");
        throw EUsageError("the mask " + context.Arguments[1] + " is not an integer");
    }
    THostSession session(context, {.CallRegister = false});
    const TPackageOptions& store = EditorOptions(session.Packages);
    // As the About dialog does when it closes.
    {
        // Key, section and value name come from the package's own description, so the mask lands
        // where store.Read() looks for it. The inner block ends the registry object's life before
        // success is reported.
        TOwned<TRegIniFile> registry(TRegIniFile::Create(store.Key));
        registry->WriteInteger(store.Section, store.Value, mask);
    }
    if (context.Json)
        PrintJson(context, TJson::Object({{"mask", int64_t(mask)},
                                          {"key", store.Key},
                                          {"section", store.Section},
                                          {"name", store.Value},
                                          {"file", RegistryFileName()}}));
    else
        context.Out << "EditorOptions = " << mask << " written to " << RegistryFileName() << "\n";
    return 0;
}

} // namespace

// The usage and help texts repeat facts held elsewhere, such as the seven switches, the default
// 127 and the registry place; they must be kept in step by hand.
TCliCommand OptionsCommand() {
    return {"options", "options [set MASK] [--json]",
            "Show the seven editor switches as the package reads them, or write their mask.",
            "Without arguments: the switches as KVRDsgnGetOptions of kvrshared reads them from\n"
            "the value EditorOptions of section Shared under HKEY_CURRENT_USER\\SOFTWARE\\\n"
            "Tarvique\\Brixo 2003 (all on, 127, when nothing is stored), and the mask they make.\n"
            "\"set MASK\" writes the integer MASK there as the About dialog does when it closes\n"
            "(bit n = switch n; decimal, or hexadecimal after $ or 0x). The change takes effect\n"
            "the next time the packages are loaded. Both need kvrshared, which says where its\n"
            "switches are kept (its export KVRDsgnEditorOptions).\n"
            "The registry file is $KVR_REGISTRY, else $XDG_CONFIG_HOME/kvride/registry.reg.\n",
            [](TCliContext& context) {
                // No argument means show. Otherwise the first word alone picks the action, and Set
                // checks the number of words itself.
                if (context.Arguments.empty()) return Show(context);
                if (context.Arguments[0] == "set") return Set(context);
                throw EUsageError("unknown options command " + context.Arguments[0]);
            }};
}
