/*
 * Builds the bitmaps and form text that the button tests feed in, and looks after the shown forms
 * they inspect. Text made with BinaryProperty goes through ReadAndWriteBack, which loads it onto a
 * form and prints the children again for comparison. Pixel and LooksLike settle the windows before
 * they read colours. Forms holds the forms until a test clears it or TearDown passes it to
 * EndWindowTest, so a pointer from NewForm must not be used after that.
 */
#include "ButtonsFixture.h"

#include "ExpectedImage.h"
#include "classes/Reader.h"
#include "classes/Writer.h"

namespace {
// Appends the low byte first, so 0x1234 becomes the bytes 34 12.
void Put16(std::string& out, uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}
} // namespace

std::string Bmp4(const std::vector<std::string>& rows) {
    static const uint32_t palette[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                         0x008080, 0x808080, 0xC0C0C0, 0xFF0000, 0x00FF00, 0xFFFF00,
                                         0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    auto index = [](char c) -> uint8_t {
        switch (c) {
        case 'k':
            return 0;
        case 'g':
            return 2;
        case 's':
            return 7;
        case 'R':
            return 9;
        case 'y':
            return 11;
        case 'B':
            return 12;
        case 'w':
            return 15;
        // Any character without a case becomes olive, not just '.'.
        default:
            return 3;
        }
    };
    // The first row sets the width, so there must be at least one row and none may be shorter than
    // it.
    const uint32_t width = static_cast<uint32_t>(rows.at(0).size());
    const uint32_t height = static_cast<uint32_t>(rows.size());
    // Rows are padded to whole groups of four bytes: 3 pixels take 12 bits but fill 4 bytes, 32
    // pixels fill 16.
    const uint32_t stride = ((width * 4 + 31) / 32) * 4;
    const uint32_t image = stride * height;
    std::string out = "BM";
    Put32(out, 14 + 40 + 64 + image);
    Put32(out, 0);
    Put32(out, 14 + 40 + 64);
    Put32(out, 40);
    Put32(out, width);
    Put32(out, height);
    Put16(out, 1);
    Put16(out, 4);
    Put32(out, 0);
    Put32(out, image);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 16);
    Put32(out, 0);
    for (uint32_t c : palette) {
        out += static_cast<char>(c & 0xFF);
        out += static_cast<char>((c >> 8) & 0xFF);
        out += static_cast<char>((c >> 16) & 0xFF);
        out += '\0';
    }
    // A positive height in a BMP header means the bottom row is stored first.
    for (uint32_t y = height; y-- > 0;) {
        std::string row(stride, '\0');
        for (uint32_t x = 0; x < width; ++x) {
            const uint8_t i = index(rows[y][x]);
            // Two pixels share a byte, the left one in the high half.
            row[x / 2] = static_cast<char>(row[x / 2] | (x % 2 ? i : i << 4));
        }
        out += row;
    }
    return out;
}

std::string BinaryProperty(const std::string& name, const std::string& bytes) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out = "    " + name + " = {";
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i % 32 == 0) out += "\n      ";
        const auto b = static_cast<unsigned char>(bytes[i]);
        out += hex[b >> 4];
        out += hex[b & 15];
    }
    return out + "}\n";
}

std::string Indented(const std::string& text) {
    std::string out;
    for (size_t start = 0; start < text.size();) {
        // Every line, the last included, must end in a newline, because the next start is counted
        // from it.
        size_t end = text.find('\n', start);
        out += "  " + text.substr(start, end - start + 1);
        start = end + 1;
    }
    return out;
}

void ButtonsTest::SetUp() {
    SetClock(&Clock);
}

void ButtonsTest::TearDown() {
    EndWindowTest(Forms);
}

TForm* ButtonsTest::NewForm(int clientWidth, int clientHeight) {
    TForm* form = NewOwnedForm(Forms, 40, 40, clientWidth, clientHeight, "Buttons");
    form->SetColor(clBtnFace);
    form->Show();
    Settle();
    return form;
}

std::string ButtonsTest::ReadAndWriteBack(TForm* form, const std::string& children) {
    ReadComponentFromText("object Form1: TForm\n" + children + "end\n", form, nullptr,
                          "buttons.dfm");
    TFormObjectNode tree = WriteComponentTree(form);
    std::string written;
    for (const TFormObjectNode& child : tree.Children)
        written += Indented(PrintFormText(child));
    return written;
}

void ButtonsTest::Settle() {
    SettleWindows();
}

TColor ButtonsTest::Pixel(TControl* control, int x, int y) {
    Settle();
    // A graphic control has no window of its own, so its point is shifted into the parent: (1, 1)
    // of a control at (8, 8) is read at (9, 9).
    if (auto* windowed = dynamic_cast<TWinControl*>(control)) return ControlPixel(windowed, x, y);
    return ControlPixel(control->Parent(), control->Left() + x, control->Top() + y);
}

::testing::AssertionResult ButtonsTest::LooksLike(TForm* form, const std::string& name) {
    Settle();
    const TSurface whole = RenderControlToSurface(form);
    TRect window;
    GetWindowRect(form->Handle(), &window);
    // The rendered surface includes the window's frame and caption, so the client area is found by
    // its offset from the window's corner.
    const TPoint origin = form->ClientOrigin();
    TSurface client(form->ClientWidth(), form->ClientHeight());
    for (int y = 0; y < client.Height; ++y)
        for (int x = 0; x < client.Width; ++x)
            client.Row(y)[x] = whole.Row(origin.Y - window.Top + y)[origin.X - window.Left + x];
    return MatchesExpectedImage(client, std::string(KVR_TEST_DATA) + "/expected/" + name + ".png",
                                std::string(KVR_TEST_OUTPUT) + "/" + name + ".png");
}
