// Value cells as the shared package's editors paint them, through kvride paint: the drawing
// calls with their coordinates, and the pixels of the pictures written.
#include <regex>

#include "CliFixtures.h"

namespace {

struct TCell {
    TKvrideResult Run;
    std::vector<std::string> Trace;
    TSurface Pixels;
    std::string Editor;
    std::string Find(const std::string& prefix) const {
        for (const std::string& line : Trace)
            if (line.rfind(prefix, 0) == 0) return line;
        return "";
    }
};

class PaintedCellsTest : public CliTest {
protected:
    void SetUp() override {
        CliTest::SetUp();
        SetMask(127);
    }
    TCell Paint(std::vector<std::string> args, bool binary = true) {
        static int count = 0;
        const std::string png = (Temp.Path / ("cell" + std::to_string(++count) + ".png")).string();
        args.insert(args.begin(), "paint");
        args.insert(args.end(), {"--png", png, "--trace", "--json"});
        TCell cell;
        cell.Run = binary ? Binary(args) : Kvride(args);
        EXPECT_EQ(cell.Run.ExitCode, 0) << cell.Run.Err;
        if (cell.Run.ExitCode != 0) return cell;
        const TJsonValue j = cell.Run.Json();
        cell.Trace = j["trace"].Strings();
        cell.Editor = j["editor"].S;
        cell.Pixels = ReadPng(png);
        return cell;
    }
};

std::string TraceText(const TCell& cell) {
    std::string text;
    for (const std::string& line : cell.Trace)
        text += line + "\n";
    return text;
}

} // namespace

TEST_F(PaintedCellsTest, BooleansAndSetElementsGetACheckBoxBeforeTheirText) {
    struct TCase {
        std::vector<std::string> Args;
        bool Binary;
        const char* Editor;
        const char* Text;
        bool Checked;
    } cases[] = {
        {{"@demo", "--select", "Label1", "--property", "AutoSize"},
         true,
         "TKVRBooleanProperty",
         "True",
         true},
        {{"@demo", "--select", "Label1", "--property", "ShowHint"},
         true,
         "TKVRBooleanProperty",
         "False",
         false},
        {{"@demo", "--select", "Label1", "--property", "Font.Style.fsBold"},
         true,
         "TKVRSetElementProperty",
         "True",
         true},
        {{"@demo", "--select", "Label1", "--property", "Font.Style.fsItalic"},
         true,
         "TKVRSetElementProperty",
         "False",
         false},
        {{"@demo", "--select", "DemoForm", "--property", "BorderIcons.biMinimize"},
         true,
         "TKVRSetElementProperty",
         "True",
         true},
        {{FormFile, "--select", "Widget1", "--property", "Flag"},
         false,
         "TKVRBoolProperty",
         "True",
         true},
    };
    for (const TCase& c : cases) {
        TCell cell = Paint(c.Args, c.Binary);
        const std::string what = c.Args[4];
        EXPECT_EQ(cell.Editor, c.Editor) << what;
        ASSERT_EQ(cell.Trace.size(), 3u) << what << "\n" << TraceText(cell);
        EXPECT_EQ(cell.Trace[0], "FillRect(0,0,150,16) brush=clWindow") << what;
        // The text 2 pixels right of the 13 x 13 box, clipped to the cell.
        EXPECT_EQ(cell.Trace[1].rfind("ExtTextOut(16,1,ETO_CLIPPED|ETO_OPAQUE,(0,0,150,16),\"" +
                                          std::string(c.Text) + "\")",
                                      0),
                  0u)
            << cell.Trace[1];
        EXPECT_EQ(cell.Trace[2], std::string("DrawFrameControl(1,1,14,14,DFC_BUTTON,"
                                             "DFCS_BUTTONCHECK") +
                                     (c.Checked ? "|DFCS_CHECKED)" : ")"))
            << what;
        // Pixels: the box's white interior, and the check mark in its middle when checked.
        ASSERT_EQ(cell.Pixels.Width, 150);
        EXPECT_EQ(cell.Pixels.Row(3)[3], PixelOf(clWindow)) << what;
        if (c.Checked)
            EXPECT_NE(cell.Pixels.Row(7)[7], PixelOf(clWindow)) << what;
        else
            EXPECT_EQ(cell.Pixels.Row(7)[7], PixelOf(clWindow)) << what;
        EXPECT_NE(cell.Pixels.Row(1)[1], PixelOf(clWindow)) << what;  // the box's frame
        EXPECT_EQ(cell.Pixels.Row(8)[15], PixelOf(clWindow)) << what; // the gap before the text
    }
}

