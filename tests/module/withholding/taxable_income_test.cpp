/*
 * Checks the window Rqau:WinIngGrav, which adds up what each employee of a payroll accumulated
 * between two periods, weighs it by the shares in CAD, and puts the sum in a numbered column of
 * EMP, a printed report and a file. The fixture builds the employees, accumulations and globals
 * that the tests share. A test opens the window, changes what it needs, presses ?Button4, which
 * asks for the output, and then compares the column, the print and the file. Since an employee who
 * fails is left out, the three outputs must agree on who is in them.
 */
#include "support/other_program.h"
#include "support/procedure_test.h"

namespace rqau {
namespace {

constexpr const char* kList = "?Browse:1";
constexpr const char* kMissing = "Debe indicar campos de la ventana ";

// From February to April 2025: the salary, half the bonus, less health, and less a tenth of the
// pension, whose sign is blank.
//   007  1,000,000 + 2,000,000 (in another payroll) + 301 / 2 - 40,000 - 5,000 = 2,955,150.50
//   100  retired, with health alone: -42.50
//   200  nothing
class TaxableIncomeTest : public test::ProcedureTest {
protected:
    TaxableIncomeTest() {
        company.payroll().calendar(2025);
        company.add("PRF", {});
        company.deduction("900");
        // Names the group of CAD rows whose shares make up the sum.
        set_variable("Rqau:Agrupacion", "GRAV");
        const std::tuple<const char*, const char*, int> shares[] = {
            {"001", "+", 100}, {"002", "+", 50}, {"500", "-", 100}, {"501", "", 10}};
        for (const auto& [code, sign, percent] : shares) {
            company.add("CAD", {{"AGRUPACION", "GRAV"},
                                {"CONCEPTO", code},
                                {"SIGNO", sign},
                                {"PORCENT", percent}});
        }
        // The amounts of 7 must stay out: January and May lie outside the periods, and the concept
        // 003 has no share. One let in by mistake would show as a few units in the total.
        company.hire("007", {{"AREA", "B"}})
            .named("Muñoz", "Eva")
            .accumulated("001", {2025, 1, 2}, 7)
            .accumulated("001", {2025, 2, 1}, 1'000'000)
            .accumulated("001", {2025, 4, 2}, 2'000'000, 0, {{"TIPO_NOM", "02"}})
            .accumulated("001", {2025, 5, 1}, 7)
            .accumulated("002", {2025, 3, 1}, 301)
            .accumulated("003", {2025, 3, 1}, 7)
            .accumulated("500", {2025, 3, 1}, 40'000)
            .accumulated("501", {2025, 3, 1}, 50'000);
        company.hire("100", {{"AREA", "A"}, {"ESTADO", "R"}})
            .accumulated("500", {2025, 3, 1}, 42.5);
        company.hire("200");
        // This employee belongs to another payroll and must keep the 1 set next in every test.
        company.hire("300").in_payroll("02", "01");
        // With 1 in every row, a test can tell an employee who was not written (1) from one whose
        // sum is zero (0).
        execute("UPDATE EMP SET VAR_TRA_10 = 1");

        glo.CONCEPTO = "900";
        // This number chooses the column: 10 stands for VAR_TRA_10.
        glo.N_VAR_TRAB = 10;
        glo.TIPO_NOM = glo.CLASE_NOM = glo.PRD = "01";
        glo.ANO = glo.ANO_H = "2025";
        // The range runs from the first period of February to the second of April, with month and
        // period compared together.
        glo.MES = glo.PRD_H = "02";
        glo.MES_H = "04";
    }

    test::ScriptedDesktop& open_window() { return open("Rqau:WinIngGrav"); }
    // Needs the window already open. The name is typed without an extension, and the file is then
    // found as ingresos.tqx.
    void calculate_to_file() {
        desktop.press("?Button4").choose("?Destino", "Archivo (separado por comas)");
        desktop.type("?Archivo", home.file("ingresos")).press("?Ok");
    }

    test::RowList variables() { return query("SELECT VAR_TRA_10 FROM EMP ORDER BY EMPLEADO"); }
    Lines details() {
        const Lines lines = desktop.print_output().lines();
        const auto headings =
            std::ranges::find(lines, "Empleado | Apellido            Nombre | Ingresos");
        // Without the headings the list is empty, so a report that was not printed fails the
        // comparison.
        return headings == lines.end() ? Lines() : Lines(headings + 1, lines.end());
    }
};

TEST_F(TaxableIncomeTest, StoresPrintsAndFilesEachEmployeesSum) {
    open_window();
    calculate_to_file();

    // The print rounds halves away from zero, 2,955,150.50 to 2,955,151 and -42.50 to -43, while
    // the column keeps the fraction. In the file an amount fills 15 characters with zeros, the
    // minus sign among them.
    EXPECT_THAT(variables(), Rows({{2'955'150.5}, {-42.5}, {0}, {1}}));
    EXPECT_THAT(details(),
                ElementsAre("007 | Muñoz Eva | 2,955,151", "100 | Apellido100 Nombre100 | -43",
                            "200 | Apellido200 Nombre200 | 0"));
    EXPECT_THAT(
        read_lines("ingresos.tqx"),
        ElementsAre("007,Muñoz Eva,000002955150.50,", "100,Apellido100 Nombre100,-00000000042.50,",
                    "200,Apellido200 Nombre200,000000000000.00,"));
    EXPECT_THAT(log(), ElementsAre("Generación promedio Retencion en la fuente 07.03.2025",
                                   HasSubstr("El Usuario ana")));
    EXPECT_TRUE(log_shown());
    EXPECT_FALSE(desktop.is_open());
}

TEST_F(TaxableIncomeTest, SharesOfACentavoAreKeptAndTotalsThatCancelGiveZero) {
    // 12.25 percent of 0.01 is 0.001225, which would be lost if the sum were rounded to two
    // decimals.
    execute("UPDATE CAD SET PORCENT = 12.25 WHERE CONCEPTO = '002'");
    execute("DELETE FROM ACU");
    company.employee("007").accumulated("002", {2025, 3, 1}, 0.01);
    // In binary floating point 0.1 + 0.2 - 0.3 leaves about 5.6E-17. The query for an exact zero
    // below finds 100 only if that remainder is gone.
    company.employee("100")
        .accumulated("001", {2025, 2, 1}, 0.1)
        .accumulated("001", {2025, 2, 2}, 0.2)
        .accumulated("500", {2025, 3, 1}, 0.3);
    open_window().press("?Button4").press("?Ok");
    EXPECT_THAT(variables(), Rows({{0.001225}, {0}, {0}, {1}}));
    EXPECT_THAT(query("SELECT EMPLEADO FROM EMP WHERE VAR_TRA_10 = 0 ORDER BY EMPLEADO"),
                Rows({{"100"}, {"200"}}));
}

TEST_F(TaxableIncomeTest, ExportsASpreadsheetThatAnotherProgramReads) {
    desktop.print_output().press_extra = true;
    const std::string path = home.file("ingresos.xlsx");
    open_window().press("?Button4").press("?Ok").type("?Archivo", path).press("?Ok");
    // Needs python3 with openpyxl. The option -X utf8 keeps the ñ whatever the locale, and amounts
    // printed without quotes show that the cells hold numbers, not text.
    EXPECT_EQ(test::output_of("/usr/bin/python3 -X utf8 -c \"import openpyxl; print(*openpyxl."
                              "load_workbook('" +
                              path + "').active.values)\""),
              "('EMPLEADO', 'NOMBRE', 'ACUMULADOS') ('007', 'Muñoz Eva', 2955150.5) "
              "('100', 'Apellido100 Nombre100', -42.5) ('200', 'Apellido200 Nombre200', 0)\n");
}

TEST_F(TaxableIncomeTest, ARangeOfAStructureSelectsAndOrders) {
    company.level("Area", {"A", "B"});
    open_window().choose("?LOC:TIPOCLA", "Estructura").type("?GLO:CLASIFICA", "Area");
    // Z is no value of the structure, so the window does not close and the field keeps the focus.
    desktop.type("?GLO:DESDE", "Z").close();
    EXPECT_THAT(desktop.focused(), testing::StrCaseEq("?GLO:DESDE"));  // names match in any case
    desktop.type("?GLO:DESDE", "A").press("?Button4");
    EXPECT_THAT(messages(), ElementsAre(kMissing)) << "typing one end does not fill the other";

    desktop.press("?Button9").pick(kList, "B").press("?Button4").press("?Ok");
    // The rows come in the order of the area, A before B, and not of the employee code. 200 has no
    // area, so it falls outside the range and keeps its 1.
    EXPECT_THAT(details(), ElementsAre(StartsWith("100"), StartsWith("007")));
    EXPECT_THAT(variables(), Rows({{2'955'150.5}, {-42.5}, {1}, {1}}));
}

TEST_F(TaxableIncomeTest, AStructureLeftFromTheLastOpeningListsThisCompanysValues) {
    company.add("DTR", {{"INDICE", "Ccosto"}, {"IND_CIA", 1}});
    company.add("DTX", {{"INDICE", "Ccosto"}, {"CODIGO", "10"}, {"CDGCIA", "01"}});
    company.add("DTX", {{"INDICE", "Ccosto"}, {"CODIGO", "20"}, {"CDGCIA", "02"}});
    // Set before the opening, as if chosen in an earlier window; the list must work without the
    // name being typed again. The row of company 02 must not appear in it.
    glo.CLASIFICA = "Ccosto";
    open_window().choose("?LOC:TIPOCLA", "Estructura").press("?Button8");
    EXPECT_THAT(desktop.column(kList, 0), ElementsAre("10"));
    // Picking the lower end fills an empty upper end with the same value, which typing does not
    // do.
    EXPECT_EQ(desktop.pick(kList, 0).text("?GLO:HASTA"), "10");
}

TEST_F(TaxableIncomeTest, AOneCharacterMonthCountsOnlyWhereTheCalendarHasIt) {
    open_window().type("?GLO:MES_H", "4").press("?Button4");
    EXPECT_THAT(messages(), ElementsAre(kMissing));
    // Once the calendar itself writes the month as 4, the same entry is accepted and the choice of
    // output appears.
    execute("UPDATE CPR SET MES = '4' WHERE MES = '04'");
    desktop.press("?Button4").press("?Cancel");

    EXPECT_THAT(messages(), SizeIs(1));
    // The output is chosen before the first employee is written, so cancelling there leaves the
    // column untouched.
    EXPECT_THAT(variables(), Rows({{1}, {1}, {1}, {1}})) << "the choice of output was cancelled";
    EXPECT_TRUE(log_shown());
}

TEST_F(TaxableIncomeTest, ANumberThatIsNoVariableStoresNothingAndStillPrints) {
    // Makes the run log each employee and the statement it uses.
    set_variable("Rqau:RptRetMinDebug", "1");
    const auto before = snapshot();
    open_window().type("?GLO:N_VAR_TRAB", "11").press("?Button4").press("?Ok");
    EXPECT_THAT(changes_since(before), IsEmpty());
    EXPECT_THAT(details(), SizeIs(3));
    EXPECT_THAT(log(), testing::IsSupersetOf({" INICIA EMPLEADO  100", " ACUMULADO -42.5"}));
    // Year, month and period are joined as text, so 2025, 04 and 02 give 20250402, and comparing
    // the text follows the calendar because the parts have fixed widths.
    EXPECT_THAT(log(), Contains(HasSubstr(" ACU.ANO + ACU.MES + ACU.PERIODO <= '20250402' AND ")));
}

TEST_F(TaxableIncomeTest, AnEmployeeWhoseSumOrWriteFailsIsLeftOutOfEverything) {
    for (const char* statement : {"SUM(CASE", "UPDATE EMP"}) {
        // The failure strikes once and so hits 007, the first employee; the run then goes on with
        // 100 and 200.
        database.fail_statement(statement);
        open_window().forget();
        calculate_to_file();
        EXPECT_THAT(halts(), ElementsAre(HasSubstr(test::TestDatabase::kInjected)));
        EXPECT_THAT(log(), Contains("007 no actualizado por un error"));
        EXPECT_THAT(variables(), Rows({{1}, {-42.5}, {0}, {1}}));
        EXPECT_THAT(details(), ElementsAre(StartsWith("100"), StartsWith("200")));
        // Two lines in the second round as well: the file is written anew and not added to.
        EXPECT_THAT(read_lines("ingresos.tqx"), SizeIs(2));
    }
}

// The statement comes first in the halt, and goes to the clipboard.
TEST_F(TaxableIncomeTest, AFailedSumHaltsWithItsStatementBeforeTheError) {
    database.fail_statement("SUM(CASE");
    open_window();
    calculate_to_file();
    const std::string statement = desktop.clipboard();
    EXPECT_THAT(statement, HasSubstr("SUM(CASE"));
    // Built only for the wording that goes with its cause.
    const db::Error refused(db::Cause::refused, "");
    EXPECT_THAT(halts(), ElementsAre(statement + " WQBS MLQ " + refused.text() + " " +
                                     std::string(test::TestDatabase::kInjected)));
}

TEST_F(TaxableIncomeTest, NobodyIsWrittenWhenTheFileCannotBeCreated) {
    // A folder of that name stops the file from being created even for root, whom permissions
    // would not stop.
    os::create_folder(home.file("ingresos.tqx"));
    open_window();
    calculate_to_file();
    EXPECT_THAT(messages(),
                ElementsAre("No se pudo crear el archivo " + home.file("ingresos.tqx")));
    // The file must therefore be created before the first employee is written.
    EXPECT_THAT(variables(), Rows({{1}, {1}, {1}, {1}}));
}

}  // namespace
}  // namespace rqau
