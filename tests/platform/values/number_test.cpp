/*
 * Checks how amounts are rounded, compared, written and read, first as doubles and then as
 * Decimal. The common rule for doubles is that only 15 significant digits count: whatever binary
 * arithmetic leaves beyond them must change neither a rounding nor a comparison. Fixed tables
 * cover the edges, and a seeded random run compares the double functions with whole-number
 * arithmetic.
 */
#include "platform/values/number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "platform/values/decimal.h"

namespace rqau {
namespace {

// The double nearest to 1.005 lies just below it, yet must round up to 1.01, while
// 1.00499999999999 differs within its 15 digits and must go down. Units need not be powers of ten:
// 1025 is 20.5 units of 50, so it becomes 21 × 50 = 1050. Unit 0 leaves the value as it is.
TEST(Rounding, TakesHalvesAwayFromZeroAsDecimalsDo) {
    const struct {
        double value, unit, rounded;
    } cases[] = {
        {1.005, 0.01, 1.01},
        {2.675, 0.01, 2.68},
        {1.00499999999999, 0.01, 1},
        {0.5, 1, 1},
        {2.5, 1, 3},
        {0.49999999999999994, 1, 1},  // a half in its 15 digits
        {1'234'550, 100, 1'234'600},
        {1'234'549.99, 100, 1'234'500},
        {1'000'000 * 1.0005, 1000, 1'001'000},
        {1025, 50, 1050},
        {0.45, 0.3, 0.6},
        {3.75, 2.5, 5},
        {123'456'789'012'345, 1, 123'456'789'012'345},
        {1e300, 0.01, 1e300},
        {1e-300, 1, 0},
        {7.25, 0, 7.25},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(round_to(c.value, c.unit), c.rounded) << c.value << " to " << c.unit;
        EXPECT_EQ(round_to(-c.value, c.unit), -c.rounded) << -c.value << " to " << c.unit;
    }
    // -0.0 equals 0 in the comparisons above, so the sign of a zero needs a check of its own.
    EXPECT_FALSE(std::signbit(round_to(-0.2)));
}

// Salary × (1 + percent) is worked out in binary, as a procedure would, and in whole numbers.
TEST(Rounding, AgreesWithExactArithmeticOnIncreases) {
    std::mt19937_64 random(1);
    int halves = 0;
    for (int i = 0; i < 100'000; ++i) {
        const long long salary = static_cast<long long>(random() % 400'000) * (i % 2 ? 50 : 1);
        const long long basis_points = static_cast<long long>(random() % 600) * 5;
        const long long exact = salary * (10'000 + basis_points);  // in ten-thousandths
        const double binary = salary * (1 + basis_points / 100.0 / 100);
        // 100 ten-thousandths are 0.01, the unit for two decimals; each step to fewer decimals
        // makes it ten times larger. A salary of 1000 plus 5 basis points is 10'005'000, a half at
        // unit 10'000: adding 5'000, dividing and multiplying give 10'010'000, that is 1001.
        long long unit = 100;
        for (int decimals = 2; decimals >= -3; --decimals, unit *= 10) {
            halves += exact % unit == unit / 2;
            const long long rounded = (exact + unit / 2) / unit * unit;  // to the unit, halves up
            ASSERT_EQ(round_decimals(binary, decimals), rounded / 10'000.0)
                << salary << " + " << basis_points << " to " << decimals;
        }
        ASSERT_EQ(whole_part(binary), exact / 10'000) << salary << " + " << basis_points;
        ASSERT_EQ(compare_amounts(binary, exact / 10'000.0), 0);
    }
    // Makes sure that the run met enough exact halves, the cases in which binary noise would tip
    // the result.
    EXPECT_GT(halves, 1000);
}

TEST(Amounts, DifferInTheFifteenthDigitButNotBeyond) {
    EXPECT_EQ(compare_amounts(0.1 + 0.2, 0.3), 0);
    EXPECT_EQ(compare_amounts(9.99999999999998, 9.99999999999999), -1);
    EXPECT_EQ(compare_amounts(-1.00000000000001, -1.00000000000002), 1);
    // The tolerance is relative: even a tiny amount differs from zero.
    EXPECT_EQ(compare_amounts(1e-20, 0), 1);
    // The product is slightly above -29 in binary, so plain truncation would give -28. Real
    // fractions are cut towards zero, and values too large for the type stop at its maximum.
    EXPECT_EQ(to_long(-0.29 * 100), -29);
    EXPECT_EQ(to_long(-1.9), -1);
    EXPECT_EQ(to_long(1e12), 2'147'483'647);
}

TEST(Amounts, AreWrittenWithoutExponentOrNoise) {
    EXPECT_EQ(plain(300000.0), "300000");
    EXPECT_EQ(plain(-980500.5), "-980500.5");
    EXPECT_EQ(plain(0.1 + 0.2), "0.3");
    EXPECT_EQ(plain(1e20), "100000000000000000000");
    EXPECT_EQ(plain(1.5e-7), "0.00000015");
    EXPECT_EQ(plain(-0.0), "0");
    EXPECT_EQ(fixed(980500.5, 2, ','), "980500,50");
    EXPECT_EQ(fixed(999.995, 2), "1000.00");
    EXPECT_EQ(fixed(-0.004, 2), "0.00");
    EXPECT_EQ(fixed(-2.5, 0), "-3");
}

TEST(Amounts, AreReadFromWellFormedTextOnly) {
    EXPECT_EQ(to_number("  -12.50 "), -12.5);
    EXPECT_EQ(to_number("+.5"), 0.5);
    EXPECT_EQ(to_number("007"), 7);
    EXPECT_EQ(to_number("1.5E+6"), 1'500'000);
    for (const char* text :
         {"", " ", "12a", "1,500", "1 2", "--1", "+-1", ".", "nan", "inf", "1e999"}) {
        // parse_number tells unreadable text from a real zero, whereas Decimal::from_text gives 0
        // for both.
        EXPECT_EQ(parse_number(text), std::nullopt) << text;
        EXPECT_EQ(Decimal::from_text(text), 0) << text;
    }
}

TEST(DecimalTest, SumsExactlyBeyondFifteenDigits) {
    Decimal sum = Decimal::from_text("1234567890123456789012.01");
    // Each 0.1 must count as the decimal 0.1 and not as its binary neighbour, so that ten of them
    // add exactly 1 to a number of 24 digits.
    for (int i = 0; i < 10; ++i) sum += 0.1;
    EXPECT_EQ(sum.plain(), "1234567890123456789013.01");
    EXPECT_EQ((-sum).fixed(1, ','), "-1234567890123456789013,0");
    EXPECT_EQ(Decimal::from_text("-1.5e3"), -1500);
}

TEST(DecimalTest, QuotientsThatDoNotEndDecideNothing) {
    for (int salary = 1'000'001; salary < 1'000'200; salary += 2) {
        // Half of an odd salary ends in .5, but the division by 30 may leave it a trace lower.
        // 1'000'001 gives 500'000.5 and must still round up to 500'001.
        ASSERT_EQ((Decimal(salary) / 30 * 15).round_to(1), salary / 2 + 1);
        ASSERT_EQ((Decimal(salary) / 7 * 7).whole_part().to_double(), salary);
        ASSERT_EQ(Decimal(salary) / 3 * 3, salary);
    }
    EXPECT_EQ(Decimal(5) / 0, 0);
}

}  // namespace
}  // namespace rqau