TEST_F(PaintedCellsTest, FontPreviewNameSizeSwatchAndColourInTheFontsOwnStyle) {
    TCell cell = Paint({"@demo", "--select", "Label1", "--property", "Font"});
    EXPECT_EQ(cell.Editor, "TKVRFontProperty");
    ASSERT_EQ(cell.Trace.size(), 4u) << TraceText(cell);
    EXPECT_EQ(cell.Trace[0], "FillRect(0,0,150,16) brush=clWindow");
    EXPECT_EQ(cell.Trace[1].rfind("TextOut(1,1,\"MS Sans Serif, 8, \") font=\"MS Sans Serif\",-11 "
                                  "color=clWindowText",
                                  0),
              0u)
        << cell.Trace[1];
    std::smatch swatch, colour;
    ASSERT_TRUE(std::regex_match(cell.Trace[2], swatch,
                                 std::regex(R"(FillRect\((\d+),1,(\d+),15\) brush=clWindowText)")))
        << cell.Trace[2];
    const int left = std::stoi(swatch[1]), right = std::stoi(swatch[2]);
    EXPECT_EQ(right - left, 10);
    EXPECT_GT(left, 60); // after "MS Sans Serif, 8, " and 2 pixels
    ASSERT_TRUE(std::regex_match(
        cell.Trace[3], colour,
        std::regex(
            R"re(TextOut\((\d+),1,"clWindowText"\) font="MS Sans Serif",-11,bold color=clWindowText.*)re")))
        << cell.Trace[3];
    EXPECT_EQ(std::stoi(colour[1]), right + 4);
    // The swatch is the font's colour, the pixel left of it the window's.
    EXPECT_EQ(cell.Pixels.Row(8)[left + 5], PixelOf(clWindowText));
    EXPECT_EQ(cell.Pixels.Row(8)[left - 1], PixelOf(clWindow));
}

TEST_F(PaintedCellsTest, BrushSwatchIsTheHatchOnSilverThenStyleAndColour) {
    TCell cell = Paint({"@demo", "--select", "Shape1", "--property", "Brush"});
    EXPECT_EQ(cell.Editor, "TKVRBrushProperty");
    ASSERT_EQ(cell.Trace.size(), 3u) << TraceText(cell);
    EXPECT_EQ(cell.Trace[0], "FillRect(0,0,150,16) brush=clWindow");
    EXPECT_EQ(cell.Trace[1].rfind("TextOut(27,1,\"{bsDiagCross, clNavy}\")", 0), 0u)
        << cell.Trace[1];
    EXPECT_EQ(cell.Trace[2], "FillRect(1,1,25,15) brush=bsDiagCross,clNavy");
    int navy = 0, silver = 0, other = 0;
    for (int y = 1; y < 15; ++y)
        for (int x = 1; x < 25; ++x) {
            const TPixel p = cell.Pixels.Row(y)[x];
            if (p == PixelOf(clNavy))
                ++navy;
            else if (p == 0xC0C0C0)
                ++silver;
            else
                ++other;
        }
    EXPECT_GT(navy, 20);
    EXPECT_GT(silver, 100);
    EXPECT_EQ(other, 0);
    EXPECT_EQ(cell.Pixels.Row(8)[0], PixelOf(clWindow));  // the cell's edge
    EXPECT_EQ(cell.Pixels.Row(8)[25], PixelOf(clWindow)); // right of the 24-pixel swatch
}

