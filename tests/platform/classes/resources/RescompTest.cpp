// The resource compiler's parsers and its failures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "ResourceCompiler.h"
#include "raster/codecs/ImageCodecs.h"

namespace {

// Gives the message, or an empty string if the text compiles, so a row that should fail but does
// not shows up as a mismatch. Exceptions of another type are not caught and fail the test.
std::string CompileError(const std::string& text, bool version) {
    try {
        if (version)
            rescomp::CompileVersionInfo(text, "version.txt");
        else
            rescomp::CompileStringTable(text, "strings.txt");
    } catch (const rescomp::Error& e) {
        return e.what();
    }
    return "";
}

TEST(Rescomp, StringTableErrorsNameFileAndLine) {
    struct Case {
        const char* Text;
        const char* Error;
    } cases[] = {
        {"1 \"a\"\n\n1 \"b\"\n", "strings.txt:3: string id 1 is already defined on line 1"},
        {"65536 \"a\"\n", "strings.txt:1: a string id out of range (0-65535)"},
        {"x \"a\"\n", "strings.txt:1: expected a string id"},
        {"1 a\n", "strings.txt:1: expected the text in double quotes"},
        {"1 \"a\n", "strings.txt:1: unterminated string (missing closing \")"},
        {"1 \"a\\q\"\n", "strings.txt:1: unknown escape \\q"},
        {"1 \"a\\x\"\n", "strings.txt:1: expected hexadecimal digits after \\x"},
        {"# c\n1 \"a\" b\n", "strings.txt:2: unexpected text \"b\" at the end of the line"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompileError(c.Text, false), c.Error) << c.Text;
}

TEST(Rescomp, StringTableBlocks) {
    // Ids are grouped by sixteen, and a block's number is id / 16 + 1: 16 and 31 both fall into
    // #2, and 47 into #3. The ids come out of order and with mixed line ends, and the blocks must
    // still be sorted.
    auto blocks = rescomp::CompileStringTable("31 \"x\"\r\n16 \"ab\"\n\n// note\n47 \"\"\n", "s");
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0].Name, "#2");
    // Sixteen lengths of two bytes each, one for each id in the block whether it is used or not,
    // then one byte for each character of "ab" and "x": 35 in all.
    EXPECT_EQ(blocks[0].Data.size(), 16u * 2 + 3);
    // The first length is that of "ab", although id 31 came first in the text.
    EXPECT_EQ(blocks[0].Data[0], 2); // id 16 first
    EXPECT_EQ(blocks[1].Name, "#3"); // an empty text still makes its block
}

TEST(Rescomp, PictureErrorsNameFileAndLine) {
    // Columns and lines count from 1. The letters are case-sensitive, so K is unknown where k is a
    // colour. The first row sets the width, and a later one of another width is refused, not
    // filled up.
    struct Case {
        const char* Text;
        const char* Error;
    } cases[] = {
        {"# only a comment\n\n", "p.pix: no picture rows"},
        {"..\n.x\n", "p.pix:2: unknown colour letter 'x' in column 2 (expected one of "
                     ".kmgonptdsrlybfcw)"},
        {"# c\n...\n..\n", "p.pix:3: a row of 2 pixels (the first row has 3)"},
        {"K\n", "p.pix:1: unknown colour letter 'K' in column 1 (expected one of "
                ".kmgonptdsrlybfcw)"},
    };
    for (const Case& c : cases) {
        std::string error;
        try {
            rescomp::CompilePicture(c.Text, "p.pix");
        } catch (const rescomp::Error& e) {
            error = e.what();
        }
        EXPECT_EQ(error, c.Error) << c.Text;
    }
}

