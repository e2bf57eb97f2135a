/*
 * Looks up the two converters registered for the font charset type and checks both directions,
 * including that the reverse one returns false for a number that has no identifier.
 */
#include <gtest/gtest.h>

#include "classes/Reader.h"
#include "graphics/Graphics.h"

// Every form of the platform stores its fonts' charsets by identifier.
TEST(IntegerConsts, CharsetsReadAndWriteByIdentifier) {
    PTypeInfo charset = TypeInfoTFontCharset();
    TIdentToInt toInt = FindIdentToInt(charset);
    TIntToIdent toIdent = FindIntToIdent(charset);
    ASSERT_TRUE(toInt && toIdent);
    // Starts at a value the converter must overwrite to give 1.
    int32_t value = -1;
    EXPECT_TRUE(toInt("DEFAULT_CHARSET", value));
    EXPECT_EQ(value, 1);
    std::string ident;
    EXPECT_TRUE(toIdent(0, ident));
    EXPECT_EQ(ident, "ANSI_CHARSET");
    EXPECT_FALSE(toIdent(5, ident)) << "no identifier: written as a number";
}
