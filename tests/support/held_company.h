// A company's database in WAL mode, with a read in progress in a connection of this process, as the
// menu holds it while a window is open, and guarded as the program guards it.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <initializer_list>
#include <set>
#include <string>
#include <utility>

#include "platform/os/company_files.h"
#include "support/company_aliases.h"
#include "support/process_locks.h"

namespace rqau::test {

class HeldCompany {
public:
    explicit HeldCompany(std::string path) : path_(std::move(path)) {
        run({"PRAGMA journal_mode = WAL", "CREATE TABLE EMP (EMPLEADO TEXT)",
             "INSERT INTO EMP VALUES ('100')"});
        sqlite3_close(std::exchange(database_, nullptr));  // whole in its file
        bytes_ = bytes_seen_by_another_program(path_);
        run({"BEGIN", "SELECT COUNT(*) FROM EMP"});
        os::guard_database(path_);
        locks_ = process_locks();
    }
    ~HeldCompany() { let_go(); }
    HeldCompany(const HeldCompany&) = delete;
    HeldCompany& operator=(const HeldCompany&) = delete;

    const std::string& path() const { return path_; }
    // What the process held once the read had begun: some, or the test shows nothing.
    const std::set<std::string>& locks() const { return locks_; }

    // Ends the read and closes the connection; the database must then be byte for byte as it was,
    // to another program.
    void let_go() {
        if (database_ == nullptr) return;
        sqlite3_exec(database_, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(std::exchange(database_, nullptr));
        EXPECT_EQ(bytes_seen_by_another_program(path_), bytes_) << path_;
    }

private:
    void run(std::initializer_list<const char*> statements) {
        if (database_ == nullptr) {
            ASSERT_EQ(sqlite3_open(path_.c_str(), &database_), SQLITE_OK);
        }
        for (const char* statement : statements) {
            ASSERT_EQ(sqlite3_exec(database_, statement, nullptr, nullptr, nullptr), SQLITE_OK)
                << statement;
        }
    }

    std::string path_;
    sqlite3* database_ = nullptr;
    std::string bytes_;
    std::set<std::string> locks_;
};

}  // namespace rqau::test
