// Every procedure that writes, with each of its reads, catalog reads, begins, savepoints, releases,
// commits, rollbacks, syncs, openings and identity questions refused in turn, on each database that
// it touches.
#include <cstdlib>
#include <iostream>
#include <map>
#include <optional>
#include <random>

#include "platform/values/words.h"
#include "trial.h"

namespace rqau::test {
namespace {

struct Kind {
    db::Action action;
    const char* name;
    // For a rollback: the failure that it is refused after, sent within a unit of work. None for
    // the first after a failed write or commit, which are counted in its place.
    std::optional<db::Action> after = {};
};

// A run that nothing fails rolls nothing back. So a rollback is refused as the first after another
// failure.
bool after_a_failure(const Kind& kind) {
    return kind.action == db::Action::rollback;
}

constexpr Kind kKinds[] = {
    {db::Action::read, "read"},
    {db::Action::catalog, "catalog"},
    {db::Action::begin, "begin"},
    {db::Action::savepoint, "savepoint"},
    {db::Action::release, "release"},
    {db::Action::commit, "commit"},
    {db::Action::rollback, "rollback"},
    {db::Action::sync, "sync"},
    {db::Action::opening, "opening"},
    {db::Action::identity, "identity"},
    {db::Action::rollback, "rollback_after_read", db::Action::read},
    {db::Action::rollback, "rollback_after_catalog", db::Action::catalog},
    {db::Action::rollback, "rollback_after_begin", db::Action::begin},
    {db::Action::rollback, "rollback_after_savepoint", db::Action::savepoint},
    {db::Action::rollback, "rollback_after_release", db::Action::release}};

// How many actions of that kind can be refused on the database.
int candidates(const Kind& kind, const TestDatabase& database) {
    const TestDatabase::Counts counts = database.counts();
    if (!after_a_failure(kind)) return counts.of(kind.action);
    if (kind.after) return database.counts_within_units().of(*kind.after);
    // Without a unit of work on it, a database has nothing to roll back.
    return counts.begins > 0 ? counts.writes + counts.commits : 0;
}

void arm(const Kind& kind, TestDatabase& database, int nth) {
    if (!after_a_failure(kind)) {
        database.fail_action(kind.action, nth);
    } else if (kind.after) {
        database.fail_within_unit_and_rollback(*kind.after, nth);
    } else {
        database.fail_write_and_rollback(nth);
    }
}

std::string described(const Kind& kind) {
    if (!after_a_failure(kind)) return kind.name;
    if (!kind.after) return "write or commit, and then a rollback,";
    return words(std::string_view(kind.name).substr(std::string_view("rollback_after_").size()),
                 " within a unit, and then a rollback,");
}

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
    // No run begins a unit on a database while another of its connections is in one, so this kind
    // finds nothing to refuse: only the long form plays it, and the play of the begins below keeps
    // watch for a run that starts to.
    if (kind.after == db::Action::begin && !long_form())
        GTEST_SKIP() << "a begin within a unit, only with RQAU_TEST_LONG";
    const Reference well(run);
    ASSERT_FALSE(HasFailure());
    const auto known = kKnownFaults.find({run.name, kind.name});
    std::string first_fault;
    // Only the run's own actions: those of the furnishing come before the failure is armed.
    Trial counted(run);
    for (TestDatabase* database : counted.stage.databases()) database->reset_counts();
    counted.play();
    // The short form plays no rollback after a begin within a unit, as no run sends one there; the
    // play of the begins, which counts them anyway, fails if a run starts to.
    if (kind.action == db::Action::begin && !kind.after && !long_form()) {
        for (std::size_t database = 0; database < counted.stage.databases().size(); ++database) {
            EXPECT_EQ(counted.stage.databases()[database]->counts_within_units().begins, 0)
                << "a begin within a unit on database " << database + 1
                << ": play rollback_after_begin without RQAU_TEST_LONG too";
        }
    }
    for (std::size_t database = 0; database < counted.stage.databases().size(); ++database) {
        const TestDatabase& database_counted = *counted.stage.databases()[database];
        const int count = candidates(kind, database_counted);
        // Every connection describes a table before its first statement on it, so a count of none
        // there says that the watch saw no catalog read, and nothing below would be refused.
        if (kind.action == db::Action::catalog && database_counted.counts().statements() > 0) {
            EXPECT_GT(count, 0) << "no catalog read seen on database " << database + 1;
        }
        int struck = 0;
        const std::uint32_t seed = std::hash<std::string>()(run.name) + database;
        const std::vector<int> chosen = picks(count, seed);
        // For the figures, and to repeat a sample: the picks are the same on every machine.
        std::cout << "Fails " << chosen.size() << " of " << count << " " << described(kind)
                  << " of database " << database + 1 << ", seed " << seed << "\n";
        for (const int nth : chosen) {
            SCOPED_TRACE(testing::Message() << kind.name << " " << nth << " of " << count
                                            << " of database " << database + 1);
            Trial trial(run);
            TestDatabase& failing = *trial.stage.databases()[database];
            arm(kind, failing, nth);
            trial.play();
            if (!failing.failed()) continue;  // a run may take another road when it is slower
            // A failure outside units may leave nothing to roll back.
            if (after_a_failure(kind) && !failing.rollback_refused()) continue;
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
