/*
 * Runs the window Pau020, attended and unattended, up to the moment when it calls the calculation
 * engine, and checks what it hands over. A callback takes the place of the engine and notes the
 * globals and records that it finds in its context, so a test compares one line of text for each
 * call. Runs that must stop are told by an empty list together with the message, halt or log line
 * that explains them. Globals outlive a window here, and several tests use what an earlier opening
 * left.
 */
#include "platform/values/words.h"
#include "support/procedure_test.h"

namespace rqau {
namespace {

constexpr const char* kList = "?Browse:1";
// Compared letter by letter with the filter handed over, so the two spaces before the first equals
// sign count.
constexpr const char* kPayroll = "EMP.TIPO_NOM  = '01' AND EMP.CLASE_NOM = '01'";
constexpr const char* kMissing = "Debe indicar campos de la ventana ";
constexpr const char* kNoPolicy = "Politica de Calculo semestral no definada en concepto";

class SemesterWithholdingTest : public test::ProcedureTest {
protected:
    SemesterWithholdingTest() {
        // December 2024 stays open, and the tests of open periods rely on it.
        company.payroll().calendar(2024).closed_through(11);
        company.add("PRF", {{"PRC_OBL", 30}});
        // The 1 is there to be replaced: the run takes the minimum salary from the ESSO row of the
        // year, 1,300,000 for 2024, and 0 for a year without a row.
        company.add("VSY", {{"SAL_MIN_LEGA", 1}, {"CONCEPTO", "001"}});
        company.add("ESSO", {{"ANO", "2024"}, {"PARAMETRO", "SALARIOS"}, {"VALOR", 1'300'000}});
        company.add("CPT", {{"CONCEPTO", "900"}, {"POL_FNOM", "SRF01"}});
        company.add("CPT", {{"CONCEPTO", "901"}, {"POL_FNOM", "srfhd"}});
        siblings.installed = [this](Context& engine) {
            const Glo& its = engine.glo;
            // The last four globals are joined without spaces between them, so a leftover in any
            // of them spoils the comparison.
            handed.push_back(words(engine.table<dat::CPT>().CONCEPTO, " ", its.F_I, " ", its.F_F,
                                   " ", engine.kev.ANO, " ", engine.table<dat::VSY>().SAL_MIN_LEGA,
                                   " ", its.FILTRADO, its.ORDEN, its.VARIABLEALFA, its.STRING));
            EXPECT_EQ(engine.table<dat::PRF>().PRC_OBL, 30);
            EXPECT_EQ(engine.table<dat::VSY>().CONCEPTO, "001");
        };
    }

    // The first half of 2024, as an earlier opening left it.
    test::ScriptedDesktop& open_first_semester(std::string_view concept_code = "900") {
        // Globals must be set before the window opens, as it takes its first values from them.
        // They span the first period of January to the second of June. The call of forget() keeps
        // the messages of earlier openings out of the next comparison.
        glo.TIPO_NOM = glo.CLASE_NOM = glo.MES = glo.PRD = "01";
        glo.ANO = glo.ANO_H = kev.ANO = "2024";
        glo.MES_H = "06";
        glo.PRD_H = "02";
        return open("Pau020").forget().type("?GLO:CONCEPTO", concept_code);
    }

