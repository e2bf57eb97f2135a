// Register of kvrsysdsgn: its steps in order, the set editors only with the set switch, and
// what the set-editor table gives each property under the host's rule.
#include <gtest/gtest.h>

#include "InspectorEditorRule.h"
#include "SysFixture.h"
#include "rtti/TypInfo.h"

namespace {

// Turns a registration into one line of text, so that a whole sequence can be compared with a list
// of strings and a mismatch shows readable rows. A property editor for one type in every class
// reads: property TKVRBatteryFlags any "" -> TKVRSetProperty. The empty quotes stand for an empty
// PropertyName, and the wording has to match FirstSteps and SetEditorSteps exactly.
std::string Describe(const TRegistration& r) {
    // A null class is printed as "any", which is how a registration without a component class
    // appears in the expected rows.
    auto name = [](TClass c) { return c ? std::string(c->Name) : std::string("any"); };
    switch (r.Kind) {
    case TRegistrationKind::Components: {
        std::string text = "page " + r.Page + ":";
        for (TClass c : r.Classes)
            text += " " + name(c);
        return text;
    }
    case TRegistrationKind::PropertyEditor:
        return "property " + (r.PropertyType ? r.PropertyType->Name : std::string("?")) + " " +
               name(r.ComponentClass) + " \"" + r.PropertyName + "\" -> " + name(r.EditorClass);
    case TRegistrationKind::ComponentEditor:
        return "component " + name(r.ComponentClass) + " -> " + name(r.EditorClass);
    // No expected row reads "other", so a registration of a further kind makes the comparison fail
    // instead of passing unnoticed.
    default:
        return "other";
    }
}

// The four steps expected with every mask. The page line is built from VantorPaletteClasses, so it
// checks the order of the classes as well as their names.
std::vector<std::string> FirstSteps() {
    std::string page = "page KVR Sys Info:";
    for (const char* c : VantorPaletteClasses())
        page += std::string(" ") + c;
    return {page, "property TKVRSysAboutVar any \"About\" -> TKVRSysAboutProperty",
            "component TKVRSysBaseComponent -> TKVRSystemComponentEditor",
            "component TKVRSysNetworkEnumerator -> TKVRSysNetComponentEditor"};
}

// The set-editor table, row by row.
const std::vector<std::string> SetEditorSteps = {
    "property TKVRSysMouseDisplayInfos TKVRSysMouseObject \"\" -> TKVRSysSetProperty",
    "property TKVRSysTimeZoneDisplayInfos TKVRSysTimeZoneObject \"\" -> TKVRSysSetProperty",
    "property TKVRSysProcessorDisplayInfos TKVRSysProcessorObject \"\" -> TKVRSysSetProperty",
    "property TKVRSysPrinterDisplayInfos TKVRSysPrinters \"\" -> TKVRSysSetProperty",
    "property TKVRSysPowerStatusDisplayInfos TKVRSysPowerStatusObject \"\" -> TKVRSysSetProperty",
    "property TKVRSysModemDisplayInfos any \"\" -> TKVRSysSetProperty",
    "property TKVRSysMemoryDisplayInfos TKVRSysMemoryObject \"\" -> TKVRSysSetProperty",
    "property TKVRSysLocaleCurrencyInfos TKVRSysLocaleObject \"\" -> TKVRSysSetProperty",
    "property TKVRSysLocaleDateTimeInfos TKVRSysLocaleObject \"\" -> TKVRSysSetProperty",
    "property TKVRSysLocaleNumberInfos TKVRSysLocaleObject \"\" -> TKVRSysSetProperty",
    "property TKVRSysKeyboardDisplayInfos TKVRSysKeyboardObject \"\" -> TKVRSysSetProperty",
    "property TKVRSysInternetDisplayInfos TKVRSysInternetObject \"\" -> TKVRSysSetProperty",
    "property TKVRSysPrinterDisplayInfos any \"\" -> TKVRSysSetProperty",
    "property TKVRSysEventDlgOptions TKVRSysEventLog \"\" -> TKVRSysSetProperty",
    "property TKVRSysDisplayDisplayInfos TKVRSysDisplayObject \"\" -> TKVRSysSetProperty",
    "property TKVRSysWindowsDisplayInfos TKVRSysWindowsObject \"\" -> TKVRSysSetProperty",
    "property TKVRSysSystemInfoDisplayInfos TKVRSysSystemInfo \"\" -> TKVRSysSetProperty",
    "property TKVRBatteryFlags any \"\" -> TKVRSetProperty",
    "property TKVRSysNetUsages any \"\" -> TKVRSetProperty",
    "property TKVRjoyCaps any \"\" -> TKVRSetProperty",
    "property TKVRmidiOutSupports any \"\" -> TKVRSetProperty",
    "property TKVRwaveOutSupports any \"\" -> TKVRSetProperty",
    "property TKVRmidiOutSupports any \"\" -> TKVRSetProperty",
    "property TKVRMIDIChannels any \"\" -> TKVRSetProperty",
    "property TKVRwaveFormats any \"\" -> TKVRSetProperty",
    "property TtmFlags any \"\" -> TKVRSetProperty",
    "property TKVRSysFileSystemOptions any \"\" -> TKVRSetProperty",
    "property TKVRSysProductSuites any \"\" -> TKVRSetProperty",
};

using RegisterTest = SysHostTest;

} // namespace

