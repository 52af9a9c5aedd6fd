/*
 * Retires employees in bulk through two windows and checks who was retired, with which enrolments
 * in ESE, and which novelties in NVS were removed. A test picks classifications with include(),
 * gives a date and confirms; retire() does all of that in one call. The date also selects a period
 * in CAT, and the novelties of that period's year and month are the ones that go. The tests
 * compare the rows left in EMP, ESE and NVS, mostly for cost centre 10, so that employee 300 shows
 * what must stay untouched.
 */
#include "support/procedure_test.h"

namespace rqau {
namespace {

const Date kLastOfMarch = Date::from(2025, 3, 31);

// 100 and 200 are in cost centre 10, and 300 in 20. Each has two enrolments, and a novelty in
// February and in March.
class MassRetirementTest : public test::ProcedureTest {
protected:
    MassRetirementTest() {
        company.payroll();
        company.level("CCosto", {"10", "20"});
        company.level("Division", {"01", "RET"});
        // The period ends on the 30th although the tests retire on the 31st. The run looks for the
        // 31st as the 30th, so the period is still found.
        company.add("CAT", {{"CNSCAT", 1},
                            {"ANO", "2025"},
                            {"MES", "03"},
                            {"F_INI", Date::from(2025, 3, 1)},
                            {"F_FIN", Date::from(2025, 3, 30)},
                            {"TIPO", "E"}});
        hire("100", "10");
        hire("200", "10");
        hire("300", "20");
    }

    void hire(std::string_view code, std::string_view cost_centre, const test::Fields& more = {}) {
        auto employee = company.hire(code, more);
        employee.with({{"CCOSTO", cost_centre}, {"DIVISION", "01"}});
        for (const char* service : {"01", "02"}) {
            employee.has("ESE", {{"SERVICIO", service}, {"ESTADO", ""}});
        }
        for (const char* month : {"02", "03"}) {
            employee.has("NVS", {{"ANO", "2025"}, {"MES", month}});
        }
    }
    test::ScriptedDesktop& include(std::string_view classification, std::string_view code) {
        return desktop.pick("?List1", classification)
            .type("?QCL:CNS", "1")
            .type("?QCL:DESDE", code)
            .press("?Button2");
    }
    // The answer has to be set before the button is pressed, because the question comes up during
    // the press.
    void confirm() { desktop.answer(ui::Answer::ok).press("?Button4"); }
    void retire(std::string_view classification, std::string_view code,
                std::string_view date = "31.03.2025") {
        open("Rqau:WinRetMas").forget().type("?LOC:F_RETIRO", date);
        include(classification, code);
        confirm();
    }

