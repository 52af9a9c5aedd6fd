/*
 * Tests the marking of employees through IND_P_LIQ, one at a time in Pau0801 and all together in
 * Pau0802. The fixture hides the retired employee 300 with FILTRO_SELF, which limits the list of
 * the first window but not the reach of the second.
 */
#include "support/procedure_test.h"

namespace rqau {
namespace {

class ModerationTest : public test::ProcedureTest {
protected:
    ModerationTest() {
        company.hire("100").named("Vega", "Luis");
        company.hire("200").named("Rojas", "Ana");
        company.hire("300").named("Mora", "Eva").retired(Date::from(2024, 6, 30));
        glo.FILTRO_SELF = "EMP.EMPLEADO <> '300'";
    }
    test::RowList marked() { return query("SELECT EMPLEADO FROM EMP WHERE IND_P_LIQ = '1'"); }
};

TEST_F(ModerationTest, MarksAndUnmarksTheHighlightedEmployeeOfThoseTheUserSees) {
    open("Pau0801").tab("?Tab:2");
    EXPECT_THAT(desktop.column("?Browse:1", 1), ElementsAre("Rojas Ana", "Vega Luis"));

    desktop.select("?Browse:1", "200").press("?Button4");
    EXPECT_THAT(marked(), Rows({{"200"}}));
    EXPECT_THAT(desktop.column("?Browse:1", 4), ElementsAre("1", ""));

    desktop.press("?Button5");
    EXPECT_THAT(marked(), IsEmpty());
    database.reset_counts();
    // He is unmarked already, so pressing again must not write.
    desktop.press("?Button5");
    EXPECT_EQ(database.counts().writes, 0);
}

TEST_F(ModerationTest, AnEmptyListMarksNobody) {
    glo.FILTRO_SELF = "EMP.EMPLEADO = 'nadie'";
    open("Pau0801").press("?Button4");
    EXPECT_THAT(marked(), IsEmpty());
}

TEST_F(ModerationTest, TheGlobalMarkingTakesEverybodyOrNobody) {
    open("Pau0802");
    // Three employees are to be marked; when the third write fails, the earlier ones must be
    // undone.
    database.fail_write(3);
    desktop.press("?Button4");
    EXPECT_THAT(halts(), SizeIs(1));
    EXPECT_THAT(marked(), IsEmpty());

    EXPECT_FALSE(desktop.press("?Button4").is_open());
    // The third is 300, marked although retired and filtered out.
    EXPECT_THAT(marked(), SizeIs(3));

    execute("DELETE FROM EMP");
    EXPECT_TRUE(open("Pau0802").press("?Button4").is_open());
    EXPECT_THAT(messages(), ElementsAre("NO hay EMPLEADOS DISPONIBLES"));
}

}  // namespace
}  // namespace rqau
