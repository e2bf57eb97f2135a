/*
 * Tests how the picture and brush editors paint a property's value into an inspector cell, and how
 * the brush dialog writes back. The painting tests load a picture or set a brush on the subject,
 * make an editor, draw into a fresh traced cell and then compare the trace lines and some pixels.
 * The dialog test installs a simulated user before calling Edit, as the clicks have to come while
 * the dialog is open. Pictures and icons are built in memory, so no image files are needed.
 */
#include "EditorFixtures.h"
#include "ModalDriverScope.h"
#include "controls/Forms.h"
#include "controls/InputSim.h"
#include "controls/StdCtrls.h"
#include "editors/pKVRBrushDlg.h"
#include "editors/pKVRGlobalEditors.h"

namespace {

// Little-endian: the low byte goes first, so 40 becomes 28 00 in hex. Put32 relies on the same
// order for its two halves.
void Put16(std::vector<uint8_t>& b, int v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& b, int v) {
    Put16(b, v & 0xFFFF);
    Put16(b, (v >> 16) & 0xFFFF);
}

// A size x size 32-bit icon: red, with a transparent left half.
std::vector<uint8_t> RedIcon(int size) {
    std::vector<uint8_t> image;
    Put32(image, 40);
    Put32(image, size);
    // An icon's bitmap header counts the colour rows and the mask rows together, hence twice the
    // size: 64 for a 32-pixel icon.
    Put32(image, size * 2);
    Put16(image, 1);
    Put16(image, 32);
    for (int i = 0; i < 6; ++i)
        Put32(image, 0);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            bool opaque = x >= size / 2;
            // Bytes run blue, green, red, alpha, so 255 in the third place is red.
            image.insert(image.end(), {0, 0, 255, static_cast<uint8_t>(opaque ? 255 : 0)});
        }
    // Mask rows hold one bit per pixel and are padded to 4 bytes. For size 32 a row is 4 bytes,
    // and the first 32 / 16 = 2 are 0xFF, which marks the left 16 pixels transparent. The mask
    // meets the exact half only for sizes that are multiples of 16.
    int maskRow = ((size + 31) / 32) * 4;
    for (int y = 0; y < size; ++y)
        for (int i = 0; i < maskRow; ++i)
            image.push_back(i < size / 16 ? 0xFF : 0x00);
    std::vector<uint8_t> file;
    Put16(file, 0);
    Put16(file, 1);
    Put16(file, 1);
    file.insert(file.end(), {static_cast<uint8_t>(size), static_cast<uint8_t>(size), 0, 0});
    Put16(file, 1);
    Put16(file, 32);
    Put32(file, static_cast<int>(image.size()));
    // The image starts after the 6-byte file header and the single 16-byte directory entry: 6 + 16
    // = 22.
    Put32(file, 22);
    file.insert(file.end(), image.begin(), image.end());
    return file;
}

void LoadBitmap(TPicture* picture, int width, int height) {
    TOwned<TBitmap> bitmap(TBitmap::Create());
    bitmap->SetWidth(width);
    bitmap->SetHeight(height);
    bitmap->Canvas()->Brush()->SetColor(clBlue);
    bitmap->Canvas()->FillRect(TRect{0, 0, width, height});
    picture->Assign(bitmap.get());
}

void LoadIcon(TPicture* picture, int size) {
    TOwned<TIcon> icon(TIcon::Create());
    std::vector<uint8_t> bytes = RedIcon(size);
    icon->LoadFromBytes(bytes.data(), bytes.size());
    picture->Assign(icon.get());
}

// The line of the trace that starts with the call's name.
std::string Call(const TCell& cell, const std::string& name) {
    // The opening bracket is part of the match, so a name does not match a longer one that begins
    // with it. The first match wins, and no match gives an empty string.
    for (const std::string& line : cell.Lines())
        if (line.rfind(name + "(", 0) == 0) return line;
    return "";
}

} // namespace

