// The copies of a grouping's members and of a class's non-working days.
#include "support/procedure_test.h"

namespace rqau {
namespace {

class CopyGroupingTest : public test::ProcedureTest {
protected:
    // Twenty characters, to show that a long code is copied whole.
    static constexpr const char* kLongCode = "12345678901234567890";

    CopyGroupingTest() {
        company.employee_grouping("RUTA", "SUR", {"100", kLongCode, "300"});
        // A second value of the same grouping: 400 must not turn up in a copy of SUR.
        company.employee_grouping("RUTA", "NORTE", {"400"});
        company.employee_grouping("CLUB", "SOCIO", {"300"});
        // Marks the rows that exist beforehand, so that copied ones can be told from those already
        // in the target.
        execute("UPDATE OGR SET TIPO = 'O', DESCRIPCION = 'de antes'");
        execute("UPDATE AGD SET DESCRIPCION = 'Socios del club' WHERE DATO = 'SOCIO'");
    }
    // The source is looked up last, so its value is the one left in the buffer.
    test::ScriptedDesktop& open_filled() {
        open("Pau110").press("?CallLookup").pick("?Browse:1", "CLUB");
        return desktop.press("?CallLookup:7").select("?Browse:1", "RUTA").pick("?Browse:2", "SUR");
    }
};

TEST_F(CopyGroupingTest, AddsTheMembersOfOneValueThatTheTargetLacks) {
    open_filled().press("?Button4");
    // 100 and the long code are new, with type E and the description that AGD holds for SOCIO. 300
    // was already a member and keeps its old type and description.
    EXPECT_THAT(query("SELECT OFICIO, DATO, DESCRIPCION, TIPO FROM OGR WHERE AGRUPACION = 'CLUB' "
                      "ORDER BY OFICIO"),
                Rows({{"100", "SOCIO", "Socios del club", "E"},
                      {kLongCode, "SOCIO", "Socios del club", "E"},
                      {"300", "SOCIO", "de antes", "O"}}));
    EXPECT_THAT(messages(), IsEmpty());
    EXPECT_FALSE(desktop.is_open());
}

TEST_F(CopyGroupingTest, OnlyAPickReplacesAValue) {
    // The lookup is opened on another grouping and closed without a choice, so the value chosen
    // earlier must remain.
    open_filled().type("?GLO:AGRUPA_TRA_F", "RUTA").press("?CallLookup").close();
    EXPECT_EQ(desktop.text("?GLO:DATO_AGR_F"), "SOCIO");
}

TEST_F(CopyGroupingTest, RefusalsAndFailuresCopyNothing) {
    const auto before = snapshot();
    open_filled().type("?GLO:DATO_AGR", "").press("?Button4");
    // Typed into the same window, which the first refusal has to leave open.
    desktop.type("?GLO:DATO_AGR", "ESTE").press("?Button4");
    EXPECT_THAT(messages(),
                ElementsAre("Diligencie Campos de la Pantalla", "Agrupacion sin empleados Revise"));

    // The copy needs two inserts, so the first has already been made when the second fails and
    // must be undone.
    database.fail_statement("INSERT INTO OGR", 2);
    open_filled().press("?Button4");
    EXPECT_THAT(halts(), SizeIs(1));
    EXPECT_THAT(changes_since(before), IsEmpty());
}

class CopyNonWorkingDaysTest : public test::ProcedureTest {
protected:
    CopyNonWorkingDaysTest() {
        company.payroll("01", "01");
        company.payroll("01", "02");
        // April 30 and January 1 lie one day outside the range on either side; May 1 and December
        // 31 are its ends.
        for (const Date day : {kFirst - 1, kFirst, kLast, kLast + 1}) add("01", day);
        // Class 02 starts with January 9, outside the range, which must not count as already
        // having data.
        add("02", kLast + 9);
    }
    void add(std::string_view payroll_class, Date day) {
        company.add("DNH", {{"CLASE", payroll_class}, {"F_NOHABIL", day}});
    }
    // The calendar of the first date proposes the end of its year as the last.
    test::ScriptedDesktop& open_filled() {
        open("Rqau:WinDupDNH").type("?LOC:CLASE_D", "01").type("?LOC:CLASE_H", "02");
        return desktop.answer_calendar(kFirst).press("?Button5");
    }

    // Initialized before the constructor body runs, although declared after it, so the body can
    // use both dates.
    const Date kFirst = Date::from(2025, 5, 1);
    const Date kLast = Date::from(2025, 12, 31);
};

TEST_F(CopyNonWorkingDaysTest, CopiesTheRangeWithBothEndsOnce) {
    EXPECT_FALSE(open_filled().press("?Button4").is_open());
    // The days copied by the first pass now lie in the range, so the second is refused and its
    // window stays open.
    EXPECT_TRUE(open_filled().press("?Button4").is_open());
    EXPECT_THAT(query("SELECT F_NOHABIL FROM DNH WHERE CLASE = '02'"),
                Rows({{kFirst}, {kLast}, {kLast + 9}}));
    EXPECT_THAT(messages(),
                ElementsAre("Dias habiles para clase de nomina 02 tiene datos, Revise"));
}

TEST_F(CopyNonWorkingDaysTest, NeedsBothClassesAndADayToCopy) {
    open("Rqau:WinDupDNH").type("?LOC:CLASE_D", "01").press("?Button4");
    // No date was chosen, and no day of class 01 falls in the range the window has by itself.
    // Unlike the blank class, this closes the window.
    EXPECT_FALSE(desktop.type("?LOC:CLASE_H", "02").press("?Button4").is_open());
    EXPECT_THAT(messages(), ElementsAre("Diligencie Campos de la Pantalla",
                                        "Nomina sin Dias no Habiles, Revise"));
}

TEST_F(CopyNonWorkingDaysTest, AFailureCopiesNothing) {
    const auto before = snapshot();
    // Hits the query that looks for days already in the target, before anything is inserted.
    database.fail_statement("DNH.CLASE = '02'");
    open_filled().press("?Button4");
    database.fail_statement("INSERT INTO DNH", 2);
    // The window is still open after the failed read, so the same range is tried again and now
    // gets as far as its second and last insert.
    desktop.press("?Button4");

    // The failed read gives two halts, the second with its statement, and the failed insert gives
    // one.
    EXPECT_THAT(halts(),
                ElementsAre(EndsWith(" DNH CON NOMIMA 02 fallo provocado"),
                            " SELECT * FROM DNH  WHERE DNH.CLASE = '02' ORDER BY DNH.F_NOHABIL",
                            EndsWith(" DNH DE CLASE DE NOMINA 01 fallo provocado")));
    EXPECT_THAT(changes_since(before), IsEmpty());
    EXPECT_THAT(messages(), IsEmpty());
}

}  // namespace
}  // namespace rqau
