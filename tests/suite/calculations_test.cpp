/*
 * Checks three calculations of the payroll: the check digit of a tax number, an amount written out
 * in Spanish, and dates counted in months of thirty days. They are free functions without shared
 * state, so each test is a list of inputs with results that can be worked out by hand.
 */
#include "suite/liquidation/calculations.h"

#include <gtest/gtest.h>

#include "platform/values/failure.h"

namespace rqau {
namespace {

TEST(CheckDigit, IsThatOfTheTaxNumber) {
    EXPECT_EQ(DIGITODV("800026452"), "0");
    // From the right, 4×3 + 7×13 + 9×17 + 4×19 + 2×23 + 8×41 = 706, which leaves 2 when divided by
    // 11, and 11 - 2 = 9. A remainder of 0 or 1 is itself the digit. Points and blanks are
    // skipped, and a digit after the dash is not counted.
    EXPECT_EQ(DIGITODV("800249704   "), "9");
    EXPECT_EQ(DIGITODV("800.249.704-9"), "9");
    EXPECT_EQ(DIGITODV("4"), "1");                // 4 × 3 leaves 1
    EXPECT_EQ(DIGITODV("100000000000000"), "6");  // 71 leaves 5
}

TEST(AmountInWords, IsCorrectSpanish) {
    // Rounding to centavos comes before the wording, so 999'999.995 becomes a full million. "De"
    // appears only when pesos directly follows millones or billón. Large numbers use the long
    // scale: 1e9 is a thousand millions and 1e12 one billón.
    const std::pair<double, const char*> cases[] = {
        {0, "cero pesos"},
        {1, "un peso"},
        {100, "cien pesos"},
        {101, "ciento un pesos"},
        {1016, "mil dieciséis pesos"},
        {21'000, "veintiún mil pesos"},
        {100'731, "cien mil setecientos treinta y un pesos"},
        {980'500.5, "novecientos ochenta mil quinientos pesos con cincuenta centavos"},
        {999'999.995, "un millón de pesos"},
        {1'001'000, "un millón mil pesos"},
        {21'000'000.01, "veintiún millones de pesos con un centavo"},
        {1e9, "mil millones de pesos"},
        {2'001'000'040, "dos mil un millones cuarenta pesos"},
        {1e12, "un billón de pesos"},
        {-22, "menos veintidós pesos"},
    };
    for (const auto& [amount, text] : cases) EXPECT_EQ(MONTOESC(amount, "P"), text);
    // Without the currency no noun follows, so the number ends in veintiuno, not veintiún.
    EXPECT_EQ(MONTOESC(21'021, ""), "veintiún mil veintiuno");
    EXPECT_EQ(MONTOESC(31, ""), "treinta y uno");
    EXPECT_THROW(MONTOESC(1e18, "P"), Failure);
}

TEST(CommercialDate, CountsInMonthsOfThirtyDays) {
    const struct {
        const char* from;
        const char* sign;
        int days;
        const char* to;
    } cases[] = {
        {"2025-01-15", "+", 30, "2025-02-15"},
        {"2025-02-15", "+", 30, "2025-03-15"},
        {"2025-01-30", "+", 1, "2025-02-01"},
        {"2025-01-31", "+", 1, "2025-02-01"},
        {"2025-01-31", "+", 0, "2025-01-31"},
        {"2025-01-30", "+", 30, "2025-02-28"},
        {"2025-02-28", "+", 1, "2025-03-01"},
        {"2024-02-28", "+", 1, "2024-02-29"},
        {"2025-03-07", "+", 360, "2026-03-07"},
        {"2025-01-01", "-", 1, "2024-12-30"},
        {"2025-03-01", "-", 1, "2025-02-28"},
        {"2025-03-07", "-", 2'000'000'000, ""},
        {"9999-12-30", "+", 1, ""},
        {"", "+", 1, ""},
    };
    for (const auto& c : cases) {
        const Date from = Date::from_iso(c.from).value_or(Date());
        EXPECT_EQ(O_FCHCOMERCIAL(from, c.days, c.sign).iso(), c.to) << c.from << c.sign << c.days;
    }
}

}  // namespace
}  // namespace rqau
