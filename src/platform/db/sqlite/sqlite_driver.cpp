// The embedded driver: one SQLite file a database.
#include <fmt/core.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/db/driver.h"
#include "platform/db/error.h"
#include "platform/db/names.h"
#include "platform/db/spool.h"
#include "platform/db/sqlite/functions.h"
#include "platform/os/company_files.h"
#include "platform/os/file_system.h"

namespace rqau::db {
namespace {

Cause cause_of(int code, std::string_view message) {
    // These need the extended code. The mask below keeps only the primary one, and would turn 2067
    // (unique) and 1555 (primary key) both into 19, the same as a failed CHECK.
    if (code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY) {
        return Cause::duplicate_key;
    }
    switch (code & 0xFF) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return Cause::locked;
        case SQLITE_READONLY:
            return Cause::read_only;
        case SQLITE_FULL:
            return Cause::full;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return Cause::damaged;
        case SQLITE_PERM:
        case SQLITE_CANTOPEN:
            return Cause::denied;
        default:
            // SQLite reports a missing table or column with its general error code, so only the
            // message tells it from other errors in a statement.
            const bool lacking = message.starts_with("no such table") ||
                                 message.starts_with("no such column") ||
                                 contains(message, "has no column named");
            return lacking ? Cause::structure : Cause::refused;
    }
}

// After these the connection's own account of its locks on the shared memory (the log's index)
// may differ from the kernel's, and it then waits on itself at every unit: SQLite mends that only
// when the connection is closed.
bool leaves_locks_unsure(int code) {
    switch (code) {
        case SQLITE_PROTOCOL:
        case SQLITE_IOERR_SHMOPEN:
        case SQLITE_IOERR_SHMSIZE:
        case SQLITE_IOERR_SHMLOCK:
        case SQLITE_IOERR_SHMMAP:
            return true;
        default:
            return false;
    }
}

// From 3.38 to 3.41 a join may sift its texts by their length before it compares them, and so lose
// the rows that differ only in trailing blanks.
void disable_bloom_filters(sqlite3* database) {
    constexpr unsigned kBloomFilter = 0x00080000;
    // The library that is running counts, not the header we were built with. Its number is major *
    // 1000000 + minor * 1000 + patch, so 3.38.0 is 3038000.
    const int version = sqlite3_libversion_number();
    if (version < 3'038'000 || version >= 3'042'000) return;
    sqlite3_test_control(SQLITE_TESTCTRL_OPTIMIZATIONS, database, kBloomFilter);
}

// One connection to one file. It must stay at its address while it lives: the busy handler is
// registered with `this`, and each statement keeps a reference to it.
class SqliteDriver final : public Driver {
public:
    SqliteDriver(const std::string& path, int lock_timeout_ms, const Opening& opening);

    const Dialect& dialect() const override { return sqlite_dialect(); }
    std::unique_ptr<Statement> prepare(const std::string& sql,
                                       const std::vector<Type>& result_types) override;
    // Also holds for a wait already under way, since the busy handler reads the limit afresh at
    // each attempt.
    void set_lock_timeout(int milliseconds) override { lock_timeout_ms_ = milliseconds; }
    bool in_transaction() override { return sqlite3_get_autocommit(handle()) == 0; }
    bool spent() const override { return spent_; }
    void sync() override;
    std::string identity() override { return identity_; }

    sqlite3* handle() const { return handle_.get(); }
    // Throws the handle's latest error.
    [[noreturn]] void fail() const {
        fail(sqlite3_extended_errcode(handle()), sqlite3_errmsg(handle()));
    }

private:
    [[noreturn]] void fail(int code, std::string message) const;
    static int wait_for_lock(void* driver, int attempts);

    std::string path_;
    std::string identity_;
    int lock_timeout_ms_;
    std::chrono::steady_clock::time_point waiting_since_;
    // Once set it stays set. It is mutable because fail(), which is const, sets it.
    mutable bool spent_ = false;
    // With close_v2, a connection that still has statements is closed only when the last of them
    // is finalized, so a statement may be destroyed after its driver.
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> handle_{nullptr, sqlite3_close_v2};
};

// One prepared statement that can be run many times. A run reads its whole result before it
// returns, so nothing it hands out depends on the statement's later state.
class SqliteStatement final : public Statement {
public:
    SqliteStatement(SqliteDriver& driver, const std::string& sql, std::vector<Type> result_types)
        : driver_(driver), known_types_(std::move(result_types)) {
        const char* rest = nullptr;
        if (sqlite3_prepare_v3(driver.handle(), sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT,
                               &statement_, &rest) != SQLITE_OK) {
            driver.fail();
        }
        // The statement is null when the text holds nothing but blanks or comments. `rest` points
        // just past the first statement: "DELETE FROM T;" leaves nothing there, while a second
        // statement after the semicolon is refused instead of being silently left out.
        if (!statement_ ||
            std::string_view(rest).find_first_not_of(" ;\r\n") != std::string_view::npos) {
            // The destructor does not run for an object whose constructor throws.
            sqlite3_finalize(statement_);
            throw Error(Cause::refused, "Cada envío debe tener una sentencia");
        }
    }
    ~SqliteStatement() override { sqlite3_finalize(statement_); }

