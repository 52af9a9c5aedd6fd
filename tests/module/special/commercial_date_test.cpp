/*
 * Drives the date window with a typed start date, day count and sign, and checks the final date it
 * shows.
 */
#include "support/procedure_test.h"

namespace rqau {
namespace {

class CommercialDateTest : public test::ProcedureTest {};

TEST_F(CommercialDateTest, CountsInMonthsOfThirtyDaysInEitherDirection) {
    auto& window = open("Rqau:ProbO_Fcomercila").press("?Button4");
    EXPECT_EQ(window.text("?LOC:FECHA_FINAL"), "08.12.2024");  // 89 days before 07.03.2025

    window.type("?Loc:FechaInicial", "15.01.2025").type("?loc:Dias", "45");
    window.choose("?LOC:SIGNO", "+").press("?Button4");
    // 30 days reach 15.02 and 15 more 30.02, which becomes the month's last day.
    EXPECT_EQ(window.text("?LOC:FECHA_FINAL"), "28.02.2025");
    EXPECT_THAT(log(), IsEmpty());
    EXPECT_FALSE(log_shown());
}

}  // namespace
}  // namespace rqau
