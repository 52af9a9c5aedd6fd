// What another writer may do to the path while a lock is being taken is done here at the one moment
// when it matters, so that each of the lock's checks is tried every time and not by chance.
#include "platform/os/file_lock.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "platform/os/error.h"
#include "platform/os/file.h"
#include "support/change_once_at.h"

namespace rqau::os {
namespace {

using IfMissing = FileLock::IfMissing;
using Moment = FileLock::Moment;

// Makes the change once, the first time that a lock reaches that moment on that path.
using ChangeAt = test::ChangeOnceAt<Moment, FileLock::at_moment>;

// When, around the lock's life, the other writer changes what stands at the path: before the lock
// is asked for, at one of the lock's own moments, while it is held, or once it has been let go.
enum class When { before, opened, locked_beside, held, after };

struct Race {
    const char* what;
    bool there_before;
    IfMissing if_missing;
    When when;
    const char* at;                           // added to the file's path, for the lock's moments
    void (*change)(const std::string& path);  // of the file
};

void replace(const std::string& path) {
    write_file(path, "suyo");
}

// As a program that asks for no lock writes it.
void write_in_place(const std::string& path) {
    FileWriter(path, FileWriter::Mode::append).write("suyo");
}

void take_away(const std::string& path) {
    std::filesystem::remove(path);
}

std::optional<Moment> moment_of(When when) {
    if (when == When::opened) return Moment::opened;
    if (when == When::locked_beside) return Moment::locked_beside;
    return std::nullopt;
}

// However the race goes, the lock that was taken keeps the next writer out, and once it is let go,
// lets the next one in. A program that asks for no lock is not held back, so a file that it
// replaces or takes away while the lock is held is no longer the one locked, and no row says
// otherwise.
TEST(FileLockTest, WhatAnotherWriterDoesMeanwhileLetsNoSecondWriterIn) {
    const Race races[] = {
        {"the file has been replaced before", true, IfMissing::fail, When::before, "", replace},
        {"the file has been taken away before", true, IfMissing::beside, When::before, "",
         take_away},
        {"a writer that found the file missing too has put it in place", false, IfMissing::beside,
         When::locked_beside, "", replace},
        {"a writer that asks for no lock has made the file", false, IfMissing::beside,
         When::locked_beside, "", write_in_place},
        {"a replacement has taken the file's place", true, IfMissing::fail, When::opened, "",
         replace},
        {"the file has been taken away", true, IfMissing::beside, When::opened, "", take_away},
        {"the writer that held the lock file has let it go", false, IfMissing::beside, When::opened,
         ".lock", [](const std::string& path) { take_away(path + ".lock"); }},
        {"the file is written in place while it is locked", true, IfMissing::fail, When::held, "",
         write_in_place},
        {"the file has been replaced once let go", true, IfMissing::fail, When::after, "", replace},
        {"the file has been taken away once let go", true, IfMissing::beside, When::after, "",
         take_away},
    };
    for (const Race& race : races) {
        SCOPED_TRACE(race.what);
        const TemporaryFolder folder;
        const std::string path = folder.file("PAGOS.DAT");
        if (race.there_before) write_file(path, "antes");
        if (race.when == When::before) race.change(path);
        std::optional<ChangeAt> change;
        if (const auto moment = moment_of(race.when)) {
            change.emplace(*moment, path + race.at, [&] { race.change(path); });
        }
        {
            const FileLock lock(path, race.if_missing);
            if (change) {
                ASSERT_TRUE(change->made());
            }
            if (race.when == When::held) race.change(path);
            EXPECT_THROW(FileLock(path, IfMissing::beside), Error);
            EXPECT_THROW(FileLock(path, race.if_missing), Error);
        }
        if (race.when == When::after) race.change(path);
        EXPECT_FALSE(std::filesystem::exists(path + ".lock"));
        EXPECT_NO_THROW(FileLock(path, IfMissing::beside));
    }
}

// A writer that comes while the lock file is let go finds either the one still locked, and is
// refused, or none, and makes a new one: never one that is no longer locked under its name.
TEST(FileLockTest, ALockFileLetGoLetsInOneWriterAtATime) {
    const TemporaryFolder folder;
    const std::string path = folder.file("PAGOS.DAT");
    std::optional<FileLock> newcomer;
    {
        const ChangeAt change(Moment::let_go_beside, path + ".lock",
                              [&] { newcomer.emplace(path, IfMissing::beside); });
        { const FileLock lock(path, IfMissing::beside); }
        ASSERT_TRUE(change.made());
    }
    ASSERT_TRUE(newcomer.has_value());
    EXPECT_THROW(FileLock(path, IfMissing::beside), Error);
    newcomer.reset();
    EXPECT_FALSE(std::filesystem::exists(path + ".lock"));
    EXPECT_NO_THROW(FileLock(path, IfMissing::beside));
}

// A network file system takes a lock only on a file open for writing, so the lock file is, where
// this user may write it.
TEST(FileLockTest, HoldsTheLockFileOpenForWriting) {
    const TemporaryFolder folder;
    const std::string path = folder.file("PAGOS.DAT");
    std::optional<int> access;
    const ChangeAt look(Moment::locked_beside, path, [&] {
        for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
            std::error_code error;
            if (std::filesystem::read_symlink(entry.path(), error) != path + ".lock") continue;
            std::ifstream info("/proc/self/fdinfo/" + entry.path().filename().string());
            for (std::string line; std::getline(info, line);)
                if (line.starts_with("flags:"))
                    access = std::stoi(line.substr(6), nullptr, 8) & O_ACCMODE;
        }
    });
    const FileLock lock(path, IfMissing::beside);
    ASSERT_TRUE(look.made());
    EXPECT_EQ(access, O_RDWR);
}

}  // namespace
}  // namespace rqau::os