TEST_F(EditorTest, PictureThumbnailScalesToTheCell) {
    // The thumbnail keeps its proportions and the text starts one pixel past it. A 300 x 10
    // picture in a 150 x 16 cell is limited by width: 150 / 300 halves it to 150 x 5, and the text
    // goes to 151. A 32 x 32 one is limited by height, giving 16 x 16 and text at 17.
    struct Case {
        const char* what;
        int width, height, cellWidth, cellHeight;
        bool icon;
        const char* stretch; // where the thumbnail goes
        const char* text;    // where the value text goes; "" for no text call
    } cases[] = {
        {"32 x 32 bitmap, full height", 32, 32, 150, 16, false, "(0,0,16,16)", "ExtTextOut(17,1,"},
        {"300 x 10 bitmap, full width", 300, 10, 150, 16, false, "(0,0,150,5)",
         "ExtTextOut(151,1,"},
        {"square in a square cell", 20, 20, 16, 16, false, "(0,0,16,16)", "ExtTextOut(17,1,"},
        {"32 x 32 icon, scaled up on button face", 32, 32, 150, 16, true, "(0,0,16,16)",
         "ExtTextOut(17,1,"},
        {"32 x 32 icon, scaled down itself", 32, 32, 20, 16, true, "(0,0,16,16)",
         "ExtTextOut(17,1,"},
    };
    for (const Case& c : cases) {
        if (c.icon)
            LoadIcon(Subject->FPicture, c.width);
        else
            LoadBitmap(Subject->FPicture, c.width, c.height);
        auto editor = MakeEditor<TKVRPictureProperty>(Designer.get(), Subject, "Picture");
        TCell cell(c.cellWidth, c.cellHeight);
        editor->PropDrawValue(cell.Canvas(), cell.Rect(), false);
        ASSERT_GE(cell.Lines().size(), 3u) << c.what;
        EXPECT_EQ(cell.Lines()[0].rfind("FillRect(0,0," + std::to_string(c.cellWidth) + "," +
                                            std::to_string(c.cellHeight) + ")",
                                        0),
                  0u)
            << c.what;
        EXPECT_NE(cell.Lines()[1].find(c.stretch), std::string::npos)
            << c.what << ": " << cell.Lines()[1];
        EXPECT_EQ(cell.Lines().back().rfind(c.text, 0), 0u)
            << c.what << ": " << cell.Lines().back();
    }
}

TEST_F(EditorTest, IconScaledUpShowsButtonFaceWhereItIsTransparent) {
    LoadIcon(Subject->FPicture, 32);
    auto editor = MakeEditor<TKVRPictureProperty>(Designer.get(), Subject, "Picture");
    TCell cell;
    editor->PropDrawValue(cell.Canvas(), cell.Rect(), false);
    // Scaled to 16 x 16, the icon has its transparent half in columns 0 to 7 and the red half in 8
    // to 15, so both samples lie well away from the boundary.
    EXPECT_EQ(ColorToRGB(cell.Pixel(2, 8)), ColorToRGB(clBtnFace)) << "the transparent half";
    EXPECT_EQ(ColorToRGB(cell.Pixel(13, 8)), ColorToRGB(clRed)) << "the opaque half";
}

TEST_F(EditorTest, EmptyPictureFallsBackToThePlainText) {
    Subject->FPicture->Assign(nullptr);
    auto editor = MakeEditor<TKVRPictureProperty>(Designer.get(), Subject, "Picture");
    TCell cell;
    editor->PropDrawValue(cell.Canvas(), cell.Rect(), false);
    EXPECT_TRUE(Call(cell, "StretchDraw").empty());
    EXPECT_EQ(Call(cell, "FillRect"), "")
        << "the inspector fills the background, not the plain painting";
    ASSERT_FALSE(cell.Lines().empty());
    EXPECT_NE(cell.Lines().back().find(editor->GetVisualValue()), std::string::npos)
        << cell.Lines().back();
}