    Outcome run(const Values& parameters) override {
        // Resets on each way out, a throw included. Without it the statement would keep its read
        // lock, and SQLite would refuse to bind new parameters in the next run.
        const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> reset(statement_,
                                                                          sqlite3_reset);
        for (std::size_t i = 0; i < parameters.size(); ++i) {
            if (bind(static_cast<int>(i) + 1, parameters[i]) != SQLITE_OK) driver_.fail();
        }
        Outcome outcome;
        if (step()) outcome.rows = read_rows();
        // Both figures belong to the connection and keep their values from the last write, so
        // after a mere read they would tell of some earlier statement.
        if (!sqlite3_stmt_readonly(statement_)) {
            outcome.affected = sqlite3_changes(driver_.handle());
            outcome.generated = sqlite3_last_insert_rowid(driver_.handle());
        }
        return outcome;
    }

private:
    bool step() {
        const int code = sqlite3_step(statement_);
        if (code != SQLITE_ROW && code != SQLITE_DONE) driver_.fail();
        return code == SQLITE_ROW;
    }

    int bind(int position, const Value& value) {
        if (value.is_text()) {
            // No copy is made: the caller's parameters outlive the steps of this run.
            return sqlite3_bind_text(statement_, position, value.view().data(),
                                     static_cast<int>(value.view().size()), SQLITE_STATIC);
        }
        if (value.kind() == Value::Kind::integer) {
            return sqlite3_bind_int64(statement_, position, value.integer());
        }
        if (value.is_number()) return sqlite3_bind_double(statement_, position, value.number());
        // Texts and numbers have already left by now, so a zero does not come here and only a
        // blank value of another kind is stored as NULL.
        if (value.blank()) return sqlite3_bind_null(statement_, position);
        const DateTime moment = value.date_time();
        const std::string iso = moment.time <= time_of_day(0, 0) ? moment.date.iso() : moment.iso();
        // This text dies on return, so SQLite must take a copy, unlike the caller's texts above.
        return sqlite3_bind_text(statement_, position, iso.c_str(), -1, SQLITE_TRANSIENT);
    }

    Result read_rows() {
        // Comes after the first step and not before it, because it is that step that may prepare
        // the statement anew and so change its columns.
        describe_columns();
        auto rows = std::make_unique<Spool>();
        Values row;
        // The first row is already waiting when this is called, so the loop reads before it steps.
        do {
            row.clear();
            row.reserve(types_.size());
            for (std::size_t i = 0; i < types_.size(); ++i) {
                row.push_back(
                    read(sqlite3_column_value(statement_, static_cast<int>(i)), types_[i]));
            }
            rows->push(row);
        } while (step());
        rows->finish();
        return {names_, std::move(rows)};
    }

    // Again whenever SQLite has prepared the statement anew, as it does after another client's DDL.
    void describe_columns() {
        // The last argument, 0, leaves the counter as it is, so that it can be compared with the
        // one noted last time.
        const int version = sqlite3_stmt_status(statement_, SQLITE_STMTSTATUS_REPREPARE, 0);
        if (names_ && version == described_version_) return;
        described_version_ = version;
        std::vector<std::string> names;
        types_ = known_types_;
        // The known types cover only the first columns. With two known types and three columns,
        // the third begins as `other`. A declared type from the table then takes the place of
        // either; SQLite has none for an expression.
        types_.resize(sqlite3_column_count(statement_), Type::other);
        for (int i = 0; i < static_cast<int>(types_.size()); ++i) {
            names.push_back(folded(sqlite3_column_name(statement_, i)));
            if (const char* type = sqlite3_column_decltype(statement_, i))
                types_[i] = type_named(type);
        }
        // A new list rather than a change to the old one, which results already handed out may
        // still share.
        names_ = std::make_shared<const std::vector<std::string>>(std::move(names));
    }

    // Goes by how this one value is stored, since SQLite lets a column hold values of several
    // kinds. The column's type matters only for texts, where it decides how they are read.
    static Value read(sqlite3_value* value, Type type) {
        switch (sqlite3_value_type(value)) {
            case SQLITE_NULL:
                return {};
            case SQLITE_INTEGER:
                return sqlite3_value_int64(value);
            case SQLITE_FLOAT:
                return sqlite3_value_double(value);
            case SQLITE_BLOB: {
                const auto* bytes = static_cast<const unsigned char*>(sqlite3_value_blob(value));
                // Two digits a byte, so 0A FF becomes "0AFF", the form that unhex(?) turns back
                // into bytes when it is written.
                std::string hex;
                for (int i = 0; i < sqlite3_value_bytes(value); ++i)
                    hex += fmt::format("{:02X}", bytes[i]);
                return hex;
            }
            default:
                const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
                return from_text({text, static_cast<std::size_t>(sqlite3_value_bytes(value))},
                                 type);
        }
    }

