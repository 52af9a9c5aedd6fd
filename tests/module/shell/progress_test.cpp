/*
 * Checks the percentage arithmetic, the cancelling of a busy handler and the table counts kept for
 * a run. The cancel test presses buttons from during_run while the handler loops, then reads the
 * counters it captured.
 */
#include "sample_procedure.h"

namespace rqau {
namespace {

using test::Sample;
using ProgressTest = test::ProcedureTest;

TEST(Percentage, IsTruncatedAndZeroOfNothing) {
    EXPECT_EQ(shell::percentage(2, 3), 66);
    EXPECT_EQ(shell::percentage(5, 0), 0);
    // 30'000'000 times 100 exceeds a 32-bit int, so the product needs a wider type.
    EXPECT_EQ(shell::percentage(30'000'000, 20'000'000), 150);
}

TEST_F(ProgressTest, ACancelledRunFinishesTheItemInHandAndRunsNoHandler) {
    int runs = 0;
    int items = 0;
    open(Sample::with({.button = [&](Sample& sample) {
        ++runs;
        shell::Progress progress(sample.ctx, 30);
        do {
            for (int row = 0; row < 3; ++row) progress.step();
            ++items;
        } while (items < 10 && !shell::VERIFICAR_CANCELACION(sample.ctx));
        // Cancel is looked at only between items, so the second item ends its three rows: 6 steps
        // of 30 make 20.
        EXPECT_EQ(sample.glo.TREG, 20);
        sample.FINALIZAR_PROCESO();
    }}));
    desktop.during_run([](const test::ScriptedDesktop::Run& run) {
        if (run.passes == 1) run.press("?Button4");
        if (run.passes == 5) run.press("?Close");  // the first row of the second item
    });
    desktop.press("?Button4");
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(items, 2);
    EXPECT_THAT(messages(), ElementsAre("Proceso Cancelado "));
    EXPECT_FALSE(desktop.is_open());
}

TEST_F(ProgressTest, ATableIsCountedOnceARun) {
    company.hire("100");
    shell::TableSizes sizes;
    EXPECT_EQ(sizes.of(table<dat::EMP>()), 1);
    company.hire("200");
    EXPECT_EQ(sizes.of(table<dat::EMP>()), 1);
    EXPECT_EQ(sizes.of(table<dat::TMT>()), 0);
}

}  // namespace
}  // namespace rqau
