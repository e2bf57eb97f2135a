// Forms whose geometry sits at the ends of the 32-bit range load, show and save as written.
#include <gtest/gtest.h>

#include "HostFixture.h"
#include "ProcessRun.h"

namespace {

// Label says which kind of form failed. Row is just the property's name, since the test looks for
// the row and not for the value in it.
struct TExtremeForm {
    const char* Label;
    std::string Text;
    const char* Row; // a row of Form1 as `inspect` shows it
};

// The body has to end in a line break or be empty, because "end" follows it directly.
std::string Object(const std::string& header, const std::string& body) {
    return header + "\n" + body + "end\n";
}

// Ten forms for each of the two limits, twenty in all. Each gives the same extreme value to
// several properties at once, so that sums and differences of them leave the 32-bit range.
std::vector<TExtremeForm> ExtremeForms() {
    const std::string max = "2147483647", min = "-2147483648";
    auto props = [](const std::vector<std::string>& names, const std::string& value,
                    const std::string& indent = "  ") {
        std::string text;
        for (const std::string& n : names)
            text += indent + n + " = " + value + "\n";
        return text;
    };
    // The child's own properties must be indented by four spaces. That also keeps them apart from
    // the form's when the test searches for lines with two.
    auto child = [](const std::string& cls, const std::string& body) {
        return "  object C1: " + cls + "\n" + body + "  end\n";
    };
    std::vector<TExtremeForm> forms;
    for (const std::string& v : {max, min}) {
        forms.push_back(
            {"bounds", Object("object Form1: TForm", props({"Left", "Top", "Width", "Height"}, v)),
             "Width"});
        forms.push_back({"client size",
                         Object("object Form1: TForm", props({"ClientWidth", "ClientHeight"}, v)),
                         "ClientWidth"});
        // The child fills a form of extreme size and has extreme bounds of its own. The panel's
        // border width stays at the upper limit for both values, so the lower one is tried with a
        // huge border as well.
        for (const char* cls :
             {"TPanel", "TLabel", "TMemo", "TListBox", "TCheckListBox", "TImage", "TShape"})
            forms.push_back(
                {cls,
                 Object("object Form1: TForm",
                        props({"Width", "Height"}, v) +
                            child(cls, "    Align = alClient\n" +
                                           props({"Left", "Top", "Width", "Height"}, v, "    ") +
                                           (std::string(cls) == "TPanel"
                                                ? "    BorderWidth = 2147483647\n"
                                                : ""))),
                 "Height"});
        // Anchors to the right and bottom tie the button to the parent's far edges, so here its
        // extreme place meets the client width of the form.
        forms.push_back({"anchored",
                         Object("object Form1: TForm",
                                props({"ClientWidth"}, v) +
                                    child("TButton", "    Anchors = [akRight, akBottom]\n" +
                                                         props({"Left", "Top"}, v, "    "))),
                         "ClientWidth"});
    }
    return forms;
}

} // namespace

TEST(ExtremeForms, GeometryAtTheLimitsIsShownAndSavedAsWritten) {
    TTempFolder temp;
    for (const TExtremeForm& f : ExtremeForms()) {
        // The labels repeat for both limits, so the whole text goes into the trace to tell them
        // apart.
        SCOPED_TRACE(std::string(f.Label) + "\n" + f.Text);
        const auto in = temp.Path / "form.dfm", out = temp.Path / "saved.dfm";
        WriteFileText(in, f.Text);
        TProcessRun inspect =
            RunProcess({KVR_KVRIDE, "inspect", in.string(), "--select", "Form1"}, temp.Path);
        // The signal is checked before the exit code, so a crash is reported as one. Either
        // failure ends the test, and the remaining forms are not tried.
        ASSERT_EQ(inspect.Signal, 0) << inspect.Err;
        ASSERT_EQ(inspect.ExitCode, 0) << inspect.Err;
        // The line break and two spaces in front, and the space behind, keep "Width" from being
        // found inside "ClientWidth".
        EXPECT_NE(inspect.Out.find("\n  " + std::string(f.Row) + " "), std::string::npos);

        // Changing only the caption forces a real save while leaving the geometry to come through
        // as it was read.
        TProcessRun save =
            RunProcess({KVR_KVRIDE, "set", in.string(), "--select", "Form1", "--property",
                        "Caption", "--value", "Saved", "--save", out.string()},
                       temp.Path);
        ASSERT_EQ(save.Signal, 0) << save.Err;
        ASSERT_EQ(save.ExitCode, 0) << save.Err;
        // What the file asked for the form's own bounds is what it keeps.
        const std::string saved = ReadFileText(out);
        // Two spaces after the line break match the form's own lines and not the child's, which
        // have four. Forms without a Left or Top of their own are passed over.
        for (const char* name : {"\n  Left = ", "\n  Top = "}) {
            size_t at = f.Text.find(name);
            if (at == std::string::npos) continue;
            // The piece starts with the line break it was found by and stops before the next, as
            // in "\n  Left = 2147483647". The break added in the search below makes the number
            // match to its end.
            const std::string line = f.Text.substr(at, f.Text.find('\n', at + 1) - at);
            EXPECT_NE(saved.find(line + "\n"), std::string::npos) << line << "\n" << saved;
        }
    }
}