    Lines handed;  // concept, dates, year, minimum salary and filter of each call of the engine
};

TEST_F(SemesterWithholdingTest, HandsOverTheClosedPeriodsChosenAndWritesNothing) {
    company.hire("100");
    // Old text that the run has to clear: the line expected below ends with the payroll filter and
    // has no "viejo" after it.
    glo.ORDEN = glo.VARIABLEALFA = glo.STRING = "viejo";
    const auto before = snapshot();
    open("Pau020").type("?GLO:CONCEPTO", "900").press("?CallLookup").pick(kList, 0);
    // The calendar has two periods a month, so row 12 is the first of July and row 23 the second
    // of December. December is open, which is why the dates handed over end on 30.11.2024.
    desktop.press("?CallLookup:2").pick(kList, 12).press("?CallLookup:3").pick(kList, 23);
    desktop.choose("?LOC:TIPOCLA", "Empleado").press("?Button8").pick(kList, "100");
    desktop.press("?Button4");

    EXPECT_THAT(siblings.calls(), ElementsAre("INISRFRFTE(SRF01)"));
    EXPECT_THAT(handed, ElementsAre(words("900 01.07.2024 30.11.2024 2024 1300000 ",
                                          " EMP.EMPLEADO >= '100' AND  EMP.EMPLEADO <= '100' AND ",
                                          kPayroll)));
    EXPECT_THAT(log(), ElementsAre(StartsWith(" **KEV:PROCESO_WEB  glo:filtrado  LOC:FILTRADOVSY"),
                                   "ABRIO VSY ANO 2024", " VSY:SAL_MIN_LEGA 1300000 ANO 2024"));
    EXPECT_THAT(changes_since(before), IsEmpty());
    EXPECT_FALSE(desktop.is_open());
    EXPECT_FALSE(log_shown());
}

TEST_F(SemesterWithholdingTest, PeriodsLeftOrTypedAreDatedButTheYearOfTheUnitStays) {
    // The year 2023 has no ESSO row, so the salary is 0 and a message says so, yet the engine is
    // called. The dates still come from GLO:ANO, which is 2024.
    open_first_semester().type("?KEV:ANO", "2023").press("?Button4");
    EXPECT_THAT(messages(), ElementsAre("Tabla ESSO SAL_MIN_LEGA = 0  "));
    // Row 3 is the second period of February. Typing the month 04 over it makes the end the second
    // period of April, so the date read at the pick must give way to 30.04.2024.
    open_first_semester().press("?CallLookup:3").pick(kList, 3).type("?GLO:MES_H", "04");
    desktop.press("?Button4");
    EXPECT_THAT(handed, ElementsAre(words("900 01.01.2024 30.06.2024 2023 0 ", kPayroll),
                                    words("900 01.01.2024 30.04.2024 2024 1300000 ", kPayroll)));
}

// The dates left in the window are those of the opening; the engine must not be handed them.
TEST_F(SemesterWithholdingTest, PeriodsWhoseDatesCouldNotBeReadAreDatedAgainByTheRun) {
    database.fail_statement("CPR.ESTADO <>");
    open_first_semester().press("?CallLookup:3").pick(kList, 3);
    EXPECT_THAT(halts(), ElementsAre(HasSubstr("fallo provocado")));
    // The injected failure strikes once, at the pick, so the run can read the dates now: row 3
    // ends on 29.02.2024.
    desktop.press("?Button4");
    EXPECT_THAT(handed, ElementsAre(words("900 01.01.2024 29.02.2024 2024 1300000 ", kPayroll)));
}

TEST_F(SemesterWithholdingTest, OpenPeriodsStopTheRunUnlessTheUserWasAlreadyTold) {
    const std::string none =
        "Periodos no encontrados - Revise periodos indicados DEL 20241201 AL 20241202";
    // Typed periods are looked up when the run starts, so the message comes then and stops it.
    open_first_semester().type("?GLO:MES", "12").type("?GLO:MES_H", "12").press("?Button4");
    EXPECT_THAT(messages(), ElementsAre(none));
    EXPECT_THAT(handed, IsEmpty());

    // Here the pick looks the period up and gives the message. The run that follows does not
    // repeat it and goes on, with 07.03.2025 for both dates.
    open("Pau020").forget().type("?GLO:CONCEPTO", "900").press("?CallLookup:3").pick(kList, 23);
    desktop.press("?Button4");
    EXPECT_THAT(messages(), ElementsAre(none));
    EXPECT_THAT(handed, ElementsAre(StartsWith("900 07.03.2025 07.03.2025")));
}

TEST_F(SemesterWithholdingTest, BetweenDatesOrUnderTheFixedPolicyNoPeriodsAreAskedFor) {
    open("Pau020").type("?GLO:CONCEPTO", "900").tick("?LOC:ENTREFECHAS");
    EXPECT_TRUE(desktop.hidden("?GLO:ANO"));
    desktop.type("?GLO:F_I", "10.02.2024").answer_calendar(Date::from(2024, 8, 9));
    desktop.press("?Button11").press("?Button4");

    // The box is ticked before the concept changes, so 901 has to hide the dates as well as the
    // periods.
    open_first_semester().tick("?LOC:ENTREFECHAS").type("?GLO:CONCEPTO", "901");
    for (const char* name : {"?LOC:ENTREFECHAS", "?GLO:F_I", "?GLO:TIPO_NOM", "?CallLookup:3"}) {
        EXPECT_TRUE(desktop.hidden(name)) << name;
    }
    desktop.press("?Button4");
    // No payroll was set for the first run, so its filter is empty. The second carries the payroll
    // of the globals although its fields are hidden.
    EXPECT_THAT(handed, ElementsAre("900 10.02.2024 09.08.2024 2024 1300000 ",
                                    words("901 07.03.2025 07.03.2025 2024 1300000 ", kPayroll)));
}

TEST_F(SemesterWithholdingTest, AFailedCheckClosesTheWindowWithoutTheEngine) {
    const std::pair<const char*, const char*> cases[] = {
        {"?GLO:MES_H", "6"}, {"?GLO:PRD", "1"}, {"?GLO:CLASE_NOM", ""}, {"?KEV:ANO", ""}};
    for (const auto& [name, text] : cases) {
        // Good values go in first, so that the field under test is the one thing wrong in its
        // round.
        open_first_semester().type("?GLO:MES_H", "06").type("?GLO:PRD", "01");
        desktop.type("?GLO:CLASE_NOM", "01");
        EXPECT_FALSE(desktop.type(name, text).press("?Button4").is_open());
        EXPECT_THAT(messages(), ElementsAre(kMissing)) << name;
    }

    EXPECT_EQ(open("Pau020").forget().text("?GLO:CONCEPTO"), "900") << "shown, but not read";
    // The year was emptied by the last round and is typed again, so what is still lacking is the
    // policy. It is loaded when the concept is typed, not when an old one is merely shown.
    desktop.type("?KEV:ANO", "2024").press("?Button4");
    EXPECT_THAT(messages(), ElementsAre(kNoPolicy, kMissing));
    EXPECT_THAT(handed, IsEmpty());
}

TEST_F(SemesterWithholdingTest, AStructureThatIsNoColumnIsAnErrorAndNotTheWholePayroll) {
    // The structure and its value exist, so the window accepts the range, and the error comes once
    // the name is used as a column.
    company.level("Planeta", {"1"});
    open_first_semester().choose("?LOC:TIPOCLA", "Estructura").type("?GLO:CLASIFICA", "Planeta");
    desktop.type("?GLO:DESDE", "1").type("?GLO:HASTA", "1").press("?Button4");
    EXPECT_THAT(halts(), ElementsAre(HasSubstr("PLANETA")));
    EXPECT_THAT(handed, IsEmpty());
    EXPECT_FALSE(desktop.is_open());
}

TEST_F(SemesterWithholdingTest, UnattendedItHandsOverTheGlobalsAsTheyCame) {
    // Unattended, the concept arrives in GLO:CPTHASTA, and the filter goes to the engine without a
    // payroll condition added. The missing salary of 2020 is logged and does not stop the run.
    EXPECT_EQ(run_unattended_with("Pau020", {{"GLO:CPTHASTA", "900"},
                                             {"GLO:FILTRADO", "1 = 1"},
                                             {"GLO:F_F", "2024-06-30"},
                                             {"GLO:F_I", "2024-01-01"},
                                             {"KEV:ANO", "2020"}}),
              Outcome::done);
    EXPECT_THAT(handed, ElementsAre("900 01.01.2024 30.06.2024 2020 0 1 = 1"));
    EXPECT_THAT(log(),
                ElementsAre(StartsWith(" **KEV:PROCESO_WEB Rqweb.exe glo:filtrado 1 = 1 LOC:"),
                            StartsWith("iniciando pau020 con glo:filtrado 1 = 1 LOC:FILTRADOVSY"),
                            StartsWith("INICIO ROUTINE PARAMETROS_INICIALES"),
                            "**YA ENTRO PAU020** con glo:filtrado 1 = 1", "CARGO EL CONCEPTO 900",
                            "ABRIO VSY ANO 2020", " VSY:SAL_MIN_LEGA 0 ANO 2020",
                            "Tabla ESSO SAL_MIN_LEGA = 0  Atencion NO ENCONTRADO PARA ANO 2020"));
}

TEST_F(SemesterWithholdingTest, NothingRunsOnSettingsThatCouldNotBeRead) {
    database.fail_statement("SELECT * FROM VSY");
    // A read that fails gives failed, whereas a concept that is not there gives refused in the
    // next test.
    EXPECT_EQ(run_unattended_with("Pau020", {{"GLO:CPTHASTA", "900"}, {"KEV:ANO", "2024"}}),
              Outcome::failed);
    EXPECT_THAT(log(), Contains(HasSubstr("fallo provocado")));
    EXPECT_THAT(handed, IsEmpty());
}

TEST_F(SemesterWithholdingTest, NothingRunsWithoutTheConceptOrTheParameters) {
    EXPECT_EQ(run_unattended_with("Pau020", {{"GLO:CPTHASTA", "999"}}), Outcome::refused);
    EXPECT_EQ(log().back(), kNoPolicy);

    execute("DELETE FROM PRF");
    run_unattended_with("Pau020", {{"GLO:CPTHASTA", "900"}});
    EXPECT_EQ(log().back(), "Parametros semestrales no definidos ATENCION REVISE PARAMETROS PRF");
    // The unattended runs leave this set; cleared, the windows open for a user and show a message
    // where the runs wrote to the log.
    kev.PROCESO_WEB.clear();
    EXPECT_FALSE(open("Pau020").is_open());
    // The taxable income window makes the same check, hence two equal messages.
    EXPECT_FALSE(open("Rqau:WinIngGrav").is_open());
    EXPECT_THAT(messages(), AllOf(SizeIs(2), Each("Parametros semestrales no definidos ")));
    EXPECT_THAT(handed, IsEmpty());
}

}  // namespace
}  // namespace rqau
