// A form's icon survives reading and saving the form.
#include <gtest/gtest.h>

#include <iomanip>

#include "HostFixture.h"
#include "ProcessRun.h"

namespace {

// Writes 32 bytes to a line, each line opened by a break and the indent. The 1150 bytes of the
// icon make 35 full lines and one of 30 bytes.
std::string HexLines(const std::string& bytes) {
    std::ostringstream out;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i % 32 == 0) out << "\n    ";
        // The width holds for one value only and must be set again for each byte. Without the cast
        // to unsigned char, a byte such as FF could turn negative and print as FFFFFFFF.
        out << std::uppercase << std::hex << std::setw(2) << std::setfill('0')
            << int(static_cast<unsigned char>(bytes[i]));
    }
    return out.str();
}

// The hex digits of the first `{...}` after `key` in a form text.
std::string BinaryAfter(const std::string& text, const std::string& key) {
    // Keeping the digits alone makes the comparison independent of where the lines are broken. A
    // key that is not found gives an empty string.
    size_t at = text.find(key);
    if (at == std::string::npos) return "";
    size_t open = text.find('{', at), close = text.find('}', at);
    std::string digits;
    for (size_t i = open + 1; i < close; ++i)
        if (std::isxdigit(static_cast<unsigned char>(text[i]))) digits += text[i];
    return digits;
}

} // namespace

TEST(FormIcon, TheIconDataOfAFormIsKeptBySave) {
    TTempFolder temp;
    const std::string icon =
        ReadFileText(std::string(KVR_SOURCE_DIR) + "/tests/platform/graphics/data/halfred16.ico");
    // A fixed size makes sure the right file was read, before its length is used for the last
    // check.
    ASSERT_EQ(icon.size(), 1150u);
    const auto in = temp.Path / "in.dfm", out = temp.Path / "out.dfm";
    WriteFileText(in, "object Form1: TForm\n  Caption = 'Iconic'\n  Icon.Data = {" +
                          HexLines(icon) + "}\nend\n");
    TProcessRun inspect =
        RunProcess({KVR_KVRIDE, "inspect", in.string(), "--select", "Form1"}, temp.Path);
    ASSERT_EQ(inspect.ExitCode, 0) << inspect.Err;
    EXPECT_NE(inspect.Out.find("Icon                 (TIcon)"), std::string::npos);

    TProcessRun save =
        RunProcess({KVR_KVRIDE, "set", in.string(), "--select", "Form1", "--property", "Caption",
                    "--value", "Saved", "--save", out.string()},
                   temp.Path);
    ASSERT_EQ(save.ExitCode, 0) << save.Err;
    const std::string saved = ReadFileText(out);
    EXPECT_EQ(BinaryAfter(saved, "Icon.Data = "), BinaryAfter(ReadFileText(in), "Icon.Data = "));
    // Two digits for each byte, 2300 here. This also rules out that the line above compared two
    // empty strings because the icon was missing from both.
    EXPECT_EQ(BinaryAfter(saved, "Icon.Data = ").size(), 2 * icon.size());
}
