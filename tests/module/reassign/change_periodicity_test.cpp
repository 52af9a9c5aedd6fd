/*
 * Drives the window Pau091, which gives a payroll a new number of days and restates the amounts of
 * its employees to match. The fixture stores two payrolls and one employee whose rows qualify;
 * open_for fills the window in and leaves the OK button to the test, and amounts reads the outcome
 * back as one joined row. Refusals and injected write failures are judged against a snapshot of
 * the database.
 */
#include "support/procedure_test.h"

namespace rqau {
namespace {

class ChangePeriodicityTest : public test::ProcedureTest {
protected:
    ChangePeriodicityTest() {
        company.payroll("01", "01", 15);
        company.payroll("02", "01", 30);
        company.hire("100", {{"JORNADA", "P"}, {"N_HRS_P", 60}})
            .with_salary(600)
            .has("AXE", {{"MONTO", 9}, {"ACUMULADO", 8}, {"CUOTA", 30}})
            .has("AHE", {{"TIPO_CUOTA", "P"}, {"VR_CUOTA", 45}})
            .has("ASE", {{"PORCENT", 1}, {"VR_FIJO", 75}})
            .has("EBE", {{"FORMA_D", "V"}, {"VALOR", 90}})
            .has("MSP", {{"CUOTA", 150}, {"PER_I", 10}, {"AMORTIZACION", 15}});
    }

    test::ScriptedDesktop& open_for(std::string_view days) {
        return open("Pau091").press("?CallLookup").pick("?Browse:1", 0).type("?LOC:DIAS_P", days);
    }
    test::RowList amounts() {
        return query(
            "SELECT EMP.N_HRS_P, SALARIO, AXE.CUOTA, VR_CUOTA, VR_FIJO, VALOR, MSP.CUOTA, PER_I, "
            "AMORTIZACION FROM EMP, HSL, AXE, AHE, ASE, EBE, MSP");
    }
};

TEST_F(ChangePeriodicityTest, RestatesEveryAmountForTheNewDays) {
    open_for("30").press("?OkButton");
    // Going from 15 to 30 days doubles the amounts: 600 becomes 1200 and the AXE quota 30 becomes
    // 60. PER_I stays at 10 while AMORTIZACION goes from 15 to 30.
    EXPECT_THAT(amounts(), Rows({{120, 1200, 60, 90, 150, 180, 300, 10, 30}}));
    EXPECT_THAT(query("SELECT DIAS_P FROM TNM"), Rows({{30}, {30}}));
    EXPECT_FALSE(desktop.is_open());
}

TEST_F(ChangePeriodicityTest, TheDivisorSparesAidsSalariesAndHours) {
    EXPECT_FALSE(open_for("30").enabled("?LOC:DIVISOR"));
    desktop.tick("?LOC:MNJDIVISOR").type("?LOC:DIVISOR", "3").press("?OkButton");
    // With divisor 3 the AHE, ASE, EBE and MSP values are divided instead of doubled: 45 / 3 = 15,
    // 75 / 3 = 25, 90 / 3 = 30 and 150 / 3 = 50.
    EXPECT_THAT(amounts(), Rows({{120, 1200, 60, 15, 25, 30, 50, 10, 30}}));
}

TEST_F(ChangePeriodicityTest, TakesEveryClassAndTheRetiredButOnlyTheRowsThatQualify) {
    execute("DELETE FROM EMP");
    // The rows after the salaries must stay as they are. In binary 0.1 + 0.2 comes out slightly
    // above 0.3, and MONTO must still count as fully accumulated.
    company.hire("200", {{"CLASE_NOM", "07"}, {"ESTADO", "R"}, {"N_HRS_P", 60}})
        .with_salary(1, {}, {{"TIPO_NOM", "02"}})
        .with_salary(15, Date::from(2023, 1, 1))
        .with_salary(30, Date::from(2024, 1, 1))
        .has("AXE", {{"MONTO", 0.1 + 0.2}, {"ACUMULADO", 0.3}, {"CUOTA", 30}})
        .has("AHE", {{"TIPO_CUOTA", "M"}, {"VR_CUOTA", 45}})
        .has("ASE", {{"VR_FIJO", -75}})
        .has("EBE", {{"FORMA_D", "P"}, {"VALOR", 90}})
        .has("MSP", {{"CUOTA", 0}, {"PER_I", 15}, {"AMORTIZACION", 15}});
    company.hire("300", {{"TIPO_NOM", "02"}}).has("ASE", {{"VR_FIJO", 75}});
    const auto before = snapshot();
    open_for("30").press("?OkButton");

    EXPECT_THAT(tables_changed_since(before), UnorderedElementsAre("HSL", "TNM"));
    // The 600 belongs to the deleted employee and the 1 to payroll type 02; 15 and 30 are doubled.
    EXPECT_THAT(query("SELECT SALARIO FROM HSL"), Rows({{600}, {1}, {30}, {60}}));
}

TEST_F(ChangePeriodicityTest, EachRefusalClosesTheWindowAndChangesNothing) {
    const auto before = snapshot();
    glo.TIPO_NOM = "01";
    open("Pau091").press("?OkButton");
    open_for("15").press("?OkButton");
    open_for("0").press("?OkButton");
    open_for("30").tick("?LOC:MNJDIVISOR").press("?OkButton");
    // Compared before the UPDATE below, which is itself a change.
    EXPECT_THAT(changes_since(before), IsEmpty());
    execute("UPDATE TNM SET DIAS_P = 0");
    open_for("30").press("?OkButton");

    EXPECT_THAT(messages(),
                ElementsAre("Tipo de Nomina ", "Dias no cambiados ", "Periodicidad en zero revise ",
                            "Indique Divisor ", "Periodicidad en zero revise "));
    EXPECT_FALSE(desktop.is_open());
}

TEST_F(ChangePeriodicityTest, WhicheverWriteFailsNothingChanges) {
    company.hire("200").with_salary(900);
    const auto before = snapshot();
    int nth = 1;
    for (;; ++nth) {
        open_for("30").forget();
        // Armed once the window is filled in, so that the failure falls on the writes of the
        // button.
        database.fail_write(nth);
        desktop.press("?OkButton");
        if (!database.failed()) break;
        EXPECT_THAT(halts(), SizeIs(1));
        EXPECT_THAT(changes_since(before), IsEmpty()) << nth;
    }
    EXPECT_GT(nth, 9);
    // A failed pass that left its work behind would show here as a salary doubled twice.
    EXPECT_THAT(query("SELECT SALARIO FROM HSL"), Rows({{1200}, {1800}}));
}

}  // namespace
}  // namespace rqau