    test::RowList retired() {
        return query(
            "SELECT EMPLEADO, F_RETIRO, DIVISION FROM EMP WHERE ESTADO = 'R' ORDER BY EMPLEADO");
    }
    test::RowList retired_enrolments() {
        return query("SELECT DOCTO_IDENT FROM ESE WHERE ESTADO = 'R' ORDER BY DOCTO_IDENT");
    }
    test::RowList march_novelties() {
        return query("SELECT EMPLEADO FROM NVS WHERE MES = '03' ORDER BY EMPLEADO");
    }
};

TEST_F(MassRetirementTest, RetiresExactlyTheSelectedWithTheirEnrolmentsAndNovelties) {
    company.payroll("01", "02");
    // Employee 400 shares the cost centre but has another CLASE_NOM, so only the second criterion
    // keeps him out.
    hire("400", "10", {{"CLASE_NOM", "02"}});
    // An employee who is already retired is still selected and receives the new date.
    company.employee("200").retired(Date::from(2024, 1, 1));
    const auto before = snapshot();

    open("Rqau:WinRetMas").type("?LOC:DIVISION", "RET").type("?LOC:F_RETIRO", "31.03.2025");
    EXPECT_EQ(desktop.row_count("?List1"), 14);
    include("Nomina", "0101");
    include("CCosto", "10");
    confirm();

    // The criteria appear in an order of their own: CCosto comes first although Nomina was added
    // before it.
    EXPECT_THAT(
        messages(),
        ElementsAre(StartsWith("EMP.CCOSTO  >= '10' AND EMP.CCOSTO <= '10' AND EMP.TIPO_NOM")));
    EXPECT_THAT(retired(), Rows({{"100", kLastOfMarch, "RET"}, {"200", kLastOfMarch, "RET"}}));
    EXPECT_THAT(retired_enrolments(), Rows({{"9100"}, {"9100"}, {"9200"}, {"9200"}}));
    EXPECT_THAT(march_novelties(), Rows({{"300"}, {"400"}}));
    // Four employees have a novelty in February, and none of these may go.
    EXPECT_EQ(count("NVS WHERE MES = '02'"), 4);
    EXPECT_THAT(tables_changed_since(before), ElementsAre("EMP", "ESE", "NVS"));
    EXPECT_FALSE(desktop.is_open());
    EXPECT_FALSE(log_shown());
}

// A division whose check the database refused is checked again before anyone is retired into it:
// one that is not there opens the lookup, and without a choice nobody is retired.
TEST_F(MassRetirementTest, ADivisionWhoseCheckFailedIsCheckedAgainBeforeTheRun) {
    open("Rqau:WinRetMas").forget().type("?LOC:F_RETIRO", "31.03.2025");
    include("CCosto", "10");
    database.fail_statement("FROM DTS WHERE");
    desktop.type("?LOC:DIVISION", "XX");
    // Stops here if the check never reached the database, since the rest would then prove nothing
    // about a failed check.
    ASSERT_TRUE(database.failed());
    EXPECT_THAT(halts(), ElementsAre(HasSubstr(test::TestDatabase::kInjected)));
    confirm();
    EXPECT_EQ(desktop.windows(), 2);
    EXPECT_EQ(desktop.close().focused(), "?LOC:DIVISION");
    EXPECT_THAT(messages(), IsEmpty());
    EXPECT_THAT(retired(), IsEmpty());

    desktop.type("?LOC:DIVISION", "RET");
    confirm();
    EXPECT_THAT(retired(), Rows({{"100", kLastOfMarch, "RET"}, {"200", kLastOfMarch, "RET"}}));
}

TEST_F(MassRetirementTest, ChangesNothingWithoutACriterionADateAndAConfirmation) {
    const auto before = snapshot();
    // The three presses stop at different points: without a criterion, without a date, and at the
    // question, which is answered with no.
    open("Rqau:WinRetMas").press("?Button4");
    include("Empleado", "100").press("?Button4");
    desktop.type("?LOC:F_RETIRO", "31.03.2025").answer(ui::Answer::no).press("?Button4");

    EXPECT_THAT(
        messages(),
        ElementsAre("No Indico Clasificacion", "Diligencie Campos de la Pantalla",
                    "EMP.EMPLEADO  >= '100' AND EMP.EMPLEADO <= '100'", "Proceso No ejecutado"));
    EXPECT_EQ(desktop.focused(), "?LOC:DIVISION");
    EXPECT_THAT(changes_since(before), IsEmpty());
}

TEST_F(MassRetirementTest, DoesNotOpenWithoutEmployees) {
    execute("DELETE FROM EMP");
    EXPECT_FALSE(open("Rqau:WinRetMas").is_open());
    EXPECT_THAT(messages(), ElementsAre("No hay registros disponibles"));
}

TEST_F(MassRetirementTest, ChecksTheDivisionAgainstTheCompanysOwnValues) {
    // With IND_CIA set, the values of the company in DTX count. RET, known from the fixture, is
    // therefore refused, and the lookup opens.
    execute("UPDATE DTR SET IND_CIA = 1");
    company.add("DTX", {{"INDICE", "Division"}, {"CODIGO", "MIA"}, {"CDGCIA", kCompanyCode}});
    open("Rqau:WinRetMas").type("?LOC:DIVISION", "RET").close();
    EXPECT_EQ(desktop.focused(), "?LOC:DIVISION");
    desktop.type("?LOC:DIVISION", "").press("?Button6").pick("?Browse:1", "MIA");
    EXPECT_EQ(desktop.text("?LOC:DIVISION"), "MIA");
}

TEST_F(MassRetirementTest, AColonInACodeSelectsThatCode) {
    hire("A:1", "20");
    // This code differs from the other only where that has the colon, so it would show a colon
    // that was replaced or misread.
    hire("A.1", "20");
    retire("Empleado", "A:1");
    // The division was 01. The window's blank field is written over it, as for the others retired
    // without a division.
    EXPECT_THAT(retired(), Rows({{"A:1", kLastOfMarch, ""}}));
}

TEST_F(MassRetirementTest, NoveltiesStayWithoutADocumentAnEnrolmentOrAPeriod) {
    execute("DELETE FROM ESE WHERE DOCTO_IDENT = '9200'");
    for (const std::string table : {"EMP", "ESE", "NVS"}) {
        // The three tables are blanked alike, so the blank document of employee 100 would match
        // rows in ESE and NVS if it were used for the search.
        execute("UPDATE " + table + " SET DOCTO_IDENT = '' WHERE DOCTO_IDENT = '9100'");
    }
    retire("CCosto", "10");
    EXPECT_THAT(retired(), SizeIs(2));
    EXPECT_THAT(retired_enrolments(), IsEmpty());

    company.employee("300").has("NVS");  // of a blank period
    hire("400", "20");
    retire("CCosto", "20", "15.04.2025");
    EXPECT_THAT(retired_enrolments(), SizeIs(4));
    // Six novelties from the fixture, one of a blank period and two of employee 400: none was
    // removed.
    EXPECT_EQ(count("NVS"), 9);
    EXPECT_THAT(log(), ElementsAre("Para la Proceso Rqau:WinRetMAx - Retiro Maxivo 07.03.2025",
                                   StartsWith("        El Usuario "),
                                   " PERIODO DE AUTOLIQUIDACION NO ENCONTRADO 15.04.2025"));
    EXPECT_TRUE(log_shown());
}

TEST_F(MassRetirementTest, AFailureLeavesThatEmployeeWholeAndTheRunGoesOn) {
    const auto before = snapshot();
    // The period is read before anyone is retired, so this failure ends the whole run, unlike
    // those below, which cost one employee.
    database.fail_statement("FROM CAT");
    retire("CCosto", "10");
    EXPECT_THAT(halts(), ElementsAre(HasSubstr(" CAT ")));
    EXPECT_THAT(changes_since(before), IsEmpty());

    // The state is not reset between the rounds. Employee 100 is restored each time and 200,
    // already retired, is simply retired again, so the same expectations hold for the four
    // statements.
    for (const char* statement : {"UPDATE EMP", "FROM ESE", "UPDATE ESE", "DELETE FROM NVS"}) {
        SCOPED_TRACE(statement);
        database.fail_statement(statement);
        retire("CCosto", "10");
        EXPECT_THAT(halts(), ElementsAre(HasSubstr(database.kInjected)));
        EXPECT_THAT(retired(), Rows({{"200", kLastOfMarch, ""}}));
        EXPECT_THAT(retired_enrolments(), Rows({{"9200"}, {"9200"}}));
        EXPECT_THAT(march_novelties(), Rows({{"100"}, {"300"}}));
        // The halt names no one: the log says who was left as he was.
        EXPECT_THAT(logged(), ElementsAre("Empleado 100 No Actualizado"));
        EXPECT_TRUE(log_shown());
    }
}

TEST_F(MassRetirementTest, TheWindowWithEntitiesRetiresByTheCalendarOfTypeI) {
    // Both calendars cover the date but lead to different months: this one to February, the one of
    // type E to March. The month that is left in NVS shows which was used.
    company.add("CAT", {{"CNSCAT", 2},
                        {"ANO", "2025"},
                        {"MES", "02"},
                        {"F_INI", Date::from(2025, 3, 1)},
                        {"F_FIN", kLastOfMarch},
                        {"TIPO", "I"}});
    company.add("ESV", {{"EMP_SS", "E1"}, {"SUCURSAL", "NORTE"}, {"SERVICIO", "02"}});
    set_variable("Rqau:RetMaxDebug", "1");

    // ZZ is not a known entity, so the lookup opens, and the row chosen there fills the entity and
    // its branch together.
    open("Rqau:WinMatESEMas").type("?LOC:EMPSS_PE", "ZZ").pick("?Browse:1", "E1");
    EXPECT_EQ(desktop.text("?LOC:EMPSS_PE") + desktop.text("?LOC:SUC_PE"), "E1NORTE");
    EXPECT_EQ(desktop.press("?CallLookup:3").close().text("?LOC:SER_RP"), "02");
    EXPECT_THAT(desktop.column("?List1", 1), AllOf(SizeIs(14), Contains("Departamento")));
    // In this window the retirement date goes into the field named F_INGRESO.
    desktop.type("?LOC:F_INGRESO", "31.03.2025");
    include("Centro Costo", "20");
    confirm();

    EXPECT_THAT(retired(), Rows({{"300", kLastOfMarch, ""}}));
    EXPECT_THAT(query("SELECT MES FROM NVS WHERE EMPLEADO = '300'"), Rows({{"03"}}));
    // The log shows the date used for the search, 30.03, while the employee is retired on the
    // 31st.
    EXPECT_THAT(log(),
                Contains(" PERIODO DE AUTOLIQUIDACION ENCONTRADO 202502 FECHA RETIRO 30.03.2025"));
}

}  // namespace
}  // namespace rqau
