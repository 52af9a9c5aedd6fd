/*
 * Raises salaries by typed parameters, takes such raises back, and checks the tables, messages,
 * log and report that result. The runs go through one program, Pau0301, either by scripted input
 * on its window or unattended with a list of settings. The fixture's constructor hires the same
 * three employees for each test, so expected salaries are that state plus what the test did. A
 * database failure is armed ahead of the action that should meet it, and a snapshot is taken after
 * the test's own preparations, since the comparison covers what changes from then on.
 */
#include "module/increases/salary_test.h"

namespace rqau {
namespace {

const Date kToday = Date::from(2025, 3, 7);
const Date kHired = test::Company::hiring_date();

// 100 and 300 share cost center 10, but 300 is retired, so a criterion on that center must still
// leave him at 3,000,000. 200 stands in center 20 and shows whether a selection reached too far.
class IncreaseByParametersTest : public test::SalaryTest {
protected:
    IncreaseByParametersTest() {
        company.level("CCosto", {"10", "20"});
        company.hire("100", {{"CCOSTO", "10"}}).with_salary(1'000'000, {}, {{"MONEDA", "COP"}});
        company.hire("200", {{"CCOSTO", "20"}}).with_salary(2'000'000);
        company.hire("300", {{"CCOSTO", "10"}}).with_salary(3'000'000).retired(kToday - 90);
    }

    test::ScriptedDesktop& open_with_ten_percent() {
        return open("Pau0301").type("?GLO:AUMENTO", "10").type("?LOC:COD_MOTIVO", "01");
    }
    // Types one end of the range. The form fills the other with the same code, as the filter of
    // the first test shows: >= '10' AND <= '10'.
    test::ScriptedDesktop& include(std::string_view classification, std::string_view code) {
        return desktop.select("?List:QCL", classification)
            .press("?Button5")
            .type("?QCL:CNS", "1")
            .type("?QCL:DESDE", code)
            .press("?Button2");
    }
    // Confirms the filter, and sends the report to the screen.
    void confirm() { desktop.answer(ui::Answer::ok).press("?Button4").press("?Ok"); }

