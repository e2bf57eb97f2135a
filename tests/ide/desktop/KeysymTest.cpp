// X keysyms as the platform's virtual keys and Windows-1252 characters.
#include <gtest/gtest.h>

#include "x11/X11Display.h"

namespace {

TEST(KeysymTest, VirtualKeys) {
    struct TCase {
        uint32_t Keysym;
        WORD Key;
    };
    const TCase cases[] = {
        {'a', 'A'},
        {'z', 'Z'},
        {'Q', 'Q'},
        {'0', '0'},
        {'9', '9'},
        {0xFFBE, VK_F1},
        {0xFFC9, VK_F12},
        {0xFF0D, VK_RETURN},
        {0xFF8D, VK_RETURN},
        {0xFF09, VK_TAB},
        {0xFE20, VK_TAB},
        {0xFF1B, VK_ESCAPE},
        {0xFF08, VK_BACK},
        {0xFFFF, VK_DELETE},
        {0x20, VK_SPACE},
        {0xFF51, VK_LEFT},
        {0xFF54, VK_DOWN},
        {0xFF50, VK_HOME},
        {0xFF57, VK_END},
        {0xFF55, VK_PRIOR},
        {0xFFE1, VK_SHIFT},
        {0xFFE2, VK_SHIFT},
        {0xFFE3, VK_CONTROL},
        {0xFFE9, VK_MENU},
        {0xFFB0, VK_NUMPAD0},
        {0xFFB9, VK_NUMPAD9},
        {0xFFAB, VK_ADD},
        {0xFFAD, VK_SUBTRACT},
        {0x2C, 0xBC},
        {0x2D, 0xBD},
        {0xE9, 0},
        {0x1234567, 0},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(VirtualKeyOfKeysym(c.Keysym), c.Key) << std::hex << "keysym 0x" << c.Keysym;
}

TEST(KeysymTest, Windows1252Characters) {
    struct TCase {
        uint32_t Keysym;
        unsigned char Char;
    };
    const TCase cases[] = {
        {'a', 'a'},        {'~', '~'},   {0xE9, 0xE9},   // eacute: Latin-1 keysyms are their code
        {0xA0, 0xA0},      {0xFF, 0xFF}, {0x20AC, 0x80}, // EuroSign
        {0x1002019, 0x92},                               // U+2019 right single quote
        {0x1000153, 0x9C},                               // U+0153 oe
        {0x10000E4, 0xE4},                               // U+00E4 as a Unicode keysym
        {0x1000416, 0},                                  // Cyrillic: not in the code page
        {0xFFB5, '5'},                                   // keypad 5
        {0xFF0D, 0},                                     // Return types through its key, not here
        {0x81, 0},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(static_cast<unsigned char>(Cp1252OfKeysym(c.Keysym)), c.Char)
            << std::hex << "keysym 0x" << c.Keysym;
}

} // namespace
