/*
 * Exercises three mass corrections: the notation of month and period codes in ACU, the payroll of
 * accumulated totals, and the bank account copied from employees into MLQ. Each fixture inserts
 * small rows directly, runs the window and reads the rows back in the order they were added, so an
 * expected list can be matched line by line with the calls above it. They share one theme: a row
 * that cannot be corrected is left as it was, and a failure or a cancel never leaves an employee
 * or a row half done.
 */
#include "support/procedure_test.h"

namespace rqau {
namespace {

// ---- Period codes

class PeriodCodesTest : public test::ProcedureTest {
protected:
    void total(std::string_view year, Value month, Value period, std::string_view code = "001") {
        company.add("ACU", {{"EMPLEADO", "100"},
                            {"CONCEPTO", code},
                            {"ANO", year},
                            {"MES", month},
                            {"PERIODO", period}});
    }
    test::ScriptedDesktop& fill(bool numeric) {
        // The years 2024 to 2025 are both included. A ticked box fills the codes with a zero, as
        // in 03, and an unticked one with a blank.
        open("Pau104").type("?GLO:ANO", "2024").type("?GLO:ANO_H", "2025");
        return desktop.tick("?LOC:PRD", numeric);
    }
    test::RowList codes() { return query("SELECT MES, PERIODO FROM ACU ORDER BY CNSACU"); }
};

TEST_F(PeriodCodesTest, RecodesOnlyNumbersOfTheYearsAskedFor) {
    total("2024", " 3", " 1");
    total("2025", "11", " 2");
    total("2025", "", kNull);
    total("2025", " A", "0A");
    total("2025", "0", "1");
    total("2023", " 3", "01");
    total("2026", " 3", "01");
    fill(true).press("?Button4");
    // clang-format off
    EXPECT_THAT(codes(), Rows({{"03", "01"}, {"11", "02"}, {"00", "00"}, {" A", "0A"}, {"0", "1"},
                               {" 3", "01"}, {" 3", "01"}}));
    fill(false).press("?Button4");
    // Running the other way does not restore the third row: once it reads 00 it becomes a blank
    // and a 0, not empty again.
    EXPECT_THAT(codes(), Rows({{" 3", " 1"}, {"11", " 2"}, {" 0", " 0"}, {" A", "0A"}, {"0", "1"},
                               {" 3", "01"}, {" 3", "01"}}));
    // clang-format on
    EXPECT_THAT(messages(), IsEmpty());
    EXPECT_FALSE(desktop.is_open());
}

TEST_F(PeriodCodesTest, ARowThatMeetsAnotherIsNamedAndBothStay) {
    // Recoded, the first row would take the key of the second. It is reported and skipped, and the
    // third is still corrected.
    total("2025", "03", " 1");
    total("2025", "03", "01");
    total("2025", "04", " 1");
    fill(true).press("?Button4");
    EXPECT_THAT(halts(), ElementsAre(HasSubstr("Empleado 100 Concepto 001 Periodo 2025/03/ 1")));
    EXPECT_THAT(codes(), Rows({{"03", " 1"}, {"03", "01"}, {"04", "01"}}));
}

TEST_F(PeriodCodesTest, NeedsTotalsAndBothYears) {
    // At this press there are no totals and no typed years, and the missing totals are told first.
    // The second press has a total but lacks the last year.
    open("Pau104").press("?Button4");
    total("2025", " 3", " 1");
    desktop.type("?GLO:ANO", "2025").press("?Button4");
    EXPECT_THAT(messages(),
                ElementsAre("NO hay acumuldos DISPONIBLES", "Diligencie Campos de la Pantalla"));
    EXPECT_TRUE(desktop.is_open());
}

TEST_F(PeriodCodesTest, StopsWhenAskedAndKeepsWhatItFinished) {
    for (const char* code : {"001", "002", "003"}) total("2025", " 3", "01", code);
    // The cancel comes at the first pass, so one of the three rows is recoded and kept. The window
    // closes just as after a full run.
    fill(true).cancel_at_pass(1).press("?Button4");
    EXPECT_THAT(messages(), ElementsAre("Proceso Cancelado "));
    EXPECT_EQ(count("ACU WHERE MES = '03'"), 1);
    EXPECT_FALSE(desktop.is_open());
}

// ---- Payrolls

class TotalPayrollsTest : public test::ProcedureTest {
protected:
    void total(std::string_view employee, std::string_view code, int year,
               std::string_view type = "02", std::string_view payroll_class = "02") {
        // Both employees belong to payroll 01/01, so the default 02/02 is a payroll the correction
        // has to replace.
        company.employee(employee).accumulated(code, {year, 3, 1}, 10, 0,
                                               {{"TIPO_NOM", type}, {"CLASE_NOM", payroll_class}});
    }
    test::RowList payrolls() {
        return query("SELECT TIPO_NOM + '/' + CLASE_NOM FROM ACU ORDER BY CNSACU");
    }
    void SetUp() override {
        company.payroll().calendar(2025);
        company.earning("001");
        company.hire("100");
        company.hire("200");
    }
};

TEST_F(TotalPayrollsTest, MovesEveryYearButNeverOntoAnotherRow) {
    total("100", "001", 2019);
    total("100", "001", 2024);
    total("100", "001", 2024, "01", "01");
    total("100", "999", 2025, "03", "01");
    // Written together, 010 and 1 read 0101, the same as 01 and 01. The row is left as it is,
    // without a message.
    total("200", "001", 2025, "010", "1");
    open("Tnau:WinAcuNom").press("?Button4");
    // The second row stays at 02/02 because the third already holds the same concept and period in
    // 01/01. Years without a calendar and the undefined 999 are moved too, as no check is ticked.
    EXPECT_THAT(payrolls(), Rows({{"01/01"}, {"02/02"}, {"01/01"}, {"01/01"}, {"010/1"}}));
    EXPECT_THAT(halts(), ElementsAre(HasSubstr("Empleado 100 Concepto 001 Periodo 2024/03/01")));
    EXPECT_THAT(messages(), IsEmpty());
}

TEST_F(TotalPayrollsTest, ReportsAndLeavesEachRowThatFailsACheck) {
    total("100", "001", 2024);
    total("100", "001", 2025);
    total("100", "999", 2024, "01", "01");
    total("100", "999", 2025);
    // With the checks on, a total needs a defined concept and a period in the calendar, which
    // covers 2025 alone.
    open("Tnau:WinAcuNom").tick("?LOC:VALIDA_CPT").tick("?LOC:VALIDA_CPR").tick("?LOC:MESSAGE");
    desktop.press("?Button4");
    // Just the second row passes and moves. The third has the right payroll already, yet it is
    // checked as well; it lacks both concept and period, and the concept alone is told.
    EXPECT_THAT(payrolls(), Rows({{"02/02"}, {"01/01"}, {"01/01"}, {"02/02"}}));
    EXPECT_THAT(messages(),
                ElementsAre("Periodo no encontrado 20240301 del Empleado 100 Apellido100 Nombre100",
                            "Concepto no encontrado 999 del Empleado 100 Apellido100 Nombre100",
                            "Concepto no encontrado 999 del Empleado 100 Apellido100 Nombre100",
                            "Empleado sin acumulados 200 Apellido200 Nombre200"));
}

TEST_F(TotalPayrollsTest, AFailureOrACancelLeavesWholeEmployees) {
    total("100", "001", 2024);
    total("100", "001", 2025);
    total("200", "001", 2025);
    // The second UPDATE belongs to the second total of employee 100, so his first has to be
    // undone. Employee 200 is still corrected.
    database.fail_statement("UPDATE ACU", 2);
    open("Tnau:WinAcuNom").press("?Button4");
    EXPECT_THAT(halts(), ElementsAre(HasSubstr("Empleado 100")));
    EXPECT_THAT(payrolls(), Rows({{"02/02"}, {"02/02"}, {"01/01"}}));

    execute("UPDATE ACU SET TIPO_NOM = '02', CLASE_NOM = '02'");
    // The cancel takes effect between employees: both totals of 100 are done and 200 is untouched.
    open("Tnau:WinAcuNom").cancel_at_pass(1).press("?Button4");
    EXPECT_THAT(messages(), ElementsAre("Proceso Cancelado "));
    EXPECT_THAT(payrolls(), Rows({{"01/01"}, {"01/01"}, {"02/02"}}));
}

// ---- Banks

class MovementBanksTest : public test::ProcedureTest {
protected:
    void movement(std::string_view employee, const test::Fields& more = {}) {
        // The counter gives each row its own CNSMLQ, by which accounts() sorts.
        test::Fields fields{{"CNSMLQ", ++movements_}, {"EMPLEADO", employee}, {"TIPO_NOM", "1"},
                            {"CLASE_NOM", "11"},      {"ANO", "2025"},        {"MES", "1"},
                            {"PERIODO", "11"},        {"BANCO", "01"},        {"SUCURSAL", "2"},
                            {"CTA_BCO", "vieja"}};
        // These fields may repeat names from the list above, and the tests count on the later
        // value winning.
        fields.insert(fields.end(), more.begin(), more.end());
        company.add("MLQ", fields);
    }
    void correct() {
        // The payroll and period are set before opening, since the window takes them from there.
        glo.TIPO_NOM = glo.MES = "1";
        glo.CLASE_NOM = glo.PRD = "11";
        glo.ANO = "2025";
        open("Tnau:CrrMlqBCO").press("?Button4");
    }
    test::RowList accounts() {
        return query("SELECT BANCO + '/' + SUCURSAL + '/' + CTA_BCO FROM MLQ ORDER BY CNSMLQ");
    }
    void SetUp() override {
        company.hire("100", {{"BANCO", "07"}, {"SUCURSAL", "9"}, {"CTA_BCO", "nueva"}});
        company.hire("200", {{"BANCO", ""}, {"SUCURSAL", ""}, {"CTA_BCO", ""}});
    }

private:
    int movements_ = 0;
};

TEST_F(MovementBanksTest, CopiesTheAccountIntoThatPayrollAndPeriodAlone) {
    // Bank 012 with an empty branch reads, written together, the same as bank 01 with branch 2.
    // The movement of this employee keeps its old account.
    company.hire("300", {{"BANCO", "012"}, {"SUCURSAL", ""}, {"CTA_BCO", "vieja"}});
    movement("100");
    movement("200");
    movement("100", {{"CONCEPTO", "002"}});
    movement("300");
    // There is no employee 150, so there is no account to copy and the movement stays.
    movement("150");
    // Here 11 and 1 stand where 1 and 11 are asked for, and the next row does the same with month
    // and period. Run together they would look equal, so the codes must be compared one by one.
    movement("100", {{"TIPO_NOM", "11"}, {"CLASE_NOM", "1"}});
    movement("100", {{"MES", "11"}, {"PERIODO", "1"}});
    // Nothing has been filled in yet, so this press gives just the message and leaves the window
    // open to be closed by hand.
    open("Tnau:CrrMlqBCO").press("?Button4").press("?Close");
    correct();
    const char* old = "01/2/vieja";
    // The second row shows that an employee's blank account is copied too and wipes the old one.
    EXPECT_THAT(accounts(),
                Rows({{"07/9/nueva"}, {"//"}, {"07/9/nueva"}, {old}, {old}, {old}, {old}}));
    EXPECT_THAT(messages(), ElementsAre("Diligencie Campos de la Pantalla"));
    EXPECT_FALSE(desktop.is_open());
}

TEST_F(MovementBanksTest, AFailureLeavesThatEmployeeWholeAndGoesOn) {
    movement("100");
    movement("100", {{"CONCEPTO", "002"}});
    movement("200");
    // The second UPDATE falls on the second movement of employee 100. The first one is taken back,
    // so he does not end up with two accounts in one period.
    database.fail_statement("UPDATE MLQ", 2);
    correct();
    EXPECT_THAT(halts(), ElementsAre(HasSubstr("Empleado 100")));
    EXPECT_THAT(accounts(), Rows({{"01/2/vieja"}, {"01/2/vieja"}, {"//"}}));
}

}  // namespace
}  // namespace rqau
