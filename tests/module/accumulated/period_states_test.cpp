/*
 * Exercises the window that opens and closes periods, each of which has a payroll state and a time
 * state in CPR. The constructor creates three payrolls, and the tests pick one by its place in the
 * list, then a period, and press a button. The results are read from the table as well as from the
 * screen. List positions count from zero, so they depend on what the constructor creates.
 */
#include "suite/framework/rights.h"
#include "support/procedure_test.h"

namespace rqau {
namespace {

constexpr const char* kPayrolls = "?List";
constexpr const char* kPeriods = "?Browse:1";
constexpr const char* kOpen = "?Button4";
constexpr const char* kClose = "?Button5";

class PeriodStatesTest : public test::ProcedureTest {
protected:
    PeriodStatesTest() {
        company.payroll("01", "01").calendar(2024).calendar(2025);
        company.payroll("01", "02");
        company.payroll("02", "01", 30).calendar(2025);
    }

    // Both states of one period, exactly as they are stored.
    std::string states() {
        // The filter gives no year or class: it finds a single period only because payroll 02 has
        // one class and one calendar, with one period a month.
        db::Result rows = database.connection().query(
            "SELECT ESTADO, ESTADO_TUR FROM CPR WHERE TIPO_NOM = '02' AND MES = '03'");
        const db::Row row = rows.all().at(0);
        return row[0].text() + '/' + row[1].text();
    }
};

TEST_F(PeriodStatesTest, MovesTheStatesOfTheHighlightedPeriodAlone) {
    using ui::Answer;
    struct Case {
        Value payroll, time;
        const char* button;
        std::optional<Answer> answer;
        const char* expected;
    };
    // The payroll state moves even when the question about times is cancelled: closing " " with
    // cancel gives "1/ ". No question comes when the times are already as wanted, and a state of 2
    // is left alone by both buttons.
    const Case cases[] = {{" ", Value(), kClose, Answer::yes, "1/1"},
                          {"", " ", kClose, Answer::cancel, "1/ "},
                          {"1", "1", kClose, {}, "1/1"},
                          {"2", "2", kClose, {}, "2/2"},
                          {"1", "1", kOpen, Answer::yes, " / "},
                          {"1", "1", kOpen, Answer::cancel, " /1"},
                          {Value(), "", kOpen, {}, " / "},
                          {"2", "2", kOpen, {}, "2/2"}};
    // The third payroll is 02/01 and its third period is March, the one states() reads.
    open("Tnau:SlcCPR").select(kPayrolls, 2).select(kPeriods, 2);
    for (const Case& each : cases) {
        company.change("CPR", {{"TIPO_NOM", "02"}, {"MES", "03"}},
                       {{"ESTADO", each.payroll}, {"ESTADO_TUR", each.time}});
        desktop.forget();
        if (each.answer) desktop.answer(*each.answer);
        desktop.press(each.button);
        EXPECT_EQ(states(), each.expected);
        EXPECT_THAT(messages(), SizeIs(each.answer ? 1 : 0)) << each.expected;
        // Enter, as the question opens, leaves the times as they are.
        if (each.answer) {
            EXPECT_EQ(desktop.message_boxes().at(0).preset, Answer::cancel) << each.expected;
        }
        // The list must show the new state at once, as the window is not opened again between
        // cases.
        EXPECT_EQ(clip(desktop.row(kPeriods, 2)[6]), clip(cut(each.expected, 1)));
    }
    // The last case leaves March at 2, and that is the one row counted: no other period was closed
    // or given a closing date.
    EXPECT_EQ(count("CPR WHERE ESTADO <> ' ' OR F_CIERRE IS NOT NULL"), 1);
}

TEST_F(PeriodStatesTest, LocatesAYearAndReportsAFailedWrite) {
    EXPECT_EQ(open("Tnau:SlcCPR").text("?CPR:ANO"), "2024");
    // The 24 periods of 2024 take rows 0 to 23, so row 24 is the first of 2025.
    EXPECT_EQ(desktop.type("?CPR:ANO", "2025").selected(kPeriods), 24);

    database.fail_write(1);
    desktop.answer(ui::Answer::yes).press(kClose);
    EXPECT_THAT(messages(), ElementsAre("Cerrar Estado de Tiempos ? "));
    EXPECT_THAT(halts(), ElementsAre(HasSubstr(" CPR ")));
    EXPECT_EQ(count("CPR WHERE ESTADO = '1'"), 0);
}

TEST_F(PeriodStatesTest, OffersOnlyThePayrollsAndButtonsThatApply) {
    sign_in_as_clerk();
    // The value joins type and class, so 0101 takes payroll 01/01 off the list and leaves 01/02
    // and 02/01.
    set_variable("Self:NOM:Nominas", "0101");
    security::restrict_control(ctx, "NOM", "tnau:SlcCPR", kOpen, security::kHidden);

    EXPECT_THAT(open("Tnau:SlcCPR").column(kPayrolls, 1), ElementsAre("02", "01"));
    EXPECT_TRUE(desktop.hidden(kClose)) << "that payroll has no calendar";
    EXPECT_FALSE(desktop.select(kPayrolls, 1).hidden(kClose));
    EXPECT_TRUE(desktop.hidden(kOpen));
}

}  // namespace
}  // namespace rqau
