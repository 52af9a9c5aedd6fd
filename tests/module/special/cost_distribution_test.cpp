/*
 * Checks how an employee's cost is shared out as percentages, first in the calculation alone and
 * then through the window that writes DNOM headers with their DNOX lines. The shares come from the
 * hours of the novelties in NVN or, when Rqau:TipGenDNOM is d, from the days between the transfers
 * in DTRV. The fixture sets the payroll, the period and the variables the window starts from; a
 * test adds its rows, calls generate() or generate_from_history(), and reads the result with
 * lines(). A load replaces the earlier one of the same payroll, period and source, and a failure
 * must leave that earlier one as it was.
 */
#include "module/special/distribution_writer.h"
#include "support/procedure_test.h"

namespace rqau {
namespace {

Date march(int day) {
    return Date::from(2025, 3, day);
}

TEST(DistributionPercentages, AddUpToExactlyOneHundred) {
    // Shares are rounded to two decimals and limited to what is left of 100, and the last quantity
    // that gets a line takes the remainder. For {-2, 6, 6} the sum is 10: the first 6 gets 60, and
    // the second gets the 40 that is left. A negative quantity lowers the sum but gets 0 itself,
    // unless it is the only one. A sum of zero gives zeros throughout, also for 0.1 + 0.2 - 0.3,
    // which binary floating point would leave slightly above zero.
    const struct {
        std::vector<Decimal> quantities;
        std::vector<double> percentages;
    } cases[] = {
        {{8}, {100}},
        {{-3}, {100}},
        {{1, 1, 1}, {33.33, 33.33, 33.34}},
        {{1, 799}, {0.13, 99.87}},                           // 0.125 is a half
        {{500, 0.001, 500}, {50, 0, 50}},                    // too small for a line
        {{100, 100, 100, 0.001}, {33.33, 33.33, 33.34, 0}},  // and the last
        {{10, -4}, {100, 0}},
        {{-4, 10, 2}, {0, 100, 0}},
        {{-2, 6, 6}, {0, 60, 40}},
        {{-5, 10, 5}, {0, 100, 0}},  // a remainder of 0
        {{4, -4}, {0, 0}},
        {{0.1, 0.2, -0.3}, {0, 0, 0}},
    };
    for (const auto& [quantities, percentages] : cases) {
        // The doubles are compared without a tolerance, so a share has to be rounded to the very
        // value of its literal.
        EXPECT_EQ(special::percentages_of(quantities), percentages)
            << testing::PrintToString(quantities);
    }
}

// The period in hand is the first half of March 2025.
class CostDistributionTest : public test::ProcedureTest {
protected:
    CostDistributionTest() {
        company.payroll().calendar(2025);
        company.add("ENV", {{"ENVIO", "01"}, {"DESCRIPCION", "Horas"}});
        // Employee 100 has a value of his own in these fields and 200 has none, so the tests can
        // tell a value taken from the employee from one that stays blank.
        company.hire("100", {{"PROYECTO", "P0"},
                             {"CCOSTO", "10"},
                             {"DPTO", "D0"},
                             {"SUBGRUPO", "S0"},
                             {"SUC_CIA", "MED"}});
        company.hire("200");
        set_variable("NOM:CODENVIO", "01");
        set_variable("Liq:DistriDNOM_CPR", "proyecto");
        glo.TIPO_NOM = glo.CLASE_NOM = glo.PRD = "01";
        glo.ANO = "2025";
        glo.MES = "03";
    }

