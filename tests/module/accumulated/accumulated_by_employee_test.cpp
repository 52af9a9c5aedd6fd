/*
 * Drives the window that lists employees with their accumulated totals, and the form that edits
 * one total, through a scripted desktop, then compares what is shown with the rows of ACU. The
 * fixture gives each total a different value, and the tests use that value as the name of a row,
 * both to select it on screen and to query it. Its calendars cover 2024 and 2025, and concept 999
 * is left undefined, so totals without a concept or a period can be tested beside ordinary ones.
 */
#include "suite/framework/history.h"
#include "suite/framework/rights.h"
#include "support/procedure_test.h"

namespace rqau {
namespace {

// The selector's list has the same control name as this one, so what the name reaches depends on
// the window that is open at that moment.
constexpr const char* kEmployees = "?Browse:1";
constexpr const char* kTotals = "?List";
constexpr const char* kPeriods = "?Browse:1";  // in the selector

class AccumulatedByEmployeeTest : public test::ProcedureTest {
protected:
    AccumulatedByEmployeeTest() {
        // Two periods a month: period 01 ends on the 15th and period 02 on the last day, which is
        // where the dates expected below come from.
        company.payroll().calendar(2024).calendar(2025);
        company.earning("001", "Sueldo");
        company.earning("002", "Extras");
        company.hire("100", {{"CCOSTO", "10"}, {"CDG_CCF", "C1"}, {"NROCONTRATO", "20200101"}})
            .named("Zapata", "Ana")
            .accumulated("002", {2024, 12, 2}, 10)
            .accumulated("001", {2025, 1, 1}, 20)
            .accumulated("999", {2025, 1, 2}, 30)
            .accumulated("001", {2025, 2, 1}, 40);
        company.hire("200")
            .named("Arias", "Luis")
            .accumulated("001", {2024, 6, 1}, 50)
            .accumulated("001", {2025, 1, 2}, 60);
    }