TEST_F(EditorTest, BrushSwatchAndText) {
    struct Case {
        TBrushStyle style;
        TColor color;
        const char* text;
    } cases[] = {{bsSolid, clRed, "{bsSolid, clRed}"},
                 {bsDiagCross, clBlue, "{bsDiagCross, clBlue}"}};
    for (const Case& c : cases) {
        Subject->FBrush->SetStyle(c.style);
        Subject->FBrush->SetColor(c.color);
        auto editor = MakeEditor<TKVRBrushProperty>(Designer.get(), Subject, "Brush");
        TCell cell;
        editor->PropDrawValue(cell.Canvas(), cell.Rect(), false);
        ASSERT_EQ(cell.Lines().size(), 3u) << c.text;
        EXPECT_EQ(cell.Lines()[0].rfind("FillRect(0,0,150,16)", 0), 0u);
        EXPECT_EQ(cell.Lines()[1].rfind(std::string("TextOut(27,1,\"") + c.text + "\")", 0), 0u)
            << cell.Lines()[1];
        EXPECT_EQ(cell.Lines()[2].rfind("FillRect(1,1,25,15)", 0), 0u) << cell.Lines()[2];
        // A solid swatch is all colour; a hatch shows its lines in the colour on silver.
        bool colour = false, silver = false, other = false;
        // Right and bottom edges are exclusive: the swatch (1,1,25,15) covers columns 1 to 24 and
        // rows 1 to 14, exactly the pixels visited.
        for (int y = 1; y < 15; ++y)
            for (int x = 1; x < 25; ++x) {
                int rgb = ColorToRGB(cell.Pixel(x, y));
                if (rgb == ColorToRGB(c.color))
                    colour = true;
                else if (rgb == ColorToRGB(clSilver))
                    silver = true;
                else
                    other = true;
            }
        EXPECT_TRUE(colour) << c.text;
        EXPECT_EQ(silver, c.style != bsSolid) << c.text;
        EXPECT_FALSE(other) << c.text;
    }
}

TEST_F(EditorTest, BrushDialogWritesEverySelectedComponentOnOkOnly) {
    TPaintSubject* second = TPaintSubject::Create(Subject);
    second->SetName("Second");
    Subject->FBrush->SetStyle(bsSolid);
    Subject->FBrush->SetColor(clRed);
    TOwned<TPropertyEditor> editor(
        CreatePropertyEditor(TKVRBrushProperty::StaticClass(), Designer.get(), 2));
    // MakeEditor handles one component, so this editor is set up by hand: the count of 2 matches
    // entries 0 and 1, and both are set before Initialize.
    editor->SetPropEntry(0, Subject, GetPropInfo(Subject, "Brush"));
    editor->SetPropEntry(1, second, GetPropInfo(second, "Brush"));
    editor->Initialize();
    auto* designer = static_cast<TFormDesigner*>(Designer.get());

    // Pick "bsCross" in the list, then cancel: nothing changes.
    auto pickCross = [](TCustomForm& dialog) {
        auto* list = static_cast<TListBox*>(dialog.FindComponent("lbStyle"));
        TRect row = list->ItemRect(static_cast<int>(bsCross));
        TInputSim::Click(list, row.Left + 4, row.Top + 2);
    };
    {
        TModalDriverScope user([&](TCustomForm& dialog) {
            pickCross(dialog);
            TInputSim::Click(static_cast<TControl*>(dialog.FindComponent("cancel")));
        });
        editor->Edit();
    }
    EXPECT_EQ(Subject->FBrush->Style(), bsSolid);
    EXPECT_EQ(second->FBrush->Style(), bsSolid);
    EXPECT_FALSE(designer->IsModified());

    {
        TModalDriverScope user([&](TCustomForm& dialog) {
            pickCross(dialog);
            TInputSim::Click(static_cast<TControl*>(dialog.FindComponent("ok")));
        });
        editor->Edit();
    }
    EXPECT_EQ(Subject->FBrush->Style(), bsCross);
    EXPECT_EQ(second->FBrush->Style(), bsCross);
    // The test gave red to the first brush only, so red here shows that the colour is written
    // along with the style picked.
    EXPECT_EQ(second->FBrush->Color(), clRed) << "the colour of the first selected brush";
    EXPECT_TRUE(designer->IsModified());
}
