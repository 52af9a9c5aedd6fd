/*
 * Tests the purge, which moves employees who retired long ago into the second company and then
 * deletes them from the origin. The destination is committed before the origin's deletions, so an
 * interruption in between leaves the rows on both sides and never on neither. Repeating the purge
 * must then finish the job without doubling a row. The tests break it at different points with
 * failing statements, a killed process and changes made while it runs, and compare the carried
 * rows of both sides.
 */
#include <csignal>

#include "platform/db/watch.h"
#include "two_companies_test.h"

namespace rqau::substitution {
namespace {

// Early enough for the purge to take the employee; a retirement on 1 January 2025 is already too
// recent, as the first test shows.
const Date kLongAgo = Date::from(2024, 6, 30);

class PurgeIntoDatabaseTest : public TwoCompaniesTest {
protected:
    void retire(std::string_view code, Value date = kLongAgo) {
        company.employee(code).with({{"ESTADO", "R"}, {"F_RETIRO", date}});
    }
};

TEST_F(PurgeIntoDatabaseTest, MovesTheRetiredWholeAndNobodyElse) {
    hire_with_everything(company, "100");
    retire("100");
    const Lines rows = carried_rows(origin);
    // Each of the three who stay fails one condition: 200 has an old date but is not retired, 300
    // retired too recently, and 400 is retired without a date.
    company.hire("200").with({{"F_RETIRO", kLongAgo}});
    company.hire("300");
    retire("300", Date::from(2025, 1, 1));
    company.hire("400");
    retire("400", kNull);

    purge();

    EXPECT_THAT(messages(), ElementsAre(StartsWith("Termino de grabar datos"),
                                        "Proceso de depuración Terminado",
                                        "Proceso de sustitucio Finalizado  al "));
    EXPECT_EQ(carried_rows(destination), rows);
    // Unlike a substitution, the purge keeps the loan's number, P100.
    EXPECT_THAT(other.query("SELECT N_PRESTAMO FROM MSP"), Rows({{"P100"}}));
    EXPECT_THAT(carried_rows(origin), AllOf(SizeIs(3), Each(StartsWith("EMP: "))));
    EXPECT_EQ(count("RFP"), 1);
    EXPECT_THAT(log(), Contains(" BORRANDO ORIGEN  DELETE FROM ESE WHERE DOCTO_IDENT = '9100'"));
}

TEST_F(PurgeIntoDatabaseTest, AfterALookupRefusedInTheWindowItMovesThemButSaysNoFinish) {
    hire_with_everything(company, "100");
    retire("100");
    const Lines rows = carried_rows(origin);
    // The first attempt stops in the window with nothing moved. The second moves everybody due,
    // but the failure remembered from the first withholds the messages of success.
    database.fail_statement("SELECT TOP 1 * FROM CIA WHERE CODIGO");
    purge();
    EXPECT_THAT(desktop.focused(), testing::StrCaseEq("?LOC:CIAHASTA"));  // names match in any case
    EXPECT_THAT(carried_rows(destination), IsEmpty());
    desktop.press("?LOC:CIAHASTA").press("?Button4");
    EXPECT_THAT(halts(), SizeIs(1));
    EXPECT_THAT(messages(), IsEmpty());
    EXPECT_EQ(carried_rows(destination), rows);
    EXPECT_THAT(carried_rows(origin), IsEmpty());
}

// The origin's removals are committed, but no stage speaks of success until they are on disk.
TEST_F(PurgeIntoDatabaseTest, AFailedSyncOfTheOriginIsToldAndNotCalledFinished) {
    hire_with_everything(company, "100");
    retire("100");
    database.fail_statement("SYNC");
    purge();
    EXPECT_THAT(halts(), ElementsAre(HasSubstr(database.kInjected)));
    EXPECT_THAT(messages(), IsEmpty());
    EXPECT_THAT(carried_rows(origin), IsEmpty());
}

TEST_F(PurgeIntoDatabaseTest, APersonsRowsLeaveWithHisLastEmployee) {
    company.hire("100");
    company.hire("101", {{"DOCTO_IDENT", "9100"}});
    enrol(company, "9100", "EPS");
    company.add("ESR", {{"DOCTO_IDENT", "9100"}});
    // The two tables are joined without a condition, so one row means one enrolment and one row in
    // ESR.
    const char* both = "SELECT EMP_SS FROM ESE, ESR";
    retire("100");
    purge();
    // Employee 101 has the same document and is still active, so the person's rows are copied but
    // also stay in the origin until he leaves too.
    EXPECT_THAT(query(both), Rows({{"EPS"}}));
    EXPECT_THAT(other.query(both), Rows({{"EPS"}}));

    retire("101");
    purge();
    EXPECT_EQ(count("ESE") + count("ESR"), 0);
    EXPECT_THAT(other.query(both), Rows({{"EPS"}}));
}

TEST_F(PurgeIntoDatabaseTest, KeepsWhatAnEarlierPurgeBroughtUnlessItIsReplaced) {
    other.company.hire("100")
        .with_salary(1)
        .accumulated("001", {2020, 1}, 10)
        .accumulated("001", {2024, 1}, 20)
        .has("MLQ", {{"VALOR", 5.0}});
    company.hire("100")
        .with_salary(2, kLongAgo)
        .accumulated("001", {2024, 1}, 25)
        .has("MLQ", {{"VALOR", 6.0}});
    retire("100");
    purge();
    // The same key is replaced, 20 by 25 for 2024, while 2020 exists only in the destination and
    // stays. The MLQ rows differ in value and are therefore both kept.
    EXPECT_THAT(other.query("SELECT VALOR FROM ACU ORDER BY ANO"), Rows({{10}, {25}}));
    EXPECT_THAT(other.query("SELECT VALOR FROM MLQ ORDER BY VALOR"), Rows({{5}, {6}}));
    EXPECT_THAT(other.query(kCurrentSalaries), Rows({{"100", 2}}));
}

TEST_F(PurgeIntoDatabaseTest, NoFailedWriteLosesARowOrDoublesOne) {
    company.hire("100").with_salary(900).has("MLQ").has("MLQ").accumulated("001", {2024, 1}, 25);
    retire("100");
    const Lines rows = carried_rows(origin);
    const auto before = snapshot();

    database.fail_statement("BEGIN");
    // Two separate failures are armed, one per run below. The second strikes after one MLQ row has
    // been inserted, which must be undone as well.
    other.database.fail_statement("INSERT INTO MLQ", 2);
    for (int failures = 0; failures < 2; ++failures) {
        purge();
        halts();
        EXPECT_THAT(messages(), Each(StartsWith("Se Presentaron Errores")));
        EXPECT_THAT(carried_rows(destination), IsEmpty());
    }
    int nth = 1;
    for (;; ++nth) {
        ASSERT_THAT(changes_since(before), IsEmpty());
        // Each round lets one more write to the origin succeed before the failure. By then the
        // destination is complete, so every repetition has to recognise its rows; the loop ends
        // when the purge gets through without reaching the armed failure.
        database.fail_write(nth);
        purge();
        ASSERT_EQ(carried_rows(destination), rows);
        if (!database.failed()) break;
        EXPECT_THAT(halts(), ElementsAre(HasSubstr("  Error BORRANDO EN ORIGEN 100 ")));
        EXPECT_THAT(messages(), Contains(EndsWith("|Repita el proceso con los mismos datos.")));
    }
    // The failures hit writes 1 to 5: the deletions from EMP, HSL, MLQ and ACU, then the commit.
    // The sixth round has none left to break.
    EXPECT_EQ(nth, 6);  // four tables and the commit
    EXPECT_THAT(carried_rows(origin), IsEmpty());
    EXPECT_THAT(other.query(kCurrentSalaries), Rows({{"100", 900}}));
}

TEST_F(PurgeIntoDatabaseTest, RepeatedAfterAKillItLeavesEveryRowOnce) {
    hire_with_everything(company, "100");
    // The sum 0.1 + 0.2 is not exactly 0.3 as a double. If the comparison with the copied row
    // rounded it, the repeated run would take the row for a new one and add it again.
    company.employee("100").has("GRF").has("MLQ", {{"VALOR", 0.1 + 0.2}});
    retire("100");
    const Lines rows = carried_rows(origin);
    const auto die_before_the_origin_commits = [&] {
        const db::Watch watch(database.owner(), [](db::Action, std::string_view sql) {
            // By the time the origin deletes from EMPB the destination has committed, so the kill
            // falls between the two.
            if (contains(sql, "DELETE FROM EMPB")) std::raise(SIGKILL);
        });
        purge();
    };
    // The purge runs and dies in a child process; this one goes on and finds what it left in both
    // databases.
    EXPECT_EXIT(die_before_the_origin_commits(), testing::KilledBySignal(SIGKILL), "");
    EXPECT_EQ(carried_rows(origin), rows);
    EXPECT_EQ(carried_rows(destination), rows);

    purge();
    EXPECT_THAT(carried_rows(origin), IsEmpty());
    EXPECT_EQ(carried_rows(destination), rows);
    EXPECT_THAT(other.query(kCurrentSalaries), Rows({{"100", 1'500'000.25}}));
}

TEST_F(PurgeIntoDatabaseTest, SomebodyHiredAgainMeanwhileStays) {
    for (const char* code : {"100", "200"}) company.hire(code).retired(kLongAgo);
    bool hired = false;
    const db::Watch watch(database.owner(), [&](db::Action action, std::string_view) {
        // Acts at the first transaction begun on the origin after the log has lines, when the list
        // of retired employees may already have been read. The exchange sets the mark before the
        // update runs, so the change is made once and cannot set itself off again.
        if (action != db::Action::begin || log().empty() || std::exchange(hired, true)) return;
        execute("UPDATE EMP SET ESTADO = '' WHERE EMPLEADO = '200'");
    });
    purge();
    EXPECT_THAT(query("SELECT EMPLEADO FROM EMP"), Rows({{"200"}}));
    EXPECT_THAT(log(), Contains(" Empleado 200 ya no está retirado - No se depura"));
}

TEST_F(PurgeIntoDatabaseTest, DoesNotRetireThereSomebodyWhoWasSubstitutedThere) {
    company.hire("100").has("MSP");
    // The early retirement date makes him look due for the purge in the origin, although he works
    // on in the destination; copying him would retire him there.
    substitution("100", "100").type("?LOC:FECHARETIRO", "30.06.2024").press("?Button4");
    const auto before = snapshot();
    const auto other_before = other.snapshot();

    purge();

    EXPECT_THAT(log(), Contains(" Empleado 100 ya sustituido - No se copia"));
    EXPECT_THAT(changes_since(before), IsEmpty());
    EXPECT_THAT(other.snapshot().changes_since(other_before), IsEmpty());
}

TEST_F(PurgeIntoDatabaseTest, MovesNobodyWhenTheDestinationHasNoPlaceForSomebodysData) {
    execute("ALTER TABLE GRF ADD EXTRA VARCHAR(10)");
    company.hire("100");
    // Only 200 has a row that does not fit. Employee 100 could be moved on his own, but the purge
    // stops before moving either.
    company.hire("200").has("GRF");
    execute("UPDATE GRF SET EXTRA = 'hijo'");
    retire("100");
    retire("200");
    const auto before = snapshot();
    purge();
    EXPECT_THAT(halts(), ElementsAre(HasSubstr("El destino no tiene la columna EXTRA")));

    other.database.connection().execute("DROP TABLE GRF");
    purge();
    EXPECT_THAT(halts(), Contains(HasSubstr("No existe la tabla GRF")));
    EXPECT_THAT(changes_since(before), IsEmpty());
    EXPECT_THAT(other.query("SELECT EMPLEADO FROM EMP"), IsEmpty());
}

TEST_F(PurgeIntoDatabaseTest, StopsRatherThanOverwriteSomebody) {
    company.hire("100");
    retire("100");
    // Same code, different document: this is another person, so his rows are not replaced as those
    // of an earlier purge would be.
    other.company.hire("100", {{"DOCTO_IDENT", "otro"}});
    const auto before = snapshot();
    purge();
    EXPECT_THAT(messages().at(0),
                HasSubstr("El código 100 pertenece a otra persona en el destino"));
    EXPECT_THAT(changes_since(before), IsEmpty());
}

}  // namespace
}  // namespace rqau::substitution
