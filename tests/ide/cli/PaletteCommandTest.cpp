// kvride palette over the test packages: pages and classes as registered, what has no bitmap.
#include <filesystem>

#include "CliFixtures.h"

// Runs the palette command over the test packages and checks its JSON, the picture it writes and
// its plain text, then its usage errors. The JSON run comes first and writes into a fresh folder,
// so the folder's content can be compared with the reported picture path. A last loop feeds it
// wrong arguments and expects exit code 2.
TEST_F(CliTest, PaletteListsThePagesAndTheirClassesAsRegistered) {
    const std::string folder = (Temp.Path / "palette").string();
    TKvrideResult r =
        Kvride({"palette", "--packages", TestPackagesFolder(), "--png", folder, "--json"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    const TJsonValue json = r.Json();
    ASSERT_EQ(json["pages"].Items.size(), 1u);
    const TJsonValue& page = json["pages"][0];
    EXPECT_EQ(page["name"].S, "Test");
    ASSERT_EQ(page["classes"].Items.size(), 1u);
    EXPECT_EQ(page["classes"][0]["class"].S, "TTestBaseComponent");
    EXPECT_EQ(page["classes"][0]["package"].S, "kvrtestbase");
    // The test package holds no TTESTBASECOMPONENT bitmap: nothing to write for it.
    EXPECT_TRUE(page["classes"][0]["bitmap"].IsNull());
    // The page name Test is expected in lower case in the file name.
    EXPECT_EQ(page["png"].S, folder + "/palette-test.png");
    const TSurface picture = ReadPng(page["png"].S);
    EXPECT_EQ(picture.Height, 20 + 8 + 28 + 2);
    // One entry means that the page picture is the only file; the class without a bitmap leaves
    // none of its own.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                            std::filesystem::directory_iterator()),
              1);

    r = Kvride({"palette", "--packages", TestPackagesFolder()});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_NE(r.Out.find("page \"Test\": 1 class\n"), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find("1  TTestBaseComponent  kvrtestbase  -       no bitmap"),
              std::string::npos)
        << r.Out;

    for (const std::vector<std::string>& wrong : {std::vector<std::string>{"palette", "Form.dfm"},
                                                  {"palette", "--png"},
                                                  {"palette", "--scale", "2"}}) {
        // Each wrong command line must end in the usage text on the error stream.
        r = Kvride(wrong);
        EXPECT_EQ(r.ExitCode, 2) << wrong.back();
        EXPECT_NE(r.Err.find("usage: kvride palette"), std::string::npos) << r.Err;
    }
}