    Outcome run_unattended_increase(Settings settings = {}) {
        // The defaults go in front and the caller's settings follow, so a name given twice relies
        // on its later value counting. With AUMENTO 50000 the list holds 10 and then 50000, and
        // the raise is 50,000.
        settings.insert(settings.begin(), {{"AUMENTO", "10"},
                                           {"TP_AUMENTO", "P"},
                                           {"F_D", "2025-03-07"},
                                           {"COD_MOTIVO", "01"},
                                           {"ANTIGUEDAD", "Normal"},
                                           {"GLO:FILTRADO", "EMP.ESTADO <> 'R'"}});
        return run_unattended_with("Pau0301", settings);
    }
};

TEST_F(IncreaseByParametersTest, RaisesTheSelectedEmployeesAndReportsThem) {
    // Two EMPV rows tell whether the row's own ESTADO is heeded: A follows the raise to 1,100,000,
    // while B, marked R, keeps its 5 and its old date.
    company.employee("100")
        .has("EMPV", {{"CONVENIO", "A"}, {"SALARIO", 1'000'000}})
        .has("EMPV", {{"CONVENIO", "B"}, {"SALARIO", 5}, {"ESTADO", "R"}});
    open_with_ten_percent();
    include("CCosto", "10");
    confirm();

    EXPECT_THAT(messages(),
                ElementsAre("EMP.ESTADO <= '' And EMP.CCOSTO  >= '10' AND EMP.CCOSTO <= '10'"));
    EXPECT_THAT(salaries(), Rows({{"100", 1'100'000}, {"200", 2'000'000}, {"300", 3'000'000}}));
    EXPECT_THAT(query("SELECT F_AUMENTO, COD_MOTIVO, TPSALARIO, MONEDA FROM HSL WHERE SALARIO = "
                      "1100000"),
                Rows({{kToday, "01", "N", "COP"}}));
    EXPECT_THAT(query("SELECT SALARIO, F_ULT_SALAR FROM EMPV ORDER BY CONVENIO"),
                Rows({{1'100'000, kToday}, {5, kHired}}));
    // The report puts twice the salary beside the salary: 1,000,000 and 1,100,000 are followed by
    // 2,000,000 and 2,200,000.
    EXPECT_THAT(desktop.print_output().lines(),
                Contains("100 | Apellido100 Nombre100 | 1,000,000.00 | 1,100,000.00 | 2,000,000.00 "
                         "| 2,200,000.00 | 01.01.2020 | 01.01.2020 | 07.03.2025"));
    EXPECT_FALSE(desktop.is_open());
    EXPECT_FALSE(log_shown());
}

TEST_F(IncreaseByParametersTest, AReversalLeavesTheTablesAsTheyWere) {
    company.employee("100").has("EMPV", {{"SALARIO", 1'000'000}});
    const auto before = snapshot();
    open_with_ten_percent();
    confirm();
    ASSERT_THAT(salaries(), Rows({{"100", 1'100'000}, {"200", 2'200'000}, {"300", 3'000'000}}));

    // The criteria on the screen count, not the filter that the increase left.
    open_with_ten_percent().tick("?GLO:REVERSARAUM");
    // forget() drops the messages of the increase, so the list below holds those of the reversal
    // alone. A reversal asks no question and opens no report, which is why Button4 is pressed here
    // instead of calling confirm().
    include("Empleado", "200").forget().press("?Button4");
    EXPECT_THAT(messages(), ElementsAre("Proceso de Reversión finalizado"));
    EXPECT_THAT(salaries(), Rows({{"100", 1'100'000}, {"200", 2'000'000}, {"300", 3'000'000}}));

    open_with_ten_percent().tick("?GLO:REVERSARAUM").press("?Button4");
    EXPECT_THAT(changes_since(before), IsEmpty());
}

// Each employee is kept out by at least one condition: 100's row of the day has a later one after
// it, 200's is of the day before, and 300's fits date and motive but lies outside the filter. The
// run still ends as a finished reversal.
TEST_F(IncreaseByParametersTest, AReversalTakesOnlyCurrentRowsOfItsDateAndMotive) {
    company.employee("100").with_salary(1'500'000, kToday + 30).with_salary(1'200'000, kToday);
    company.employee("200").with_salary(2'500'000, kToday - 1, {{"COD_MOTIVO", "01"}});
    company.employee("300").with_salary(3'500'000, kToday, {{"COD_MOTIVO", "01"}});
    const auto before = snapshot();

    // The filter holds an OR, which binds looser than AND in SQL. Joined to conditions on date and
    // motive without parentheses, it would let in rows of 100 that meet neither.
    run_unattended_increase(
        {{"REVERSARAUM", "1"}, {"GLO:FILTRADO", "EMP.EMPLEADO = '200' OR EMP.EMPLEADO = '100'"}});
    EXPECT_THAT(changes_since(before), IsEmpty());
    EXPECT_THAT(log(), Contains("Proceso de Reversión finalizado"));
}

TEST_F(IncreaseByParametersTest, AReversalMovesOnlyThoseWhoseRowItRemoved) {
    // 100 has another motive and a later row; 400 has no other row.
    company.employee("100").with_salary(1'500'000, kToday + 30);
    company.employee("100").with_salary(1'200'000, kToday, {{"COD_MOTIVO", "02"}});
    company.hire("400").with_salary(900'000, kToday, {{"COD_MOTIVO", "01"}}).has("EMPV");
    const auto before = snapshot();

    run_unattended_increase({{"REVERSARAUM", "1"}, {"GLO:FILTRADO", ""}});
    // One removed HSL row is the whole difference. With no earlier salary to go back to, 400 keeps
    // his figures in EMP and EMPV, and nothing of 100 moves.
    EXPECT_THAT(changes_since(before), ElementsAre(StartsWith("-HSL")));
    EXPECT_EQ(count("HSL WHERE EMPLEADO = '400'"), 0);
}

TEST_F(IncreaseByParametersTest, AReversalAfterAFailureInItsWindowIsNoSuccess) {
    company.employee("200").with_salary(2'200'000, kToday, {{"COD_MOTIVO", "01"}});
    // Armed before the window opens, so its first read of TMT fails. The failure strikes once,
    // which lets the second Button4 go through, yet the text of a finished reversal is then
    // withheld.
    database.fail_statement("FROM TMT");
    open_with_ten_percent().tick("?GLO:REVERSARAUM").press("?Button4");
    EXPECT_THAT(desktop.focused(),
                testing::StrCaseEq("?LOC:COD_MOTIVO"));  // names match in any case
    EXPECT_THAT(salaries(), Rows({{"100", 1'000'000}, {"200", 2'200'000}, {"300", 3'000'000}}));
    desktop.press("?LOC:COD_MOTIVO").press("?Button4");
    EXPECT_THAT(halts(), ElementsAre(HasSubstr("fallo provocado")));
    EXPECT_THAT(messages(), IsEmpty());
    EXPECT_THAT(salaries(), Rows({{"100", 1'000'000}, {"200", 2'000'000}, {"300", 3'000'000}}));
}

// The halt names a table; the log that opens names the employee.
TEST_F(IncreaseByParametersTest, AReversalInTheWindowShowsWhomAFailureLeftRaised) {
    company.employee("200").with_salary(2'200'000, kToday, {{"COD_MOTIVO", "01"}});
    database.fail_statement("DELETE FROM HSL");
    open_with_ten_percent().tick("?GLO:REVERSARAUM").press("?Button4");
    EXPECT_THAT(halts(), ElementsAre(HasSubstr("fallo provocado")));
    EXPECT_THAT(salaries(), Rows({{"100", 1'000'000}, {"200", 2'200'000}, {"300", 3'000'000}}));
    EXPECT_TRUE(log_shown());
    EXPECT_THAT(log(), Contains(" Errores: Empleado 200 no actualizado por un error"));
}

TEST_F(IncreaseByParametersTest, WhicheverWriteOfAReversalFailsNobodyIsLeftHalfWay) {
    company.employee("100").has("EMPV", {{"SALARIO", 1'000'000}});
    const Settings::value_type only_one{"GLO:FILTRADO", "EMP.EMPLEADO = '100'"};
    // The raise comes first because a reversal needs a row of this date and motive to remove. Both
    // runs use the same filter, so 100 is the one employee whom the failures can touch.
    run_unattended_increase({only_one});
    const auto raised = snapshot();

    // COMMIT covers the case where the statements succeeded but the end of the transaction did
    // not. As each pass must leave the raised state whole, the next one starts from the same rows.
    for (const char* write : {"DELETE FROM HSL", "UPDATE EMP SET", "UPDATE EMPV", "COMMIT"}) {
        database.fail_statement(write);
        EXPECT_EQ(run_unattended_increase({only_one, {"REVERSARAUM", "1"}}), Outcome::failed);
        EXPECT_THAT(changes_since(raised), IsEmpty()) << write;
        EXPECT_THAT(log(), Contains(AllOf(StartsWith(" ERROR "), HasSubstr("fallo provocado"))));
        EXPECT_EQ(log().back(), " Errores: Empleado 100 no actualizado por un error") << write;
    }
}

TEST_F(IncreaseByParametersTest, TheMonthlyReportHasNoSeniorityTestAndNoWorkingDayFactor) {
    company.add("OFI", {{"OFICIO", "A"}, {"DESCRIPCION", "Tejedor"}});
    execute("UPDATE DTS SET DESCRIPCION = 'Planta' WHERE CODIGO = '10'");
    // JORNADA M halves the amounts in the unattended file of a later test; here 2,000,000 and
    // 2,200,000 must appear whole. Seniority that starts on the day itself must not keep 100 from
    // the raise.
    company.employee("100").with({{"OFICIO", "A"}, {"JORNADA", "M"}, {"F_ANTIGUEDAD", kToday}});
    company.employee("200").with({{"CNSHSL", 999}});  // the date alone names no salary here
    open_with_ten_percent().tick("?LOC:SINCICLOS");
    confirm();

    // 200 has no line because his CNSHSL names no existing row, even though his HSL row of hiring
    // is still there.
    EXPECT_THAT(salaries(), Rows({{"100", 1'100'000}, {"300", 3'000'000}}));
    const std::string observation = " Errores: Empleado 200 sin salario definido";
    EXPECT_THAT(desktop.print_output().lines(),
                AllOf(Contains("100 | Apellido100 Nombre100 | 10 Planta | A Tejedor | 07.03.2025 | "
                               "2,000,000.00 | 2,200,000.00"),
                      Contains(observation), Contains("EMP.ESTADO <= ''")));
    EXPECT_EQ(log().back(), observation);
    EXPECT_TRUE(log_shown());
}

TEST_F(IncreaseByParametersTest, ABirthdayDeductsTheLastRiseOfTheHistoryAndTracesIt) {
    set_variable("Rqau:TpAumCumpl", "h");
    set_variable("Rqau:AumSalParDebug", "1");
    company.employee("100").with_salary(1'040'000, kToday - 60);
    run_unattended_increase({{"ANTIGUEDAD", "Cumpleanos"},
                             {"F_ID", "2025-01-01"},
                             {"F_FD", "2025-01-31"},
                             {"AUMENTOENERO", "1"}});

    // 1,040,000 + 104,000 - 40,000. With one row, all of 200's salary counts as his last rise.
    EXPECT_THAT(salaries(), Rows({{"100", 1'104'000}, {"200", 2'000'000}, {"300", 3'000'000}}));
    // 200 would gain 200,000 but has 2,000,000 to deduct, so he is looked at and not raised: two
    // employees checked, one updated. The retired 300 falls to the default filter.
    EXPECT_THAT(log(), AllOf(Contains(" Incremento de Enero Mayor EMP.EMPLEADO 200 HSL:SALARIO "
                                      "2000000 Aumentoantg$ 2200000 AumentoHOY$ 200000 "
                                      "incrementoener$ 2000000 Fact$ 1"),
                             Contains(" Numero de empleados actualizados nroemp# 1 Revisados 2")));
}

TEST_F(IncreaseByParametersTest, AFailedSearchNeverMakesTheValueTheSalary) {
    for (const char* without_cycles : {"0", "1"}) {
        // Armed again in each pass because one failure serves one statement. If the failed search
        // counted as no salary, adding the value would leave 100 with 50,000. 200 gets the value
        // in both passes: 2,000,000 + 2 x 50,000 = 2,100,000.
        database.fail_statement("HSL.EMPLEADO = '100'");
        run_unattended_increase(
            {{"TP_AUMENTO", "V"}, {"AUMENTO", "50000"}, {"SINCICLOS", without_cycles}});
    }
    EXPECT_THAT(salaries(), Rows({{"100", 1'000'000}, {"200", 2'100'000}, {"300", 3'000'000}}));
    EXPECT_THAT(log(),
                AllOf(Contains(EndsWith(" HSL fallo provocado")), Contains(StartsWith(" ERROR "))));
}

TEST_F(IncreaseByParametersTest, ASecondRunOfOneDateCompoundsOnTheSameRow) {
    // The unusual values on the hiring row show what a raise carries over. The first run inserts a
    // row of 1,100,000 and the second rewrites it to 1,210,000, so two rows remain instead of
    // three.
    execute("UPDATE HSL SET TPSALARIO = 'H', CNSEMD = '77' WHERE EMPLEADO = '100'");
    run_unattended_increase();
    run_unattended_increase({{"SINCICLOS", "1"}});
    EXPECT_THAT(
        query("SELECT SALARIO, TPSALARIO, CNSEMD FROM HSL WHERE EMPLEADO = '100' ORDER BY SALARIO"),
        Rows({{1'000'000, "H", "77"}, {1'210'000, "H", "77"}}));
}

TEST_F(IncreaseByParametersTest, AsksForEachMissingParameterAndChangesNothing) {
    const auto before = snapshot();
    // Clears what was recorded, presses, and expects one text and the focus on one control. The
    // calls below must keep their order, since each entry made in between uncovers the next check.
    const auto asks = [&](const char* text, const char* control) {
        desktop.forget().press("?Button4");
        EXPECT_THAT(messages(), ElementsAre(text));
        EXPECT_THAT(desktop.focused(), testing::StrCaseEq(control));  // names match in any case
    };
    open("Pau0301");
    asks("Diligencie Motivo", "?LOC:COD_MOTIVO");
    desktop.type("?LOC:COD_MOTIVO", "01");
    asks("Diligencie Aumento", "?GLO:AUMENTO");
    desktop.type("?GLO:AUMENTO", "10").tick("?GLO:FIJO");
    asks("Diligencie Valor Fijo para el Aumento", "?GLO:VALORFIJO");
    desktop.tick("?GLO:FIJO", false).choose("?GLO:ANTIGUEDAD", "Rango");
    asks("Diligencie Salario de Referencia", "?GLO:NDIAS");
    desktop.choose("?GLO:ANTIGUEDAD", "Mixta").type("?GLO:NDIAS", "1");
    asks("Diligencie Salario 2 Referencia", "?GLO:SALARIO2");

    desktop.choose("?GLO:ANTIGUEDAD", "Normal").forget().answer(ui::Answer::no).press("?Button4");
    EXPECT_THAT(messages(),
                ElementsAre("No Indico Clasificacion", "EMP.ESTADO <= ''", "Proceso No ejecutado"));
    EXPECT_TRUE(desktop.is_open());
    EXPECT_THAT(changes_since(before), IsEmpty());
}

TEST_F(IncreaseByParametersTest, ExclusionsTakeEmployeesOutOfAnIncreaseByBirthday) {
    open_with_ten_percent().choose("?GLO:ANTIGUEDAD", "Cumpleaños");
    desktop.type("?GLO:F_ID", "01.01.2025").type("?GLO:AUMENTOENERO", "40000");
    desktop.select("?List:EQCL", "Empleado").press("?Button6");
    desktop.type("?EQCL:CNS", "1").type("?EQCL:DESDE", "200").press("?Button2");

    // A failed exclusion query must stop the run before the filter is shown: read as an empty
    // result, it would let 200 be raised. The failure is then spent, so confirm() succeeds with
    // the same screen.
    database.fail_statement("WHERE EMP.EMPLEADO >=");
    desktop.press("?Button4");
    EXPECT_THAT(halts(), ElementsAre(StartsWith(" ERROR ")));
    EXPECT_THAT(messages(), IsEmpty());

    confirm();
    // The 40,000 typed costs 20,000 of the salary, in line with the doubled figures of the report:
    // 2,000,000 + 200,000 - 40,000 = 2,160,000, and half of that is 1,080,000.
    EXPECT_THAT(salaries(), Rows({{"100", 1'080'000}, {"200", 2'000'000}, {"300", 3'000'000}}));
}

// Taken as unknown, the code would open the lookup; kept unchecked, its range would exclude nobody.
TEST_F(IncreaseByParametersTest, AnExclusionNeverStandsOnACodeThatCouldNotBeRead) {
    open_with_ten_percent().choose("?GLO:ANTIGUEDAD", "Cumpleaños");
    desktop.type("?GLO:F_ID", "01.01.2025").type("?GLO:AUMENTOENERO", "40000");
    desktop.select("?List:EQCL", "Empleado").press("?Button6").type("?EQCL:CNS", "1");
    database.fail_statement("FROM EMP WHERE EMPLEADO = ?");
    desktop.type("?EQCL:DESDE", "200");
    EXPECT_THAT(halts(), ElementsAre(HasSubstr("fallo provocado")));
    EXPECT_EQ(desktop.windows(), 2) << "no lookup offers another code";

    desktop.press("?Button2");
    EXPECT_THAT(desktop.rows("?List:EQCL"),
                Contains(ElementsAre("1", "Empleado", "200", "200", testing::_)));
    confirm();
    EXPECT_THAT(salaries(), Rows({{"100", 1'080'000}, {"200", 2'000'000}, {"300", 3'000'000}}));
}

// An unknown code whose check failed is looked for again on "Aceptar", at either end, and is not
// kept when the lookup that it opens chooses nothing.
TEST_F(IncreaseByParametersTest, AnUnreadCodeIsCheckedAgainBeforeTheCriterionIsKept) {
    open_with_ten_percent().choose("?GLO:ANTIGUEDAD", "Cumpleaños");
    for (const char* end : {"?EQCL:DESDE", "?EQCL:HASTA"}) {
        SCOPED_TRACE(end);
        desktop.select("?List:EQCL", "Empleado").press("?Button6");
        desktop.type("?EQCL:CNS", "1").type("?EQCL:DESDE", "200");
        database.fail_statement("FROM EMP WHERE EMPLEADO = ?");
        desktop.type(end, "250");
        EXPECT_THAT(halts(), ElementsAre(HasSubstr("fallo provocado")));
        EXPECT_EQ(desktop.windows(), 2);

        desktop.press("?Button2");
        ASSERT_EQ(desktop.windows(), 3) << "the unknown code opens the lookup now";
        desktop.close();
        EXPECT_EQ(desktop.windows(), 2) << "and the form stays open";
        desktop.press("?Cancel");
        // Columns count from 0, so 2 and 3 are the two ends of the range, as in the row 1,
        // Empleado, 200, 200.
        EXPECT_THAT(desktop.column("?List:EQCL", 2), Not(Contains("250")));
        EXPECT_THAT(desktop.column("?List:EQCL", 3), Not(Contains("250")));
        // Drops the recorded halt, or the second pass would find two where it expects one.
        desktop.forget();
    }
}

TEST_F(IncreaseByParametersTest, TheCriteriaFormChecksCodesAndKeepsTheEndsInOrder) {
    company.payroll("02", "03");
    open_with_ten_percent();
    // A payroll code joins two fields: 0203 is type 02 and class 03, and the stored row names both
    // columns.
    include("Nomina", "0203");
    EXPECT_THAT(desktop.rows("?List:QCL").back(),
                ElementsAre("1", "Nomina", "0203", "0203", "EMP.TIPO_NOM,EMP.CLASE_NOM"));

    desktop.select("?List:QCL", "CCosto").press("?Button5").type("?QCL:DESDE", "99");
    EXPECT_EQ(desktop.windows(), 3) << "an unknown code opens the lookup";
    desktop.close();
    EXPECT_EQ(desktop.focused(), "?QCL:DESDE");
    // Cancel must leave no row for 99. 200 is raised below on the payroll criterion, and a second
    // criterion for center 99 would shut him out.
    desktop.press("?Cancel");
    EXPECT_THAT(desktop.column("?List:QCL", 2), Not(Contains("99")));

    company.employee("200").in_payroll("02", "03");
    confirm();
    EXPECT_THAT(salaries(), Rows({{"100", 1'000'000}, {"200", 2'200'000}, {"300", 3'000'000}}));
}

TEST_F(IncreaseByParametersTest, UnattendedItWritesItsFileAndLogsWhoWasNotRaised) {
    // JORNADA M halves what the file shows for 200: 2,000,000 instead of 4,000,000 for the doubled
    // salary, and 1,000,000 instead of 2,000,000 for the salary itself. 400 appears whole, with
    // 120,000,000 and 60,000,000. The salary stored for 200 is still the full 2,200,000.
    company.employee("200").with({{"JORNADA", "M"}});
    company.hire("400").with_salary(60'000'000);
    company.hire("500");

    EXPECT_EQ(run_unattended_increase({{"GLO:FILTRADO", "EMP.EMPLEADO IN ('200','400','500')"}}),
              Outcome::done);
    // The statement holds commas, so it is quoted to stay one field.
    const std::string sql =
        "\"SELECT * FROM EMP  WHERE EMP.EMPLEADO IN ('200','400','500') ORDER BY EMP.APELLIDO\",";
    const std::string rest = "01.01.2020,01.01.2020,07.03.2025,," + sql;
    EXPECT_THAT(read_lines("oaumesalana.txt"),
                ElementsAre(StartsWith("EMPLEADO,APELLIDOS NOMBRES,"),
                            "200,Apellido200 Nombre200,000002000000.00,000002200000.00,"
                            "000001000000.00,000001100000.00," +
                                rest,
                            "400,Apellido400 Nombre400,000120000000.00,000132000000.00,"
                            "000060000000.00,000066000000.00," +
                                rest));
    EXPECT_EQ(count("HSL WHERE EMPLEADO = '200' AND SALARIO = 2200000"), 1);
    EXPECT_THAT(log(), Contains(" Errores: Empleado 500 sin salario definido"));
    EXPECT_EQ(log().back(), "Fin Proceso RQWEB");
    EXPECT_THAT(desktop.titles(), IsEmpty());
}

TEST_F(IncreaseByParametersTest, UnattendedItRaisesNobodyWithoutAnAmountOrAFilter) {
    const auto before = snapshot();
    // The length 8 is needed: built from the literal alone, the string would end at its first zero
    // byte. Both amounts must fill eight characters to keep the later fields of the record in
    // place.
    const std::string infinite("\0\0\0\0\0\0\xF0\x7F", 8);
    for (const std::string& amount : {std::string(8, ' '), infinite}) {
        const std::string record = amount + "P0C" + std::string(8, ' ') + "81884   01";
        EXPECT_EQ(run_unattended("Pau0301", record), Outcome::refused);
        EXPECT_EQ(log().back(), "Diligencie Aumento Indique Parametros");
    }

    EXPECT_EQ(run_unattended_increase({{"GLO:FILTRADO", ""}}), Outcome::failed);
    EXPECT_THAT(log(), Contains("No Indico Clasificacion Para este Proceso"));
    EXPECT_THAT(changes_since(before), IsEmpty());
}

TEST_F(IncreaseByParametersTest, AFailureLeavesThatEmployeeUntouchedAndTheRunGoesOn) {
    company.employee("100").has("EMPV");
    database.fail_statement("UPDATE EMPV");
    open_with_ten_percent();
    confirm();

    EXPECT_THAT(halts(), ElementsAre(HasSubstr(" EMPV ")));
    EXPECT_THAT(salaries(), Rows({{"100", 1'000'000}, {"200", 2'200'000}, {"300", 3'000'000}}));
    EXPECT_THAT(log(), Contains(" Errores: Empleado 100 no actualizado por un error"));
    // One row means that the new HSL row was taken back together with the failed EMPV update,
    // while 200 was raised in the same run.
    EXPECT_EQ(count("HSL WHERE EMPLEADO = '100'"), 1);
    EXPECT_THAT(desktop.print_output().lines(), Not(Contains(StartsWith("100 |"))));
}

}  // namespace
}  // namespace rqau