    SqliteDriver& driver_;
    sqlite3_stmt* statement_ = nullptr;
    std::vector<Type> known_types_;
    std::vector<Type> types_;
    Names names_;
    int described_version_ = 0;
};

SqliteDriver::SqliteDriver(const std::string& path, int lock_timeout_ms, const Opening& opening)
    : path_(path), lock_timeout_ms_(lock_timeout_ms) {
    struct stat file {};
    // SQLite would report a missing file and a forbidden one alike, as one it cannot open; errno
    // tells them apart.
    if (stat(path.c_str(), &file) != 0) {
        throw Error(errno == EACCES ? Cause::denied : Cause::missing, path);
    }
    // Device and inode stay the same whatever path or link leads to the file, so two names of one
    // file have one identity.
    identity_ = fmt::format("file {} {}", file.st_dev, file.st_ino);
    try {
        os::refuse_network_file_system(path);  // before SQLite makes anything beside the file
    } catch (const os::Error& error) {
        throw Error(error.code() == EREMOTE ? Cause::denied : Cause::refused, error.what());
    }
    // SQLite relies on POSIX locks, and a process loses those it has on a file as soon as it
    // closes any descriptor of that file.
    os::guard_database(path);  // nothing else in the process may open it now

    sqlite3* opened = nullptr;
    // Without SQLITE_OPEN_CREATE a file that has vanished since the check is not made anew.
    // NOMUTEX leaves out the connection's own locking, so two threads must not use it at once.
    const int code = sqlite3_open_v2(path.c_str(), &opened,
                                     SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    // Kept before the code is looked at: a failed opening usually still gives a handle, which
    // holds the error message and has to be closed.
    handle_.reset(opened);
    if (code != SQLITE_OK) fail();
    sqlite3_busy_handler(opened, wait_for_lock, this);
    // A name in double quotes that matches no column now fails, where SQLite would otherwise take
    // it for a text. The failure then reaches the caller as Cause::structure.
    sqlite3_db_config(opened, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    add_sqlite_functions(opened);
    disable_bloom_filters(opened);

    // Shows `opening` each statement before it is run. The busy handler and the functions are
    // already in place by then.
    const auto run = [&](const char* sql) {
        opening(sql);
        return prepare(sql, {})->run({}).rows.all();
    };
    // With a write-ahead log, a commit that is not yet synced can be lost but not torn.
    if (run("PRAGMA journal_mode").at(0)[0] == "wal") run("PRAGMA synchronous = NORMAL");
    // A negative size counts KiB and not pages, so this is about 16 MB whatever the page size.
    run("PRAGMA cache_size = -16000");
}

std::unique_ptr<Statement> SqliteDriver::prepare(const std::string& sql,
                                                 const std::vector<Type>& result_types) {
    return std::make_unique<SqliteStatement>(*this, sql, result_types);
}

// Commits wait in the write-ahead log; those that have left it were synced on the way.
void SqliteDriver::sync() {
    // Stays null, or without methods, when no journal or log is open; there is then nothing to
    // sync.
    sqlite3_file* log = nullptr;
    sqlite3_file_control(handle(), "main", SQLITE_FCNTL_JOURNAL_POINTER, &log);
    if (!log || !log->pMethods) return;
    const int code = log->pMethods->xSync(log, SQLITE_SYNC_FULL);
    // The file was called directly, so the connection has not recorded this error and the code has
    // to be passed on.
    if (code != SQLITE_OK) fail(code, sqlite3_errstr(code));
}

void SqliteDriver::fail(int code, std::string message) const {
    const Cause cause = cause_of(code, message);
    spent_ = spent_ || leaves_locks_unsure(code);
    const int primary = code & 0xFF;
    // Errors in the statement or its data speak for themselves; for the others, such as a full
    // disk or a damaged file, it helps to know which file.
    if (primary != SQLITE_ERROR && primary != SQLITE_CONSTRAINT) message += " (" + path_ + ")";
    throw Error(cause, message);
}

// SQLite's own handler backs off for so long that a run of short units starves other writers.
int SqliteDriver::wait_for_lock(void* driver, int attempts) {
    auto& self = *static_cast<SqliteDriver*>(driver);
    const auto now = std::chrono::steady_clock::now();
    // SQLite counts attempts from 0 for each new wait, which starts the clock again.
    if (attempts == 0) self.waiting_since_ = now;
    // Returning 0 gives up, and the statement fails as busy, which becomes Cause::locked. A limit
    // of 0 ms gives up at the first call, as no time has passed and 0 >= 0.
    if (now - self.waiting_since_ >= std::chrono::milliseconds(self.lock_timeout_ms_)) return 0;
    std::this_thread::sleep_for(std::chrono::microseconds(500));
    return 1;
}

}  // namespace

std::unique_ptr<Driver> open_sqlite(const std::string& path, int lock_timeout_ms,
                                    const Opening& opening) {
    return std::make_unique<SqliteDriver>(path, lock_timeout_ms, opening);
}

}  // namespace rqau::db
