/*
 * Checks text of limited width, its comparison and case folding, the conversion between UTF-8 and
 * Windows-1252, and the assignment of loosely typed values to variables. Widths count characters
 * and not bytes, which is why so many cases contain ñ. The encoding test takes iconv as its
 * independent reference.
 */
#include "platform/values/text.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include "platform/values/encoding.h"
#include "platform/values/value.h"

namespace rqau {
namespace {

TEST(TextTest, CutsByCharactersAndKeepsItsOwnWidth) {
    Text<4> fixed = "Muñoz";
    EXPECT_EQ(fixed.str(), "Muño");
    const VarText<6> varying = "ña    y";
    EXPECT_EQ(varying.str(), "ña    ");
    // Assigning through the base class must still respect the width of the target, 4, and not take
    // over the 6 of the source.
    static_cast<TextBase&>(fixed) = varying;
    EXPECT_EQ(fixed.str(), "ña");
    EXPECT_EQ(fixed.padded(), "ña  ");
    // Appending starts after the last character that is not blank, giving ñañaña, cut to ñaña.
    // sub() counts from 1 and stops at the end of the text.
    fixed += "ñaña";
    fixed = sub(fixed, 2, 9);
    EXPECT_EQ(fixed.str(), "aña");
    EXPECT_EQ(sub("año", 5, 2), "");
}

TEST(TextTest, TrailingBlanksNeverCountButLeadingOnesAndCaseDo) {
    EXPECT_EQ(VarText<4>("01  "), Text<2>("01"));
    EXPECT_EQ(compare_text("A", "A  "), 0);
    EXPECT_LT(Text<2>(" 1"), "01");
    EXPECT_LT(Text<4>("100"), "1000");
    // The order is that of text, not of numbers.
    EXPECT_LT(Text<4>("1000"), "300");
    EXPECT_LT(Text<4>("N"), "Nñ");
    EXPECT_NE(Text<1>("a"), "A");
}

TEST(TextTest, FoldsTheCaseOfSpanishLetters) {
    // ÷ and × lie among the accented letters, 32 apart like a small letter and its capital, and
    // the brackets border on z and Z. A folding by ranges alone would change them.
    EXPECT_EQ(upper("Cumpleaños áéíóúü ÷ ¿z{"), "CUMPLEAÑOS ÁÉÍÓÚÜ ÷ ¿Z{");
    EXPECT_EQ(lower("AÑO ÁÉÍÓÚÜ × €@["), "año áéíóúü × €@[");
    EXPECT_TRUE(same_text("Cumpleaños ", "CUMPLEAÑOS"));
    EXPECT_FALSE(same_text("Nomina", "Nómina"));
}

TEST(Encoding, AgreesWithIconvAndLosesNoByte) {
    const iconv_t converter = iconv_open("UTF-8", "WINDOWS-1252");
    int assigned = 0;
    for (int code = 0; code < 256; ++code) {
        std::string byte(1, static_cast<char>(code));
        // This comes before the iconv check, so it also covers the five bytes that Windows-1252
        // leaves unassigned and iconv rejects.
        EXPECT_EQ(to_windows_1252(from_windows_1252(byte)), byte) << code;
        char utf8[4];
        char* in = byte.data();
        char* out = utf8;
        std::size_t in_left = 1;
        std::size_t out_left = sizeof utf8;
        if (iconv(converter, &in, &in_left, &out, &out_left) != 0) continue;
        EXPECT_EQ(from_windows_1252(byte), std::string(utf8, out)) << code;
        ++assigned;
    }
    iconv_close(converter);
    EXPECT_EQ(assigned, 251);
    EXPECT_EQ(to_windows_1252("a→b\xC3"), "a?b?");
    EXPECT_FALSE(is_utf8("Mu\xF1oz"));
}

TEST(Encoding, AnExcerptIsShortAndHoldsNoRawByte) {
    // The width counts characters before they are escaped: the fourth case has 4 of them and shows
    // 10 with a width of 9. U+0085 is valid UTF-8 but a control character, so it appears as a code
    // point and not as bytes.
    const struct {
        std::string text;
        int width;
        std::string shown;
    } cases[] = {{"", 3, ""},
                 {"ñan", 3, "ñan"},
                 {"ñandú", 3, "ñan…"},
                 {"a\tb\x7F", 9, "a\\x09b\\x7F"},
                 {"Mu\xF1oz\xC3", 9, "Mu\\xF1oz\\xC3"},
                 {"\xC2\x85€", 9, "\\u0085€"}};
    for (const auto& [text, width, shown] : cases) EXPECT_EQ(excerpt(text, width), shown) << text;
}

TEST(ValueRefTest, ConvertsToTheKindOfItsVariable) {
    const Date day = Date::from(2025, 3, 7);
    Text<3> text;
    int whole = 0;
    double real = 0;
    Date date;
    const struct {
        ValueRef variable;
        Value given, held;
    } cases[] = {
        {text, 1234.5, "123"},         {text, {}, ""},       {whole, " 12.9", 12},
        {whole, 0.29 * 100, 29},       {whole, day, 81'884}, {real, "abc", 0},
        {date, "20250307", day},       {date, "81884", day}, {date, "ninguna", Date()},
        {date, DateTime{day, 5}, day},
    };
    for (const auto& c : cases) {
        c.variable.set(c.given);
        EXPECT_EQ(c.variable.get(), c.held) << c.given;
    }
    EXPECT_NE(Value("1"), Value(1));
    EXPECT_NE(Value(), Value(""));
    // This is 2^53 + 1, which a double cannot hold, so the digits must not pass through one.
    EXPECT_EQ(Value("9007199254740993").integer(), 9'007'199'254'740'993);
}

}  // namespace
}  // namespace rqau
