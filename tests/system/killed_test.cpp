// The process dies in the middle of a run, and the databases are opened again by another.
//
// The moments are random; the seed is printed, and --gtest_random_seed=N repeats them. Each is a
// statement and a delay from there, so that a kill also lands inside a statement or a commit. CI
// kills each run a few times, once in each stretch of it, and once just before each commit;
// scripts/test --long kills it three times at every statement that writes: before it is sent, and
// twice after a delay. A run that writes only files is killed at moments drawn from its length,
// from its first statement to its end, since what it writes is not seen as statements, and before
// each of its writes to a file (in the long form, twice after a delay from each too). After each
// kill, every file that the run writes is whole or not there, and every file that was there before
// it is as it was or as a whole run leaves it.
#include <fmt/core.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <vector>

#include "platform/os/file.h"
#include "platform/os/path.h"
#include "platform/values/text.h"
#include "platform/values/words.h"
#include "suite/run_log_file.h"
#include "support/by_hand.h"
#include "trial.h"
#include "written_files.h"

namespace rqau::test {
namespace {

constexpr int kSampledKills = 6;
constexpr int kSampledFileKills = 12;  // for a run of files, which is short and has no commits
constexpr int kKillsAtEachStep = 3;    // in the long form
// For a run of files in the long form, which may read many times more than it writes.
constexpr int kLongFileKills = 300;
constexpr int kLongestDelay = 400'000;  // nanoseconds: a few statements
constexpr const char* kOwners = "owners";
constexpr const char* kHome = "home";  // the home folder, then the run log

constexpr const char* kBankFile = "PAGOS.DAT";
// Of the earlier bank file, and of the block that is added to it: more than the writer buffers,
// so that a block added where the file stands would be written in several pieces.
constexpr int kEarlierLines = 500;
constexpr int kAddedPayments = 200;

struct Moment {
    int step = 0;            // of those that are not reads, from 1; of all, for a run of files
    long long delay = 0;     // nanoseconds; 0: before the step is sent
    bool of_writes = false;  // the step is a write to a file, for a run of files
};

// What is done before each write to a file while a play is watched.
std::function<void()>* before_each_write = nullptr;

void call_before_write(const std::string& /*path*/) {
    if (before_each_write != nullptr) (*before_each_write)();
}

void die_after(long long nanoseconds) {
    sigevent death{};
    death.sigev_notify = SIGEV_SIGNAL;
    death.sigev_signo = SIGKILL;
    timer_t timer{};
    const itimerspec when{.it_value = {.tv_sec = nanoseconds / 1'000'000'000,
                                       .tv_nsec = nanoseconds % 1'000'000'000}};
    if (timer_create(CLOCK_MONOTONIC, &death, &timer) != 0) std::abort();
    timer_settime(timer, 0, &when, nullptr);
}

// A run that writes no database writes only files.
bool writes_files_alone(const DrivenRun& run) {
    return run.changes.empty();
}

// What the files of the home folder hold, by name.
std::map<std::string, std::string> files_in(const std::string& home) {
    std::map<std::string, std::string> files;
    for (const auto& file : std::filesystem::directory_iterator(home)) {
        if (file.is_regular_file())
            files[file.path().filename()] = read_by_hand(file.path().string());
    }
    return files;
}

// The files that were there before the run and that it rewrites, but for those that grow a line at
// a time: what each held before it, and after it when nothing went wrong.
struct Rewritten {
    std::string before, after;
};
using RewrittenFiles = std::map<std::string, Rewritten>;

std::string held_in(const std::string& home, const std::string& name) {
    const std::string path = os::join_path(home, name);
    return std::filesystem::is_regular_file(path) ? read_by_hand(path) : "";
}

// Each of them as it was or as a whole run leaves it. Describes each that is neither.
Lines torn_rewrites(const RewrittenFiles& rewritten, const std::string& home) {
    Lines faults;
    for (const auto& [name, held] : rewritten) {
        const std::string found = held_in(home, name);
        if (found == held.before || found == held.after) continue;
        faults.push_back(
            fmt::format("{} is torn: {} bytes, of the {} before the run and the {} after", name,
                        found.size(), held.before.size(), held.after.size()));
    }
    return faults;
}

bool any_unchanged(const RewrittenFiles& rewritten, const std::string& home) {
    return std::ranges::any_of(rewritten, [&](const auto& file) {
        return held_in(home, file.first) != file.second.after;
    });
}

// The bank file in the mode that adds the transfer's block to what the file holds, which is
// several earlier blocks.
DrivenRun appending_bank_file() {
    DrivenRun run = driven_run("BankFile");
    run.name = "BankFileAppended";
    run.furnish = [furnish = run.furnish](Stage& s) {
        furnish(s);
        for (int payment = 0; payment < kAddedPayments; ++payment) {
            s.employee(payment % 2)
                .has("CHQT", {{"BANCO_G", s.cast.bank},
                              {"N_TRANS", "11110305"},
                              {"VALOR", 1'000 + payment},
                              {"CTA_BCO", std::to_string(500'000 + payment)}});
        }
        std::string earlier;
        for (int line = 0; line < kEarlierLines; ++line) {
            earlier += pad(fmt::format("0101|2025/02/07|{}|", line), 400) + "\r\n";
        }
        os::write_file(s.home.file(kBankFile), earlier);
    };
    run.fill = [fill = run.fill](Stage& s) {
        fill(s);
        s.desktop.choose("?GLO:BORRA", "No");
    };
    return run;
}

DrivenRuns killed_runs() {
    DrivenRuns runs = every_writer();
    runs.push_back(appending_bank_file());
    return runs;
}

long long now() {
    timespec time{};
    clock_gettime(CLOCK_MONOTONIC, &time);
    return time.tv_sec * 1'000'000'000LL + time.tv_nsec;
}

struct Steps {
    int count = 0;
    int writes = 0;  // to files
    std::vector<int> commits;
    // Nanoseconds from the first step to each, and to the end of the run.
    std::vector<long long> times;
    long long end = 0;

    // The last step that the moment follows, and how long after it. Not before the first step.
    Moment at(long long time) const {
        const auto after = std::ranges::upper_bound(times, time);
        const auto step = std::max(after, times.begin() + 1) - times.begin();
        return {static_cast<int>(step), std::max(0LL, time - times[step - 1])};
    }
};

// Plays the trial, and gives its steps: those that are not reads, or all for a run of files.
Steps play_in_steps(Trial& trial, const Moment& death = {}) {
    Steps steps;
    const bool reads = writes_files_alone(trial.run);
    long long start = 0;
    std::list<db::Watch> watches;
    for (const TestDatabase* database : trial.stage.databases()) {
        watches.emplace_back(database->owner(), [&](db::Action action, std::string_view) {
            if (action == db::Action::catalog || action == db::Action::rollback) return;
            if (action == db::Action::opening || action == db::Action::identity) return;
            if (action == db::Action::read && !reads) return;
            if (action == db::Action::commit) steps.commits.push_back(steps.count + 1);
            if (steps.count == 0) start = now();
            steps.times.push_back(now() - start);
            if (++steps.count != death.step || death.of_writes) return;
            if (death.delay == 0) std::raise(SIGKILL);
            die_after(death.delay);
        });
    }
    // A run of files writes them a buffer at a time: a file replaced where it stands, or a block
    // added in place, shows torn only when the run dies between two of its writes.
    std::function<void()> on_write = [&] {
        if (++steps.writes != death.step || !death.of_writes) return;
        if (death.delay == 0) std::raise(SIGKILL);
        die_after(death.delay);
    };
    struct Watched {
        explicit Watched(std::function<void()>* action) {
            before_each_write = action;
            os::FileWriter::before_write = call_before_write;
        }
        ~Watched() {
            os::FileWriter::before_write = nullptr;
            before_each_write = nullptr;
        }
        Watched(const Watched&) = delete;
        Watched& operator=(const Watched&) = delete;
    };
    std::optional<Watched> watched;
    if (reads) watched.emplace(&on_write);
    trial.play();
    watched.reset();
    steps.end = now() - start;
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
    os::write_file(folder.file(kHome),
                   words(trial.stage.home.path(), "\n", RunLogFile(trial.stage.process).name()));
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

bool all_there(const std::map<std::string, std::string>& files, const std::string& home) {
    return std::ranges::all_of(files, [&](const auto& file) {
        return std::filesystem::exists(os::join_path(home, file.first));
    });
}

using KilledDeathTest = EveryRunTest;

TEST_P(KilledDeathTest, LeavesSoundDatabasesAndWholeUnits) {
    if (TestDatabase::server_configured()) GTEST_SKIP() << "a server does not die with its client";
    const Reference well(run);
    ASSERT_FALSE(HasFailure());
    RewrittenFiles rewritten;
    const Steps counted = [&] {
        Trial trial(run);
        const std::string home = trial.stage.home.path();
        const std::map<std::string, std::string> before = files_in(home);
        Steps steps = play_in_steps(trial);
        for (const auto& [name, bytes] : files_in(home)) {
            const auto earlier = before.find(name);
            if (earlier != before.end() && earlier->second != bytes && !grows_by_lines(name)) {
                rewritten[name] = {earlier->second, bytes};
            }
        }
        return steps;
    }();
    const int steps = counted.count;
    const bool every_step = long_form();
    const bool of_files = writes_files_alone(run);
    const int sampled = !every_step
                            ? (of_files ? kSampledFileKills : std::min(steps, kSampledKills))
                        : of_files ? std::min(kKillsAtEachStep * steps, kLongFileKills)
                                   : kKillsAtEachStep * steps;
    // A run of files is also killed before each of its writes, and in the long form twice after
    // a delay from each too.
    const int writes = counted.writes * (every_step ? kKillsAtEachStep : 1);
    // In CI, also once just before each commit, whatever the sample drew: two databases
    // committed in the wrong order show only between their commits.
    const int kills = sampled + writes + (every_step ? 0 : std::ssize(counted.commits));
    const int seed = testing::UnitTest::GetInstance()->random_seed();
    fmt::print("--gtest_random_seed={}: {} kills in {} steps and {} writes to files\n", seed, kills,
               steps, counted.writes);
    std::mt19937 random(seed);

    int unfinished = 0;
    for (int kill = 0; kill < kills && !HasFailure(); ++kill) {
        // One from each stretch of the run. The first dies at its step, so that a run of one
        // unit, which ends within the longest delay, is killed before its end too.
        const bool at_once = every_step ? kill % kKillsAtEachStep == 0 : kill == 0;
        const auto stretch = [&](long long length) {
            return (kill * length +
                    std::uniform_int_distribution<long long>(0, length - 1)(random)) /
                   sampled;
        };
        const auto at_write = [&](int nth) {
            const bool before = !every_step || nth % kKillsAtEachStep == 0;
            return Moment{1 + nth / (every_step ? kKillsAtEachStep : 1),
                          before ? 0 : 1 + static_cast<int>(random() % kLongestDelay), true};
        };
        const Moment death =
            kill >= sampled + writes ? Moment{counted.commits[kill - sampled - writes], 0}
            : kill >= sampled        ? at_write(kill - sampled)
            : of_files               ? counted.at(stretch(counted.end))
                       : Moment{1 + static_cast<int>(kill * steps + random() % steps) / sampled,
                                at_once ? 0 : 1 + static_cast<int>(random() % kLongestDelay)};
        SCOPED_TRACE(fmt::format("{} ns after {} {} of {}", death.delay,
                                 death.of_writes ? "write" : "step", death.step,
                                 death.of_writes ? counted.writes : steps));
        const os::TemporaryFolder folder;
        ASSERT_EXIT(play_and_die(run, death, folder), testing::KilledBySignal(SIGKILL), "");

        const Ledger found = reopen(well, folder);
        EXPECT_THAT(well.torn_units(found), IsEmpty());
        const Lines home = split(os::read_file(folder.file(kHome)), '\n');
        EXPECT_THAT(torn_files(well, home.at(0), Ending::killed), IsEmpty());
        EXPECT_THAT(torn_lines(home.at(1), Ending::killed), IsEmpty());
        EXPECT_THAT(torn_rewrites(rewritten, home.at(0)), IsEmpty());
        unfinished +=
            of_files ? !all_there(well.written, home.at(0)) || any_unchanged(rewritten, home.at(0))
                     : found.rows() != well.after.rows();
    }
    EXPECT_GT(unfinished, 0) << "every kill came too late";
}

// Every run that writes, the exported entries among them.
INSTANTIATE_TEST_SUITE_P(EveryRun, KilledDeathTest, testing::ValuesIn(killed_runs()),
                         testing::PrintToStringParamName());

}  // namespace
}  // namespace rqau::test
