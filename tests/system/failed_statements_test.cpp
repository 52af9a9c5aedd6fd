// Every procedure that writes, with each of its reads, begins, savepoints, releases, commits and
// syncs refused in turn, on each database that it touches.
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

constexpr Kind kKinds[] = {{db::Action::read, "read"},           {db::Action::begin, "begin"},
                           {db::Action::savepoint, "savepoint"}, {db::Action::release, "release"},
                           {db::Action::commit, "commit"},       {db::Action::sync, "sync"}};

// Runs that still break a rule when a statement of that kind fails, until they are mended. A pair
// that no longer breaks it fails the test, so that the table cannot outlive the fault.
const std::map<std::pair<std::string, std::string>, std::string> kKnownFaults{};

bool long_form() {
    const char* wanted = std::getenv("RQAU_TEST_LONG");
    return wanted != nullptr && std::string_view(wanted) == "1";
}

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
        const int count = counted.stage.databases()[database]->counts().of(kind.action);
        int struck = 0;
        const std::uint32_t seed = std::hash<std::string>()(run.name) + database;
        const std::vector<int> chosen = picks(count, seed);
        // For the figures, and to repeat a sample: the picks are the same on every machine.
        std::cout << "Fails " << chosen.size() << " of " << count << " " << kind.name
                  << " of database " << database + 1 << ", seed " << seed << "\n";
        for (const int nth : chosen) {
            SCOPED_TRACE(testing::Message() << kind.name << " " << nth << " of " << count
                                            << " of database " << database + 1);
            Trial trial(run);
            TestDatabase& failing = *trial.stage.databases()[database];
            failing.fail_action(kind.action, nth);
            trial.play();
            if (!failing.failed()) continue;  // a run may take another road when it is slower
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
