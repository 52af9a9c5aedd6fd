// Every run, with no room left for its database, for its log, or for one of its files. What it
// could not write whole is not there, or as it was before.
#include <fcntl.h>
#include <fmt/core.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>

#include "suite/run_log_file.h"
#include "support/file_limit.h"
#include "trial.h"
#include "written_files.h"

namespace rqau::test {
namespace {

namespace fs = std::filesystem;

constexpr long long kPage = 4096;
// What the database and each file are called among the things that a run writes.
constexpr const char* kDatabase = "la base de datos";
constexpr const char* kLog = "bitacora.txt";

// Gives this process mounts of its own, which die with it: nothing that it mounts is seen outside,
// or left behind if it is killed. Empty when it has them; otherwise why it cannot.
const std::string& own_mounts() {
    static const std::string refusal = []() -> std::string {
        // Only the calling thread would move, and the others would write to the shared disk.
        const auto threads = std::distance(fs::directory_iterator("/proc/self/task"), {});
        if (threads != 1) return fmt::format("the process has {} threads already", threads);
        if (::unshare(CLONE_NEWNS) != 0) {
            return fmt::format("it may not have mounts of its own ({}): run it as root",
                               std::strerror(errno));
        }
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            return fmt::format("its mounts stay shared: {}", std::strerror(errno));
        }
        return "";
    }();
    return refusal;
}

// A file system in memory, of that size, on a new folder. While it lives, the temporary folders
// of the process, and so the databases and home folders of the trials, are made on it.
class SmallDisk {
public:
    explicit SmallDisk(long long bytes) {
        const std::string options = fmt::format("size={},mode=0700", bytes);
        if (::mount("tmpfs", folder_.path().c_str(), "tmpfs", MS_NOSUID | MS_NODEV,
                    options.c_str()) != 0) {
            refusal_ = fmt::format("no file system can be mounted: {}", std::strerror(errno));
            return;
        }
        if (const char* usual = std::getenv("TMPDIR")) usual_tmpdir_ = usual;
        setenv("TMPDIR", folder_.path().c_str(), 1);
    }
    ~SmallDisk() {
        if (!refusal_.empty()) return;
        empty();
        if (usual_tmpdir_) {
            setenv("TMPDIR", usual_tmpdir_->c_str(), 1);
        } else {
            unsetenv("TMPDIR");
        }
        ::umount2(folder_.path().c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    // Empty when it is mounted.
    const std::string& refusal() const { return refusal_; }

    long long used() const {
        const struct statvfs disk = status();
        return static_cast<long long>(disk.f_blocks - disk.f_bfree) * disk.f_frsize;
    }

    // Fills it, until empty(), but for that many bytes.
    void leave(long long room) {
        const struct statvfs disk = status();
        const long long free = static_cast<long long>(disk.f_bavail) * disk.f_frsize;
        ASSERT_GE(free, room) << "the disk is too small";
        if (free == room) return;
        const int filler = ::open(filler_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ASSERT_GE(filler, 0) << std::strerror(errno);
        EXPECT_EQ(::posix_fallocate(filler, 0, free - room), 0);
        ::close(filler);
    }
    void empty() { ::unlink(filler_.c_str()); }

private:
    struct statvfs status() const {
        struct statvfs disk {};
        if (::statvfs(folder_.path().c_str(), &disk) != 0) std::abort();
        return disk;
    }

    os::TemporaryFolder folder_;
    std::string filler_ = folder_.file("relleno");
    std::string refusal_;
    std::optional<std::string> usual_tmpdir_;
};

long long size_of(const std::string& path) {
    std::error_code missing;
    const auto size = fs::file_size(path, missing);
    return missing ? -1 : static_cast<long long>(size);
}

void checkpoint(Trial& trial) {
    for (TestDatabase* database : trial.stage.databases()) {
        query(database->connection(), "PRAGMA wal_checkpoint(TRUNCATE)");
    }
}

// The room that a run is given, from none to all that it takes, and what it writes whole in each.
class FillingDisk {
public:
    FillingDisk(const Reference& reference, SmallDisk& disk) : well_(reference), disk_(disk) {
        Trial measured(well_.run);
        checkpoint(measured);
        const long long before = disk_.used();
        measured.play();
        needed_ = disk_.used() - before;
        for (const std::string& name : well_.outputs) {
            sizes_[name] = size_of(measured.stage.home.file(name));
        }
    }

    long long needed() const { return needed_; }
    int trials() const { return std::ssize(whole_); }
    // Whether the run left each of its writes undone in some trial.
    Lines never_failed() const {
        Lines lines;
        for (const std::string& name : targets()) {
            if (std::ranges::all_of(whole_,
                                    [&](auto& trial) { return trial.second.contains(name); })) {
                lines.push_back(name);
            }
        }
        return lines;
    }

    // The database, then every file. One that stays empty takes no room.
    Lines targets() const {
        Lines names;
        if (!well_.run.changes.empty()) names.emplace_back(kDatabase);
        for (const auto& [name, size] : sizes_) {
            if (size != 0) names.push_back(name);
        }
        return names;
    }

    Lines lacking(const std::set<std::string>& whole) const {
        Lines names;
        std::ranges::copy_if(targets(), std::back_inserter(names),
                             [&](auto& name) { return !whole.contains(name); });
        return names;
    }
    bool all_whole(const std::set<std::string>& whole) const { return lacking(whole).empty(); }

    // Plays the run with that many bytes free, holds it to the rules when it did not write all
    // that it writes, and gives what it wrote whole.
    const std::set<std::string>& play(long long room) {
        if (const auto found = whole_.find(room); found != whole_.end()) return found->second;
        SCOPED_TRACE(fmt::format("{} bytes free of the {} that the run takes", room, needed_));
        Trial trial(well_.run);
        checkpoint(trial);
        // Its writes are counted from here, as those of the run without failures are.
        if (well_.run.record) trial.keep_ledgers(well_.tables, false);
        disk_.leave(room);
        trial.play();
        disk_.empty();

        std::set<std::string>& whole = whole_[room];
        if (trial.ledger(well_.tables).rows() == well_.after.rows()) whole.insert(kDatabase);
        const std::string home = trial.stage.home.path();
        for (const auto& [name, size] : sizes_) {
            if (is_whole(well_, home, name)) whole.insert(name);
        }
        // Whatever it could not write whole is not there, or as it was; the log keeps whole lines.
        EXPECT_THAT(torn_files(well_, home, Ending::ended), IsEmpty());
        EXPECT_THAT(torn_lines(RunLogFile(trial.stage.process).name(), Ending::ended), IsEmpty());
        if (!all_whole(whole)) {
            // An unattended run whose log has no room tells its caller by the outcome alone,
            // which the program gives as its exit code, and cannot name what it leaves undone
            // after that; what it left undone before still has its line.
            const bool log_full = well_.run.record && !whole.contains(kLog) &&
                                  trial.account().outcome == Outcome::failed;
            Lines faults = well_.faults_after_failure(
                trial, log_full ? well_.past_the_lost_line(trial) : std::set<Ledger::Unit>());
            if (log_full) std::erase(faults, "the user is not told");
            EXPECT_THAT(faults, IsEmpty()) << "left undone: " << join(lacking(whole), ", ");
        }
        for (TestDatabase* database : trial.stage.databases()) {
            EXPECT_THAT(query(database->connection(), "PRAGMA quick_check"), Rows({{"ok"}}));
        }
        return whole;
    }

    // The least room with which the run writes that whole, near enough: a page less leaves it
    // undone. It is found by halves, and each trial on the way is held to the rules.
    void find_edge_of(const std::string& target) {
        long long lacking = 0;
        long long enough = round_up(needed_);
        if (play(lacking).contains(target)) return;
        while (enough - lacking > kPage && !testing::Test::HasFailure()) {
            const long long middle = round_up((lacking + enough) / 2);
            (play(middle).contains(target) ? enough : lacking) = middle;
        }
    }

private:
    static long long round_up(long long bytes) { return (bytes + kPage - 1) / kPage * kPage; }

    const Reference& well_;
    SmallDisk& disk_;
    long long needed_ = 0;
    std::map<std::string, long long> sizes_;
    std::map<long long, std::set<std::string>> whole_;
};

using SmallDiskTest = EveryRunTest;

// Its databases, its log and its files share a small disk that is nearly full. In CI, for the
// database and for each file, the room is halved until the least that it takes is found, and the
// run is given a page; the long form gives it every number of pages, from none to all that it
// takes.
TEST_P(SmallDiskTest, IsToldAndLeavesWholeUnits) {
    if (TestDatabase::server_configured()) GTEST_SKIP() << "the server's disk is not ours";
    if (!own_mounts().empty()) GTEST_SKIP() << own_mounts();
    SmallDisk disk(64 << 20);
    if (!disk.refusal().empty()) GTEST_SKIP() << disk.refusal();

    const Reference well(run);
    ASSERT_FALSE(HasFailure());
    FillingDisk filling(well, disk);
    if (long_form()) {
        for (long long room = 0; room <= filling.needed() && !HasFailure(); room += kPage) {
            filling.play(room);
        }
    } else {
        for (const std::string& target : filling.targets()) filling.find_edge_of(target);
        // Room for its first pages only: a failure that leaves most of its units after it.
        filling.play(kPage);
    }
    EXPECT_TRUE(filling.all_whole(filling.play(filling.needed() + kPage)))
        << "the run does all its work in the room that it took";
    EXPECT_THAT(filling.never_failed(), IsEmpty()) << "a full disk stops each of these";
    fmt::print("{} trials, of up to {} pages, for {}\n", filling.trials(), filling.needed() / kPage,
               join(filling.targets(), ", "));
}

INSTANTIATE_TEST_SUITE_P(EveryRun, SmallDiskTest, testing::ValuesIn(every_writer()),
                         testing::PrintToStringParamName());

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

// A file that is written whole and put in place by its name replaces the link: only the small disk
// can fill under it. One that is written where it stands, as the log is, meets a full device here
// even where no file system may be mounted.
TEST_P(FullFileTest, IsToldAndLeavesWholeUnits) {
    const Reference well(run);
    for (const std::string& name : well.outputs) {
        SCOPED_TRACE(name);
        Trial trial(run);
        const std::string path = trial.stage.home.file(name);
        std::filesystem::create_symlink("/dev/full", path);
        if (name.ends_with(".xlsx")) trial.stage.desktop.answer(ui::Answer::yes);  // replace it
        {
            const TurnAtFullDevice turn;
            trial.play();
        }
        const Ledger now = trial.ledger(well.tables);
        if (!std::filesystem::is_symlink(path)) {
            EXPECT_THAT(well.torn_units(now), IsEmpty());
            continue;
        }
        const bool is_log = name == kLog;
        if (is_log) {
            EXPECT_EQ(now.rows(), well.after.rows()) << "the work does not depend on its log";
        }
        // A form keeps its change, and says that the history lacks it.
        if (name.ends_with(".HIS") && run.name.starts_with("Purge")) {
            EXPECT_EQ(now.rows(), well.before.rows()) << "no row goes without its entry";
        }
        if (is_log && is_all_header(well.account.log)) {
            EXPECT_THAT(well.torn_units(now), IsEmpty());
            continue;
        }
        Lines faults = well.faults_after_failure(trial);
        // An unattended run tells its caller by the outcome alone when its log cannot be written.
        if (run.record && is_log && trial.account().outcome == Outcome::failed) {
            std::erase(faults, "the user is not told");
        }
        EXPECT_THAT(faults, IsEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(EveryRun, FullFileTest, testing::ValuesIn(driven_runs()),
                         testing::PrintToStringParamName());

}  // namespace
}  // namespace rqau::test
