/*
 * Tests the replacement of payroll concepts by their equivalents throughout the database, and the
 * screen that generates the pairs. pairs() fills CEQ, replace() runs the window in one of two
 * modes, changing codes in place or building a new concept table, and the tests then compare rows,
 * totals or whole snapshots. The mode decides what happens when a moved row meets one that already
 * has the target code. The last test fills CEQ through the generating screen instead.
 */
#include "platform/values/words.h"
#include "support/procedure_test.h"

namespace rqau {
namespace {

using test::Fields;

class ReplaceConceptsTest : public test::ProcedureTest {
protected:
    void pairs(const std::vector<std::pair<std::string, std::string>>& list) {
        // Each call starts from an empty list, so pairs of an earlier step cannot mix with the new
        // ones.
        execute("DELETE FROM CEQ");
        for (const auto& [current, equivalent] : list) {
            company.add("CEQ", {{"CONCEPTO", current}, {"CPTO_EQ", equivalent}});
        }
    }
    void replace(bool new_table) {
        open("Pau220").tick("?LOC:CHGCPTACT", new_table);
        // Only the change in place asks for confirmation, and the answer has to be ready before
        // the button is pressed.
        if (!new_table) desktop.answer(ui::Answer::ok);
        desktop.press("?Button2");
    }
    void total(std::string_view code, double value, const Fields& more = {}) {
        Fields fields{{"EMPLEADO", "100"}, {"CONCEPTO", code}, {"VALOR", value}};
        // The extra fields come last so that they override the defaults, as when a test gives
        // another EMPLEADO.
        fields.insert(fields.end(), more.begin(), more.end());
        company.add("ACU", fields);
    }
    test::RowList totals() {
        return query("SELECT CONCEPTO, VALOR FROM ACU ORDER BY CONCEPTO, EMPLEADO");
    }
};

// ---- Each table's rule

enum class Rule { summed, replaced, target_kept, blank_written, blank_kept };

struct TableCase {
    std::string table;
    Rule rule;
    std::vector<std::string> columns = {"CONCEPTO"};
};

const std::vector<TableCase> kTables{
    {"ACU", Rule::summed},
    {"AJE", Rule::summed},
    {"CAD", Rule::replaced},
    {"CVR", Rule::replaced},
    {"ASCP", Rule::target_kept},
    {"ASE", Rule::target_kept},
    {"CCC", Rule::target_kept},
    {"CCU", Rule::target_kept},
    {"CPS", Rule::target_kept},
    {"DEN", Rule::target_kept},
    {"EBE", Rule::target_kept},
    {"HCP", Rule::target_kept},
    {"NVP", Rule::target_kept},
    {"HCC", Rule::target_kept},
    {"HCM", Rule::target_kept},
    {"AHE", Rule::target_kept, {"CPTO"}},
    {"APT", Rule::blank_written},
    {"AXT", Rule::blank_written},
    {"CHE", Rule::blank_written, {"CONCEPTO", "CONCEPTO2", "CONCEPTO3"}},
    {"VSY", Rule::blank_written, {"CONCEPTO", "CONCEPTO2"}},
    {"PCE", Rule::blank_written, {"CONCEPTO", "CONCEPTO2", "CONCEPTO3", "CONCEPTO4"}},
    {"EXV", Rule::blank_kept},
    {"INC", Rule::blank_kept, {"CONCEPTO", "CONCEPTO2", "CONCEPTO3", "CONCEPTO4", "CONCEPTO5"}},
    {"CMP", Rule::blank_kept, {"CONCEPTO", "CPTO_INTERES", "CPTO_DESEMBOLSO"}},
    {"LIB", Rule::blank_kept, {"CONCEPTO", "CPTO_ASOC"}},
    {"LQD", Rule::blank_kept},
    {"MLQ", Rule::blank_kept, {"CONCEPTO", "CPTO_ASOC"}},
    {"NVN", Rule::blank_kept, {"CONCEPTO", "CPTO_ASOC"}},
    {"PLR", Rule::blank_kept},
    {"PUE", Rule::blank_kept},
    {"PPR", Rule::blank_kept},
};

class EveryTableTest : public ReplaceConceptsTest, public testing::WithParamInterface<bool> {
protected:
    // MARCA, a column that we do not declare, tells which row survived.
    void add(const TableCase& each, std::string_view code, std::string_view mark, double value) {
        // VALOR is given only for summed tables, where the test needs an amount to add up.
        Fields fields{{"MARCA", mark}};
        for (const std::string& column : each.columns) fields.emplace_back(column, code);
        if (each.rule == Rule::summed) fields.emplace_back("VALOR", value);
        company.add(each.table, fields);
    }
    // A row is its concept columns and its mark, joined.
    Lines rows(const TableCase& each) {
        // CHE has three concept columns, so its moved row reads "BBBmoved" once A has become B.
        // line() builds the expected text in the same way.
        Lines lines;
        for (const auto& row : query(words("SELECT ", join(each.columns, ", "), ", MARCA FROM ",
                                           each.table, " ORDER BY MARCA"))) {
            std::string& line = lines.emplace_back();
            for (const Value& cell : row) line += clip(cell.text());
        }
        return lines;
    }
    static std::string line(const TableCase& each, std::string_view code, std::string_view mark) {
        return words(join(Lines(each.columns.size(), std::string(code)), ""), mark);
    }
    // Compares positions in Rule, so a new rule must be put on the right side of target_kept.
    static bool keyed(const TableCase& each) { return each.rule <= Rule::target_kept; }

