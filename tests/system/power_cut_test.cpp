// The power goes in the middle of a run, and the databases are opened again as the disk holds
// them.
//
// A run is cut before each of its syncs, in the middle of writes drawn at random (the seed is
// printed, and --gtest_random_seed=N repeats them), at its end, and once its databases are closed.
// Each cut leaves several disks (see Fates): with every unsynced change lost, with only the
// folders' changes kept, and with one database's unsynced writes on the disk all the same.
// RQAU_TEST_LONG=1 cuts every write too.
#include <fmt/core.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "module/procedures.h"
#include "module/substitution/carriers.h"
#include "platform/os/file.h"
#include "platform/values/words.h"
#include "support/power_cut.h"
#include "trial.h"

namespace rqau::test {
namespace {

using Fate = PowerCut::Fate;

constexpr int kWriteCuts = 12;  // drawn at random, unless RQAU_TEST_LONG is set
constexpr const char* kTold = "told";
constexpr const char* kCounts = "counts";

struct Cut {
    enum class When { sync, write, end, closed } when = When::end;
    int nth = 0;  // of the syncs or writes since the stage was furnished
    int torn_sectors = 0;

    std::string describe() const {
        switch (when) {
            case When::sync:
                return fmt::format("before sync {}", nth);
            case When::write:
                return fmt::format("during write {}, {} sectors of it on disk", nth, torn_sectors);
            case When::end:
                return "at the end";
            case When::closed:
                return "once the databases are closed";
        }
        return {};
    }
};

// How each database meets a cut: every one's changes lost, every one's folder changes kept, then
// each one's writes on disk while the others' are lost.
std::vector<std::vector<Fate>> fates_for(std::size_t databases) {
    std::vector<std::vector<Fate>> fates{std::vector(databases, Fate::lost),
                                         std::vector(databases, Fate::folders_kept)};
    for (std::size_t written = 0; written < databases; ++written) {
        fates.emplace_back(databases, Fate::lost).at(written) = Fate::written;
    }
    return fates;
}

std::string disk_folder(const os::TemporaryFolder& folder, std::size_t fate, std::size_t database) {
    return folder.file(fmt::format("disk{}/{}", fate, database));
}

// The units that what the user was told vouches for, one a line: the unit ("*" for all of them), a
// tab, and what vouches for it. A text of success, wherever it is read, vouches for all; a message,
// and the report of a run that lists whom it changed, for each employee that they name. The log
// tells what a run is about to do as well as what it did, so only its texts of success count.
Lines vouched_for(const Reference& well, const Account& told) {
    Lines units;
    const auto add = [&](const std::string& unit, std::string why) {
        std::ranges::replace(why, '\n', ' ');
        units.push_back(unit + "\t" + why);
    };
    for (const std::string& text : well.success_in(told)) add("*", text);
    const Cast& cast = well.cast;
    const auto names = [&](const std::string& line, std::size_t i) {
        return contains(line, cast.employees[i]) || contains(line, cast.new_codes[i]);
    };
    for (std::size_t i = 0; i < cast.employees.size(); ++i) {
        const std::string unit = "employee " + std::to_string(i + 1);
        if (well.after.rows_of({0, unit}) == well.before.rows_of({0, unit})) continue;
        for (const Lines* lines : {&told.report, &told.messages}) {
            if (lines == &told.report && !well.run.lists_employees) continue;
            for (const std::string& line : *lines) {
                if (names(line, i)) add(unit, line);
            }
        }
    }
    return units;
}

// Leaves what the user was told and the disks as the cut leaves them, and dies. A run that has
// ended, its windows waiting for the user, has told him that its work is done.
[[noreturn]] void cut_off(const Reference& well, Trial& trial, const os::TemporaryFolder& folder,
                          bool ended = false) {
    PowerCut& layer = PowerCut::layer();
    const std::vector<TestDatabase*> databases = trial.stage.databases();
    const auto fates = fates_for(databases.size());
    for (std::size_t fate = 0; fate < fates.size(); ++fate) {
        for (std::size_t database = 0; database < databases.size(); ++database) {
            layer.leave(databases[database]->owner(), fates[fate][database],
                        disk_folder(folder, fate, database));
        }
    }
    Lines told = vouched_for(well, trial.account_so_far());
    if (ended && trial.cut_short.empty()) told.push_back("*\tthe run has ended");
    os::write_file(folder.file(kTold), join(told, "\n"));
    std::raise(SIGKILL);
    std::abort();
}

// The dying process makes its own stage, under the layer; all that it leaves is in `folder`.
void play_and_cut(const Reference& well, const Cut& cut, const os::TemporaryFolder& folder) {
    setenv("TMPDIR", folder.path().c_str(), 1);
    PowerCut& layer = PowerCut::layer();
    Trial trial(well.run);
    layer.settle();
    const auto strike = [&](const PowerCut::Strike&) { cut_off(well, trial, folder); };
    if (cut.when == Cut::When::sync) layer.strike_before_sync(cut.nth, strike);
    if (cut.when == Cut::When::write) layer.strike_during_write(cut.nth, cut.torn_sectors, strike);
    trial.play();
    if (cut.when == Cut::When::closed) {
        // What the last connection to a database does as it closes: all into the main file.
        for (TestDatabase* database : trial.stage.databases()) {
            (void)database->connection().count("PRAGMA wal_checkpoint(TRUNCATE)");
        }
    }
    cut_off(well, trial, folder, true);
}

void count_and_exit(const DrivenRun& run, const os::TemporaryFolder& folder) {
    setenv("TMPDIR", folder.path().c_str(), 1);
    PowerCut& layer = PowerCut::layer();
    Trial trial(run);
    layer.settle();
    trial.play();
    os::write_file(folder.file(kCounts), fmt::format("{} {}", layer.writes(), layer.syncs()));
    std::_Exit(0);
}

// Opens each disk that the cut left, as a new process would, and holds it against the run.
void check_disks(const Reference& well, const os::TemporaryFolder& folder) {
    const Lines told = split(os::read_file(folder.file(kTold)), '\n');
    const std::size_t databases = contains(well.run.changes, "2:") ? 2 : 1;
    const auto fates = fates_for(databases);
    for (std::size_t fate = 0; fate < fates.size(); ++fate) {
        SCOPED_TRACE(fmt::format("disk {} of {}", fate + 1, fates.size()));
        Ledger found;
        for (std::size_t database = 0; database < databases; ++database) {
            db::Connection opened(disk_folder(folder, fate, database) + "/company.db");
            EXPECT_THAT(query(opened, "PRAGMA integrity_check"), Rows({{"ok"}}));
            found.add(opened, well.tables, well.run, well.cast);
        }
        EXPECT_THAT(well.torn_units(found), IsEmpty());
        for (const std::string& line : told) {
            if (line.empty()) continue;
            const std::string unit = line.substr(0, line.find('\t'));
            const bool whole = unit == "*";
            const bool done = whole ? found.rows() == well.after.rows()
                                    : found.rows_of({0, unit}) == well.after.rows_of({0, unit});
            EXPECT_TRUE(done) << "the user was told, and it is not on disk: " << line;
        }
    }
}

// The layer itself, so that it cannot lose its bite unseen: a commit that was not synced is lost
// with the power, unless it had reached the disk all the same, and one that was synced is not.
TEST(PowerCutLayerDeathTest, LosesWhatWasNotSynced) {
    const os::TemporaryFolder folder;
    const auto commit_and_cut = [&] {
        setenv("TMPDIR", folder.path().c_str(), 1);
        PowerCut& layer = PowerCut::layer();
        TestDatabase database({}, TestDatabase::Kind::embedded);
        db::Connection& connection = database.connection();
        connection.execute("CREATE TABLE T (N INTEGER)");
        layer.settle();
        connection.execute("INSERT INTO T VALUES (1)");
        connection.sync();
        connection.execute("INSERT INTO T VALUES (2)");
        for (const Fate fate : {Fate::lost, Fate::folders_kept, Fate::written}) {
            layer.leave(database.owner(), fate, folder.file(fmt::format("disk{}", int(fate))));
        }
        std::_Exit(0);
    };
    ASSERT_EXIT(commit_and_cut(), testing::ExitedWithCode(0), "");
    // The sum of the rows that are there.
    for (const auto& [fate, sum] :
         {std::pair{Fate::lost, 1}, {Fate::folders_kept, 1}, {Fate::written, 3}}) {
        db::Connection opened(folder.file(fmt::format("disk{}/company.db", int(fate))));
        EXPECT_EQ(opened.count("SELECT SUM(N) FROM T"), sum) << "fate " << int(fate);
    }
}

// A table that the list names and that has no queue goes to the destination at once, by the reader
// alone: no window of a substitution lists one, so no run above comes this way. Its caller takes
// an answer of 0 as that employee's rows being in the destination.
TEST(PowerCutReaderDeathTest, AnswersOnlyOnceATableWithoutAQueueIsOnDisk) {
    if (TestDatabase::server_configured()) GTEST_SKIP() << "a server keeps its own disk";
    const os::TemporaryFolder folder;
    const auto move_and_cut = [&] {
        setenv("TMPDIR", folder.path().c_str(), 1);
        PowerCut& layer = PowerCut::layer();
        Stage stage;
        stage.add_second_company();
        stage.employee(0).has("NVN");
        substitution::keep(stage.process, {{"NVN", "EMPLEADO"}});
        layer.settle();
        stage.open([&](Context& own) {
            // Cut as the caller reads the answer, before anything that ends its procedure.
            const int answer = RQAU::MUEVEREGISTRO(own, "empresa-02", stage.cast.employees[0]);
            layer.leave(stage.databases().at(1)->owner(), Fate::lost, folder.file("disk"));
            std::_Exit(answer);
        });
        std::_Exit(2);
    };
    ASSERT_EXIT(move_and_cut(), testing::ExitedWithCode(0), "");
    db::Connection opened(folder.file("disk/company.db"));
    EXPECT_EQ(opened.count("SELECT COUNT(*) FROM NVN"), 1);
}

using PowerCutDeathTest = EveryRunTest;

TEST_P(PowerCutDeathTest, LeavesSoundDatabasesThatHoldWhatTheUserWasTold) {
    if (TestDatabase::server_configured()) GTEST_SKIP() << "a server keeps its own disk";
    const Reference well(run);
    ASSERT_FALSE(HasFailure());
    const os::TemporaryFolder counting;
    ASSERT_EXIT(count_and_exit(run, counting), testing::ExitedWithCode(0), "");
    int writes = 0;
    int syncs = 0;
    ASSERT_EQ(std::sscanf(os::read_file(counting.file(kCounts)).c_str(), "%d %d", &writes, &syncs),
              2);
    const int seed = testing::UnitTest::GetInstance()->random_seed();
    fmt::print("--gtest_random_seed={}: {} writes and {} syncs\n", seed, writes, syncs);
    std::mt19937 random(seed);

    std::vector<Cut> cuts{{.when = Cut::When::end}, {.when = Cut::When::closed}};
    for (int nth = 1; nth <= syncs; ++nth) cuts.push_back({.when = Cut::When::sync, .nth = nth});
    const int write_cuts = long_form() ? writes : std::min(writes, kWriteCuts);
    for (int cut = 0; cut < write_cuts; ++cut) {
        // One from each stretch of the run.
        const int nth = long_form() ? cut + 1 : 1 + (cut * writes + random() % writes) / write_cuts;
        cuts.push_back(
            {.when = Cut::When::write, .nth = nth, .torn_sectors = static_cast<int>(random() % 8)});
    }
    for (const Cut& cut : cuts) {
        SCOPED_TRACE(cut.describe());
        const os::TemporaryFolder folder;
        ASSERT_EXIT(play_and_cut(well, cut, folder), testing::KilledBySignal(SIGKILL), "");
        check_disks(well, folder);
        if (HasFailure()) break;
    }
}

INSTANTIATE_TEST_SUITE_P(LongRuns, PowerCutDeathTest,
                         testing::Values(driven_run("IncreaseByParameters"),
                                         driven_run("ChangeAllCodes"),
                                         driven_run("ReplaceConceptsAndTheirTable"),
                                         driven_run("Substitution"),
                                         driven_run("PurgeIntoDatabase")),
                         testing::PrintToStringParamName());

}  // namespace
}  // namespace rqau::test
