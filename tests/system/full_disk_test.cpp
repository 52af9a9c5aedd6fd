// Every run, with no room left for its database, for its log, or for one of its files.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>

#include "trial.h"

namespace rqau::test {
namespace {

// While it lives, no file of this process can be written past that length.
class FileLimit {
public:
    explicit FileLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &usual_);
        const rlimit tight{bytes, usual_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &tight);
    }
    ~FileLimit() {
        setrlimit(RLIMIT_FSIZE, &usual_);
        std::signal(SIGXFSZ, handler_);
    }
    FileLimit(const FileLimit&) = delete;
    FileLimit& operator=(const FileLimit&) = delete;

private:
    void (*handler_)(int) = std::signal(SIGXFSZ, SIG_IGN);
    rlimit usual_{};
};

using FullDatabaseTest = EveryRunTest;

// Commits go to the write-ahead log, which starts empty here and gets more room each time.
TEST_P(FullDatabaseTest, IsToldAndLeavesWholeUnits) {
    if (TestDatabase::server_configured()) GTEST_SKIP() << "the server's disk is not ours";
    constexpr rlim_t kPage = 4096;
    const Reference well(run);
    for (rlim_t room = kPage; !HasFailure(); room = 2 * room + kPage) {
        SCOPED_TRACE(testing::Message() << room << " bytes");
        Trial trial(run);
        for (TestDatabase* database : trial.stage.databases()) {
            query(database->connection(), "PRAGMA wal_checkpoint(TRUNCATE)");
        }
        trial.play([&](Stage& stage) {
            const FileLimit limit(room);
            run.drive(stage);
        });
        if (trial.ledger(well.tables).rows() == well.after.rows()) {
            EXPECT_GT(room, kPage) << "the limit stops nothing";
            break;
        }
        EXPECT_THAT(well.faults_after_failure(trial), IsEmpty());
        for (TestDatabase* database : trial.stage.databases()) {
            EXPECT_THAT(query(database->connection(), "PRAGMA quick_check"), Rows({{"ok"}}));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryRun, FullDatabaseTest, testing::ValuesIn(runs_where([](auto& run) {
                             return !run.changes.empty();
                         })),
                         testing::PrintToStringParamName());

// Then nothing is lost with it. A header is a title, and the indented lines under it.
bool is_all_header(const Lines& log) {
    return log.empty() ||
           (log.size() > 1 && std::all_of(log.begin() + 1, log.end(),
                                          [](auto& line) { return line.starts_with("        "); }));
}

// The machine has one /dev/full. A run that found another test's run holding it as its log would
// write under the log's second name, and lose nothing. So they take turns.
class TurnAtFullDevice {
public:
    TurnAtFullDevice() { EXPECT_EQ(flock(device_, LOCK_EX), 0); }
    ~TurnAtFullDevice() { close(device_); }
    TurnAtFullDevice(const TurnAtFullDevice&) = delete;
    TurnAtFullDevice& operator=(const TurnAtFullDevice&) = delete;

private:
    int device_ = open("/dev/full", O_WRONLY | O_CLOEXEC);
};

using FullFileTest = EveryRunTest;

TEST_P(FullFileTest, IsToldAndLeavesWholeUnits) {
    const Reference well(run);
    for (const std::string& name : well.outputs) {
        SCOPED_TRACE(name);
        Trial trial(run);
        std::filesystem::create_symlink("/dev/full", trial.stage.home.file(name));
        if (name.ends_with(".xlsx")) trial.stage.desktop.answer(ui::Answer::yes);  // replace it
        {
            const TurnAtFullDevice turn;
            trial.play();
        }
        const Account told = trial.account();
        const Ledger now = trial.ledger(well.tables);
        EXPECT_THAT(well.torn_units(now), IsEmpty());

        const bool is_log = name == "bitacora.txt";
        if (is_log) {
            EXPECT_EQ(now.rows(), well.after.rows()) << "the work does not depend on its log";
        }
        // A form keeps its change, and says that the history lacks it.
        if (name.ends_with(".HIS") && run.name.starts_with("Purge")) {
            EXPECT_EQ(now.rows(), well.before.rows()) << "no row goes without its entry";
        }
        if (is_log && is_all_header(well.account.log)) continue;
        if (run.record) {
            EXPECT_EQ(told.outcome, Outcome::failed);
        } else {
            EXPECT_THAT(join(told.halts, "") + join(told.messages, "") + join(told.log, ""),
                        HasSubstr(name));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryRun, FullFileTest, testing::ValuesIn(driven_runs()),
                         testing::PrintToStringParamName());

}  // namespace
}  // namespace rqau::test
