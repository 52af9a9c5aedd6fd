/*
 * Stores time away on both sides of 3 to 11 May and checks that just the days inside are counted,
 * ends included. O_RSTVAC takes no employee: it counts what O_VACACI last loaded for the one in
 * the EMP buffer, so that call comes first.
 */
#include "suite/liquidation/time_away.h"

#include "support/procedure_test.h"

namespace rqau {
namespace {

using TimeAwayTest = test::ProcedureTest;

Date may(int day) {
    return Date::from(2025, 5, day);
}

TEST_F(TimeAwayTest, CountsOnlyWhatFallsInTheRange) {
    company.hire("100")
        .has("APE", {{"F_INI", may(1)}, {"F_FIN", may(4)}, {"HORAS", 20}})
        .has("APE", {{"F_INI", may(10)}})
        .has("INE", {{"F_INI", may(8)}, {"F_FIN", may(20)}})
        .has("VAC", {{"F_SAL_R", may(1)}, {"F_REG_R", may(6)}})
        .has("VAC", {{"F_SAL_P", may(7)}});
    company.hire("200").has("INE", {{"F_INI", may(1)}, {"F_FIN", may(31)}});

    // The 20 hours over 1 to 4 May are 5 a day, and the 3rd and 4th fall inside. The row without
    // an end or hours counts as one day of 8.
    EXPECT_EQ(O_RSTAUS(ctx, "100", may(3), may(11)), 2 * 5 + 8);
    // From the 8th to the 11th; the rest of the row lies past the range.
    EXPECT_EQ(O_RSTINC(ctx, "100", may(3), may(11)), 4);

    std::vector<Vacation> vacations;
    table<dat::EMP>().EMPLEADO = "100";
    O_VACACI(ctx, vacations);
    // The 3rd, 4th and 5th: the day of return, the 6th, is not counted, and the row with only
    // F_SAL_P adds nothing.
    EXPECT_EQ(O_RSTVAC(ctx, may(3), may(11)), 3);
    table<dat::EMP>().EMPLEADO = "200";
    O_VACACI(ctx, vacations);
    // Loading employee 200, who has no VAC rows, must leave nothing of the vacations of 100.
    EXPECT_EQ(O_RSTVAC(ctx, may(3), may(11)), 0);
}

}  // namespace
}  // namespace rqau