TEST_F(RegisterTest, StepsInOrderAndTheSetEditorsOnlyWithTheSetSwitch) {
    struct TCase {
        // Only the bit worth 64 decides about the set editors: 127 and 64 contain it, 63 has all
        // the lower bits without it, and 0 has none. The first steps are expected in all four
        // cases.
        int Mask;
        bool SetEditors;
    } cases[] = {{127, true}, {64, true}, {63, false}, {0, false}};
    for (const TCase& c : cases) {
        SCOPED_TRACE("mask " + std::to_string(c.Mask));
        Load(c.Mask);
        std::vector<std::string> expected = FirstSteps();
        if (c.SetEditors)
            expected.insert(expected.end(), SetEditorSteps.begin(), SetEditorSteps.end());
        std::vector<std::string> made;
        for (const TRegistration* r : Made())
            made.push_back(Describe(*r));
        EXPECT_EQ(made, expected);
        // The next pass loads again under another mask and expects only its own registrations, so
        // this pass's packages have to go first.
        Packages.UnloadAll();
    }
}

TEST_F(RegisterTest, TheSetTableUnderTheHostsRule) {
    Load();
    // The records are copied by value, so the cases can drop rows without touching the
    // registrations the host holds.
    std::vector<TRegistration> table;
    for (const TRegistration* r : Made())
        table.push_back(*r);
    // Names the editor class the host's rule picks from the given records. The type is looked up
    // by name in the full table, not in records, so it is still found when a case has removed the
    // rows that mention it. A failed lookup gives a text of its own, so a misspelt type or class
    // cannot pass for the expected "none".
    auto editorFor = [&table](const std::vector<TRegistration>& records, const char* type,
                              const char* componentClass, const char* property = "DisplayInfos") {
        PTypeInfo typeInfo = nullptr;
        for (const TRegistration& r : table)
            if (r.PropertyType && r.PropertyType->Name == type) typeInfo = r.PropertyType;
        TClass c = GetClass(componentClass);
        if (!typeInfo || !c) return std::string("no such type or class");
        TClass editor = FindPropertyEditorClass(records, typeInfo, c, property);
        return editor ? std::string(editor->Name) : std::string("none");
    };
    // The table without its set-editor row `row` (counted from 1).
    size_t first = 0;
    // The set editors follow the four first steps, so this stops at index 4. Finding the place by
    // its text keeps the row arithmetic below independent of how many steps come before.
    while (first < table.size() && Describe(table[first]) != SetEditorSteps[0])
        ++first;
    // All 28 rows have to be there before any is erased by position. If the first row was not
    // found, first equals the table size, the difference is 0 and the test stops here.
    ASSERT_EQ(table.size() - first, SetEditorSteps.size());
    auto without = [&](size_t row) {
        std::vector<TRegistration> rest = table;
        // Rows count from 1 and the vector from 0. With first at 4, row 13 is erased at index 4 +
        // 13 - 1 = 16.
        rest.erase(rest.begin() + long(first + row - 1));
        return rest;
    };
    struct TCase {
        const char* Name;
        // Each case owns its list of records, so a row removed for one case is still present in
        // the next.
        std::vector<TRegistration> Records;
        const char* Type;
        const char* Class;
        const char* Expected;
    } cases[] = {
        {"row 1 in its class", table, "TKVRSysMouseDisplayInfos", "TKVRSysMouse",
         "TKVRSysSetProperty"},
        {"row 1 elsewhere", table, "TKVRSysMouseDisplayInfos", "TKVRSysMemory", "none"},
        {"row 18 anywhere", table, "TKVRBatteryFlags", "TKVRSysPowerStatus", "TKVRSetProperty"},
        // The printers' set gets the check-list editor in TKVRSysPrinters and in any other
        // class; in TKVRSysPrinters either row alone gives it, elsewhere only row 13.
        {"printers, whole table", table, "TKVRSysPrinterDisplayInfos", "TKVRSysPrinters",
         "TKVRSysSetProperty"},
        {"another class, whole table", table, "TKVRSysPrinterDisplayInfos", "TKVRSysMemory",
         "TKVRSysSetProperty"},
        {"printers without row 13", without(13), "TKVRSysPrinterDisplayInfos", "TKVRSysPrinters",
         "TKVRSysSetProperty"},
        {"another class without row 13", without(13), "TKVRSysPrinterDisplayInfos", "TKVRSysMemory",
         "none"},
        {"printers without row 4", without(4), "TKVRSysPrinterDisplayInfos", "TKVRSysPrinters",
         "TKVRSysSetProperty"},
        {"another class without row 4", without(4), "TKVRSysPrinterDisplayInfos", "TKVRSysMemory",
         "TKVRSysSetProperty"},
        // Row 23 repeats row 21: with or without it the same editor serves.
        {"MIDI supports, whole table", table, "TKVRmidiOutSupports", "TKVRSysMultimedia",
         "TKVRSetProperty"},
        {"MIDI supports without row 23", without(23), "TKVRmidiOutSupports", "TKVRSysMultimedia",
         "TKVRSetProperty"},
        {"MIDI supports without rows 21 and 23",
         [&] {
             std::vector<TRegistration> rest = without(23);
             // Row 23 is already gone, which leaves the earlier row 21 at its old index, 4 + 21 -
             // 1 = 24. Removing 21 first would have moved 23 one place down.
             rest.erase(rest.begin() + long(first + 21 - 1));
             return rest;
         }(),
         "TKVRmidiOutSupports", "TKVRSysMultimedia", "none"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(editorFor(c.Records, c.Type, c.Class), c.Expected) << c.Name;
}

TEST_F(RegisterTest, KvrideShowsTheRegistrationsWithTheSwitchOnAndOff) {
    for (int mask : {127, 63}) {
        SCOPED_TRACE("mask " + std::to_string(mask));
        // The arguments of the command carry no mask, so it has to be stored before the command
        // runs.
        StoreMask(mask);
        TKvrideResult r = RunKvrideHere({"registrations", "--json"});
        ASSERT_EQ(r.ExitCode, 0) << r.Err;
        std::vector<std::string> editors;
        const TJsonValue json = r.Json();
        for (const TJsonValue& j : json["registrations"].Items)
            if (j["package"].S == "kvrsysdsgn" && j["kind"].S == "PropertyEditor")
                editors.push_back(j["propertyType"].S + " " + j["editorClass"].S);
        // With the switch on there are the 28 rows of the set table and the About editor, 29 in
        // all; with it off only the About editor is left.
        EXPECT_EQ(editors.size(), mask == 127 ? 29u : 1u);
        ASSERT_FALSE(editors.empty());
        EXPECT_EQ(editors[0], "TKVRSysAboutVar TKVRSysAboutProperty");
        if (mask == 127) {
            // The last row of SetEditorSteps comes last here too, so the command keeps the order
            // of registration.
            EXPECT_EQ(editors.back(), "TKVRSysProductSuites TKVRSetProperty");
        }
    }
}

TEST_F(RegisterTest, TheInspectorShowsTheEditorsTheSwitchGave) {
    const std::string form = (Temp.Path / "sets.dfm").string();
    WriteFileText(form, "object Form1: TForm\n"
                        "  object Mouse1: TKVRSysMouse\n  end\n"
                        "  object Printers1: TKVRSysPrinters\n  end\n"
                        "  object Media1: TKVRSysMultimedia\n  end\n"
                        "end\n");
    // With the switch on, the display sets get the editor with a dialog and MIDIChannels the one
    // without. With it off, the same properties fall back to TSetProperty, so both columns, Editor
    // and Dialog, depend on the mask.
    struct TCase {
        int Mask;
        const char* Component;
        const char* Property;
        const char* Editor;
        bool Dialog;
    } cases[] = {
        {127, "Mouse1", "DisplayInfos", "TKVRSysSetProperty", true},
        {127, "Printers1", "DisplayInfos", "TKVRSysSetProperty", true},
        {127, "Media1", "MIDIChannels", "TKVRSetProperty", false},
        {63, "Mouse1", "DisplayInfos", "TSetProperty", false},
        {63, "Media1", "MIDIChannels", "TSetProperty", false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Component) + "." + c.Property + " with mask " +
                     std::to_string(c.Mask));
        StoreMask(c.Mask);
        TKvrideResult r = RunKvrideHere(
            {"inspect", form, "--select", c.Component, "--expand", c.Property, "--json"});
        ASSERT_EQ(r.ExitCode, 0) << r.Err;
        const TJsonValue json = r.Json();
        // Points into json, which therefore has to stay alive until the last check of this pass.
        const TJsonValue* row = nullptr;
        int elements = 0;
        for (const TJsonValue& j : json["rows"].Items) {
            if (j["path"].S == c.Property) row = &j;
            // rfind with position 0 tests for a prefix. The added dot counts DisplayInfos.x as an
            // element but leaves out the row of DisplayInfos itself.
            if (j["path"].S.rfind(std::string(c.Property) + ".", 0) == 0) ++elements;
        }
        ASSERT_NE(row, nullptr);
        EXPECT_EQ((*row)["editor"].S, c.Editor);
        EXPECT_EQ(((*row)["attributes"]["value"].N & 4) != 0, c.Dialog); // paDialog
        // Every element has a row of its own, with check boxes when the shared editor serves.
        EXPECT_GE(elements, 3);
    }
}
