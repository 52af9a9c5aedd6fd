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

namespace rqau::os {
namespace {

using IfMissing = FileLock::IfMissing;
using Moment = FileLock::Moment;

// Makes the change once, the first time that a lock reaches that moment on that path.
class ChangeAt {
public:
    ChangeAt(Moment moment, std::string path, std::function<void()> change)
        : moment_(moment), path_(std::move(path)), change_(std::move(change)) {
        current_ = this;
        FileLock::at_moment = &reached;
    }
    ~ChangeAt() {
        FileLock::at_moment = nullptr;
        current_ = nullptr;
    }
    ChangeAt(const ChangeAt&) = delete;
    ChangeAt& operator=(const ChangeAt&) = delete;

    bool made() const { return made_; }

private:
    static void reached(Moment moment, const std::string& path) {
        ChangeAt& self = *current_;
        if (self.made_ || moment != self.moment_ || path != self.path_) return;
        self.made_ = true;
        self.change_();
    }

    static inline ChangeAt* current_ = nullptr;
    Moment moment_;
    std::string path_;
    std::function<void()> change_;
    bool made_ = false;
};

struct Race {
    const char* what;
    bool there_before;
    IfMissing if_missing;
    Moment moment;
    const char* at;                           // added to the file's path
    void (*change)(const std::string& path);  // of the file
};

void replace(const std::string& path) {
    write_file(path, "suyo");
}

void take_away(const std::string& path) {
    std::filesystem::remove(path);
}

// However the race goes, the lock that was taken keeps the next writer out.
TEST(FileLockTest, WhatAnotherWriterDoesMeanwhileLetsNoSecondWriterIn) {
    const Race races[] = {
        {"a writer that found the file missing too has put it in place", false, IfMissing::beside,
         Moment::locked_beside, "", replace},
        {"a replacement has taken the file's place", true, IfMissing::fail, Moment::opened, "",
         replace},
        {"the file has been taken away", true, IfMissing::beside, Moment::opened, "", take_away},
        {"the writer that held the lock file has let it go", false, IfMissing::beside,
         Moment::opened, ".lock", [](const std::string& path) { take_away(path + ".lock"); }},
    };
    for (const Race& race : races) {
        SCOPED_TRACE(race.what);
        const TemporaryFolder folder;
        const std::string path = folder.file("PAGOS.DAT");
        if (race.there_before) write_file(path, "antes");
        const ChangeAt change(race.moment, path + race.at, [&] { race.change(path); });
        {
            const FileLock lock(path, race.if_missing);
            ASSERT_TRUE(change.made());
            EXPECT_THROW(FileLock(path, IfMissing::beside), Error);
        }
        EXPECT_FALSE(std::filesystem::exists(path + ".lock"));
        EXPECT_NO_THROW(FileLock(path, IfMissing::beside));
    }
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
