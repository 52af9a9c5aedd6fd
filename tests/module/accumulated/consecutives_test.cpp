/*
 * Drives the list of numbering counters and its form, checking the rows of CNS, the audit trail of
 * each change and the effect of a withdrawn right. Two counters are there at the start, and the
 * list keeps them in order of module.
 */
#include "suite/framework/history.h"
#include "suite/framework/rights.h"
#include "support/procedure_test.h"

namespace rqau {
namespace {

constexpr const char* kList = "?Browse:1";

class ConsecutivesTest : public test::ProcedureTest {
protected:
    ConsecutivesTest() {
        company.add("CNS", {{"MODULO_", "HSL"}, {"CONSECUTIVO", 7}});
        company.add("CNS", {{"MODULO_", "TNP"}, {"CONSECUTIVO", 42}});
    }
};

TEST_F(ConsecutivesTest, AddsChangesAndDeletesCountersWithAnAudit) {
    security::set_table_rule(ctx, "CNS", {.history = "CAMBIOS"});
    EXPECT_TRUE(open("Tnau:BrwCNS").hidden("?Select:2"));
    EXPECT_EQ(desktop.press("?Insert:3").status(), "Insertando consecutivos de Nómina");
    desktop.type("?CNS:MODULO_", "LQE").type("?CNS:CONSECUTIVO", "99999999").press("?OK");
    // Numbers are shown filled up to eight digits, so 99999999 is the largest that fits.
    EXPECT_THAT(desktop.column(kList, 1), ElementsAre("00000007", "99999999", "00000042"));

    // The form has closed, so this entry is now the list's search field: T moves the highlight to
    // TNP, the row that the button then changes.
    desktop.type("?CNS:MODULO_", "T").press("?Change:3");
    EXPECT_EQ(desktop.status(), "Cambiando consecutivos de Nómina");
    desktop.type("?CNS:CONSECUTIVO", "5").press("?OK");
    desktop.select(kList, "HSL").answer(ui::Answer::yes).press("?Delete:3");

    EXPECT_THAT(query("SELECT MODULO_, CONSECUTIVO FROM CNS ORDER BY MODULO_"),
                Rows({{"LQE", 99'999'999}, {"TNP", 5}}));
    std::vector<int> actions;
    for (const HistoryEntry& entry : read_history(ctx, "CAMBIOS")) actions.push_back(entry.action);
    // Each change writes two entries, a 9 and then its own action: 1 for the insertion, 2 for the
    // change and 3 for the deletion.
    EXPECT_THAT(actions, ElementsAre(9, 1, 9, 2, 9, 3));
}

TEST_F(ConsecutivesTest, AMissingRightTakesAwayItsButtonItsKeyAndTheMenu) {
    sign_in_as_clerk();
    // Only deleting is withdrawn. The whole popup menu goes with it, and the key must do nothing,
    // but a row can still be opened for change.
    security::grant(ctx, "NOM", "tnau:brwCNS", {.remove = false});
    EXPECT_TRUE(open("Tnau:BrwCNS").hidden("?Delete:3"));
    EXPECT_THAT(desktop.menu(kList), IsEmpty());
    desktop.focus(kList).key(ui::Key::remove);
    EXPECT_EQ(count("CNS"), 2);
    EXPECT_EQ(desktop.pick(kList, "TNP").title(), "Registro de Consecutivos de Nómina");
}

}  // namespace
}  // namespace rqau
