/*
 * Three processes draw numbers at the same time from one database, and each number is stored in a
 * row so that a single query can judge them all.
 */
#include "suite/liquidation/consecutives.h"

#include "support/other_process.h"
#include "support/procedure_test.h"

namespace rqau {
namespace {

// The counter does not exist yet, so the processes race to create it too.
TEST(ConsecutivesTest, ProcessesThatDrawAtOnceNeverGetTheSameNumber) {
    constexpr int kDraws = 100;
    test::TestDatabase database;
    const os::TemporaryFolder home;
    const auto draw = [&] {
        // Process and Context are made inside the lambda, so each clerk builds its own.
        Process process({.home = home.path(), .owner = database.owner()});
        Context ctx(process);
        ctx.glo.MODULO = "NUEVO";
        for (int i = 0; i < kDraws; ++i) {
            ctx.database().execute("INSERT INTO HSL (SALARIO) VALUES (?)", {OGENCNS(ctx)});
        }
    };
    const pid_t clerks[] = {test::in_other_process(draw), test::in_other_process(draw),
                            test::in_other_process(draw)};
    for (const pid_t clerk : clerks) EXPECT_EQ(test::status_of(clerk), 0);
    // With 300 draws, 300 distinct values between 1 and 300 leave room for neither a repeat nor a
    // gap.
    EXPECT_THAT(test::query(database.connection(),
                            "SELECT COUNT(DISTINCT SALARIO), MIN(SALARIO), MAX(SALARIO) FROM HSL"),
                Rows({{3 * kDraws, 1, 3 * kDraws}}));
}

}  // namespace
}  // namespace rqau
