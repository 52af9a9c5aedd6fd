// The process dies in the middle of a run, and the databases are opened again by another.
//
// The moments are random; the seed is printed, and --gtest_random_seed=N repeats them. Each is a
// statement and a delay from there, so that a kill also lands inside a statement or a commit. CI
// kills each run a few times, once in each stretch of it, and once just before each commit;
// scripts/test --long kills it three times at every statement that writes: before it is sent, and
// twice after a delay.
#include <fmt/core.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <random>
#include <vector>

#include "trial.h"

namespace rqau::test {
namespace {

constexpr int kSampledKills = 6;
constexpr int kKillsAtEachStep = 3;     // in the long form
constexpr int kLongestDelay = 400'000;  // nanoseconds: a few statements
constexpr const char* kOwners = "owners";

struct Moment {
    int step = 0;   // of those that are not reads, from 1
    int delay = 0;  // 0: before the step is sent
};

void die_after(int nanoseconds) {
    sigevent death{};
    death.sigev_notify = SIGEV_SIGNAL;
    death.sigev_signo = SIGKILL;
    timer_t timer{};
    const itimerspec when{.it_value = {.tv_nsec = nanoseconds}};
    if (timer_create(CLOCK_MONOTONIC, &death, &timer) != 0) std::abort();
    timer_settime(timer, 0, &when, nullptr);
}

struct Steps {
    int count = 0;
    std::vector<int> commits;
};

// Plays the trial, and gives its steps.
Steps play_in_steps(Trial& trial, const Moment& death = {}) {
    Steps steps;
    std::list<db::Watch> watches;
    for (const TestDatabase* database : trial.stage.databases()) {
        watches.emplace_back(database->owner(), [&](db::Action action, std::string_view) {
            if (action == db::Action::read || action == db::Action::catalog ||
                action == db::Action::rollback) {
                return;
            }
            if (action == db::Action::commit) steps.commits.push_back(steps.count + 1);
            if (++steps.count != death.step) return;
            if (death.delay == 0) std::raise(SIGKILL);
            die_after(death.delay);
        });
    }
    trial.play();
    return steps;
}

// The dying process makes its own stage, so that no connection outlives it. All that it leaves is
// in `folder`.
void play_and_die(const DrivenRun& run, const Moment& death, const os::TemporaryFolder& folder) {
    setenv("TMPDIR", folder.path().c_str(), 1);
    Trial trial(run);
    Lines owners;
    for (const TestDatabase* database : trial.stage.databases()) {
        owners.push_back(database->owner());
    }
    os::write_file(folder.file(kOwners), join(owners, "\n"));
    play_in_steps(trial, death);
    std::raise(SIGKILL);
}

Ledger reopen(const Reference& well, const os::TemporaryFolder& folder) {
    Ledger ledger;
    for (const std::string& owner : split(os::read_file(folder.file(kOwners)), '\n')) {
        db::Connection database(owner);
        EXPECT_THAT(query(database, "PRAGMA integrity_check"), Rows({{"ok"}}));
        ledger.add(database, well.tables, well.run, well.cast);
    }
    return ledger;
}

using KilledDeathTest = EveryRunTest;

TEST_P(KilledDeathTest, LeavesSoundDatabasesAndWholeUnits) {
    if (TestDatabase::server_configured()) GTEST_SKIP() << "a server does not die with its client";
    const Reference well(run);
    ASSERT_FALSE(HasFailure());
    const Steps counted = [&] {
        Trial trial(run);
        return play_in_steps(trial);
    }();
    const int steps = counted.count;
    const bool every_step = long_form();
    const int sampled = every_step ? kKillsAtEachStep * steps : std::min(steps, kSampledKills);
    // In CI, also once just before each commit, whatever the sample drew: two databases
    // committed in the wrong order show only between their commits.
    const int kills = sampled + (every_step ? 0 : std::ssize(counted.commits));
    const int seed = testing::UnitTest::GetInstance()->random_seed();
    fmt::print("--gtest_random_seed={}: {} kills in {} steps\n", seed, kills, steps);
    std::mt19937 random(seed);

    int unfinished = 0;
    for (int kill = 0; kill < kills && !HasFailure(); ++kill) {
        // One from each stretch of the run. The first dies at its step, so that a run of one
        // unit, which ends within the longest delay, is killed before its end too.
        const bool at_once = every_step ? kill % kKillsAtEachStep == 0 : kill == 0;
        const Moment death =
            kill >= sampled
                ? Moment{counted.commits[kill - sampled], 0}
                : Moment{1 + static_cast<int>(kill * steps + random() % steps) / sampled,
                         at_once ? 0 : 1 + static_cast<int>(random() % kLongestDelay)};
        SCOPED_TRACE(fmt::format("{} ns after step {} of {}", death.delay, death.step, steps));
        const os::TemporaryFolder folder;
        ASSERT_EXIT(play_and_die(run, death, folder), testing::KilledBySignal(SIGKILL), "");

        const Ledger found = reopen(well, folder);
        EXPECT_THAT(well.torn_units(found), IsEmpty());
        unfinished += found.rows() != well.after.rows();
    }
    EXPECT_GT(unfinished, 0) << "every kill came too late";
}

// Those that write to a database, the exported entries among them.
DrivenRuns database_writers() {
    DrivenRuns runs = every_writer();
    std::erase_if(runs, [](const DrivenRun& run) { return run.changes.empty(); });
    return runs;
}

INSTANTIATE_TEST_SUITE_P(EveryRun, KilledDeathTest, testing::ValuesIn(database_writers()),
                         testing::PrintToStringParamName());

}  // namespace
}  // namespace rqau::test
