/*
 * Drives the screen that deletes accumulated rows by period, then checks table by table which rows
 * stay, what reaches the history and how a failure ends or spares the run. add() writes rows from
 * dashed period codes, tick() opens the window and marks tables, a press on ?Button4 runs it, and
 * left(), count() or history() read the outcome. The bounds live in glo, which the screen shares,
 * so a test sets them before the press. Rows go to payroll 1/11 unless a test gives another.
 */
#include <filesystem>
#include <map>

#include "platform/values/words.h"
#include "suite/framework/history.h"
#include "support/procedure_test.h"

namespace rqau {
namespace {

const std::vector<std::string> kTables{"ACU", "HCC", "HCM", "MLQ", "NVN",
                                       "NVS", "AMA", "PCD", "MCN"};

// The order matters: add() matches the parts of a period to these names by position, and left()
// sorts and joins by them. A table not named here, the calendar CPR included, gets the three usual
// columns.
std::vector<std::string> period_columns(std::string_view table) {
    if (table == "PCD") return {"ANO_PRO", "MES_PRO", "PERIODO"};
    if (table == "MCN") return {"ANO_N", "MES_N", "PERIODO_N"};
    if (table == "HCM" || table == "NVS" || table == "AMA") return {"ANO", "MES"};
    return {"ANO", "MES", "PERIODO"};
}

// Periods are written "2024-03-02".
class GeneralPurgesTest : public test::ProcedureTest {
protected:
    void SetUp() override {
        company.payroll("1", "11").calendar(2024).calendar(2025);
        glo.TIPO_NOM = "1";
        glo.CLASE_NOM = "11";
        bounds("2024-03-02", "2025-02-01");
    }
    // Both strings need three parts, since the third is read without a check. The two bounds may
    // be in the wrong order; one test relies on that.
    void bounds(std::string_view first, std::string_view last) {
        const Lines from = split(first, '-'), to = split(last, '-');
        glo.ANO = from[0], glo.MES = from[1], glo.PRD = from[2];
        glo.ANO_H = to[0], glo.MES_H = to[1], glo.PRD_H = to[2];
    }
    // A table of whole months gets one row a month.
    void add(const std::string& table, const Lines& periods, test::Fields fields = {}) {
        // The default payroll goes in front of the caller's fields, so that a payroll given by the
        // caller comes later and prevails.
        if (database.connection().catalog().has_column(table, "TIPO_NOM")) {
            fields.insert(fields.begin(), {{"TIPO_NOM", "1"}, {"CLASE_NOM", "11"}});
        }
        const Lines columns = period_columns(table);
        Lines added;
        for (const std::string& period : periods) {
            Lines codes = split(period, '-');
            // For a table of two columns this drops the period: 2024-03-02 becomes 2024 and 03.
            codes.resize(columns.size());
            // The exchange stores the new codes and hands back the previous ones, so 2024-03-01
            // followed by 2024-03-02 adds a single 2024-03. Only neighbours are compared: periods
            // out of order could add a month twice.
            if (std::exchange(added, codes) == codes) continue;
            // The pairs of earlier periods stay in fields, so a repeated column must be stored
            // with its latest value.
            for (std::size_t i = 0; i < codes.size(); ++i)
                fields.emplace_back(columns[i], codes[i]);
            company.add(table, fields);
        }
    }
    std::string left(const std::string& table) {
        const Lines columns = period_columns(table);
        Lines periods;
        for (const auto& row : query(words("SELECT ", join(columns, " + '-' + "), " FROM ", table,
                                           " ORDER BY ", join(columns, ", ")))) {
            periods.push_back(row[0].text());
        }
        return join(periods, " ");
    }
    test::ScriptedDesktop& tick(const Lines& tables) {
        open("Tnau:DepAcu");
        for (const std::string& table : tables) desktop.tick("?LOC:" + table);
        return desktop;
    }
    std::vector<HistoryEntry> history() { return read_history(ctx, "HISDEPUR"); }
};

// What one level of deletion leaves of the rows, with bounds 2024-03-02 and 2025-02-01. The first
// group loses only what matches the first bound, the other two everything from the first bound to
// the last.
struct LevelCase {
    std::string level;
    std::string left_of_first_bound;  // ACU, NVN and MCN
    std::string left_of_range;        // HCC, MLQ and PCD
    std::string left_of_months;       // HCM, NVS and AMA
    int entries_of_periods;
    int entries_of_months;
};

class PurgeLevelTest : public GeneralPurgesTest, public testing::WithParamInterface<LevelCase> {};

TEST_P(PurgeLevelTest, DeletesExactlyItsRowsAndRecordsThoseOfFourTables) {
    const LevelCase& expected = GetParam();
    for (const std::string& table : kTables) {
        // These nine periods make seven months, as 2024-03 and 2025-02 occur twice. Seven periods
        // and five months fall in 2024 and 2025, hence the 7 and 5 entries expected for "Año".
        add(table, {"2023-12-02", "2024-02-02", "2024-03-01", "2024-03-02", "2024-11-01",
                    "2025-02-01", "2025-02-02", "2025-03-01", "2026-01-01"});
    }
    tick(kTables).choose("?LOC:PRD_DEPR", expected.level).press("?Button4");

    for (const char* table : {"ACU", "NVN", "MCN"}) {
        EXPECT_EQ(left(table), expected.left_of_first_bound) << table;
    }
    for (const char* table : {"HCC", "MLQ", "PCD"}) {
        EXPECT_EQ(left(table), expected.left_of_range) << table;
    }
    for (const char* table : {"HCM", "NVS", "AMA"}) {
        EXPECT_EQ(left(table), expected.left_of_months) << table;
    }
    std::map<std::string, int> entries;
    for (const HistoryEntry& entry : history()) {
        ++entries[entry.prefix];
        EXPECT_EQ(entry.action, 3);
        EXPECT_EQ(entry.user, kUser);
        EXPECT_THAT(entry.image, AllOf(SizeIs(750), HasSubstr("202")));
    }
    const int months = expected.entries_of_months;
    // Comparing the whole map also proves that the other five tables left no entry.
    EXPECT_EQ(entries, (std::map<std::string, int>{{"hcc", expected.entries_of_periods},
                                                   {"hcm", months},
                                                   {"nvs", months},
                                                   {"ama", months}}));
    EXPECT_THAT(messages(), IsEmpty());
    EXPECT_FALSE(desktop.is_open());
}

// At the third level 2024-11-01 goes although its period 01 is below the bound's 02, because year,
// month and period count as one key. Tables without a period then give the same result as at the
// second level.
INSTANTIATE_TEST_SUITE_P(
    EachLevel, PurgeLevelTest,
    testing::Values(
        LevelCase{"Año", "2023-12-02 2025-02-01 2025-02-02 2025-03-01 2026-01-01",
                  "2023-12-02 2026-01-01", "2023-12 2026-01", 7, 5},
        LevelCase{"Año Mes",
                  "2023-12-02 2024-02-02 2024-11-01 2025-02-01 2025-02-02 2025-03-01 2026-01-01",
                  "2023-12-02 2024-02-02 2025-03-01 2026-01-01", "2023-12 2024-02 2025-03 2026-01",
                  5, 3},
        LevelCase{"Año Mes Periodo",
                  "2023-12-02 2024-02-02 2024-03-01 2024-11-01 2025-02-01 2025-02-02 2025-03-01 "
                  "2026-01-01",
                  "2023-12-02 2024-02-02 2024-03-01 2025-02-02 2025-03-01 2026-01-01",
                  "2023-12 2024-02 2025-03 2026-01", 3, 3}),
    [](const auto& each) { return std::to_string(each.index + 1) + "Parts"; });

TEST_F(GeneralPurgesTest, OnlyThreeTablesSpareOtherPayrolls) {
    const Lines tables{"ACU", "NVS", "MLQ", "NVN", "PCD"};
    for (const std::string& table : tables) {
        // Payroll 11/1 and the chosen 1/11 both join to 111, so a match on joined codes would
        // confuse them.
        add(table, {"2024-03-02"}, {{"TIPO_NOM", "11"}, {"CLASE_NOM", "1"}});
    }
    // This row is of the chosen payroll and period, but its table is not ticked, so it must stay.
    add("HCC", {"2024-03-02"});
    const auto before = snapshot();
    // NVS loses a row and is otherwise recorded, so the empty history below is due to this box.
    tick(tables).tick("?GLO:HIS", false).press("?Button4");
    EXPECT_THAT(tables_changed_since(before), ElementsAre("ACU", "NVS"));
    EXPECT_THAT(history(), IsEmpty());
}

TEST_F(GeneralPurgesTest, AnInvertedRangeStillTakesTheFirstBoundFromTheTotals) {
    bounds("2025-02-01", "2024-03-02");
    for (const char* table : {"ACU", "MLQ"}) add(table, {"2024-03-02", "2025-02-01"});
    tick({"ACU", "MLQ"}).press("?Button4");
    // No level was chosen, and only the exact period of the first bound goes. For MLQ no period
    // lies between the inverted bounds.
    EXPECT_EQ(left("ACU"), "2024-03-02");
    EXPECT_EQ(left("MLQ"), "2024-03-02 2025-02-01");
}

TEST_F(GeneralPurgesTest, RefusesMissingFieldsAndALastMonthOfOneCharacter) {
    // December lies past the last bound, but as text "12" sorts before "3", so a last month of "3"
    // would draw this row in.
    add("MLQ", {"2025-12-01"});
    tick({}).press("?Button4").tick("?LOC:MLQ").type("?GLO:PRD", "").press("?Button4");
    desktop.type("?GLO:PRD", "02").type("?GLO:MES_H", "3").press("?Button4");
    EXPECT_THAT(messages(), AllOf(SizeIs(3), Each("Diligencie Campos de la Pantalla")));
    EXPECT_EQ(count("MLQ"), 1);
    // The last month is still "3", which no longer matters when whole years are deleted; the row
    // goes because 2025 is the last year.
    desktop.choose("?LOC:PRD_DEPR", "Año").press("?Button4");
    EXPECT_EQ(count("MLQ"), 0);
}

TEST_F(GeneralPurgesTest, FollowsACalendarCodedWithBlanksOrSingleCharacters) {
    for (const char* table : {"CPR", "ACU", "MLQ"}) {
        // A blank sorts before a digit, so " 3" comes before "10" and text order is calendar
        // order.
        add(table, {"2023- 2-2", "2023- 3-1", "2023- 3-2", "2023-10-1", "2023-10-2"});
    }
    bounds("2023- 3-1", "2023-10-1");
    tick({"ACU", "MLQ"}).press("?Button4");
    EXPECT_EQ(left("ACU"), "2023- 2-2 2023- 3-2 2023-10-1 2023-10-2");
    EXPECT_EQ(left("MLQ"), "2023- 2-2 2023-10-2");
}

TEST_F(GeneralPurgesTest, TheHistoryNameInUseMustBeAPlainName) {
    add("HCC", {"2024-03-02"});
    add("MLQ", {"2024-03-02"});
    set_variable("HISDEPURA", "../fuera");
    tick({"HCC", "MLQ"}).press("?Button4");
    desktop.type("?GLO:HISTORICO", "otro.txt").press("?Button4");
    EXPECT_THAT(messages(),
                ElementsAre("No Indique Path ", "No Indique Extension ", "No Indique Extension "));
    EXPECT_EQ(count("HCC") + count("MLQ"), 2);
    // MLQ is not recorded in the history, so without HCC the bad name no longer stops the run.
    desktop.tick("?LOC:HCC", false).press("?Button4");
    EXPECT_EQ(count("MLQ"), 0);
}

TEST_F(GeneralPurgesTest, AHistoryThatCannotBeWrittenKeepsTheRowAndEndsTheRun) {
    for (const char* table : {"ACU", "HCC", "MLQ"}) add(table, {"2024-03-02"});
    glo.PATH = home.path() + "/";
    // A directory with the history file's name makes it impossible to open that file for writing.
    std::filesystem::create_directory(glo.PATH + "HISDEPUR.HIS");
    const auto before = snapshot();
    tick({"ACU", "HCC", "MLQ"}).press("?Button4");
    EXPECT_THAT(halts(), ElementsAre(HasSubstr("HISDEPUR.HIS")));
    // ACU comes first and its deletion stands. HCC keeps the row it could not record, and MLQ is
    // not reached.
    EXPECT_THAT(tables_changed_since(before), ElementsAre("ACU"));
}

TEST_F(GeneralPurgesTest, ARefusedDeleteIsReportedAndTheRunGoesOn) {
    for (const char* table : {"ACU", "HCC", "MLQ"}) add(table, {"2024-03-02", "2024-04-01"});
    database.fail_statement("DELETE FROM ACU");
    tick({"ACU", "MLQ"}).press("?Button4");
    EXPECT_THAT(halts(), ElementsAre(EndsWith(words(" ACU  ", database.kInjected))));
    EXPECT_EQ(
        desktop.clipboard(),
        " DELETE FROM ACU  WHERE  ACU.ANO = '2024' AND  ACU.MES = '03' AND  ACU.PERIODO = '02'");
    EXPECT_EQ(count("ACU"), 2);
    EXPECT_EQ(count("MLQ"), 0);

    // HCC now has three rows in range, two of them in the same period.
    add("HCC", {"2024-03-02"}, {{"CCOSTO", "Z"}});
    database.fail_statement("DELETE FROM HCC");
    tick({"HCC"}).forget().press("?Button4");
    EXPECT_THAT(halts(), SizeIs(1));
    // One delete failed and the other two rows went, so HCC is deleted row by row, and the refused
    // row gets no history entry.
    EXPECT_EQ(left("HCC"), "2024-03-02");
    EXPECT_THAT(history(), SizeIs(2));
}

// What it deleted is committed, but the word of success waits until it is on disk.
TEST_F(GeneralPurgesTest, AFailedSyncIsToldAndNotCalledFinished) {
    add("ACU", {"2024-03-02"});
    desktop.keep_shown();
    database.fail_statement("SYNC");
    tick({"ACU"}).press("?Button4");
    EXPECT_THAT(halts(), ElementsAre(HasSubstr(database.kInjected)));
    EXPECT_THAT(desktop.shown(), Not(Contains(HasSubstr("Finaliza Depuracion"))));
}

TEST_F(GeneralPurgesTest, RecordsEveryRowOfALargePeriod) {
    // One unit of work holds all the inserts, and it is committed before the run starts.
    db::UnitOfWork filling(ctx.database());
    for (int i = 0; i < 1001; ++i) add("HCC", {"2024-03-02"}, {{"CCOSTO", std::to_string(i)}});
    filling.commit();
    tick({"HCC"}).press("?Button4");
    EXPECT_EQ(count("HCC"), 0);
    EXPECT_THAT(history(), SizeIs(1001));
}

}  // namespace
}  // namespace rqau
