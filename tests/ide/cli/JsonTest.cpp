#include <gtest/gtest.h>

#include "Json.h"

// Texts are Windows-1252 bytes; what kvride prints as JSON must be valid Unicode text.
TEST(Json, QuotesEightBitTextAsUnicodeEscapes) {
    struct Case {
        std::string text;
        const char* json;
    } cases[] = {
        {"plain", "\"plain\""},
        {"a\"b\\c", "\"a\\\"b\\\\c\""},
        {"line\r\nnext\t", "\"line\\r\\nnext\\t\""},
        {"\x01", "\"\\u0001\""},
        {"caf\xE9", "\"caf\\u00e9\""},
        {"\x80 \x93quoted\x94", "\"\\u20ac \\u201cquoted\\u201d\""},
        {"\x81", "\"\\u0081\""},
        {"\xFF", "\"\\u00ff\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JsonQuote(c.text), c.json) << c.text;
    EXPECT_EQ(TJson(static_cast<const char*>(nullptr)).Dump(0), "\"\"");
}