    test::ScriptedDesktop& browse() { return open("Tnau:BrwAcuEmp"); }
    Lines values() { return desktop.column(kTotals, 6); }
    test::ScriptedDesktop& change(const char* value) {
        return desktop.select(kTotals, value).press("?Change");
    }
    test::RowList period_of(int value) {
        return query("SELECT ANO, MES, PERIODO, F_P FROM ACU WHERE VALOR = " +
                     std::to_string(value));
    }
    // The answer to the popup is scripted before the press, because the menu appears while the
    // press is being handled.
    void search(const char* level) { desktop.answer_popup(level).press("?Button6"); }
};

TEST_F(AccumulatedByEmployeeTest, ListsTheTotalsOfTheHighlightedEmployeeInEitherOrder) {
    EXPECT_THAT(browse().column(kEmployees, 1), ElementsAre("Zapata Ana", "Arias Luis"));
    // By period the values run 10, 20, 30, 40. The blank name belongs to 999, which has no concept
    // record but is listed all the same.
    EXPECT_THAT(desktop.column(kTotals, 4), ElementsAre("Extras", "Sueldo", "", "Sueldo"));
    EXPECT_EQ(desktop.locate(kTotals, "9").selected(kTotals), 2) << "typing seeks a concept";
    EXPECT_EQ(desktop.locate(kTotals, "001").selected(kTotals), 1);
    desktop.tab("?Tab5");
    // The tab sorts by concept instead: 001 holds 20 and 40, 002 holds 10 and 999 holds 30. That
    // puts 002 at row 2, counted from 0.
    EXPECT_THAT(values(), ElementsAre("20.00", "40.00", "10.00", "30.00"));
    EXPECT_EQ(desktop.type("?ACU:CONCEPTO", "002").selected(kTotals), 2);

    desktop.type("?EMP:APELLIDO", "Ar");
    EXPECT_THAT(desktop.column(kEmployees, 0), ElementsAre("200", "100"));
    EXPECT_THAT(values(), ElementsAre("50.00", "60.00"));
}

TEST_F(AccumulatedByEmployeeTest, ThePeriodSearchNarrowsTheTotalsOfEveryEmployee) {
    const std::tuple<const char*, const char*, Lines> cases[] = {
        {"1-.Año", "2025//", {"20.00", "30.00", "40.00"}},
        {"2-.Año Mes", "2025/01/", {"20.00", "30.00"}},
        {"3-.Periodo", "2025/01/02", {"30.00"}}};
    browse();
    for (const auto& [level, shown, expected] : cases) {
        search(level);
        // The same period, 2025/01/02, is picked each time; the level decides how much of it
        // counts. The year keeps three totals, year and month keep two, and the whole period keeps
        // the 30 alone.
        desktop.pick(kPeriods, "31.01.2025");
        EXPECT_EQ(desktop.text("?LOC:ANO") + '/' + desktop.text("?LOC:MES") + '/' +
                      desktop.text("?LOC:PRD"),
                  shown);
        EXPECT_EQ(values(), expected);
    }
    // The search outlives a change of employee: of 50 and 60, the second alone lies in 2025/01/02.
    // Closing the selector without a choice, further down, lifts the search again.
    desktop.select(kEmployees, "200");
    EXPECT_THAT(values(), ElementsAre("60.00"));

    search("1-.Año");
    desktop.press("?Close");
    EXPECT_THAT(values(), ElementsAre("50.00", "60.00"));
}

TEST_F(AccumulatedByEmployeeTest, ShowsOnlyTheEmployeesThatTheUserMaySee) {
    sign_in_as_clerk();
    set_variable("Self:NOM:Empleados", "EMP.CCOSTO = '10'");
    EXPECT_THAT(browse().column(kEmployees, 0), ElementsAre("100"));
    desktop.close();

    // The condition names a column that does not exist. A restriction that cannot be evaluated
    // must show nobody, not everybody, and without an employee there is nothing to insert for.
    set_variable("Self:NOM:Empleados", "EMP.NO_EXISTE = 1");
    EXPECT_EQ(browse().row_count(kEmployees), 0);
    EXPECT_EQ(desktop.row_count(kTotals), 0);
    EXPECT_FALSE(desktop.enabled("?Insert"));
}

TEST_F(AccumulatedByEmployeeTest, AUserWithoutRightsOnlyViews) {
    sign_in_as_clerk();
    // The right is stored under a name with other capitals than the one used to open the window,
    // and it still has to apply.
    security::grant(ctx, "NOM", "Tnau:brwAcuEmp", security::kNoRights);
    const auto before = snapshot();
    EXPECT_EQ(browse().press("?Delete").status(), "View Record");
    // In the viewing form, typing, looking up and Ok all have to come to nothing: the form closes
    // and no table differs from the snapshot.
    desktop.type("?ACU:VALOR", "1").press("?CallLookup").press("?OK");
    EXPECT_EQ(desktop.windows(), 1);
    EXPECT_THAT(changes_since(before), IsEmpty());
}

TEST_F(AccumulatedByEmployeeTest, ANewRowTakesItsEmployeesDataAndIsAudited) {
    security::set_table_rule(ctx, "ACU", {.history = "CAMBIOS"});
    browse().press("?Insert").type("?ACU:CONCEPTO", "002").type("?ACU:ANO", "2025");
    // Typing the year is enough to bring up the period selector, since the new row has no month or
    // period yet. The choice supplies both and the date, 31 March.
    desktop.pick(kPeriods, "31.03.2025").type("?ACU:VALOR", "70.25").press("?OK");

    EXPECT_THAT(
        query("SELECT EMPLEADO, CONCEPTO, ANO, MES, PERIODO, TIPO_NOM, CLASE_NOM, F_P, "
              "CCOSTO, CDG_CCF, NROCONTRATO, USUARIO, PROCESO FROM ACU WHERE VALOR = 70.25"),
        Rows({{"100", "002", "2025", "03", "02", "01", "01", Date::from(2025, 3, 31), "10", "C1",
               "20200101", "ana", "Tnau:FrmACUEMP"}}));
    EXPECT_EQ(desktop.row(kTotals, desktop.selected(kTotals))[6], "70.25");
    const auto audit = read_history(ctx, "CAMBIOS");
    // An insertion leaves a pair of entries: the image before, blank because there was no row, and
    // the image after.
    ASSERT_THAT(audit, SizeIs(2));
    EXPECT_TRUE(is_blank(audit[0].image));
    EXPECT_EQ(audit[1].action, kLogInserted);
    EXPECT_THAT(audit[1].image, HasSubstr("Tnau:FrmACUEMP"));
}

TEST_F(AccumulatedByEmployeeTest, SavingGivesTheRowThePresentPayrollAndLeavesTheRestExact) {
    company.payroll("02", "01", 30).calendar(2025);
    execute("UPDATE ACU SET HORAS = 1.23456");
    browse();
    // The employee changes payroll while the window is already open, so a payroll remembered from
    // the opening would be written as 01 and fail the test.
    company.employee("100").in_payroll("02", "01");
    change("20.00").press("?OK");
    change("30.00").press("?OK");  // neither its concept nor its period exists

    // The date is set to one that no calendar would give, and payroll 02 has no calendar for 2024.
    // Saving must therefore keep 20 December. The 20.00 row, in contrast, moves from 15 to 31
    // January, where period 01 of the 30-day payroll ends. HORAS must keep all five decimals.
    execute("UPDATE ACU SET F_P = '20241220' WHERE VALOR = 10");
    change("10.00").press("?OK");
    EXPECT_THAT(query("SELECT TIPO_NOM, MES, PERIODO, F_P, HORAS FROM ACU WHERE VALOR <= 30 "
                      "ORDER BY VALOR"),
                Rows({{"02", "12", "02", Date::from(2024, 12, 20), 1.23456},
                      {"02", "01", "01", Date::from(2025, 1, 31), 1.23456},
                      {"02", "01", "02", Date::from(2025, 1, 31), 1.23456}}));
}

TEST_F(AccumulatedByEmployeeTest, TheDateFollowsATypedYearOrMonth) {
    browse();
    change("40.00").type("?ACU:ANO", "2024").press("?OK");
    EXPECT_THAT(period_of(40), Rows({{"2024", "02", "01", Date::from(2024, 2, 15)}}));
    change("40.00").type("?ACU:MES", "07").press("?OK");
    EXPECT_THAT(period_of(40), Rows({{"2024", "07", "01", Date::from(2024, 7, 15)}}));
}

TEST_F(AccumulatedByEmployeeTest, ACancelledPeriodSelectorRestoresOnlyAPeriodThatIsHeld) {
    // No calendar covers 2019, so this total has a period that cannot be looked up.
    company.employee("100").accumulated("001", {2019, 5, 1}, 80);
    browse();
    // The selector is left without a choice, so the typed 07 gives way to 02, the month the row
    // was stored with.
    change("40.00").type("?ACU:MES", "07").press("?CallLookup:2").press("?Close");
    EXPECT_EQ(desktop.text("?ACU:MES"), "02");
    desktop.press("?Cancel");

    // Here there is no calendar period to go back to, and the entries must stay as they are
    // instead of being blanked, or Ok could not save the row unchanged.
    change("80.00").press("?CallLookup:2").press("?Close").press("?OK");
    EXPECT_THAT(period_of(80), Rows({{"2019", "05", "01", Date::from(2019, 5, 15)}}));
}

TEST_F(AccumulatedByEmployeeTest, SavesNoRefusedCodeNorATakenKey) {
    browse();
    const auto before = snapshot();
    for (const char* entry : {"?ACU:CONCEPTO", "?ACU:ANO"}) {
        // 1900 is neither a concept nor a year with a calendar, so the selector opens on typing
        // and again on Ok. Closing it both times has to lead back to the refused entry.
        change("20.00").type(entry, "1900").press("?Close");
        EXPECT_EQ(desktop.press("?OK").press("?Close").focused(), entry);
        desktop.press("?Cancel");
    }
    // The 20.00 row is concept 001 in 2025/01/01; month 02 would give it the key of the 40.00 row.
    change("20.00").type("?ACU:MES", "02").press("?OK").press("?Cancel");
    EXPECT_THAT(messages(), ElementsAre("Ya existe un registro con esa llave"));
    EXPECT_THAT(changes_since(before), IsEmpty());
}

// Help does not act on the entries: it opens beside a concept whose check the database refused,
// which the form's Ok still sends the user back to.
TEST_F(AccumulatedByEmployeeTest, HelpOpensBesideAConceptWhoseCheckFailed) {
    browse().press("?Insert");
    // The failure is armed once the form is open, so that it strikes the check of the typed
    // concept.
    database.fail_statement("FROM CPT");
    desktop.type("?ACU:CONCEPTO", "002");
    ASSERT_THAT(halts(), ElementsAre(HasSubstr(test::TestDatabase::kInjected)));
    desktop.press("?Help");
    EXPECT_THAT(siblings.calls(), Contains(StartsWith("TreeAyuda(")));
    EXPECT_EQ(desktop.press("?OK").focused(), "?ACU:CONCEPTO");
}

TEST_F(AccumulatedByEmployeeTest, WithoutAPayrollARowCanOnlyBeDeleted) {
    // No payroll 08/09 is defined, and a saved row would need one. The form is therefore refused
    // with a message, while deleting, which needs no payroll, still works.
    company.employee("100").in_payroll("08", "09");
    browse();
    EXPECT_EQ(change("20.00").windows(), 1);
    EXPECT_THAT(messages(), ElementsAre("Nomina no definida 0809"));
    EXPECT_EQ(count("ACU WHERE TIPO_NOM = '08'"), 0);

    desktop.answer(ui::Answer::yes).press("?Delete");
    EXPECT_THAT(values(), ElementsAre("10.00", "30.00", "40.00"));
}

}  // namespace
}  // namespace rqau
