#include "platform/os/file.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "platform/os/drafts.h"
#include "platform/os/file_lock.h"
#include "support/change_once_at.h"
#include "support/file_limit.h"

namespace rqau::os {
namespace {

// How a draft beside a file is named: NAME.~rqau<pid>-<n>.
constexpr const char* kMark = ".~rqau";

using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;
using Mode = FileWriter::Mode;

class FileTest : public testing::Test {
protected:
    TemporaryFolder folder;
    const std::string path = folder.file("datos.txt");
    // Both ways to put "después" in place of the file: in one call, and through a writer that
    // hands it to the system in two writes.
    const std::function<void()> replacements[2] = {[this] { write_file(path, "después"); },
                                                   [this] {
                                                       FileWriter file(path, Mode::replace);
                                                       file.write("des");
                                                       file.flush();
                                                       file.write("pués");
                                                       file.close();
                                                   }};
};

TEST_F(FileTest, ReadsLinesHoweverTheyEnd) {
    const std::string long_line(200'000, 'x');
    write_file(path, "Mu\xF1oz \r\n\n" + long_line + "\r\nfin");
    EXPECT_THAT(read_lines(path), ElementsAre("Muñoz ", "", long_line, "fin"));
    write_file(path,
               "\xEF\xBB\xBF"
               "100,Peña\r\nAño\r\n\x1A");
    EXPECT_THAT(read_lines(path), ElementsAre("100,Peña", "Año"));
    write_file(path, "");
    EXPECT_THAT(read_lines(path), ElementsAre());
}

TEST_F(FileTest, ReadsOnWhileTheFileIsWritten) {
    FileWriter writer(path, Mode::create);
    LineReader reader(path, 10);
    std::string line;
    for (const char* text : {"uno", "dos"}) {
        EXPECT_FALSE(reader.next(line));
        writer.write_line(text);
        writer.flush();
        ASSERT_TRUE(reader.next(line));
        EXPECT_EQ(line, text);
    }
}

// The most memory that the process has held so far.
long peak_kilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

TEST_F(FileTest, KeepsOfALineOnlyWhatIsAskedForHoweverLongItIs) {
    // A sparse file: a line of 256 MiB of zeros takes no room on the disk.
    constexpr long kZeros = 256L << 20;
    write_file(path,
               "Pe\xF1"
               "a y m\xE1s");
    std::filesystem::resize_file(path, kZeros);
    FileWriter(path, Mode::append).write("\r\nsegunda\r\n" + std::string(99, 'x') + "\r\n\x1A");
    const long before = peak_kilobytes();
    LineReader reader(path, 6);
    std::vector<std::string> lines;
    for (std::string line; reader.next(line);) lines.push_back(line);
    EXPECT_THAT(lines, ElementsAre("Peña y", "segund", "xxxxxx"));
    EXPECT_LT(peak_kilobytes() - before, kZeros / 4 / 1024);

    // A cut never splits a character of UTF-8, which would make the line read as Windows-1252.
    // After the "a", the bytes kept end inside a euro sign.
    std::string euros;
    for (int i = 0; i < 50; ++i) euros += "€";
    write_file(path, std::string("\xEF\xBB\xBF") + "a" + euros + "\r\n" + "año");
    lines = {};
    LineReader utf8(path, 7);
    for (std::string line; utf8.next(line);) lines.push_back(line);
    EXPECT_THAT(lines, ElementsAre("a" + euros.substr(0, 6 * 3), "año"));
}

TEST_F(FileTest, ReadsOnlyAFileAndNeverWaitsForAPipe) {
    const std::string pipe = folder.file("tubo");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const struct {
        std::string path;
        const char* says;
    } others[] = {{folder.path(), "es una carpeta, no un archivo"},
                  {pipe, "es una tubería, no un archivo"},
                  {"/dev/zero", "es un dispositivo, no un archivo"}};
    for (const auto& other : others) {
        const std::function<void()> readers[] = {[&] { read_file(other.path); },
                                                 [&] { read_file(other.path, 10); },
                                                 [&] { LineReader(other.path, 10); }};
        for (const auto& read : readers) {
            EXPECT_THAT(read, ThrowsMessage<NotAFile>(HasSubstr(other.path + ": " + other.says)));
        }
    }
    write_file(path, "0123456789");
    EXPECT_EQ(read_file(path, 10), "0123456789");
    EXPECT_THAT([&] { read_file(path, 9); },
                ThrowsMessage<Error>(HasSubstr("el archivo es demasiado grande")));
}

TEST_F(FileTest, CreatesOrAppends) {
    write_file(path, "viejo");
    FileWriter(path, Mode::create).write_line("Año");
    FileWriter(path, Mode::append).write_line("");
    EXPECT_THROW(FileWriter(path, Mode::create_new), Error);
    EXPECT_EQ(read_file(path), "A\xF1o\r\n\r\n");
    EXPECT_TRUE(remove_file(path));
    EXPECT_FALSE(remove_file(path));
}

TEST_F(FileTest, TakesABlockOffWhetherItIsBufferedOrWritten) {
    FileWriter file(path, Mode::append);
    for (const std::size_t block : {10, 100'000}) {
        file.write("a");
        const auto start = file.size();
        file.write(std::string(block, 'x'));
        file.write("y");
        file.truncate(start);
    }
    file.write("b");
    file.close();
    EXPECT_EQ(read_file(path), "aab");
}

TEST_F(FileTest, AFailedWriteIsToldAndLeavesNoTornPiece) {
    write_file(path, "antes");
    FileWriter file(path, Mode::append);
    file.write("no cabe entero");
    {
        const test::FileLimit limit(10);
        EXPECT_THROW(file.sync(), Error);
        EXPECT_THROW(write_file(path, "tampoco cabe entero"), Error);
    }
    file.close();
    EXPECT_EQ(read_file(path), "antes");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

// Until it is closed, and if it never is, whatever happens to the writer, the file is as it was.
TEST_F(FileTest, AReplacementIsPutInPlaceWholeOnlyWhenClosed) {
    write_file(path, "antes");
    ::chmod(path.c_str(), 0640);
    const auto files_in_folder = [&] {
        return std::distance(std::filesystem::directory_iterator(folder.path()), {});
    };
    {
        FileWriter dropped(path, Mode::replace);
        dropped.write_line("a medias");
        dropped.sync();
        EXPECT_EQ(read_file(path), "antes");
    }
    EXPECT_EQ(files_in_folder(), 1);
    {
        FileWriter failed(path, Mode::replace);
        failed.write(std::string(100, 'x'));
        const test::FileLimit limit(10);
        EXPECT_THAT([&] { failed.close(); },
                    ThrowsMessage<Error>(HasSubstr("escribir el archivo " + path)));
    }
    EXPECT_EQ(read_file(path), "antes");
    EXPECT_EQ(files_in_folder(), 1);

    FileWriter replaced(path, Mode::replace);
    replaced.write_line("después");
    replaced.close();
    EXPECT_EQ(read_file(path), "despu\xE9s\r\n");
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0640);
    EXPECT_EQ(files_in_folder(), 1);

    // A folder is refused at once; a device is written where it stands.
    EXPECT_THROW(FileWriter(folder.path(), Mode::replace), Error);
    FileWriter device("/dev/null", Mode::replace);
    device.write("nada");
    device.close();
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
}

// A replacement goes where writing in place would have gone, and is refused where it would be.
TEST_F(FileTest, AReplacementWritesWhatALinkLeadsToAndNoFileThatMayNotBeWritten) {
    create_folder(folder.file("real"));
    const std::string target = folder.file("real/pagos.dat");
    write_file(target, "antes");
    std::filesystem::create_symlink("real/pagos.dat", path);
    FileWriter through_link(path, Mode::replace);
    through_link.write("después");
    through_link.close();
    EXPECT_TRUE(std::filesystem::is_symlink(path));
    EXPECT_EQ(read_file(target), "después");

    // Only a user for whom the permissions count sees the refusal.
    const std::string kept = folder.file("protegido.dat");
    write_file(kept, "antes");
    ::chmod(kept.c_str(), 0444);
    const auto refused = [&](Mode mode) {
        try {
            FileWriter(kept, mode).close();
            return false;
        } catch (const Error&) {
            return true;
        }
    };
    const bool replacement_refused = refused(Mode::replace);
    EXPECT_EQ(replacement_refused, refused(Mode::append));
    EXPECT_TRUE(!replacement_refused || read_file(kept) == "antes");
}

// The number of a process that has ended.
pid_t dead_process() {
    const pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    return gone;
}

// What a writer opened, renamed and synced the names of.
class NameWatch final : public DiskWatch {
public:
    void saw(const DiskChange& change) override {
        using Kind = DiskChange::Kind;
        if (change.kind == Kind::opened) opened.emplace_back(change.path);
        if (change.kind == Kind::renamed) renamed.emplace_back(change.to);
        if (change.kind == Kind::folder_synced) synced.emplace_back(change.path);
    }

    std::vector<std::string> opened;
    std::vector<std::string> renamed;
    std::vector<std::string> synced;

private:
    const DiskWatching watching_{*this};
};

// Through a link into another folder, the replacement is made there: its draft beside the file that
// the link leads to, where renaming it moves no bytes, that folder synced, the drafts that dead
// processes left of that file removed; and the link stays as it was. write_file, by its own rule,
// replaces the link itself and leaves what it led to alone.
TEST_F(FileTest, AReplacementThroughALinkIsMadeInTheFolderThatItLeadsTo) {
    const TemporaryFolder elsewhere;
    const std::string target = elsewhere.file("pagos.dat");
    const std::string abandoned = target + kMark + std::to_string(dead_process()) + "-1";
    write_file(target, "antes");
    ::chmod(target.c_str(), 0640);
    write_file(abandoned, "a medias");
    std::filesystem::create_symlink(target, path);
    {
        const NameWatch watch;
        FileWriter through_link(path, Mode::replace);
        through_link.write("des");
        through_link.flush();
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
        through_link.write("pués");
        through_link.close();
        ASSERT_THAT(watch.opened, ElementsAre(testing::StartsWith(target + kMark)));
        EXPECT_THAT(watch.renamed, ElementsAre(target));
        EXPECT_THAT(watch.synced, testing::Contains(elsewhere.path()));
        EXPECT_THAT(watch.synced, testing::Not(testing::Contains(folder.path())));
    }
    EXPECT_TRUE(std::filesystem::is_symlink(path));
    EXPECT_EQ(std::filesystem::read_symlink(path), target);
    EXPECT_EQ(read_file(target), "después");
    struct stat status {};
    ASSERT_EQ(::stat(target.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0640);
    EXPECT_FALSE(file_exists(abandoned));

    write_file(path, "otra");
    EXPECT_FALSE(std::filesystem::is_symlink(path));
    EXPECT_EQ(read_file(path), "otra");
    EXPECT_EQ(read_file(target), "después");
}

// The name of the next draft is easy to foresee, and what another put there first is neither
// written through, if it is a link, nor put in place of the file.
TEST_F(FileTest, AReplacementMakesItsDraftUnderANameThatNothingHas) {
    const std::string other = folder.file("ajeno.txt");
    for (const auto& replace : replacements) {
        write_file(other, "ajeno");
        // The drafts of this process are numbered one after another, from the one open here.
        std::string draft;
        {
            const FileWriter open(path, Mode::replace);
            for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
                if (entry.path().string().starts_with(path + '.')) draft = entry.path();
            }
        }
        ASSERT_FALSE(draft.empty());
        const std::string stem = draft.substr(0, draft.rfind('-') + 1);
        const int number = std::stoi(draft.substr(stem.size()));
        const std::string link = stem + std::to_string(number + 1);
        const std::string planted = stem + std::to_string(number + 2);
        std::filesystem::create_symlink(other, link);
        std::ofstream(planted) << "ajeno";

        replace();
        EXPECT_EQ(read_file(path), "después");
        EXPECT_FALSE(std::filesystem::is_symlink(path));
        EXPECT_EQ(read_file(other), "ajeno");
        EXPECT_TRUE(std::filesystem::is_symlink(link));
        EXPECT_EQ(read_file(planted), "ajeno");
        std::filesystem::remove(link);
        std::filesystem::remove(planted);
    }
}

// A run that was killed left its draft beside the file. The next replacement of that file removes
// it, and whatever only looks like one stays, as does a draft of a process that runs.
TEST_F(FileTest, AReplacementRemovesTheDraftsThatDeadProcessesLeftAndNothingElse) {
    const auto names_in_folder = [&] {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
            names.insert(entry.path().filename());
        }
        return names;
    };
    const auto without = [](std::set<std::string> names, const std::set<std::string>& taken) {
        std::erase_if(names, [&](const std::string& name) { return taken.contains(name); });
        return names;
    };
    for (const auto& replace : replacements) {
        write_file(path, "antes");
        const auto before = names_in_folder();
        const pid_t killed = ::fork();
        ASSERT_GE(killed, 0);
        if (killed == 0) {
            try {
                FileWriter file(path, Mode::replace);
                file.write("a medias");
                file.flush();
                std::raise(SIGKILL);
            } catch (...) {
            }
            ::_exit(1);
        }
        int status = 0;
        ::waitpid(killed, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        auto left = names_in_folder();
        ASSERT_EQ(left.size(), before.size() + 1);

        const std::string dead = std::to_string(killed);
        // Copies that people name so, by a date or a number, whatever the processes
        for (const std::string& end : {dead + "-1", std::string("2025-11"), "~" + dead + "-1"}) {
            write_file(path + "." + end, "");
        }
        const std::string looks_alike[] = {
            dead + "-1.bak", dead + "-", dead, "0" + dead + "-1", dead + "-01", dead + "-1x",
            "-" + dead + "-1", "+" + dead + "-1", dead + "--1", dead + "-+1", "0-1",
            "99999999999999999999-1", dead + "-99999999999999999999",
            // of processes that run: this one, the one that started it, and the first
            std::to_string(::getpid()) + "-9", std::to_string(::getppid()) + "-1", "1-1"};
        for (const std::string& end : looks_alike) write_file(path + kMark + end, "");
        for (const char* other :
             {"otro.txt.~rqau", "Datos.txt.~rqau", "datos.txt~rqau", "datos.txt.rqau"}) {
            write_file(folder.file(other + dead + "-1"), "");
        }
        create_folder(path + kMark + dead + "-9002");
        std::filesystem::create_symlink("datos.txt", path + kMark + dead + "-9003");
        const std::string also_dead = "datos.txt" + std::string(kMark) + dead + "-9005";
        write_file(folder.file(also_dead), "");
        const auto kept = names_in_folder();

        replace();
        EXPECT_EQ(read_file(path), "después");
        left.insert(also_dead);
        // Only the two drafts of the dead process went.
        EXPECT_EQ(without(kept, names_in_folder()), without(left, before));

        for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
            std::filesystem::remove_all(entry.path());
        }
    }
}

// Whether another holds the file locked: this process's lock on another opening of it waits for
// that one as another process's would.
bool locked_elsewhere(const std::string& path) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return false;
    const bool refused = ::flock(descriptor, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(descriptor);
    return refused;
}

// Tries the lock on the draft at each change that the writer makes to it, up to its rename.
class DraftLockWatch final : public DiskWatch {
public:
    void saw(const DiskChange& change) override {
        using Kind = DiskChange::Kind;
        if (change.kind == Kind::opened) draft = change.path;
        if (draft.empty() || change.kind == Kind::folder_synced) return;
        // Once renamed, what was locked is the file itself.
        const std::string locked = change.kind == Kind::renamed ? std::string(change.to) : draft;
        ++tried;
        if (!locked_elsewhere(locked)) unlocked.push_back(static_cast<int>(change.kind));
        if (change.kind == Kind::renamed) draft.clear();
    }

    std::string draft;
    int tried = 0;
    std::vector<int> unlocked;  // the kinds of the changes after which it was not

private:
    const DiskWatching watching_{*this};
};

// The draft is locked from its making until it has become the file, and the file is not once the
// writer has returned, so that a FileLock on it is taken.
TEST_F(FileTest, ADraftIsLockedUntilItIsPutInPlace) {
    for (const auto& replace : replacements) {
        write_file(path, "antes");
        {
            DraftLockWatch watch;
            replace();
            EXPECT_GE(watch.tried, 3);
            EXPECT_THAT(watch.unlocked, ElementsAre());
        }
        EXPECT_EQ(read_file(path), "después");
        EXPECT_FALSE(locked_elsewhere(path));
        EXPECT_NO_THROW(FileLock(path, FileLock::IfMissing::fail));
    }
}

// A draft whose process this one does not see run, under a dead process's number, is left while
// another holds it locked: its writer may run on another machine that shares the folder.
TEST_F(FileTest, AReplacementLeavesADraftThatAnotherHoldsLocked) {
    const pid_t gone = ::fork();
    ASSERT_GE(gone, 0);
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    const std::string dead = std::to_string(gone);
    const std::string held = path + kMark + dead + "-7";
    const std::string abandoned = path + kMark + dead + "-8";

    // The holder makes and locks its draft, says so and waits until the pipe closes.
    int ready[2];
    int done[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(done), 0);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        ::close(ready[0]);
        ::close(done[1]);
        const int draft = ::open(held.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
        const bool locked = draft >= 0 && ::write(draft, "a medias", 8) == 8 &&
                            ::flock(draft, LOCK_EX | LOCK_NB) == 0;
        char said = locked ? 'y' : 'n';
        if (::write(ready[1], &said, 1) != 1) ::_exit(1);
        while (::read(done[0], &said, 1) > 0) {
        }
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(done[0]);
    char said = 0;
    ASSERT_EQ(::read(ready[0], &said, 1), 1);
    ASSERT_EQ(said, 'y');

    for (const auto& replace : replacements) {
        write_file(abandoned, "a medias");
        replace();
        EXPECT_EQ(read_file(path), "después");
        EXPECT_FALSE(file_exists(abandoned));
        EXPECT_EQ(read_file(held), "a medias");
    }
    ::close(done[1]);
    ::close(ready[0]);
    int status = 0;
    ::waitpid(holder, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    // Let go, it is one that a dead process left.
    write_file(path, "otra vez");
    EXPECT_FALSE(file_exists(held));
}

// Makes the change once, the first time that a replacement reaches that moment, with the draft's
// path.
using DraftChangeAt = test::ChangeOnceAt<DraftMoment, at_draft_moment>;

// Another process's clean-up may take a draft away between its making and its lock: the
// replacement leaves it to that one and writes another. And a draft that looked dead may be put
// in place by its writer on another machine, and a new one made under its name, once the clean-up
// has locked the old one: the new one stays.
TEST_F(FileTest, AReplacementMindsWhatBecomesOfADraftsNameBetweenItsSteps) {
    const std::string abandoned = path + kMark + std::to_string(dead_process()) + "-1";
    for (const auto& replace : replacements) {
        write_file(path, "antes");
        {
            SCOPED_TRACE("taken away before it is locked");
            const DraftChangeAt change(DraftMoment::made, "", [](const std::string& draft) {
                std::filesystem::remove(draft);
            });
            EXPECT_NO_THROW(replace());
            ASSERT_TRUE(change.made());
            EXPECT_EQ(read_file(path), "después");
        }
        {
            SCOPED_TRACE("made anew once locked by the clean-up");
            write_file(abandoned, "a medias");
            const DraftChangeAt change(DraftMoment::locked_abandoned, "",
                                       [](const std::string& draft) {
                                           std::ofstream(draft + ".otro") << "suyo";
                                           std::filesystem::rename(draft + ".otro", draft);
                                       });
            replace();
            ASSERT_TRUE(change.made());
            EXPECT_EQ(read_file(abandoned), "suyo");
            std::filesystem::remove(abandoned);
        }
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
    }
}

// A draft under the number of a process that runs as another user is left, though this user may
// not signal that process. Run as root, the replacement is made by a child that has become nobody,
// beside the draft of a process of root's that waits; run as another user, the first process stands
// in for it when it is not this user's. A dead process's draft beside it shows that the clean-up
// ran.
TEST_F(FileTest, AReplacementLeavesTheDraftOfAProcessThatRunsAsAnotherUser) {
    const bool root = ::geteuid() == 0;
    struct stat first {};
    if (!root && (::stat("/proc/1", &first) != 0 || first.st_uid == ::geteuid())) {
        GTEST_SKIP() << "no process of another user runs here, and only root may make one";
    }
    int done[2];
    ASSERT_EQ(::pipe(done), 0);
    pid_t maker = 1;
    if (root) {
        maker = ::fork();
        ASSERT_GE(maker, 0);
        if (maker == 0) {
            ::close(done[1]);
            char said = 0;
            while (::read(done[0], &said, 1) > 0) {
            }
            ::_exit(0);
        }
    }
    ::close(done[0]);
    const std::string live = path + kMark + std::to_string(maker) + "-1";
    const std::string abandoned = path + kMark + std::to_string(dead_process()) + "-1";
    write_file(path, "antes");
    ::chmod(path.c_str(), 0666);
    ::chmod(folder.path().c_str(), 0777);

    for (const auto& replace : replacements) {
        write_file(live, "a medias");
        write_file(abandoned, "a medias");
        ::chmod(live.c_str(), 0644);
        ::chmod(abandoned.c_str(), 0644);
        if (root) {
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
                try {
                    replace();
                } catch (...) {
                    ::_exit(1);
                }
                ::_exit(0);
            }
            int status = 0;
            ::waitpid(child, &status, 0);
            ASSERT_TRUE(WIFEXITED(status));
            ASSERT_EQ(WEXITSTATUS(status), 0) << "1: not replaced; 2: could not become nobody";
        } else {
            replace();
        }
        EXPECT_EQ(read_file(path), "después");
        EXPECT_FALSE(file_exists(abandoned));
        EXPECT_EQ(read_file(live), "a medias");
    }
    ::close(done[1]);
    if (root) ::waitpid(maker, nullptr, 0);
}

// A lock file left by another user's run that died is only read, and so stops nobody. Run as
// root, the test checks it in a child that has become nobody, for whom permissions count.
TEST_F(FileTest, ALockFileThatAnotherUserLeftBehindStopsNoWriter) {
    write_file(path + ".lock", "");
    ::chmod((path + ".lock").c_str(), 0644);
    ::chmod(std::filesystem::path(path).parent_path().c_str(), 0777);
    const auto locks = [&] {
        try {
            const FileLock lock(path, FileLock::IfMissing::beside);
            return true;
        } catch (const Error&) {
            return false;
        }
    };
    if (::geteuid() != 0) {
        EXPECT_TRUE(locks());
        return;
    }
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const bool as_nobody = ::setgid(65534) == 0 && ::setuid(65534) == 0;
        ::_exit(as_nobody ? (locks() ? 0 : 1) : 2);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: refused; 2: could not become nobody";
}

TEST_F(FileTest, BackslashesSeparateFoldersAndDrivesDoNotExist) {
    create_folder(folder.path() + "\\DATOS\\");
    write_file(folder.path() + "\\DATOS\\A.TXT   ", "a");
    EXPECT_TRUE(std::filesystem::exists(folder.path() + "/DATOS/A.TXT"));
    EXPECT_FALSE(file_exists(folder.file("DATOS")));
    EXPECT_THAT([] { FileWriter("C:A.TXT", Mode::create); },
                ThrowsMessage<Error>(HasSubstr("C:A.TXT: la unidad no existe")));
    EXPECT_THAT([&] { read_lines(path); }, ThrowsMessage<Error>(HasSubstr(path)));
    EXPECT_THROW(read_lines(folder.path()), Error);
}

}  // namespace
}  // namespace rqau::os
