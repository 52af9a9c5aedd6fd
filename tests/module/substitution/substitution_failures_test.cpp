#include <csignal>

#include "platform/db/watch.h"
#include "suite/framework/rights.h"
#include "suite/substitution_flag.h"
#include "two_companies_test.h"

namespace rqau::substitution {
namespace {

class SubstitutionFailureTest : public TwoCompaniesTest {
protected:
    SubstitutionFailureTest() {
        set_up_social_security();
        company.hire("100")
            .with_salary(900)
            .has("MSP", {{"N_PRESTAMO", "A"}})
            .has("LIB", {{"N_PRESTAMO", "A"}})
            .has("EMPB");
        company.hire("200").has("APE");
        enrol(company, "9100", "EPS");
        rows = carried_rows(origin);
    }

    void run_it() { substitute_with_novelties("100", "200"); }

    void expect_one_clean_run() {
        EXPECT_EQ(messages().back(), "Proceso de sustitucio Finalizado 100 al 200");
        EXPECT_EQ(carried_rows(destination), rows);
        EXPECT_THAT(other.query(kCurrentSalaries), Rows({{"100", 900}}));
        EXPECT_THAT(other.query("SELECT COD_NOVEDAD FROM NVS"), Rows({{"ING"}}));
        EXPECT_THAT(query("SELECT COD_NOVEDAD FROM NVS"), Rows({{"RET"}}));
        EXPECT_THAT(query("SELECT ESTADO FROM EMP, EMSP WHERE EMP.EMPLEADO = EMSP.EMPLEADO"),
                    Rows({{"R"}, {"R"}}));
        EXPECT_EQ(SubstitutionErrorFlag(process), 0);
    }