TEST_F(PaintedCellsTest, PictureAndGraphicThumbnailsKeepTheAspectRatio) {
    // Image1 holds a 32 x 32 bitmap: a 16 x 16 thumbnail, the text 17 pixels in.
    TCell picture = Paint({"@demo", "--select", "Image1", "--property", "Picture", "--editor",
                           "TKVRPictureProperty"});
    ASSERT_EQ(picture.Trace.size(), 3u) << TraceText(picture);
    EXPECT_EQ(picture.Trace[0], "FillRect(0,0,150,16) brush=clWindow");
    EXPECT_EQ(picture.Trace[1], "DrawBitmap(0,0,16,16)");
    EXPECT_EQ(picture.Trace[2].rfind(
                  "ExtTextOut(17,1,ETO_CLIPPED|ETO_OPAQUE,(16,0,150,16),\"(TBitmap)\")", 0),
              0u)
        << picture.Trace[2];
    EXPECT_EQ(picture.Pixels.Row(8)[8], PixelOf(clYellow)); // the disc's middle
    EXPECT_EQ(picture.Pixels.Row(8)[16], PixelOf(clWindow));

    // A 300 x 10 glyph fills the cell's width, 5 high, and leaves the text no room.
    TCell graphic = Paint(
        {FormFile, "--select", "Widget1", "--property", "Glyph", "--editor", "TKVRGraphicProperty"},
        false);
    ASSERT_GE(graphic.Trace.size(), 2u) << TraceText(graphic);
    EXPECT_EQ(graphic.Trace[0], "FillRect(0,0,150,16) brush=clWindow");
    EXPECT_EQ(graphic.Trace[1], "DrawBitmap(0,0,150,5)");
    for (size_t i = 2; i < graphic.Trace.size(); ++i)
        EXPECT_NE(graphic.Trace[i].find("(150,0,150,16)"), std::string::npos) << graphic.Trace[i];

    // With the plain editors the cell holds the value text alone.
    TCell plain = Paint({"@demo", "--select", "Image1", "--property", "Picture"});
    EXPECT_EQ(plain.Editor, "TPictureProperty");
    ASSERT_EQ(plain.Trace.size(), 1u) << TraceText(plain);
    EXPECT_EQ(plain.Trace[0].rfind("ExtTextOut(1,1,", 0), 0u) << plain.Trace[0];
}

TEST_F(PaintedCellsTest, EmptyPictureFallsBackToThePlainPainting) {
    const std::string form = DemoFormFile();
    // Image1 of a form file holds no picture (the demo's bitmap is put in only for @demo).
    TCell cell = Paint(
        {form, "--select", "Image1", "--property", "Picture", "--editor", "TKVRPictureProperty"});
    ASSERT_EQ(cell.Trace.size(), 1u) << TraceText(cell);
    EXPECT_EQ(
        cell.Trace[0].rfind("ExtTextOut(1,1,ETO_CLIPPED|ETO_OPAQUE,(0,0,150,16),\"(None)\")", 0),
        0u)
        << cell.Trace[0];
}

TEST_F(PaintedCellsTest, IconsAreEnlargedThroughABitmapAndShrunkDirectly) {
    // The demo form's 32 x 32 icon: in a 150 x 16 cell one factor is above 1, so the icon is
    // drawn onto a bitmap and the bitmap stretched; in a 20 x 16 cell both are at most 1 and
    // the icon itself is stretched.
    struct TCase {
        const char* Size;
        const char* Drawn;
        const char* Text;
    } cases[] = {
        {"150x16", "DrawBitmap(0,0,16,16)",
         "ExtTextOut(17,1,ETO_CLIPPED|ETO_OPAQUE,(16,0,150,16),"},
        {"20x16", "DrawIcon(0,0,16,16)", "ExtTextOut(17,1,ETO_CLIPPED|ETO_OPAQUE,(16,0,20,16),"},
    };
    for (const TCase& c : cases) {
        TCell cell = Paint({"@demo", "--select", "DemoForm", "--property", "Icon", "--editor",
                            "TKVRGraphicProperty", "--size", c.Size});
        ASSERT_EQ(cell.Trace.size(), 3u) << TraceText(cell);
        EXPECT_EQ(cell.Trace[1], c.Drawn) << c.Size;
        EXPECT_EQ(cell.Trace[2].rfind(c.Text, 0), 0u) << cell.Trace[2];
        EXPECT_EQ(cell.Pixels.Row(8)[8], PixelOf(clYellow)) << c.Size;
    }
}