TEST(Rescomp, PictureBecomesA16ColourBitmapThatDecodesToItsLetters) {
    // Three rows of five (a row of 5 pixels takes 3 bytes, padded to 4); trailing blanks and
    // CR line ends do not count.
    const char* text = "# top row first\r\nkmgon  \r\nptdsr\nlybfc.\n";
    // The dot is a pixel like the letters, so lybfc. is one wider than the rows above and is
    // refused.
    EXPECT_THROW(rescomp::CompilePicture(text, "p.pix"), rescomp::Error); // 6 wide last row
    rescomp::Resource r = rescomp::CompilePicture("kmgon  \r\nptdsr\nlybfw\n.wkkk\n", "p.pix");
    EXPECT_EQ(r.Type, "BITMAP");
    // A header of 40 bytes, 16 palette entries of 4 bytes, and four rows of 4 bytes. No file
    // header comes before them, as is usual for a bitmap held as a resource.
    ASSERT_EQ(r.Data.size(), 40u + 64u + 4u * 4u);
    TDecodedImage image = DecodeBmp(r.Data.data(), r.Data.size(), false);
    EXPECT_EQ(image.BitsPerPixel, 4);
    ASSERT_EQ(image.Pixels.Width, 5);
    ASSERT_EQ(image.Pixels.Height, 4);
    // The order is that of the letters from k to w, so the place in this table is the number
    // stored for a pixel.
    const TPixel palette[16] = {
        RGBToPixel(0, 0, 0),      RGBToPixel(128, 0, 0),     RGBToPixel(0, 128, 0),
        RGBToPixel(128, 128, 0),  RGBToPixel(0, 0, 128),     RGBToPixel(128, 0, 128),
        RGBToPixel(0, 128, 128),  RGBToPixel(128, 128, 128), RGBToPixel(192, 192, 192),
        RGBToPixel(255, 0, 0),    RGBToPixel(0, 255, 0),     RGBToPixel(255, 255, 0),
        RGBToPixel(0, 0, 255),    RGBToPixel(255, 0, 255),   RGBToPixel(0, 255, 255),
        RGBToPixel(255, 255, 255)};
    ASSERT_EQ(image.Palette.size(), 16u);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(image.Palette[i] & 0xFFFFFF, palette[i]) << i;
    // Row by row, the letters in palette order; "." is fuchsia.
    const int expected[4][5] = {
        {0, 1, 2, 3, 4}, {5, 6, 7, 8, 9}, {10, 11, 12, 13, 15}, {13, 15, 0, 0, 0}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(image.Pixels.Row(y)[x] & 0xFFFFFF, palette[expected[y][x]]) << x << "," << y;
    // Stored bottom-up: the first pixel byte holds the bottom row's first two pixels.
    EXPECT_EQ(r.Data[40 + 64], 0xDF);
}

TEST(Rescomp, VersionErrors) {
    // A missing FILEVERSION is known only once the whole text is read, so that message has no
    // line. Value names are compared without regard to case: "a" repeats "A".
    struct Case {
        const char* Text;
        const char* Error;
    } cases[] = {
        {"VALUE \"A\" \"b\"\n", "version.txt: FILEVERSION is missing"},
        {"FILEVERSION 1.2.3\n", "version.txt:1: expected a version of four numbers a.b.c.d"},
        {"FILEVERSION 1.2.3.70000\n", "version.txt:1: a version number out of range (0-65535)"},
        {"FILEVERSION 1.2.3.4\nFILEVERSION 1.2.3.4\n", "version.txt:2: FILEVERSION is given twice"},
        {"FILEVERSION 1.2.3.4\nVALUE \"A\" \"b\"\nVALUE \"a\" \"c\"\n",
         "version.txt:3: value \"a\" is given twice"},
        {"FILEVERSION 1.2.3.4\nVALUE \"A\"\n",
         "version.txt:2: expected the value text in double quotes"},
        {"FILEVERSION 1.2.3.4\nCOMPANY \"x\"\n",
         "version.txt:2: expected FILEVERSION a.b.c.d, PRODUCTVERSION a.b.c.d or VALUE \"Name\" "
         "\"text\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompileError(c.Text, true), c.Error) << c.Text;
}

// Runs the real tool on a folder of its own for each test, so exit code, messages and written file
// are checked as a build would meet them. A test makes the res folder itself, fills it with Put,
// and then calls Run.
class RescompFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // An array and not a pointer to the literal, because mkdtemp writes the name it chose over
        // the X's.
        char pattern[] = "/tmp/kvr-rescomp-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        Dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(Dir); }
    void Put(const std::string& name, const std::string& bytes) {
        // The stream is a temporary and closes at the end of the statement, so the file is
        // complete before the tool starts. It makes no folders: one named in the path must already
        // exist.
        std::ofstream(Dir / name, std::ios::binary) << bytes;
    }
    // Runs the tool the build uses; returns its exit code, its messages in Output.
    int Run() {
        // The shell sends the error stream to err.txt, which lies beside res and not in it, so the
        // tool never takes it for a resource. Each run overwrites it, and Output holds the
        // messages of the last run only.
        std::string command = std::string(KVR_RESCOMP) + " --name probe --template " +
                              KVR_MODULE_TEMPLATE + " --output " + (Dir / "out.cpp").string() +
                              " " + (Dir / "res").string() + " 2>" + (Dir / "err.txt").string();
        int status = std::system(command.c_str());
        std::ifstream in(Dir / "err.txt");
        Output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // The status from system is not the exit code itself and has to be unpacked. -1 stands for
        // a tool that did not end by itself, for instance one stopped by a signal, so a crash is
        // not taken for the expected 1.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::filesystem::path Dir;
    std::string Output;
};

TEST_F(RescompFolder, BrokenInputFailsTheBuildWithItsPlace) {
    std::filesystem::create_directory(Dir / "res");
    Put("res/strings.txt", "1 \"one\"\n2 two\n");
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(Output, "kvr_rescomp: " + (Dir / "res/strings.txt").string() +
                          ":2: expected the text in double quotes\n");
    // A file left behind after a failure could be taken for a finished one by the next build.
    EXPECT_FALSE(std::filesystem::exists(Dir / "out.cpp"));
}

TEST_F(RescompFolder, FolderErrors) {
    std::filesystem::create_directory(Dir / "res");
    Put("res/a.bmp", "not a bitmap at all, really");
    EXPECT_EQ(Run(), 1);
    EXPECT_NE(Output.find("a.bmp: not a BMP file"), std::string::npos) << Output;
    // Each faulty file is removed before the next is put in, so that a run can fail only for its
    // own reason.
    std::filesystem::remove(Dir / "res/a.bmp");

    Put("res/notes.xyz", "");
    EXPECT_EQ(Run(), 1);
    EXPECT_NE(Output.find("notes.xyz: unknown kind of resource file"), std::string::npos) << Output;
    std::filesystem::remove(Dir / "res/notes.xyz");

    Put("res/App.ico", "not an icon");
    EXPECT_EQ(Run(), 1);
    EXPECT_NE(Output.find("App.ico: not an icon file"), std::string::npos) << Output;
    std::filesystem::remove(Dir / "res/App.ico");

    // A name made of digits is taken as a number and not as text, so it must fit the 16 bits of a
    // resource id.
    Put("res/70000.dfm", "");
    EXPECT_EQ(Run(), 1);
    EXPECT_NE(Output.find("a numbered resource takes an identifier from 0 to 65535"),
              std::string::npos)
        << Output;
    std::filesystem::remove(Dir / "res/70000.dfm");

    // Two files on a file system that tells case apart, but one resource: names are put in
    // capitals, so both would become FORM.
    Put("res/form.dfm", "");
    Put("res/FORM.DFM", "");
    EXPECT_EQ(Run(), 1);
    EXPECT_NE(Output.find("resource RCDATA FORM is also made by"), std::string::npos) << Output;
}

TEST_F(RescompFolder, EmptyFolderGivesAModuleWithoutResources) {
    std::filesystem::create_directory(Dir / "res");
    // Asserted, because there is no source to read if the tool failed. An empty folder is valid
    // input, unlike a missing one.
    ASSERT_EQ(Run(), 0) << Output;
    std::ifstream in(Dir / "out.cpp");
    std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // No table is written for zero resources, as C++ has no empty arrays; the module gets a null
    // pointer and the count 0.
    EXPECT_NE(source.find("{\"probe\", nullptr, 0}"), std::string::npos) << source;
}

TEST_F(RescompFolder, MissingFolderIsAnError) {
    // Nothing has made res here, so the path passed to the tool does not exist.
    EXPECT_EQ(Run(), 1);
    EXPECT_NE(Output.find("res: not a folder"), std::string::npos) << Output;
}

TEST_F(RescompFolder, GeneratesAModuleSource) {
    std::filesystem::create_directory(Dir / "res");
    Put("res/Main.dfm", "object A: TForm\nend\n");
    // Passed over without an error, although a file of an unknown kind normally stops the tool.
    // The count of 1 below shows that it made no resource.
    Put("res/README.md", "ignored");
    ASSERT_EQ(Run(), 0) << Output;
    std::ifstream in(Dir / "out.cpp");
    std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The name loses its extension and is put in capitals. 20 is the size of the form text: 16
    // bytes for the first line with its break, and 4 for the second.
    EXPECT_NE(source.find("{\"RCDATA\", \"MAIN\", Data0, 20}"), std::string::npos) << source;
    EXPECT_NE(source.find("{\"probe\", Resources, 1}"), std::string::npos) << source;
    // The template's marks begin with @KVR_; one still present would mean that a part was not
    // filled in.
    EXPECT_EQ(source.find("@KVR_"), std::string::npos);
}

} // namespace