    Lines rows;
};

TEST_F(SubstitutionFailureTest, ATableThatOnlyTheLastStageNeedsIsMissedBeforeTheFirst) {
    const auto before = other.snapshot();
    for (const std::string table : {"NVS", "EMSP", "CAT", "PSS"}) {
        execute("ALTER TABLE " + table + " RENAME TO OTRA");
        substitute("100", "200");
        execute("ALTER TABLE OTRA RENAME TO " + table);
        EXPECT_THAT(halts(), ElementsAre(HasSubstr("No existe la tabla " + table)));
        EXPECT_THAT(other.snapshot().changes_since(before), IsEmpty()) << table;
    }
}

TEST_F(SubstitutionFailureTest, AnyFailedWriteInTheDestinationLeavesBothAsTheyWere) {
    const auto before = snapshot();
    const auto other_before = other.snapshot();
    int nth = 1;
    for (;; ++nth) {
        other.database.fail_write(nth);
        run_it();
        if (!other.database.failed()) break;
        ASSERT_THAT(messages(), ElementsAre(AllOf(StartsWith("Se Presentaron Errores "),
                                                  EndsWith("|fallo provocado")),
                                            kNotFinished))
            << nth;
        ASSERT_THAT(changes_since(before), IsEmpty()) << nth;
        ASSERT_THAT(other.snapshot().changes_since(other_before), IsEmpty()) << nth;
        ASSERT_EQ(SubstitutionErrorFlag(process), 1);
    }
    EXPECT_GT(nth, 20);
    expect_one_clean_run();
}

TEST_F(SubstitutionFailureTest, TheMessagesNameTheTableAndTheLogTheRow) {
    other.database.fail_statement("INSERT INTO LIB");
    run_it();
    EXPECT_THAT(messages().at(0),
                StartsWith("Se Presentaron Errores al copiar al destino de la tabla LIB :|"));
    EXPECT_THAT(log(), Contains(StartsWith(
                           " ERROR GRABANDO LIB DESDE QLIB 202500000001 DEL EMPLEADO 100 ERROR ")));

    other.database.fail_statement("DELETE FROM HSL");
    run_it();
    EXPECT_THAT(messages().at(0),
                StartsWith("Se Presentaron Errores del Borrar al destino de la tabla HSL :|"));
    EXPECT_EQ(desktop.clipboard(), " DELETE FROM HSL WHERE EMPLEADO = '100'");
    other.database.stop_failing();

    other.company.add("CNS", {{"MODULO_", "TNAP"}, {"CONSECUTIVO", 99'999'999}});
    run_it();
    EXPECT_THAT(messages(),
                ElementsAre(EndsWith("tabla APE :|Consecutivo agotado|"), kNotFinished));

    other.company.hire("200", {{"DOCTO_IDENT", "otro"}});
    run_it();
    EXPECT_THAT(
        messages(),
        ElementsAre(EndsWith("tabla EMP :|El código 200 pertenece a otra persona en el destino|"),
                    kNotFinished));
    EXPECT_THAT(other.query("SELECT DOCTO_IDENT FROM EMP"), Rows({{"otro"}}));
}

TEST_F(SubstitutionFailureTest, AFailedReadOfTheOriginStartsNoFurtherThread) {
    const auto before = other.snapshot();
    for (const char* statement : {"SELECT COUNT(1) FROM EMP", "ORDER BY EMP.EMPLEADO",
                                  "FROM EMPB WHERE EMPLEADO = '200'", "ORDER BY ESE.EMP_SS"}) {
        database.fail_statement(statement);
        run_it();
        ASSERT_TRUE(database.failed()) << statement;
        EXPECT_THAT(halts(), SizeIs(contains(statement, "ESE") ? 0 : 1));
        EXPECT_THAT(messages(),
                    AllOf(Not(IsEmpty()),
                          Each(StartsWith("Se Presentaron Errores al Hacer la sustitucion:|"))));
        EXPECT_THAT(other.snapshot().changes_since(before), IsEmpty());
    }
    EXPECT_FALSE(log_shown());
}

// The parameters' read is told by its error and its code alone, with nothing on the clipboard.
TEST_F(SubstitutionFailureTest, AFailedReadOfTheParametersHaltsWithItsErrorAndCode) {
    database.fail_statement("SELECT * FROM PSS");
    desktop.clipboard("");
    run_it();
    ASSERT_TRUE(database.failed());
    const db::Error refused(db::Cause::refused, "");
    EXPECT_THAT(halts(), ElementsAre(refused.text() + "  " + std::to_string(refused.code())));
    EXPECT_EQ(desktop.clipboard(), "");
}

// A company that the window could not look up is told there, and accepted again before the run.
// The stages that follow do their work, on their own threads, but none of them speaks of success.
TEST_F(SubstitutionFailureTest, AfterALookupRefusedInTheWindowNoStageSpeaksOfSuccess) {
    database.fail_statement("SELECT TOP 1 * FROM CIA WHERE CODIGO");
    run_it();
    ASSERT_TRUE(database.failed());
    EXPECT_THAT(desktop.focused(), testing::StrCaseEq("?LOC:CIADESDE"));  // names match in any case
    EXPECT_THAT(carried_rows(destination), IsEmpty());
    desktop.press("?LOC:CIADESDE").press("?Button4");
    EXPECT_THAT(halts(), SizeIs(1));
    EXPECT_THAT(messages(), IsEmpty());
    EXPECT_EQ(carried_rows(destination), rows);
    EXPECT_THAT(query("SELECT ESTADO FROM EMP, EMSP WHERE EMP.EMPLEADO = EMSP.EMPLEADO"),
                Rows({{"R"}, {"R"}}));
}

TEST_F(SubstitutionFailureTest, AnyFailedWriteInTheOriginIsToldAndMendedByRepeating) {
    const auto before = snapshot();
    int nth = 1;
    for (;; ++nth) {
        database.fail_write(nth);
        run_it();
        if (!database.failed()) break;
        ASSERT_THAT(messages(),
                    ElementsAre(StartsWith("Termino de grabar datos"), kNotFinished, kRepeat));
        ASSERT_EQ(log().back(), kRepeat);
        ASSERT_THAT(changes_since(before), IsEmpty()) << nth;
        ASSERT_EQ(carried_rows(destination), rows);
    }
    EXPECT_EQ(nth, 8);  // two employees, their records, the enrolment, its novelty, the commit
    expect_one_clean_run();
}

TEST_F(SubstitutionFailureTest, AKillBetweenTheTwoCommitsLosesNothing) {
    const auto before = snapshot();
    const auto die_before_the_origin_commits = [&] {
        const db::Watch watch(database.owner(), [](db::Action action, std::string_view) {
            if (action == db::Action::commit) std::raise(SIGKILL);
        });
        run_it();
    };
    EXPECT_EXIT(die_before_the_origin_commits(), testing::KilledBySignal(SIGKILL), "");
    EXPECT_THAT(changes_since(before), IsEmpty());
    EXPECT_EQ(carried_rows(destination), rows);
    EXPECT_THAT(log(), Contains(HasSubstr("repítalo con los mismos datos")));

    run_it();
    expect_one_clean_run();
}

TEST_F(SubstitutionFailureTest, TheOriginWaitsUntilTheDestinationIsOnDisk) {
    const auto before = snapshot();
    other.database.fail_statement("SYNC");
    run_it();
    EXPECT_THAT(messages(), ElementsAre(HasSubstr("fallo provocado"), kNotFinished, kRepeat));
    EXPECT_THAT(changes_since(before), IsEmpty());
}

TEST_F(SubstitutionFailureTest, ACompletionThatMayNotRunSaysSo) {
    security::refuse(ctx, "NOM", "Rqau:WinCompSust");
    sign_in_as_clerk();
    run_it();
    EXPECT_EQ(messages().back(), kRepeat);
    EXPECT_EQ(count("EMP WHERE ESTADO = 'R'"), 0);
}

TEST_F(SubstitutionFailureTest, NoNoveltyIsWrittenWithoutItsCalendar) {
    substitution("100", "200")
        .type("?LOC:FECHASUSTITUCION", "01.04.2025")
        .tick("?LOC:GENNVS")
        .press("?Button4");
    EXPECT_THAT(messages(), ElementsAre("Diligencie CALENDARIOS DE de Seguridad Social",
                                        "Diligencie Parámetros de Seguridad Social"));
    EXPECT_THAT(carried_rows(destination), IsEmpty());

    // That of the retirement date is only sought once the destination is written.
    substitution("100", "200")
        .type("?LOC:FECHARETIRO", "28.02.2025")
        .tick("?LOC:GENNVS")
        .press("?Button4");
    EXPECT_THAT(messages(), ElementsAre(StartsWith("Termino de grabar datos"),
                                        "CALENDARIO DE de Seguridad Social NO ENCONTRADO ",
                                        kNotFinished, kRepeat));
    EXPECT_EQ(count("NVS") + count("EMP WHERE ESTADO = 'R'"), 0);
}

TEST_F(SubstitutionFailureTest, SomebodyHiredMeanwhileIsNotRetired) {
    const db::Watch watch(other.database.owner(), [&](db::Action action, std::string_view) {
        if (action == db::Action::commit) company.hire("150");
    });
    run_it();
    EXPECT_THAT(query("SELECT EMPLEADO FROM EMP WHERE ESTADO = 'R'"), Rows({{"100"}, {"200"}}));
}

}  // namespace
}  // namespace rqau::substitution
