// Every procedure that writes, with each of its reads, catalog reads, begins, savepoints, releases,
// commits, rollbacks and syncs refused in turn, on each database that it touches.
#include <cstdlib>
#include <iostream>
#include <map>
#include <random>

#include "platform/values/words.h"
#include "trial.h"

namespace rqau::test {
namespace {

struct Kind {
    db::Action action;
    const char* name;
};

// A run that nothing fails rolls nothing back. So a rollback is refused as the first after a failed
// write or commit, which are counted in its place.
bool after_a_write(const Kind& kind) {
    return kind.action == db::Action::rollback;
}

constexpr Kind kKinds[] = {{db::Action::read, "read"},         {db::Action::catalog, "catalog"},
                           {db::Action::begin, "begin"},       {db::Action::savepoint, "savepoint"},
                           {db::Action::release, "release"},   {db::Action::commit, "commit"},
                           {db::Action::rollback, "rollback"}, {db::Action::sync, "sync"}};

// Runs that still break a rule when a statement of that kind fails, until they are mended. A pair
// that no longer breaks it fails the test, so that the table cannot outlive the fault.
const std::map<std::pair<std::string, std::string>, std::string> kKnownFaults{};

// Every n up to kEveryUpTo, then a few seeded picks among the rest; all of them in the long form.
constexpr int kEveryUpTo = 40;
constexpr int kPicksBeyond = 10;

std::vector<int> picks(int count, std::uint32_t seed) {
    std::vector<int> chosen;
    for (int n = 1; n <= count && (n <= kEveryUpTo || long_form()); ++n) chosen.push_back(n);
    if (count > kEveryUpTo && !long_form()) {
        std::mt19937 draw(seed);
        std::uniform_int_distribution<int> beyond(kEveryUpTo + 1, count);
        for (int i = 0; i < kPicksBeyond; ++i) chosen.push_back(beyond(draw));
        std::ranges::sort(chosen);
        chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
    }
    return chosen;
}

class FailedStatementsTest : public testing::TestWithParam<std::tuple<DrivenRun, Kind>> {
protected:
    const DrivenRun& run = std::get<0>(GetParam());
    const Kind kind = std::get<1>(GetParam());
};

TEST_P(FailedStatementsTest, AreToldAndLeaveWholeUnits) {
    const Reference well(run);
    ASSERT_FALSE(HasFailure());
    const auto known = kKnownFaults.find({run.name, kind.name});
    std::string first_fault;
    // Only the run's own actions: those of the furnishing come before the failure is armed.
    Trial counted(run);
    for (TestDatabase* database : counted.stage.databases()) database->reset_counts();
    counted.play();
    for (std::size_t database = 0; database < counted.stage.databases().size(); ++database) {
        const TestDatabase::Counts counts = counted.stage.databases()[database]->counts();
        // Without a unit of work on it, a database has nothing to roll back.
        const int count = !after_a_write(kind) ? counts.of(kind.action)
                          : counts.begins > 0  ? counts.writes + counts.commits
                                               : 0;
        // Every connection describes a table before its first statement on it, so a count of none
        // there says that the watch saw no catalog read, and nothing below would be refused.
        if (kind.action == db::Action::catalog && counts.statements() > 0) {
            EXPECT_GT(count, 0) << "no catalog read seen on database " << database + 1;
        }
        int struck = 0;
        const std::uint32_t seed = std::hash<std::string>()(run.name) + database;
        const std::vector<int> chosen = picks(count, seed);
        // For the figures, and to repeat a sample: the picks are the same on every machine.
        std::cout << "Fails " << chosen.size() << " of " << count << " "
                  << (after_a_write(kind) ? "write or commit, and then a rollback," : kind.name)
                  << " of database " << database + 1 << ", seed " << seed << "\n";
        for (const int nth : chosen) {
            SCOPED_TRACE(testing::Message() << kind.name << " " << nth << " of " << count
                                            << " of database " << database + 1);
            Trial trial(run);
            TestDatabase& failing = *trial.stage.databases()[database];
            if (after_a_write(kind)) {
                failing.fail_write_and_rollback(nth);
            } else {
                failing.fail_action(kind.action, nth);
            }
            trial.play();
            if (!failing.failed()) continue;  // a run may take another road when it is slower
            // A write outside units leaves nothing to roll back.
            if (after_a_write(kind) && !failing.rollback_refused()) continue;
            ++struck;
            const Lines faults = well.faults_after_failure(trial);
            if (faults.empty()) continue;
            if (known == kKnownFaults.end()) {
                ADD_FAILURE() << "It struck " << testing::PrintToString(failing.strike()->statement)
                              << testing::PrintToString(faults);
            } else if (first_fault.empty()) {
                first_fault = words(kind.name, " ", nth, ": ", faults.front());
            }
        }
        std::cout << "Struck database " << database + 1 << " " << struck << " times\n";
        // A play that refuses nothing proves nothing.
        EXPECT_TRUE(chosen.empty() || struck > 0)
            << "none of the " << chosen.size() << " failures struck database " << database + 1;
    }
    if (known == kKnownFaults.end()) return;
    if (first_fault.empty()) FAIL() << "mended: remove it from the table";
    GTEST_SKIP() << known->second << " (" << first_fault << ")";
}

std::string name_of(const testing::TestParamInfo<std::tuple<DrivenRun, Kind>>& info) {
    return std::get<0>(info.param).name + "_" + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(EveryRun, FailedStatementsTest,
                         testing::Combine(testing::ValuesIn(every_writer()),
                                          testing::ValuesIn(kKinds)),
                         name_of);

}  // namespace
}  // namespace rqau::test