    void novelty(std::string_view employee, std::string_view project, double hours, int day = 5,
                 const test::Fields& more = {}) {
        test::Fields fields = {{"TIPO_NOM", "01"},     {"CLASE_NOM", "01"},   {"ANO", "2025"},
                               {"MES", "03"},          {"PERIODO", "01"},     {"ENVIO", "01"},
                               {"EMPLEADO", employee}, {"PROYECTO", project}, {"HORAS", hours},
                               {"F_P_LIQ", march(day)}};
        // Fields given in more come last and replace the defaults, such as another ENVIO or
        // PERIODO.
        fields.insert(fields.end(), more.begin(), more.end());
        company.add("NVN", fields);
    }
    void transfer(std::string_view employee, std::string_view item, std::string_view from,
                  std::string_view to, Date recorded, Date effective) {
        company.add("DTRV", {{"CNSDTRV", std::to_string(++transfers_)},
                             {"ENTIDAD", "EMP"},
                             {"CODIGOENTIDAD", employee},
                             {"INDICE", item},
                             {"DATOINDICEA", from},
                             {"DATOINDICE", to},
                             {"FCAMBIO", recorded},
                             {"FVIGENCIA", effective}});
    }
    // forget() drops what earlier runs showed, so messages() and halts() tell of this run alone.
    // The window is closed at the end because a test may generate several times.
    void generate() { open("Rqau:WinGenDNOM").forget().press("?Button3").press("?Cancel"); }
    void generate_from_history() {
        // The variable stays set, so a later generate() in the same test would read the history as
        // well.
        set_variable("Rqau:TipGenDNOM", "d");
        generate();
    }
    test::RowList lines(const std::string& columns = "DNOM.CODIGO, PROYECTO, PORCENTAJE") {
        return query("SELECT " + columns +
                     " FROM DNOM, DNOX WHERE DNOX.CNSDNOM = DNOM.CNSDNOM ORDER BY "
                     "DNOM.DESCRIPCION, CODIGODIST");
    }

private:
    int transfers_ = 0;
};

TEST_F(CostDistributionTest, SharesEachEmployeeOutByTheHoursOfHisProjects) {
    novelty("100", "P2", 6, 4, {{"CCOSTO", "20"}});
    novelty("100", "P1", 4);
    novelty("100", "P2", 2, 6, {{"CCOSTO", "30"}});
    // These hours would swamp the others, but they belong to another ENVIO and must not count.
    novelty("100", "P9", 50, 5, {{"ENVIO", "02"}});
    novelty("200", "P1", 3);
    // There is no employee 999, so his novelty gives no header.
    novelty("999", "P1", 3);
    generate();

    EXPECT_THAT(messages(), ElementsAre("Proceso terminado"));
    // 10:30 is 3,780,001 on the clock, which stands still here.
    EXPECT_THAT(query("SELECT CNSDNOM, DESCRIPCION, TIPO, CLASE, CDGCIA, F_INI, F_FIN, ANO + MES + "
                      "PERIODO FROM DNOM ORDER BY CODIGO"),
                Rows({{"0378000120250307", "010120250301100", "MultipleEstEmp", "Distribuir", "01",
                       march(1), march(15), "20250301"},
                      {"0378000220250307", "010120250301200", "MultipleEstEmp", "Distribuir", "01",
                       march(1), march(15), "20250301"}}));
    // Employee 100 has 4 hours on P1 and 6 + 2 on P2, that is 33.33 and 66.67 of 12. Fields the
    // novelty leaves blank come from the employee, such as cost centre 10 on P1. The P2 line takes
    // 20 from the novelty of the 4th, not 30 from that of the 6th.
    EXPECT_THAT(lines("CODIGODIST, PORCENTAJE, SIGNO, PROYECTO, SUC_CIA, CCOSTO, DPTO, TIPO_NOM"),
                Rows({{"000001", 33.33, "+", "P1", "P1", "10", "D0", "01"},
                      {"000002", 66.67, "+", "P2", "P2", "20", "D0", "01"},
                      {"000001", 100, "+", "P1", "P1", "", "", "01"}}));
    EXPECT_FALSE(log_shown());

    set_variable("Liq:DistriDNOM_CPR", "Ccosto");
    generate();
    // With this index both employees have a single line, and SUC_CIA stays blank where the run
    // above put the project.
    EXPECT_THAT(lines("DNOM.CODIGO, PORCENTAJE, PROYECTO, SUC_CIA"),
                Rows({{"100", 100, "P2", ""}, {"200", 100, "P1", ""}}));
    EXPECT_EQ(count("DNOX"), 2) << "the earlier lines went with their headers";
}

TEST_F(CostDistributionTest, LeavesOutTheNoveltiesOfDaysNotWorked) {
    execute("DELETE FROM TNM");  // a day away counts whatever its hours
    company.employee("100")
        .with({{"F_ANTIGUEDAD", march(2)}, {"F_VCMT_CONTR", march(14)}})
        .has("APE", {{"F_INI", march(3)}, {"F_FIN", march(3)}, {"HORAS", 2}})
        .has("INE", {{"F_INI", march(5)}, {"F_FIN", march(6)}})
        .has("VAC", {{"F_SAL_R", march(7)}, {"F_REG_R", march(9)}})
        .has("VAC", {{"F_SAL_R", march(10)}, {"F_REG_R", march(13)}});
    company.employee("200").has("VAC", {{"F_SAL_R", march(1)}, {"F_REG_R", march(15)}});
    // The project is named after the day, so the lines show directly which days counted.
    for (int day = 1; day <= 15; ++day) {
        for (const char* employee : {"100", "200"}) {
            novelty(employee, pad_left(std::to_string(day), 2, '0'), 1, day);
        }
    }
    generate();
    // Employee 100 keeps four days, at 25 each. The last day of an absence in INE is still away
    // (6), but the day of return from leave is worked (9 and 13), also for employee 200 on the
    // 15th. The first day of the contract counts (2), and the day it expires does not (14).
    EXPECT_THAT(lines(), Rows({{"100", "02", 25},
                               {"100", "04", 25},
                               {"100", "09", 25},
                               {"100", "13", 25},
                               {"200", "15", 100}}));

    // With nothing to write, nothing is removed.
    execute("UPDATE EMP SET F_VCMT_CONTR = '20250228'");
    const auto before = snapshot();
    generate();
    EXPECT_THAT(changes_since(before), IsEmpty());
}

TEST_F(CostDistributionTest, SkipsAStandingDistributionAndAnEmployeeWithoutTime) {
    company.hire("300");
    company.add("DNOM", {{"CNSDNOM", "A"}, {"TIPO", "MultipleEstEmp"}, {"CODIGO", "100"}});
    // A header without a code stands for nobody and must not keep the others out, as a null in the
    // list of a SQL NOT IN would.
    company.add("DNOM", {{"CNSDNOM", "B"}, {"TIPO", "MultipleEstEmp"}, {"CODIGO", kNull}});
    novelty("100", "P1", 8);
    novelty("200", "P1", 4);
    novelty("200", "P2", -4);
    novelty("300", "P1", 0);
    generate();

    // A single project takes the whole 100 even with 0 hours, while the 4 and -4 of employee 200
    // cancel out and leave nothing to divide by.
    EXPECT_THAT(lines(), Rows({{"300", "P1", 100}}));
    EXPECT_EQ(count("DNOM"), 3);
    EXPECT_THAT(log(), ElementsAre(" EMPLEADO 200 SIN TIEMPO PARA DISTRIBUIR"));
    EXPECT_TRUE(log_shown());
}

TEST_F(CostDistributionTest, ReplacesOnlyTheLoadOfItsOwnPayrollPeriodAndSource) {
    company.payroll("0_", "01").period({2025, 3}, march(1), march(15), {{"PERIODO", "1"}});
    // The underscore is a wildcard in a SQL LIKE pattern. Unless it is taken literally, a search
    // for 0_01 also finds the descriptions of payroll 01, and the header of that payroll below
    // would be removed.
    glo.TIPO_NOM = "0_";
    glo.PRD = "1";
    const auto header = [&](const char* key, const char* description, const char* period) {
        company.add("DNOM", {{"CNSDNOM", key},
                             {"DESCRIPCION", description},
                             {"ANO", "2025"},
                             {"MES", "03"},
                             {"PERIODO", period}});
    };
    // Period 10 begins with the digit of period 1, so the description alone would match, and
    // PERIODO has to tell them apart. The key is the one the clock would give the new header
    // first, which therefore moves on to 03780002.
    header("0378000120250307", "0_0120250310200", "10");
    header("other payroll", "01012025031200", "1");
    header("other source", "DTRV-0_012025031200", "1");
    header("replaced", "0_012025031200", "1");
    novelty("100", "P1", 8, 5, {{"TIPO_NOM", "0_"}, {"PERIODO", "1"}});
    generate();

    EXPECT_THAT(
        query("SELECT CNSDNOM FROM DNOM ORDER BY CNSDNOM"),
        Rows({{"0378000120250307"}, {"0378000220250307"}, {"other payroll"}, {"other source"}}));
}

TEST_F(CostDistributionTest, RefusesWhatItCannotLoad) {
    novelty("100", "P1", 8);
    // Novelties of ENVIO 07 have to exist, or the run would stop earlier, with the message that
    // period 02 gets below.
    novelty("100", "P1", 8, 5, {{"ENVIO", "07"}});
    set_variable("NOM:CODENVIO", "07");
    set_variable("Liq:DistriDNOM_CPR", "");
    const auto before = snapshot();
    // The window stays open between the answers, so each case corrects one field and meets the
    // next check.
    const auto answer = [&] { return desktop.forget().press("?Button3").messages(); };

    open("Rqau:WinGenDNOM");
    EXPECT_THAT(answer(), ElementsAre("Envio no definido", "Proceso terminado"));
    desktop.type("?LOC:ENVIO", "01");
    EXPECT_THAT(answer(),
                ElementsAre("No se indico Indice para cargar distribución", "Proceso terminado"));
    desktop.type("?GLO:PRD", "02");
    EXPECT_THAT(answer(), ElementsAre("Envio 01 no existe - Revise", "Proceso terminado"));
    desktop.type("?GLO:PRD", "09");
    EXPECT_THAT(answer(), ElementsAre("Diligencie Campos de la Pantalla"));
    EXPECT_THAT(changes_since(before), IsEmpty());

    desktop.press("?Cancel");
    // The period typed last is still in the globals when the window opens again.
    EXPECT_EQ(open("Rqau:WinGenDNOM").text("?GLO:ANO"), "") << "there is no period 09";
}

TEST_F(CostDistributionTest, ATypedPeriodRunsWithItsOwnDates) {
    novelty("100", "P1", 8, 20, {{"PERIODO", "02"}});
    // The globals still say period 01, so the dates of the second half show that they were looked
    // up again for what was typed.
    open("Rqau:WinGenDNOM").type("?GLO:PRD", "02").press("?Button3");
    EXPECT_THAT(query("SELECT F_INI, F_FIN FROM DNOM"), Rows({{march(16), march(31)}}));
}

TEST_F(CostDistributionTest, AFailureLeavesTheEarlierLoadAndIsNotCalledFinished) {
    novelty("100", "P1", 8);
    novelty("200", "P1", 8);
    generate();
    // The projects change after the first load, so a load that went through, even in part, would
    // differ from the snapshot.
    execute("UPDATE NVN SET PROYECTO = 'P2'");
    const auto before = snapshot();
    const auto expect_no_change = [&] {
        EXPECT_THAT(halts(), ElementsAre(HasSubstr(database.kInjected)));
        EXPECT_THAT(messages(), IsEmpty());
        EXPECT_THAT(changes_since(before), IsEmpty());
    };
    for (const char* read : {"COUNT(*) FROM NVN", "* FROM NVN", "FROM INE", "DESCRIPCION LIKE"}) {
        SCOPED_TRACE(read);
        database.fail_statement(read);
        generate();
        expect_no_change();
    }
    // Fails the first write, then the second, and so on. When the run makes fewer writes than the
    // number set, nothing fails, and that complete run ends the loop.
    for (int write = 1;; ++write) {
        SCOPED_TRACE(write);
        database.fail_write(write);
        generate();
        if (!database.failed()) break;
        expect_no_change();
    }
    database.stop_failing();
    // The lines of that last run: P2 has replaced P1 for both employees.
    EXPECT_THAT(lines(), Rows({{"100", "P2", 100}, {"200", "P2", 100}}));
}

TEST_F(CostDistributionTest, TheHistorySplitsThePeriodAtEachChange) {
    // The change on the 6th splits the 15 days into 5 and 10, that is 33.33 and 66.67. The blank
    // earlier department in the next transfer falls back on the employee's own D0.
    transfer("100", "Proyecto", "P1", "P2", {}, march(6));
    transfer("100", "Depto", "", "D2", march(1) - 40, march(6));
    transfer("100", "Subgrupo", "S1", "S2", march(1) - 9, march(6));
    // These split nothing.
    transfer("100", "Ccosto", "X", "Y", march(1) - 9, march(1));
    transfer("100", "Ccosto", "X", "Y", march(8), march(8));
    transfer("100", "Ccosto", "X", "Y", march(8), march(16));
    transfer("100", "Ccosto", "X", "Y", march(16), march(8));
    transfer("999", "Ccosto", "X", "Y", march(2), march(8));
    // The 5th to the 10th, the 11th to the 15th, the 1st to the 14th, and the 15th: 26 days.
    transfer("200", "PROYECTO", "P3", "P4", march(5), march(11));
    transfer("200", "Turno", "A", "B", {}, march(15));
    generate_from_history();
    // The second run has to replace the first, or the lines below would appear twice.
    generate_from_history();

    // The pieces of employee 200 overlap, so they are measured against their sum of 26 days: 14
    // give 53.85, 6 give 23.08 and 5 give 19.23. The single day would round to 3.85, but as the
    // last line it takes the remainder, 3.84.
    EXPECT_THAT(lines("DESCRIPCION, PORCENTAJE, PROYECTO, DPTO, SUBGRUPO, CCOSTO, SUC_CIA"),
                Rows({{"DTRV-010120250301100", 33.33, "P1", "D0", "S0", "10", "MED"},
                      {"DTRV-010120250301100", 66.67, "P2", "D2", "S0", "10", "MED"},
                      {"DTRV-010120250301200", 53.85, "", "", "", "", ""},
                      {"DTRV-010120250301200", 23.08, "P3", "", "", "", ""},
                      {"DTRV-010120250301200", 19.23, "P4", "", "", "", ""},
                      {"DTRV-010120250301200", 3.84, "", "", "", "", ""}}));

    execute("DELETE FROM DTRV");
    generate_from_history();
    EXPECT_EQ(count("DNOM") + count("DNOX"), 0) << "a run that finds nothing still removes";
}

TEST_F(CostDistributionTest, AHeaderThatAnotherIndexRefusesEndsTheLoad) {
    // A key that is taken is answered with the next number, but no other CNSDNOM would satisfy
    // this index, so the load has to end. The header of employee 100, written before, goes too.
    execute("CREATE UNIQUE INDEX DNOM_UNO ON DNOM (CODIGO)");
    company.add("DNOM", {{"CNSDNOM", "A"}, {"CODIGO", "200"}});
    for (const char* employee : {"100", "200"}) novelty(employee, "P1", 8);
    generate();
    EXPECT_THAT(halts(), ElementsAre(HasSubstr("DNOM")));
    EXPECT_THAT(messages(), IsEmpty());
    EXPECT_THAT(query("SELECT CNSDNOM FROM DNOM"), Rows({{"A"}}));
}

TEST_F(CostDistributionTest, TwoSpellingsOfACodeGiveOneDistributionWhereCaseIsIgnored) {
    if (database.server_configured()) GTEST_SKIP();
    // The employee table then finds A1 for a1, while the program still receives two different
    // strings from NVN and DTRV.
    database.ignore_case_in("EMP");
    company.hire("A1");
    novelty("A1", "P1", 2);
    novelty("a1", "P2", 6);
    generate();
    EXPECT_THAT(lines(), Rows({{"A1", "P1", 25}, {"A1", "P2", 75}}));

    execute("DELETE FROM DNOM");
    execute("DELETE FROM DNOX");
    transfer("A1", "Proyecto", "P1", "P2", {}, march(4));
    transfer("a1", "Depto", "D1", "D2", {}, march(4));
    generate_from_history();
    // Both transfers split at the 4th, so they share one pair of pieces, 3 and 12 of the 15 days.
    EXPECT_THAT(lines("PROYECTO, DPTO, PORCENTAJE"), Rows({{"P1", "D1", 20}, {"P2", "D2", 80}}));
}

TEST_F(CostDistributionTest, TheVariablesWindowSetsUpTheNextRun) {
    transfer("100", "Proyecto", "P1", "P2", {}, march(6));
    open("Rqau:WinGenDNOM").tick("?LOC:VER_VARIABLE");
    EXPECT_THAT(desktop.column("?List", 2), ElementsAre("01", "0", "N", "proyecto"));
    // A capital D chooses the history just as the small d of the fixture does.
    desktop.pick("?List", "Rqau:TipGenDNOM").type("?VSV:DATO", "D").press("?OK");
    desktop.pick("?List", "Rqau:WinGenDNOM").type("?VSV:DATO", "1").press("?OK");
    desktop.press("?Close").tick("?LOC:VER_VARIABLE", false).press("?Button3");

    EXPECT_THAT(lines(), Rows({{"100", "P1", 33.33}, {"100", "P2", 66.67}}));
    EXPECT_TRUE(log_shown());
    EXPECT_THAT(log(),
                Contains(" --PUT QTOT EMPLEADO 100 QTOT:DIAST 15 QDNOMF:DIAS 10 QTOT:NRO 2"));
    // The last line carries the running total of the percentages, 33.33 + 66.67 = 100, next to the
    // unrounded share of 10 in 15 days.
    EXPECT_EQ(log().back(),
              "     DNOX Empleado 100 DNOX:CODIGODIST 000002 DNOX:PORCENTAJE 66.67 DNOXPORCENTAJE$ "
              "100 DISTRIB$ 66.6666666666667 QDNOMF:DIAS 10 TOTAL_QDISTRIB$ 15");
}

}  // namespace
}  // namespace rqau
