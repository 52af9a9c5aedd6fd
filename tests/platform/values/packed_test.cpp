/*
 * Checks a record of fixed layout whose fields are bound to ordinary variables: unpack() fills the
 * variables from bytes, pack() builds the bytes from them, and set() writes one field from text by
 * its name. The tests share one sample record of 30 bytes and take it as the expected result in
 * both directions. GoogleTest builds the fixture anew for each test, so no values carry over.
 */
#include "platform/values/packed.h"

#include <gtest/gtest.h>

#include "platform/values/failure.h"

namespace rqau {
namespace {

using namespace std::string_literals;

class PackedTest : public testing::Test {
protected:
    Text<4> kind;
    VarText<3> code;
    Date from, paid;
    int flag = 0;
    int days = 0;
    double amount = 0;
    // The record works on the variables above, which are declared first so that they exist before
    // it and outlive it.
    PackedRecord record{packed::text("IN:TIPO", kind),     packed::cstring("IN:COD", code, 4),
                        packed::digits("IN:F_D", from, 6), packed::filler(1),
                        packed::byte("IN:IND", flag),      packed::int16("IN:DIAS", days),
                        packed::real("IN:VALOR", amount),  packed::date("IN:F_P", paid)};
    // The text is in Windows-1252 and the numbers are little-endian: FE FF is -2, and 07 03 E9 07
    // is day 7, month 3, year 0x07E9 = 2025. The s suffix keeps the zero bytes, at the first of
    // which a plain C string would end.
    const std::string bytes =
        "A\xF1o 7\0\0\0"
        "81884  \xC8\xFE\xFF"
        "\0\0\0\0\0\0\xF8\x3F\x07\x03\xE9\x07"s;
};

TEST_F(PackedTest, PacksAndUnpacksByteForByte) {
    record.unpack(bytes + "more");
    EXPECT_EQ(kind, "Año");
    EXPECT_EQ(code.str(), "7");
    EXPECT_EQ(from, Date::from(2025, 3, 7));
    EXPECT_EQ(flag, 200);
    EXPECT_EQ(days, -2);
    EXPECT_EQ(amount, 1.5);
    EXPECT_EQ(paid, from);
    EXPECT_EQ(record.pack(), bytes);
}

TEST_F(PackedTest, MakesUpNoNumbersForARecordThatEndsEarly) {
    // The second text has the full 15 + 1 + 14 = 30 bytes but only padding where the last numbers
    // belong. The third stops after 17 bytes, halfway through the int16. The full record is
    // unpacked first, so that values left over from it would show.
    for (const std::string& text :
         {"Añ"s, pad("A", 15) + '\0' + pad("", 14), bytes.substr(0, 17)}) {
        record.unpack(bytes);
        record.unpack(text);
        EXPECT_EQ(days, 0);
        EXPECT_EQ(amount, 0);
        EXPECT_TRUE(paid.blank());
    }
}

TEST_F(PackedTest, SetsFieldsByNameAndRefusesWhatDoesNotFit) {
    // The prefix before the colon may be left out and case does not matter. A date may also come
    // as its day number, 81884.
    const std::pair<const char*, const char*> good[] = {
        {"IN:TIPO", "Año"}, {"cod", "7"},     {"F_D", "2025-03-07"}, {"IND", "200"},
        {"DIAS", "-2"},     {"VALOR", "1.5"}, {"F_P", "81884"}};
    // 9999-01-01 is a valid date, but its day number has seven digits and the field holds six. The
    // arrow does not exist in Windows-1252.
    const std::pair<const char*, const char*> bad[] = {{"TIPO", "Cinco"},
                                                       {"TIPO", "→"},
                                                       {"COD", "1234"},
                                                       {"F_D", "9999-01-01"},
                                                       {"F_D", "07.03.2025"},
                                                       {"F_P", "2025-02-30"},
                                                       {"IND", "256"},
                                                       {"IND", "-1"},
                                                       {"DIAS", "1.5"},
                                                       {"DIAS", "40000"},
                                                       {"VALOR", "1,5"},
                                                       {"OTRO", "1"},
                                                       {"", "1"}};
    for (const auto& [name, text] : good) record.set(name, text);
    for (const auto& [name, text] : bad) EXPECT_THROW(record.set(name, text), Failure) << text;
    // A refused value must also leave the field as it was.
    EXPECT_EQ(record.pack(), bytes);
}

}  // namespace
}  // namespace rqau
