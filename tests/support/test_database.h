// A fresh, empty database for one test, and ways to count and fail what is sent to it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/db/connection.h"
#include "platform/db/schema.h"
#include "platform/db/watch.h"

namespace rqau::test {

// An SQLite file, or a database on the server whose ODBC connection text is in RQAU_TEST_SERVER.
// It is copied from a template, and removed with this object.
class TestDatabase {
public:
    enum class Kind { as_configured, embedded };

    // With every table of the dictionary.
    explicit TestDatabase(Kind kind = Kind::as_configured);
    explicit TestDatabase(const db::Schemas& tables, Kind kind = Kind::as_configured);
    // An SQLite copy of the one that save() wrote there: cheaper than making the same rows again.
    explicit TestDatabase(const std::string& saved);
    ~TestDatabase();

    // Whether RQAU_TEST_SERVER is set.
    static bool server_configured();

    const std::string& owner() const;
    // The test's own connection. What it sends is counted, and can be failed, like any other's.
    db::Connection& connection();
    // Writes the database as it is now to a new SQLite file. Only the embedded one can, and only
    // while no other connection is in a unit of work.
    void save(const std::string& path);

    // Empties the table and makes its texts compare in any case, as SQL Server's usually do. Only
    // the embedded database can: skip the test when server_configured().
    void ignore_case_in(std::string_view table);

    // Each of the following replaces the one before, covers all connections and threads of this
    // process, and strikes once, with an Error whose driver text is kInjected.
    static constexpr std::string_view kInjected = "fallo provocado";

    // Fails the nth INSERT, UPDATE, DELETE or commit from now on, counting from 1.
    //
    //     for (int n = 1;; ++n) {
    //         database.fail_write(n);
    //         run();
    //         if (!database.failed()) break;
    //     }
    void fail_write(int nth);
    // Fails the nth statement that contains `text`, ignoring case, brackets and repeated blanks.
    // Tables send "SELECT * FROM T ...", "INSERT INTO T ...", "UPDATE T SET ...", "DELETE FROM T
    // ..."; units of work "BEGIN", "COMMIT" and "SYNC".
    void fail_statement(std::string_view text, int nth = 1);
    // Fails the nth action of that kind: any selection, lookup or count for a read. Catalog reads,
    // rollbacks, openings and identities fail only so.
    //
    //     database.fail_action(db::Action::savepoint, 2);
    void fail_action(db::Action kind, int nth);
    // Fails the nth write or commit, as fail_write() does, and then the first rollback on this
    // database after it: most often that of the unit which the failure left to undo. Rollbacks
    // come only after a failure, or where a run gives up.
    void fail_write_and_rollback(int nth);
    // Fails the nth action of that kind sent while a unit of work is open on this database, on any
    // of its connections (counted by counts_within_units()), and then the first rollback after it.
    void fail_within_unit_and_rollback(db::Action kind, int nth);
    void stop_failing();
    // Whether the failure last asked for has struck.
    bool failed() const;
    // Whether fail_write_and_rollback() has refused its rollback too.
    bool rollback_refused() const;
    // What it struck; none until then.
    struct Strike {
        db::Action kind;
        std::string statement;  // as sent
        int depth;              // of the units of work open on that connection
    };
    std::optional<Strike> strike() const;

    struct Counts {
        int reads = 0;
        int writes = 0;
        int begins = 0;
        int savepoints = 0;
        int releases = 0;
        int commits = 0;
        int syncs = 0;
        int catalog_reads = 0;
        int rollbacks = 0;
        int openings = 0;
        int identities = 0;
        int statements() const { return reads + writes; }
        int of(db::Action kind) const { return this->*counter(kind); }
        // The member that counts that kind.
        static int Counts::*counter(db::Action kind);
    };
    // What was sent since the database was made or reset_counts() was called.
    Counts counts() const;
    // Of those, what was sent while a unit of work was open on this database, on the connection
    // that sent it or on another.
    Counts counts_within_units() const;
    void reset_counts();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace rqau::test
