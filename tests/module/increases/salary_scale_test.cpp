/*
 * Checks the salary that results from an increase and a monthly minimum or maximum, applied in
 * either order. One table covers the order, the limits and the rounding; a second test covers a
 * cycle that cannot convert the limits.
 */
#include "module/increases/salary_scale.h"

#include <gtest/gtest.h>

namespace rqau::increases {
namespace {

constexpr PayCycle kFortnight{240, 8, 15};

TEST(SalaryScaleTest, AppliesTheIncreaseAndTheLimitInTheOrderAsked) {
    // The terms are the monthly minimum, the monthly maximum, whether the increase is money or a
    // percentage, and its amount. "D" limits after the increase: 400,000 + 40,000 is lifted to
    // 500,000. "A" limits first, but the percentage is still taken from the current salary:
    // 500,000 + 40,000 = 540,000, not 550,000.
    const struct {
        double current;
        ScaleTerms terms;
        const char* limit;
        const char* order;
        double expected;
    } cases[] = {
        {400'000, {1'000'000, 0, false, 10}, "Mi", "D", 500'000},
        {400'000, {1'000'000, 0, false, 10}, "Mi", "A", 540'000},
        {400'000, {1'000'000, 0, false, 10}, "No", "D", 440'000},
        {440'000, {0, 900'000, true, 20'000}, "Ma", "D", 450'000},
        {440'000, {0, 900'000, true, 20'000}, "Ma", "A", 460'000},
        {600'000, {0, 900'000, false, 10}, "Ma", "D", 450'000},
        {600'000, {0, 900'000, false, 10}, "Ma", "A", 510'000},
        {600'000, {0, 900'000, false, 10}, "Mi", "D", 660'000},
        // A maximum of 0 gives no salary, in either order.
        {440'000, {0, 0, false, 10}, "Ma", "A", 0},
        {440'000, {0, 0, false, 10}, "Ma", "D", 0},
        {0, {1'000'000, 0, false, 10}, "N", "D", 0},
        {0, {1'000'000, 0, false, 10}, "Mi", "D", 500'000},
        {100, {0, 0, true, -200}, "N", "D", 0},
        // Whole pesos at every step, and more than nine digits.
        {1'005, {0, 0, false, 10}, "N", "D", 1'106},
        {1'000.5, {0, 0, true, 0.5}, "N", "D", 1'002},
        {100, {1'001, 0, true, 0.5}, "Mi", "A", 502},
        {2e9, {0, 0, false, 10}, "N", "D", 2.2e9},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(
            CALCULAR_SALARIO(c.current, c.terms, Adjustment::of(c.limit, c.order), kFortnight),
            c.expected)
            << c.current << " " << c.limit << " " << c.order;
    }
}

TEST(SalaryScaleTest, OnlyALimitInUseNeedsTheCycle) {
    const ScaleTerms terms{1'000, 5'000, false, 10};
    // With 0 hours a month the limits cannot be converted, so there is no result instead of an
    // unlimited salary.
    const PayCycle without_hours{0, 8, 15};
    EXPECT_EQ(CALCULAR_SALARIO(1'000, terms, Adjustment::of("No", "D"), without_hours), 1'100);
    EXPECT_EQ(CALCULAR_SALARIO(1'000, terms, Adjustment::of("Mi", "D"), without_hours),
              std::nullopt);
}

}  // namespace
}  // namespace rqau::increases
