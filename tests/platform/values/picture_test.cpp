/*
 * Checks Picture, which turns values into text of a given layout and typed text back into values.
 * Formatting and parsing have a table each, because they differ in strictness: format() shows a
 * number even if it is too wide, while parse() refuses input that does not fit. The last test
 * covers pictures that are themselves malformed.
 */
#include "platform/values/picture.h"

#include <gtest/gtest.h>

#include "platform/values/failure.h"

namespace rqau {
namespace {

Date march_7() {
    return Date::from(2025, 3, 7);
}

TEST(PictureTest, Formats) {
    // Grouping commas give way when room is short: 1'500'000 would need 12 characters with them,
    // so @n10.2 drops them. If the digits alone are still too many, the text grows past its width
    // and no digit is lost. A leading zero in the width fills with zeros and leaves out the
    // commas, and a trailing b shows zero as blanks. Time 1 is midnight, since 0 means no time.
    const struct {
        const char* picture;
        Value value;
        const char* shown;
    } cases[] = {
        {"@n13.2", 1'234'567.5, " 1,234,567.50"},
        {"@n10.2", 1.005, "      1.01"},
        {"@n10.2", 1'500'000, "1500000.00"},
        {"@n10.2", 15'000'000, "15000000.00"},
        {"@n-7.2", -0.001, "   0.00"},
        {"@n-9.2", -123, "  -123.00"},
        {"@n-19.6", -1234.5, "      -1,234.500000"},
        {"@n18", -42'000.5, "           -42,001"},
        {"@n015.2", 1'234'567.5, "000001234567.50"},
        {"@n015.2", -42.5, "-00000000042.50"},
        {"n012", 202'500'000'017, "202500000017"},
        {"@N02", 3, "03"},
        {"@N_2", "01", " 1"},
        {"@N4", "2026", "2026"},
        {"@n12.2b", 0, "            "},
        {"@n3", 0, "  0"},
        {"@s4", "Muñoz", "Muño"},
        {"@S4", "ñ", "ñ   "},
        {"@D6.", march_7(), "07.03.2025"},
        {"@d06", march_7().number(), "07/03/2025"},
        {"@D10", march_7(), "2025/03/07"},
        {"@D12", Date::last(), "99991231"},
        {"d6.", Date(), "          "},
        {"@t4.", time_of_day(9, 5, 3, 99), "09.05.03"},
        {"@T4", 1, "00:00:00"},
        {"@T4b", 0, "        "},
        {"@T6", time_of_day(0, 30), "12:30:00AM"},
        {"@T6", time_of_day(13, 0, 9), "01:00:09PM"},
    };
    for (const auto& c : cases) EXPECT_EQ(format(c.value, c.picture), c.shown) << c.picture;
}

TEST(PictureTest, ParsesWhatIsTypedOrRefusesIt) {
    constexpr auto kRefused = std::nullopt;
    // A comma must separate thousands, so 1,5 is refused and not taken for 1.5 or 15. Extra
    // decimals are rounded and long text is cut, but a number that is too wide or has an
    // unexpected minus is refused. Years of two digits may fall in either century: 25 is 2025 and
    // 99 is 1999. A date of separators alone is blank, not an error.
    const struct {
        const char* picture;
        const char* typed;
        std::optional<Value> value;
    } cases[] = {
        {"@n13.2", " 1,234,567.50", 1'234'567.5},
        {"@n13.2", "2.675", 2.68},
        {"@n13.2", "", 0},
        {"@n13.2", "1,5", kRefused},
        {"@n13.2", "1.500.000", kRefused},
        {"@n13.2", "1.500,000", kRefused},
        {"@n13.2", "1e3", kRefused},
        {"@n13.2", "-5", kRefused},
        {"@n-7.2", "-5", -5},
        {"@n4", "2026", 2026},
        {"@n3", "1000", kRefused},
        {"@s3", " año", " añ"},
        {"@d6.", "07.03.2025", march_7()},
        {"@d6.", "7/3/25", march_7()},
        {"@d6.", "07032025", march_7()},
        {"@d6.", "2025-03-07", march_7()},
        {"@d6.", "311299", Date::from(1999, 12, 31)},
        {"@d6.", "  .  .    ", Date()},
        {"@d6.", "29.02.2025", kRefused},
        {"@d6.", "7.3", kRefused},
        {"@d6.", "7.3.202", kRefused},
        {"@D12", "20250307", march_7()},
        {"@t4.", "09.05.03", time_of_day(9, 5, 3)},
        {"@T6", "12:30 am", time_of_day(0, 30)},
        {"@T4", "24:00", kRefused},
    };
    for (const auto& c : cases) EXPECT_EQ(Picture(c.picture).parse(c.typed), c.value) << c.typed;
}

TEST(PictureTest, RefusesWhatIsNoPicture) {
    // @n2.2 leaves no room for the point beside its two decimals, and @d12. asks for a separator
    // in a layout that has none.
    for (const char* text :
         {"@", "@n", "@s0", "@n5x", "@n2.2", "@d7", "@d12.", "fecha", "n55052052"}) {
        EXPECT_FALSE(Picture::read(text)) << text;
    }
    EXPECT_THROW(format(1, "@x"), Failure);
}

}  // namespace
}  // namespace rqau
