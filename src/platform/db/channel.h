// The machinery of a connection: its driver, its prepared statements and its open units of work.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/db/driver.h"
#include "platform/db/error.h"
#include "platform/db/sql/translator.h"
#include "platform/db/watch.h"

namespace rqau::db {

class Channel {
public:
    Channel(Connection& connection, std::string owner);

    const std::string& owner() const { return owner_; }
    Catalog& catalog();
    // Opens the database if need be: at first, and after the connection was lost or left unable to
    // go on. Once such a connection cannot be opened again whole, on the same file, every use fails
    // at once with the reason.
    Driver& driver();
    // Whether that has happened.
    bool given_up() const { return !given_up_.empty(); }
    const Dialect& dialect() { return driver().dialect(); }
    // Equal for two channels exactly when they reach one database. Opens the database if need be.
    std::string identity();

    // Sends a statement in SQL Server's SQL. With a `carrier`, a selection brings what identifies
    // its rows, and an INSERT tells the number that it generated.
    Outcome send(std::string_view sql, Values bound, const TableInfo* carrier = nullptr);
    // Runs a statement in the database's own SQL, unseen by any Watch.
    Result ask(std::string_view sql, const Values& bound = {});
    // The same for a question about the database's own tables, which a Watch sees as a catalog
    // read.
    Result ask_catalog(std::string_view sql, const Values& bound = {});

    // How many units of work are open.
    int depth() const { return depth_; }
    void begin(int wait_ms);
    // Commits the innermost unit. If that fails, the unit is still to be rolled back.
    void commit();
    // Rolls back the unit at that depth, and any inside it. Should the database refuse, the
    // connection is dropped, which undoes every open unit; until the outermost has been rolled back
    // too, whatever is sent fails.
    void rollback(int depth) noexcept;
    void sync();

private:
    struct Prepared {
        std::unique_ptr<Statement> statement;
        std::vector<sql::Slot> slots;
        Action action = Action::read;
    };
    struct Hash : std::hash<std::string_view> {
        using is_transparent = void;
    };
    using Cache = std::unordered_map<std::string, Prepared, Hash, std::equal_to<>>;

    Outcome run(std::string_view sql, Values& values, const TableInfo* carrier);
    Outcome run_as_written(std::string_view sql, const Values& values);
    Prepared prepare(std::string_view shape, Action action, const TableInfo* carrier);
    void savepoint(std::string_view verb, int depth);
    void note_failure(const Error& error);
    void open();
    void give_up(Cause cause, std::string why);
    void hang_up() noexcept;
    void forget_statements();

    std::string owner_;
    Catalog catalog_;
    int lock_timeout_ = 0;
    std::unique_ptr<Driver> driver_;
    Cache sent_;
    Cache carried_;
    Cache asked_;
    unsigned definitions_seen_ = 0;
    int depth_ = 0;
    bool unit_dropped_ = false;  // by the database, while units are still open here
    bool disconnected_ = false;
    bool unsynced_ = false;
    // Of a connection that a failure left unable to go on; blank when there is none to open again.
    std::string reopen_as_;
    bool untried_ = false;  // opened again, and nothing has yet succeeded on it
    Cause given_up_cause_ = Cause::refused;
    std::string given_up_;
};

}  // namespace rqau::db