    void SetUp() override {
        for (const TableCase& each : kTables) {
            // The mark has to exist in every table before the first add(), which always writes it.
            execute("ALTER TABLE " + each.table + " ADD MARCA VARCHAR(10)");
            add(each, "A", "moved", 10);
        }
    }
};

TEST_P(EveryTableTest, MovesAndMergesByTheRuleOfEachTable) {
    const bool new_table = GetParam();
    pairs({{"A", "B"}});
    replace(new_table);
    for (const TableCase& each : kTables) {
        EXPECT_THAT(rows(each), ElementsAre(line(each, "B", "moved"))) << each.table;
        // The first run met no row with the target code. This row makes the next run, from B to C,
        // collide in the keyed tables.
        if (keyed(each)) add(each, "C", "target", 5);
    }

    pairs({{"B", "C"}});
    replace(new_table);
    for (const TableCase& each : kTables) {
        // Without a key the moved row is the only one. In a keyed table the target row stays,
        // except that a replaced table takes the moved row when a new concept table is made.
        const bool moved_survives = !keyed(each) || (each.rule == Rule::replaced && new_table);
        EXPECT_THAT(rows(each), ElementsAre(line(each, "C", moved_survives ? "moved" : "target")))
            << each.table;
        if (each.rule == Rule::summed) {
            // The moved row has 10 and the target 5. In place they add up to 15; with a new table
            // the target row remains but holds only the 10.
            EXPECT_THAT(query("SELECT VALOR FROM " + each.table), Rows({{new_table ? 10 : 15}}));
        }
    }
    EXPECT_FALSE(desktop.is_open());
}

TEST_P(EveryTableTest, ABlankEquivalentDropsAConceptThatIsNotToStay) {
    const bool new_table = GetParam();
    company.earning("A");
    pairs({{"A", ""}});
    // In place, a blank equivalent does nothing while the concept is still in CPT. Once CPT is
    // emptied, the same pair takes effect.
    if (!new_table) {
        const auto before = snapshot();
        replace(false);
        EXPECT_THAT(changes_since(before), IsEmpty());
        execute("DELETE FROM CPT");
    }
    replace(new_table);
    for (const TableCase& each : kTables) {
        // Keyed tables lose the row. The others keep it, with A or with blanks in all their
        // concept columns.
        const Lines left{line(each, each.rule == Rule::blank_kept ? "A" : "", "moved")};
        EXPECT_EQ(rows(each), keyed(each) ? Lines{} : left) << each.table;
    }
    // With no concept to put in it, no new table is made.
    EXPECT_EQ(count("CPT"), new_table ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(BothModes, EveryTableTest, testing::Bool());

// ---- Amounts

TEST_F(ReplaceConceptsTest, ASummingMergeKeepsEveryAmountOfEveryEmployee) {
    // A null counts as nothing beside an amount, so VALORMND becomes 3, but two nulls stay null in
    // HORASMND. The row that survives is the target's, with CNSACU 2.
    total("A", 0.1, {{"HORAS", 1}, {"CANTIDAD", 2}, {"VALORMND", 3}, {"HORASMND", kNull}});
    total("B", 0.2, {{"HORAS", 10}, {"CANTIDAD", 20}, {"VALORMND", kNull}, {"HORASMND", kNull}});
    total("A", 7, {{"EMPLEADO", "200"}});
    // Codes are matched by case: the pair for A leaves this row alone.
    total("a", 9, {{"EMPLEADO", "300"}});
    pairs({{"A", "B"}});
    replace(false);
    EXPECT_THAT(
        query("SELECT CNSACU, CONCEPTO, VALOR, HORAS, CANTIDAD, VALORMND, HORASMND FROM ACU "
              "ORDER BY EMPLEADO"),
        Rows({{2, "B", 0.3, 11, 22, 3, kNull}, {3, "B", 7, 0, 0, 0, 0}, {4, "a", 9, 0, 0, 0, 0}}));
    // Adding 0.1 and 0.2 as doubles gives 0.30000000000000004, so this exact comparison fails if
    // the sum is not brought back to decimals.
    EXPECT_EQ(scalar("SELECT VALOR FROM ACU WHERE EMPLEADO = '100'").number(), 0.3);
}

TEST_F(ReplaceConceptsTest, ANewTableSumsTheConceptsSentToOneCodeAndDropsWhatThatCodeHad) {
    execute("ALTER TABLE CPT ADD FORMULA VARCHAR(10)");
    for (const char* code : {"A", "B", "C", "D", "X", "Y"}) company.earning(code);
    // Gives each concept its own code as a formula, to show later which record the new X was
    // copied from.
    execute("UPDATE CPT SET FORMULA = CONCEPTO");
    for (const char* employee : {"100", "200"}) {
        total("A", 1, {{"EMPLEADO", employee}});
        total("B", 20, {{"EMPLEADO", employee}});
        total("D", 300, {{"EMPLEADO", employee}});
    }
    total("X", 4000);
    total("B", 50, {{"EMPLEADO", "300"}});
    total("X", 6000, {{"EMPLEADO", "300"}});
    total("Y", 7);
    pairs({{"A", "X"}, {"B", "X"}, {"C", "C"}, {"D", "X"}, {"X", "X"}});
    replace(true);

    // Employee 100 has 1 + 20 + 300 = 321. The 4000 already under X is dropped even though X is
    // paired with itself. Y has no pair and keeps its 7.
    EXPECT_THAT(totals(), Rows({{"X", 321}, {"X", 321}, {"X", 50}, {"Y", 7}}));
    // X takes the record of A, the first concept sent to it, with the column added by this test.
    // Concepts that are no pair's equivalent, such as Y, are missing from the new table.
    EXPECT_THAT(query("SELECT CONCEPTO, DESCRIPCION, FORMULA FROM CPT ORDER BY CONCEPTO"),
                Rows({{"C", "Concepto C", "C"}, {"X", "Concepto A", "A"}}));
    EXPECT_THAT(messages(), IsEmpty());
}

TEST_F(ReplaceConceptsTest, LosesNoAmountWhereTheDatabaseIgnoresCase) {
    // The case rule is set on the test database itself, so the test does not run against a
    // configured server.
    if (test::TestDatabase::server_configured()) GTEST_SKIP();
    database.ignore_case_in("ACU");
    total("A", 1);
    total("B", 20);
    total("b", 300, {{"EMPLEADO", "200"}});
    total("c", 4000);
    // X and x name the same target here, and c becomes C, which this database takes for the same
    // code. Clearing the target C first would delete the 4000 that is to be moved.
    pairs({{"A", "X"}, {"B", "x"}, {"c", "C"}});
    replace(true);
    // A and B add up to 21 under X, while b keeps its 300 because the pair names only B.
    EXPECT_THAT(query("SELECT CONCEPTO, VALOR FROM ACU ORDER BY VALOR"),
                Rows({{"X", 21}, {"b", 300}, {"C", 4000}}));
}

TEST_F(ReplaceConceptsTest, SecondColumnsChangeInPlaceAndOnlyTheFirstRowOfParameters) {
    // The second column changes only where it holds A itself: the next row keeps its Z although
    // its CONCEPTO changes.
    company.add("AJE", {{"EMPLEADO", "1"}, {"CONCEPTO", "A"}, {"CPTO_PD", "A"}});
    company.add("AJE", {{"EMPLEADO", "2"}, {"CONCEPTO", "A"}, {"CPTO_PD", "Z"}});
    company.add("AHE", {{"CPTO", "Z"}, {"CPTO_ASOC", "A"}});
    company.add("VSY", {{"CONCEPTO", "A"}, {"SAL_MIN_LEGA", 1}});
    company.add("VSY", {{"CONCEPTO", "A"}, {"SAL_MIN_LEGA", 2}});
    pairs({{"A", "B"}});
    replace(false);
    EXPECT_THAT(query("SELECT CONCEPTO, CPTO_PD FROM AJE ORDER BY EMPLEADO"),
                Rows({{"B", "B"}, {"B", "Z"}}));
    EXPECT_THAT(query("SELECT CPTO, CPTO_ASOC FROM AHE"), Rows({{"Z", "B"}}));
    // Both rows had A, and only the one that sorts first was changed.
    EXPECT_THAT(query("SELECT CONCEPTO FROM VSY ORDER BY SAL_MIN_LEGA"), Rows({{"B"}, {"A"}}));
}

// ---- Refusals and failures

TEST_F(ReplaceConceptsTest, RefusesWhatWouldRuinAHistory) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> pairs;
        bool new_table;
        std::string message;
    };
    total("A", 1);
    // A cycle is refused in either mode and shown without the pairs that merely lead to it: A is
    // left out of B -> C -> D -> B. A chain is refused here when a new table is asked for; the
    // next test runs the same pairs in place.
    for (const Case& each : std::vector<Case>{
             {{}, true, "No existen conceptos equivalentes"},
             {{{"A", "B"}, {"B", "A"}}, false, "Equivalencias en ciclo: A -> B -> A"},
             {{{"A", "B"}, {"B", "C"}, {"C", "D"}, {"D", "B"}},
              true,
              "Equivalencias en ciclo: B -> C -> D -> B"},
             {{{"A", "B"}, {"B", "C"}}, true, "Equivalencias encadenadas: A -> B -> C"},
             {{{"A", "B"}, {"B", ""}}, true, "Equivalencias encadenadas: A -> B -> BLANCO"}}) {
        pairs(each.pairs);
        open("Pau220").forget().tick("?LOC:CHGCPTACT", each.new_table).press("?Button2");
        EXPECT_THAT(messages(), ElementsAre(each.message));
        desktop.press("?Cancel");
    }
    // Answering no puts the focus back on the mode box and leaves the data alone.
    open("Pau220").answer(ui::Answer::no).press("?Button2");
    EXPECT_EQ(desktop.focused(), "?LOC:CHGCPTACT");
    EXPECT_THAT(totals(), Rows({{"A", 1}}));
}

TEST_F(ReplaceConceptsTest, ChainsRunInOrderHiddenPairsIncluded) {
    company.earning("A");
    total("A", 1);
    total("B", 20);
    total("D", 300);
    sign_in_as_clerk();
    set_variable("Self:NOM:Conceptos", "B");
    pairs({{"A", "B"}, {"B", "C"}});
    // The clerk may not see concept B, so its pair is missing from the list, yet the run below
    // still applies it.
    EXPECT_THAT(open("Pau220").rows("?LIST"), ElementsAre(ElementsAre("A", "Concepto A", "B")));
    desktop.answer(ui::Answer::ok).press("?Button2");
    // A joins B first, 1 + 20 = 21, and then B moves on to C. The other order would leave 1 under
    // B.
    EXPECT_THAT(totals(), Rows({{"C", 21}, {"D", 300}}));

    // C comes first, so its 21 leave for E before the 300 of D arrive. Nothing moves twice, and
    // this order is not refused as a chain.
    pairs({{"C", "E"}, {"D", "C"}});
    replace(true);
    EXPECT_THAT(totals(), Rows({{"C", 300}, {"E", 21}}));
}

TEST_F(ReplaceConceptsTest, AFailureAnywhereChangesNothingAndSaysSo) {
    company.earning("A");
    total("A", 1);
    total("B", 20);
    company.add("MLQ", {{"CONCEPTO", "A"}});
    pairs({{"A", "B"}});
    const auto before = snapshot();
    int nth = 1;
    // Each turn makes a later write fail, until a run ends without reaching the failure. Every
    // failed run must leave the data as it was, because the next turn starts from it.
    for (;; ++nth) {
        database.fail_write(nth);
        replace(true);
        if (!database.failed()) break;
        EXPECT_THAT(halts(), ElementsAre(HasSubstr(database.kInjected)));
        EXPECT_THAT(messages(), ElementsAre(HasSubstr("no se cambió ningún dato")));
        // Stops the test at the first leftover change, as later turns would compare against
        // spoiled data.
        ASSERT_THAT(changes_since(before), IsEmpty()) << nth;
        desktop.forget();
    }
    // Guards against a loop that ends early, having tried only a few failures.
    EXPECT_GT(nth, 5);
    EXPECT_THAT(totals(), Rows({{"B", 1}}));
}

TEST_F(ReplaceConceptsTest, AnAdjustmentThatCannotChangeInPlaceStopsTheRun) {
    // This total is in another table, so the comparison also shows that the failure in AJE leaves
    // no change in ACU.
    total("A", 1);
    company.add("AJE", {{"CONCEPTO", "A"}, {"CPTO_PD", "A"}});
    company.add("AJE", {{"CONCEPTO", "B"}});
    pairs({{"A", "B"}});
    const auto before = snapshot();
    replace(false);
    EXPECT_THAT(halts(), SizeIs(1));
    EXPECT_THAT(changes_since(before), IsEmpty());
}

// ---- Generating the pairs

TEST_F(ReplaceConceptsTest, GeneratesThePairsOfARange) {
    for (const char* code : {"A", "B", "C", "D"}) company.earning(code);
    const auto stored = [&] {
        return query("SELECT CONCEPTO, CPTO_EQ FROM CEQ ORDER BY CONCEPTO");
    };
    pairs({{"A", "X"}});
    open("Tnau:CptGlo").type("?GLO:DESDE", "B").press("?Button2");
    // With only the first end of the range typed, the screen refuses, and the existing pair stays
    // for the next press.
    EXPECT_THAT(messages(), ElementsAre("Indique campos en Pantalla"));
    desktop.type("?GLO:HASTA", "C").press("?Button2");
    // By default the old pairs are erased, the one for A included, and the new ones get a blank
    // equivalent.
    EXPECT_THAT(stored(), Rows({{"B", ""}, {"C", ""}}));

    open("Tnau:CptGlo").type("?GLO:HASTA", "D").tick("?LOC:CPTOEQ", false);
    desktop.tick("?LOC:BORRA", false).press("?Button2");
    // With both boxes off, B and C keep the pairs they had, and only the missing D is added, as
    // its own equivalent.
    EXPECT_THAT(stored(), Rows({{"B", ""}, {"C", ""}, {"D", "D"}}));

    // The second insert fails after the old pairs were erased, so finding them again shows that
    // erasing and inserting are undone together.
    database.fail_statement("INSERT INTO CEQ", 2);
    open("Tnau:CptGlo").press("?Button2");
    EXPECT_THAT(halts(), SizeIs(1));
    EXPECT_THAT(stored(), Rows({{"B", ""}, {"C", ""}, {"D", "D"}}));

    // The range from B to A is empty: the old pairs are erased and none take their place.
    open("Tnau:CptGlo").type("?GLO:HASTA", "A").press("?Button2");
    EXPECT_THAT(stored(), IsEmpty());
}

}  // namespace
}  // namespace rqau
