// kvride gallery: the editor controls of kvrshared as pictures, compared with the committed ones.
#include <filesystem>
#include <fstream>

#include "CliFixtures.h"

namespace {
// Runs kvride's gallery and inspect commands and judges them by exit code, JSON, printed text and
// the PNG files they leave behind. The gallery test follows the JSON list of pictures, reads each
// file back and lets Differing compare it with the committed picture of the same name, strict
// about size but lenient about a few pixels. A second run without --json has to mention the same
// paths. The remaining tests cover a missing or unusable output folder, and the rows inspect
// reports for a form written to the temporary folder.
const std::vector<std::string> GalleryNames = {
    "colorbox",   "colorbox-dropped", "imagecombo",       "imagelistbox",
    "spinbutton", "spinbutton-upper", "spinbutton-lower", "spinbutton-disabled",
    "spinedit",   "spinedit-disabled"};

// Pixels that differ; -1 for a different size.
int Differing(const TSurface& a, const TSurface& b) {
    // This also keeps the loops inside both surfaces, since b is indexed with a's bounds. The -1
    // would pass an upper limit, so a caller has to check for >= 0 as well.
    if (a.Width != b.Width || a.Height != b.Height) return -1;
    // Each unequal pixel adds one, however small its colour difference.
    int n = 0;
    for (int y = 0; y < a.Height; ++y)
        for (int x = 0; x < a.Width; ++x)
            n += a.Row(y)[x] != b.Row(y)[x];
    return n;
}
} // namespace

TEST_F(CliTest, GalleryWritesThePicturesOfTheEditorControls) {
    const std::string out = (Temp.Path / "gallery").string();
    TKvrideResult r = Kvride({"gallery", "--png", out, "--json"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    const TJsonValue j = r.Json();
    EXPECT_EQ(j["folder"].S, out);
    std::vector<std::string> names;
    for (const TJsonValue& p : j["pictures"].Items) {
        names.push_back(p["name"].S);
        EXPECT_EQ(p["package"].S, "kvrshared");
        EXPECT_FALSE(p["caption"].S.empty());
        const std::string file = p["file"].S;
        EXPECT_EQ(file, out + "/" + p["name"].S + ".png");
        const TSurface actual = ReadPng(file);
        EXPECT_EQ(actual.Width, p["width"].N) << file;
        EXPECT_EQ(actual.Height, p["height"].N) << file;
        const std::string expectedFile =
            std::string(KVR_TEST_DATA) + "/expected/gallery/" + p["name"].S + ".png";
        const TSurface expected = ReadPng(expectedFile);
        // Stops the whole test at the first picture without a usable counterpart, so later ones go
        // unreported in that run.
        ASSERT_GT(expected.Width, 0) << "no expected picture " << expectedFile;
        // A few pixels of glyph rasterisation may differ between font builds.
        const int differing = Differing(actual, expected);
        EXPECT_GE(differing, 0) << file << " has another size than " << expectedFile;
        // Integer division: a 100 x 20 picture may differ in 1 pixel, one of fewer than 2000
        // pixels in none.
        EXPECT_LE(differing, actual.Width * actual.Height / 2000) << file << " vs " << expectedFile;
    }
    // Compares order as well as content, and catches an empty list, for which the loop above would
    // have checked nothing.
    EXPECT_EQ(names, GalleryNames);

    // The text lists the same files.
    TKvrideResult text = Kvride({"gallery", "--png", out});
    ASSERT_EQ(text.ExitCode, 0) << text.Err;
    for (const std::string& name : GalleryNames)
        EXPECT_NE(text.Out.find(out + "/" + name + ".png"), std::string::npos) << text.Out;
    // The count is written out, so a change to the length of GalleryNames needs one here too.
    EXPECT_NE(text.Out.find("wrote 10 pictures to " + out), std::string::npos) << text.Out;
}

TEST_F(CliTest, GalleryNeedsAFolderItCanWriteTo) {
    TKvrideResult none = Kvride({"gallery"});
    EXPECT_EQ(none.ExitCode, 2);
    EXPECT_NE(none.Err.find("gallery needs --png"), std::string::npos) << none.Err;
    const std::string file = (Temp.Path / "plain-file").string();
    { std::ofstream(file) << "x"; }
    // The path already names a regular file, so no folder can be made there. That is exit code 1,
    // while the missing option above is 2.
    TKvrideResult blocked = Kvride({"gallery", "--png", file});
    EXPECT_EQ(blocked.ExitCode, 1);
    EXPECT_NE(blocked.Err.find("Cannot make the folder " + file), std::string::npos) << blocked.Err;
}

TEST_F(CliTest, InspectShowsTheEditorControlsOfAStoredForm) {
    const std::string form = (Temp.Path / "controls.dfm").string();
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before kvride opens the file.
    std::ofstream(form) << "object Form1: TForm\n"
                           "  object Images: TImageList\n  end\n"
                           "  object Box: TKVRColorBox\n    Selected = clRed\n  end\n"
                           "  object Combo: TKVRImageCBox\n    ImageIndex = 3\n"
                           "    ImageList = Images\n  end\n"
                           "  object List: TKVRImageLBox\n  end\n"
                           "  object Spin: TKVRShSpinEdit\n    MaxValue = 50\n"
                           "    Suffix = ' px'\n  end\n"
                           "end\n";
    struct TCase {
        const char* Component;
        const char* Property;
        const char* Value;
        const char* Editor;
    };
    // List's ImageIndex and Spin's Alignment are not in the form text, so those two rows show
    // values the controls have without being given any.
    for (TCase c : {TCase{"Box", "Selected", "clRed", "TColorProperty"},
                    TCase{"Combo", "ImageIndex", "3", "TIntegerProperty"},
                    TCase{"Combo", "ImageList", "Images", "TComponentProperty"},
                    TCase{"List", "ImageIndex", "-1", "TIntegerProperty"},
                    TCase{"Spin", "MaxValue", "50", "TIntegerProperty"},
                    TCase{"Spin", "Suffix", " px", "TKVRStringProperty"},
                    TCase{"Spin", "Alignment", "taLeftJustify", "TEnumProperty"}}) {
        SCOPED_TRACE(std::string(c.Component) + "." + c.Property);
        TKvrideResult r = Kvride({"inspect", form, "--select", c.Component, "--json"});
        ASSERT_EQ(r.ExitCode, 0) << r.Err;
        bool found = false;
        const TJsonValue j = r.Json();
        for (const TJsonValue& row : j["rows"].Items) {
            if (row["name"].S != c.Property) continue;
            found = true;
            EXPECT_EQ(row["value"].S, c.Value);
            EXPECT_EQ(row["editor"].S, c.Editor);
        }
        // Without this, a property missing from the rows would pass, as no comparison would have
        // run.
        EXPECT_TRUE(found);
        if (std::string(c.Component) == "Spin") {
            for (const TJsonValue& row : j["rows"].Items)
                EXPECT_NE(row["name"].S, "Text");
        }
    }
}
