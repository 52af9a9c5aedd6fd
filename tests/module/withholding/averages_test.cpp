#include "support/procedure_test.h"

namespace rqau {
namespace {

constexpr const char* kList = "?Browse:1";

// From January to March 2025, of which two months are closed. The values are the salary, half the
// bonus, and less the refund:
//   100  600,000 + 600,000 + 300,000 / 2 - 50,000 = 1,300,000, in 240 hours
//   200  with the company since 31 January:   900,000, in 120 hours
//   300  retired:   500,000, in 100 hours
//   400  nothing
class AveragesTest : public test::ProcedureTest {
protected:
    AveragesTest() {
        company.payroll().calendar(2025).closed_through(2);
        company.concept_grouping("PROM", {"001"});
        company.add("CAD",
                    {{"AGRUPACION", "PROM"}, {"CONCEPTO", "002"}, {"SIGNO", "+"}, {"PORCENT", 50}});
        company.add("CAD", {{"AGRUPACION", "PROM"}, {"CONCEPTO", "003"}, {"PORCENT", 100}});
        company.concept_grouping("HORA", {"001"});
        company.hire("100")
            .named("Zapata", "Ana")
            .accumulated("001", {2025, 1, 1}, 600'000, 120)
            .accumulated("001", {2025, 3, 2}, 600'000, 120)
            .accumulated("002", {2025, 2, 1}, 300'000)
            .accumulated("003", {2025, 2, 1}, 50'000)
            .accumulated("004", {2025, 2, 1}, 7)
            .accumulated("001", {2025, 4, 1}, 7, 7);
        company.hire("200", {{"F_ANTIGUEDAD", Date::from(2025, 1, 31)}})
            .named("Mora", "Luis")
            .accumulated("001", {2025, 1, 1}, 7, 7)
            .accumulated("001", {2025, 2, 1}, 900'000, 120);
        company.hire("300", {{"ESTADO", "X"}}).accumulated("001", {2025, 1, 1}, 500'000, 100);
        company.hire("400", {{"VAR_TRA_03", 44}});
    }

    // The fields as an earlier opening left them.
    test::ScriptedDesktop& open_first_quarter() {
        glo.AGRUPA = "prom";
        glo.TIPO_NOM = glo.CLASE_NOM = glo.MES = glo.PRD = "01";
        glo.ANO = glo.ANO_H = "2025";
        glo.MES_H = "03";
        glo.PRD_H = "02";
        return open("Pau010");
    }
    test::ScriptedDesktop& open_payroll_by_hours() {
        return open_first_quarter()
            .type("?GLO:AGRUPA_HR", "HORA")
            .choose("?GLO:INDIVI", "Colectivo")
            .choose("?GLO:GRBVTR", "Si")
            .type("?GLO:NROVTR", "3");
    }

    Outcome run_first_quarter(Settings settings = {}) {
        settings.insert(settings.begin(), {{"AGRUPA", "PROM"},
                                           {"DENOMINA", "2.5"},
                                           {"INDIVI", "C"},
                                           {"TIPO_NOM", "01"},
                                           {"CLASE_NOM", "01"},
                                           {"ANO", "2025"},
                                           {"MES", "01"},
                                           {"PRD", "01"},
                                           {"ANO_H", "2025"},
                                           {"MES_H", "03"},
                                           {"PRD_H", "02"}});
        return run_unattended_with("Pau010", settings);
    }

    test::RowList results() {
        return query("SELECT EMPLEADO, VALORES, HORAS, SALARIO, N_PER FROM SPRE ORDER BY EMPLEADO");
    }
    test::RowList variables() { return query("SELECT VAR_TRA_03 FROM EMP ORDER BY EMPLEADO"); }
};

TEST_F(AveragesTest, AveragesAPayrollByHoursAndStoresTheAverages) {
    company.add("SPRE", {{"EMPLEADO", "viejo"}});
    open_payroll_by_hours().press("?Button4");

    // The period that ends on 200's first day is not counted.
    EXPECT_THAT(results(), Rows({{"100", 1'300'000, 240, 1'300'000 / 240.0, 4},
                                 {"200", 900'000, 120, 7'500, 2}}));
    EXPECT_THAT(variables(), Rows({{1'300'000 / 240.0}, {7'500}, {0}, {44}}));
    ASSERT_THAT(messages(), ElementsAre(" Empleado sin acumulado "));
    EXPECT_EQ(desktop.message_boxes()[0].caption, "400 Apellido400");
    EXPECT_THAT(
        desktop.rows(kList),
        ElementsAre(ElementsAre("200", "Mora", "Luis", "900,000", "120.00", "7,500", "2"),
                    ElementsAre("100", "Zapata", "Ana", "1,300,000", "240.00", "5,417", "4")));

    EXPECT_FALSE(log_shown());
    desktop.press("?Close");
    EXPECT_TRUE(log_shown());
    EXPECT_THAT(log(), ElementsAre("Para el proceso - Calculo de Salarios PromediOS 07.03.2025",
                                   HasSubstr("El Usuario ana"),
                                   EndsWith("Glo:Denomina 0 Periodo hasta 20250302"),
                                   StartsWith("300 Apellido300 Retirado")));
    EXPECT_EQ(desktop.title(), "Cálculo de Promedios");
}

TEST_F(AveragesTest, AnIndividualRunTakesTheEmployeesOwnCalendarAndARetiredOneToo) {
    company.payroll("02", "01", 30).calendar(2025).closed_through(3);
    company.employee("300").in_payroll("02", "01");
    glo.E_D = "300";
    open_first_quarter().type("?GLO:PRD_H", "01").type("?GLO:DENOMINA", "4").press("?Button4");

    EXPECT_THAT(results(), Rows({{"300", 500'000, 0, 125'000, 3}}));
    desktop.press("?Close");
    EXPECT_FALSE(log_shown());
    EXPECT_THAT(variables(), Rows({{0}, {0}, {0}, {44}}));
}

TEST_F(AveragesTest, TheWindowFollowsWhatIsChosen) {
    company.payroll("02", "01", 30).calendar(2024);
    company.employee("200").in_payroll("02", "01");
    open("Pau010").type("?GLO:AGRUPA", "PROM").type("?GLO:E_D", "200");
    EXPECT_EQ(desktop.text("?GLO:NMBEMP"), "Mora Luis");
    EXPECT_TRUE(desktop.hidden("?GLO:TIPO_NOM"));

    desktop.type("?GLO:ANO", "2024");
    EXPECT_EQ(desktop.row_count(kList), 12) << "the selector lists the employee's calendar";
    desktop.pick(kList, 4);
    EXPECT_EQ(desktop.text("?GLO:ANO_H") + desktop.text("?GLO:MES_H"), "202405");

    desktop.type("?GLO:DENOMINA", "3").type("?GLO:AGRUPA_HR", "HORA");
    EXPECT_TRUE(desktop.hidden("?GLO:DENOMINA"));
    desktop.type("?GLO:AGRUPA_HR", "").press("?Button4");
    EXPECT_EQ(desktop.text("?GLO:DENOMINA"), "0.00");
    desktop.choose("?GLO:GRBVTR", "Si").type("?GLO:NROVTR", "11");
    EXPECT_THAT(messages(), ElementsAre("Diligencie Campos de la Pantalla", "Máximo Valor es 10"));
    EXPECT_EQ(desktop.focused(), "?GLO:NROVTR");
}

TEST_F(AveragesTest, WithoutCalendarsTheWindowCloses) {
    execute("DELETE FROM CPR");
    EXPECT_FALSE(open("Pau010").is_open());
    EXPECT_THAT(messages(), ElementsAre("Revise Calendarios "));
    EXPECT_EQ(run_first_quarter(), Outcome::refused);
    EXPECT_THAT(log(), ElementsAre("Revise Calendarios Atencion"));
}

TEST_F(AveragesTest, UnattendedItAveragesEachMemberOfAGroupingOnceAndLogsItsStatements) {
    company.hire("500", {{"F_ANTIGUEDAD", Date::from(2025, 4, 1)}});
    company.employee_grouping("SIND", "A", {"100", "300"});
    company.employee_grouping("SIND", "B", {"100", "500"});
    EXPECT_EQ(run_first_quarter({{"AGRUPA_TRA", "SIND"}, {"DATO_AGR", "B"}, {"CALRET", "1"}}),
              Outcome::done);

    EXPECT_THAT(results(),
                Rows({{"100", 1'300'000, 0, 520'000, 4}, {"300", 500'000, 0, 200'000, 4}}));
    const Lines lines = log();
    const auto calendar = StartsWith("SELECT * FROM CPR  WHERE CPR.ESTADO <> ''");
    EXPECT_THAT(Lines(lines.begin() + 3, lines.end()),
                ElementsAre("Delete from SPRE", HasSubstr("OGR.AGRUPACION = 'SIND'"), calendar,
                            StartsWith("500 Apellido500 Revise Fechas y antiguedad"), calendar));
    EXPECT_THAT(desktop.titles(), IsEmpty());
}

TEST_F(AveragesTest, PayUnderAnEarlierPayrollCountsAndNoKindOfOpenPeriodDoes) {
    execute("UPDATE ACU SET TIPO_NOM = '02' WHERE MES = '01'");
    execute("UPDATE CPR SET ESTADO = ' ' WHERE MES = '02' AND PERIODO = '01'");
    execute("UPDATE CPR SET ESTADO = NULL WHERE MES = '02' AND PERIODO = '02'");
    run_first_quarter({{"INDIVI", "I"}, {"E_D", "100"}});
    EXPECT_THAT(results(), Rows({{"100", 1'300'000, 0, 520'000, 2}}));
}

TEST_F(AveragesTest, AnEmployeeWithoutHoursGetsNoRow) {
    execute("UPDATE ACU SET HORAS = 0 WHERE EMPLEADO = '100'");
    run_first_quarter({{"AGRUPA_HR", "hora"}});
    EXPECT_THAT(results(), Rows({{"200", 900'000, 120, 7'500, 2}}));
    EXPECT_THAT(log(), Contains(StartsWith("100 Zapata Empleado sin Horas")));
}

TEST_F(AveragesTest, ARefusedRunKeepsTheLastResults) {
    company.add("SPRE", {{"EMPLEADO", "viejo"}});
    const auto before = snapshot();
    const std::string incomplete = " Diligencie Campos ENVIADOS Revise";
    const std::pair<Settings, std::string> cases[] = {
        {{{"AGRUPA", ""}}, incomplete},
        {{{"DENOMINA", "0"}}, incomplete},
        {{{"INDIVI", "I"}, {"E_D", "nadie"}}, incomplete},
        {{{"CLASE_NOM", ""}}, incomplete},
        {{{"GRBVTR", "S"}, {"NROVTR", "0"}}, incomplete},
        {{{"GRBVTR", "S"}, {"NROVTR", "11"}}, incomplete},
        {{{"PRD_H", ""}}, incomplete},
        {{{"MES", " 1"}}, "Periodo Inicial no ubicado Revise"},
        {{{"ANO_H", "2026"}}, "Periodo Final no ubicado Revise"},
    };
    for (const auto& [settings, line] : cases) {
        const auto logged = log().size();
        EXPECT_EQ(run_first_quarter(settings), Outcome::refused);
        ASSERT_GT(log().size(), logged);
        EXPECT_EQ(log().back(), line) << settings[0].first;
    }
    EXPECT_THAT(changes_since(before), IsEmpty());

    execute("DELETE FROM AGC");
    run_first_quarter();
    EXPECT_EQ(log().back(), "No hay conceptos disponibles Revise");
}

TEST_F(AveragesTest, AFailedDeleteEndsTheRunBeforeAnythingIsWrittenOrShown) {
    const auto before = snapshot();
    database.fail_statement("Delete from SPRE");
    open_payroll_by_hours().press("?Button4");
    EXPECT_THAT(halts(), ElementsAre(AllOf(StartsWith(" ERROR "), EndsWith("Delete from SPRE"))));
    EXPECT_EQ(desktop.clipboard(), "Delete from SPRE");
    EXPECT_THAT(desktop.titles(), ElementsAre("Cálculo de Promedios"));
    EXPECT_THAT(changes_since(before), IsEmpty());
}

// The error names a statement: without a word more the user could not tell that nobody was done.
TEST_F(AveragesTest, AFailedSelectionOfThePeopleEndsTheRunAndSaysSo) {
    const std::string stopped = "Cálculo detenido: no se pudieron leer los empleados de la nómina";
    database.fail_statement("FROM EMP WHERE EMP.TIPO_NOM");
    open_payroll_by_hours().press("?Button4");
    EXPECT_THAT(halts(), ElementsAre(AllOf(StartsWith(" ERROR "), HasSubstr("FROM EMP"))));
    EXPECT_THAT(desktop.messages(), ElementsAre(stopped));
    EXPECT_THAT(desktop.titles(), ElementsAre("Cálculo de Promedios"));
    desktop.press("?Close");

    database.fail_statement("FROM EMP WHERE EMP.TIPO_NOM");
    EXPECT_EQ(run_first_quarter(), Outcome::failed);
    EXPECT_EQ(log().back(), stopped + " Revise");
    EXPECT_THAT(results(), IsEmpty());
}

TEST_F(AveragesTest, AFailureCostsOnlyTheEmployeeInHand) {
    for (const char* statement : {"SUM(CASE", "INSERT INTO SPRE", "UPDATE EMP"}) {
        execute("UPDATE EMP SET VAR_TRA_03 = 1");
        database.fail_statement(statement, statement == std::string("SUM(CASE") ? 2 : 1);
        EXPECT_EQ(run_first_quarter({{"GRBVTR", "S"}, {"NROVTR", "3"}}), Outcome::failed);
        EXPECT_THAT(results(), Rows({{"100", 1'300'000, 0, 520'000, 4}})) << statement;
        EXPECT_THAT(log(), Contains("200 Mora no calculado por un error")) << statement;
        EXPECT_THAT(variables(), Rows({{520'000}, {1}, {1}, {1}})) << statement;
    }
}

// Without the calendar his count of periods is unknown: he gets no row; the next one asks again.
TEST_F(AveragesTest, AFailedCalendarCostsTheEmployeeInHandHisRow) {
    database.fail_statement("CPR.ESTADO <>");
    EXPECT_EQ(run_first_quarter({{"INDIVI", "I"}, {"E_D", "100"}}), Outcome::failed);
    EXPECT_THAT(results(), IsEmpty());
    EXPECT_THAT(log(), Contains(AllOf(StartsWith(" ERROR "), HasSubstr("FROM CPR"))));
    EXPECT_THAT(log(), Contains("100 Zapata no calculado por un error"));

    execute("DELETE FROM EMP WHERE EMPLEADO IN ('300', '400')");
    database.fail_statement("CPR.ESTADO <>");
    EXPECT_EQ(run_first_quarter(), Outcome::failed);
    EXPECT_THAT(results(), Rows({{"100", 1'300'000, 0, 520'000, 4}}));
}

TEST_F(AveragesTest, TheResultsKeepTheUsersFilterUnderEveryOrder) {
    run_first_quarter({{"CALRET", "1"}});
    kev.PROCESO_WEB.clear();
    company.add("SPRE", {{"EMPLEADO", "900"}, {"APELLIDO", "Borrado"}});
    EXPECT_THAT(open("Pau011").column(kList, 2), ElementsAre("Nombre300", "", "Luis", "Ana"));
    desktop.press("?Close");

    glo.FILTRO_SELF = "EMP.EMPLEADO < '300'";
    EXPECT_THAT(open("Pau011").column(kList, 0), ElementsAre("200", "100"));
    EXPECT_THAT(desktop.sort(kList, 2).column(kList, 2), ElementsAre("Ana", "Luis"));
    EXPECT_THAT(desktop.sort(kList, 5).column(kList, 5), ElementsAre("360,000", "520,000"));
    EXPECT_THAT(desktop.choose("?CurrentTab", "Por Empleado").column(kList, 0),
                ElementsAre("100", "200"));
    desktop.press("?Close");

    glo.FILTRO_SELF = "NO ES SQL";
    EXPECT_EQ(open("Pau011").row_count(kList), 0);
}

}  // namespace
}  // namespace rqau
