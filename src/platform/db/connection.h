// One thread's line to one database, and units of work on it.
//
// Statements are written in SQL Server's SQL, one a send, with literals or with `?` for bound
// values; the connection translates for other databases. Everywhere, as on SQL Server:
//  - trailing blanks never count in a comparison, and leading blanks do;
//  - `+` joins texts, and a fixed-width column enters the join padded to its width, so the text
//    that it is compared with must be built from padded parts too: tipo.padded() + clase;
//  - '20250307', '2025/03/07' and '2025-03-07' are dates beside a date column; a blank date
//    is NULL;
//  - a value too long for its column fails; NULLs come first in an order.
// Rows that a statement leaves unordered come in the order of their table's main key, or else as
// they were added (on SQL Server itself, as it pleases).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/db/catalog.h"
#include "platform/db/error.h"
#include "platform/db/result.h"

namespace rqau::db {

class Channel;

// Not for two threads at once. Every operation throws Error when it fails; a failed statement
// changes nothing and leaves an open unit of work usable, unless the database itself dropped the
// unit, in which case everything up to its end fails too.
class Connection {
public:
    // Does not touch the database yet: the first use opens it. For owners see owner.h.
    explicit Connection(std::string owner);
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection();

    // May hold a password: show it through mask_password().
    const std::string& owner() const;
    // Opens now, if it is not open. Never creates or alters a database.
    void open();

    // Answers the number of rows affected.
    int execute(std::string_view sql, const Values& bound = {});
    [[nodiscard]] Result query(std::string_view sql, const Values& bound = {});
    // The first field of the first row; NULL if there is none.
    [[nodiscard]] Value scalar(std::string_view sql, const Values& bound = {});
    // The same as a whole number; 0 for NULL.
    [[nodiscard]] int count(std::string_view sql, const Values& bound = {});

    Catalog& catalog();

    bool in_unit() const;
    // Whether it fails at once from now on. A failure that leaves an SQLite connection unable to go
    // on (a fault in its locks) closes it, and its next use opens it again; but when that opening
    // fails, or finds another file at the path, every later use fails with the reason.
    bool given_up() const;
    // Returns once all that this connection committed is on disk. Free if there is nothing new.
    void sync();
    // Whether both reach one database, however their owners are spelt. Opens both.
    bool same_database(Connection& other);

    // The machinery beneath, for this folder only.
    Channel& channel() { return *channel_; }

private:
    std::unique_ptr<Channel> channel_;
};

// All or nothing: what is not committed when it leaves scope is rolled back. Units nest; an inner
// one can be rolled back alone, and its commit holds only if the outermost commits.
class UnitOfWork {
public:
    // Begins, waiting for another client's lock for `wait_ms` (0: the usual time-out).
    explicit UnitOfWork(Connection& connection, int wait_ms = 0);
    UnitOfWork(const UnitOfWork&) = delete;
    UnitOfWork& operator=(const UnitOfWork&) = delete;
    ~UnitOfWork() { rollback(); }

    // Survives the end of the process; a power cut only after the connection's next sync().
    void commit();
    // Commits and syncs: for work that another database or a file is about to rely on.
    void commit_durably();
    // Does nothing once the unit has ended.
    void rollback() noexcept;

private:
    Channel& channel_;
    int depth_;  // 0 once ended
};

// How long connections opened from now on wait for another client's lock; 10 seconds at first.
// Answers the previous time-out.
int set_lock_timeout(int milliseconds);

}  // namespace rqau::db
