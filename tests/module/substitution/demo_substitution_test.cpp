/*
 * Runs the employer substitution from the main menu over two filled demo companies and compares
 * both databases afterwards. The origin's totals are read before the run, because the run retires
 * the employees they are filtered by.
 */
#include "suite/demo/demo.h"
#include "two_companies_test.h"

namespace rqau::substitution {
namespace {

class DemoSubstitutionTest : public TwoCompaniesTest {};

TEST_F(DemoSubstitutionTest, FromTheMenuTheWholeCompanyMovesToTheSecond) {
    demo::fill_main_company(origin, 30);
    demo::fill_second_company(destination, 30);
    clock.set(Date::from(2026, 12, 20));
    // The same filter serves both sides: the moved employees arrive in the destination still
    // active, while in the origin it would match nobody after the run.
    const std::string active = " AND EMPLEADO IN (SELECT EMPLEADO FROM EMP WHERE ESTADO <> 'R')";
    const std::string totals =
        "SELECT EMPLEADO, CONCEPTO, ANO, MES, PERIODO, VALOR FROM ACU"
        " WHERE EMPLEADO BETWEEN '100001' AND '100030'" +
        active + " ORDER BY EMPLEADO, CONCEPTO, ANO, MES, PERIODO";
    const test::RowList moving = query(totals);
    ASSERT_THAT(moving, Not(IsEmpty()));
    const auto before = other.snapshot();

    open("Rqaum:TreeApp").press("?Button7").pick("?LIST1", "Sustitucion Patronal");
    desktop.type("?LOC:CIAHASTA", "02").type("?GLO:E_D", "100001").type("?GLO:E_H", "100030");
    desktop.tick("?LOC:GENNVS").press("?Button4");

    EXPECT_THAT(messages(), ElementsAre(StartsWith("Termino de grabar datos"),
                                        "Proceso de sustitucio Finalizado 100001 al 100030"));
    EXPECT_EQ(other.query(totals), moving);
    EXPECT_EQ(count("EMP WHERE ESTADO <> 'R'"), 0);
    // Rows may be added in the destination, but only CNS, which holds the counters, may lose one.
    EXPECT_THAT(other.snapshot().changes_since(before),
                Each(testing::AnyOf(StartsWith("+"), StartsWith("-CNS"))));
}

}  // namespace
}  // namespace rqau::substitution
