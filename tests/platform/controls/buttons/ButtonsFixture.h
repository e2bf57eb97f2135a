// A shown form for the button, static text, paint box and action tests, forms read from text
// onto it, and what they check by: pixels on the screen and the committed pictures.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestForms.h"
#include "controls/Forms.h"
#include "controls/InputSim.h"

// A 4-bit BMP file (the 16 colours of the classic palette) of the rows given, one character a
// pixel: '.' olive, k black, R red, B blue, w white, g green, y yellow, s grey.
std::string Bmp4(const std::vector<std::string>& rows);
// A form file's binary property as the designer prints it at two levels of nesting
// ("    Glyph.Data = {" and lines of 64 hex digits).
std::string BinaryProperty(const std::string& name, const std::string& bytes);
// Each line of text indented by two more spaces.
std::string Indented(const std::string& text);

class ButtonsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // A shown dialog-style form of that client size, classic grey.
    TForm* NewForm(int clientWidth = 200, int clientHeight = 80);
    // Reads the children's text onto the form as a form file holds them; returns what the
    // form writes back of its children.
    static std::string ReadAndWriteBack(TForm* form, const std::string& children);
    static void Settle();
    // The colour on the screen at a control's client point (graphic controls too).
    static TColor Pixel(TControl* control, int x, int y);
    // Compares the form's client area as the screen shows it with expected/<name>.png.
    static ::testing::AssertionResult LooksLike(TForm* form, const std::string& name);

    TVirtualClock Clock;
    std::vector<TOwned<TForm>> Forms;
    std::vector<std::string> Log;
};
