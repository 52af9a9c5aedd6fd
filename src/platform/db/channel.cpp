#include "platform/db/channel.h"

#include <fmt/core.h>

#include <atomic>

#include "platform/db/connection.h"
#include "platform/db/names.h"
#include "platform/db/owner.h"
#include "platform/db/sql/lexer.h"

namespace rqau::db {
namespace {

constexpr std::size_t kStatementsKept = 600;

std::atomic<int> default_lock_timeout = 10'000;

// Counts the DDL that this process has sent, on any connection.
std::atomic<unsigned> definitions_sent = 0;

Error dropped_unit() {
    return {Cause::refused, "La base de datos deshizo la transacción tras un error anterior"};
}

bool is_insert(std::string_view sql) {
    return sql::first_word(sql) == "INSERT";
}

}  // namespace

int set_lock_timeout(int milliseconds) {
    return default_lock_timeout.exchange(milliseconds);
}

Channel::Channel(Connection& connection, std::string owner)
    : owner_(std::move(owner)), catalog_(connection) {}

Catalog& Channel::catalog() {
    if (const unsigned sent = definitions_sent; sent != definitions_seen_) {
        definitions_seen_ = sent;
        forget_statements();
        catalog_.forget();
    }
    return catalog_;
}

Driver& Channel::driver() {
    if (given_up()) throw Error(given_up_cause_, given_up_);
    if (unit_dropped_) throw dropped_unit();
    if (disconnected_) {
        hang_up();
        disconnected_ = false;
    }
    if (!driver_) open();
    return *driver_;
}

// A connection that could not go on is opened again only on the same file, and only once until
// something succeeds on it: else every unit would wait for a fault that is still there.
void Channel::open() {
    if (is_blank(owner_)) throw Error(Cause::missing, "No se ha indicado la base de datos");
    lock_timeout_ = default_lock_timeout;
    const Opening opening = [this](std::string_view sql) {
        Watch::notify(owner_, Action::opening, sql, depth_, this);
    };
    if (reopen_as_.empty()) {
        driver_ = (is_server(owner_) ? open_odbc : open_sqlite)(owner_, lock_timeout_, opening);
        return;
    }
    try {
        driver_ = open_sqlite(owner_, lock_timeout_, opening);
    } catch (const Error& error) {
        give_up(error.cause(),
                "No se pudo abrir de nuevo la base de datos tras un fallo de sus bloqueos: " +
                    error.driver_text());
        throw Error(given_up_cause_, given_up_);
    }
    if (driver_->identity() != reopen_as_) {
        driver_.reset();
        give_up(Cause::refused, "El archivo " + owner_ +
                                    " ya no es la base de datos que estaba abierta, y no se abre "
                                    "de nuevo");
        throw Error(given_up_cause_, given_up_);
    }
    reopen_as_.clear();
    untried_ = true;
}

void Channel::give_up(Cause cause, std::string why) {
    given_up_cause_ = cause;
    given_up_ = std::move(why);
}

// Whatever the connection committed is put on disk first, where it may be the last chance.
void Channel::hang_up() noexcept {
    if (driver_ && driver_->spent() && unsynced_) {
        try {
            driver_->sync();
            unsynced_ = false;
        } catch (const Error&) {
            // The next connection's sync() still reaches the same log, or fails the run.
        }
    }
    forget_statements();
    driver_.reset();
}

std::string Channel::identity() {
    try {
        Driver& open = driver();
        Watch::notify(owner_, Action::identity, "IDENTITY", depth_, this);
        return open.identity();
    } catch (const Error& error) {
        note_failure(error);
        if (given_up()) throw Error(given_up_cause_, given_up_);
        throw;
    }
}

Outcome Channel::send(std::string_view sql, Values bound, const TableInfo* carrier) {
    try {
        Outcome outcome = run(sql, bound, carrier);
        untried_ = false;
        return outcome;
    } catch (const Error& error) {
        note_failure(error);
        const bool gave_up = given_up();
        throw Error(gave_up ? given_up_cause_ : error.cause(),
                    gave_up ? given_up_ : error.driver_text(),
                    carrier ? carrier->name : error.table(), std::string(sql));
    }
}

// Statements that differ only in their literals have one shape, which is prepared once.
Outcome Channel::run(std::string_view sql, Values& values, const TableInfo* carrier) {
    const Phrases* phrases = dialect().phrases();
    catalog();  // drops what is out of date
    Cache& cache = carrier ? carried_ : sent_;
    auto entry = cache.find(sql);
    if (entry == cache.end()) {
        const std::string verb = sql::first_word(sql);
        const Action action = verb == "SELECT" ? Action::read : Action::write;
        if (action == Action::write && verb != "INSERT" && verb != "UPDATE" && verb != "DELETE") {
            return run_as_written(sql, values);
        }
        if (!phrases) sql::require_one_statement(sql);
        std::string shape = phrases ? sql::lift_literals(sql, values) : std::string(sql);
        entry = cache.find(shape);
        if (entry == cache.end()) {
            if (cache.size() >= kStatementsKept) cache.clear();
            Prepared prepared = prepare(shape, action, carrier);
            entry = cache.emplace(std::move(shape), std::move(prepared)).first;
        }
    }
    Prepared& prepared = entry->second;
    if (phrases) sql::adapt(values, prepared.slots, *phrases);
    Watch::notify(owner_, prepared.action, sql, depth_, this);
    unsynced_ |= prepared.action == Action::write;
    return prepared.statement->run(values);
}

// Anything but the four plain verbs: DDL, which outdates what we know, or a stored procedure.
Outcome Channel::run_as_written(std::string_view sql, const Values& values) {
    const std::string verb = sql::first_word(sql);
    if (verb != "CREATE") sql::require_one_statement(sql);  // a trigger has a body
    const bool procedure = verb == "EXECUTE" || verb == "EXEC";
    if (procedure && dialect().phrases()) {
        throw Error(Cause::refused, "Solo SQL Server ejecuta procedimientos almacenados");
    }
    Watch::notify(owner_, Action::write, sql, depth_, this);
    unsynced_ = true;
    Outcome outcome = driver().prepare(std::string(sql), {})->run(values);
    if (!procedure) ++definitions_sent;
    return outcome;
}

Channel::Prepared Channel::prepare(std::string_view shape, Action action,
                                   const TableInfo* carrier) {
    sql::Translation translation{.sql = std::string(shape)};
    if (const Phrases* phrases = dialect().phrases()) {
        translation = sql::translate(shape, catalog_, *phrases, carrier != nullptr);
    }
    if (carrier && is_insert(shape)) {
        const ColumnInfo* numbered = carrier->numbered();
        const std::string column = numbered ? delimited(numbered->spelling) : carrier->row_id;
        if (!column.empty()) translation.sql += phrase(dialect().words().returning, column);
    }
    return {driver().prepare(translation.sql, translation.result_types),
            std::move(translation.slots), action};
}

Result Channel::ask(std::string_view sql, const Values& bound) {
    try {
        Driver& open = driver();
        auto entry = asked_.find(sql);
        if (entry == asked_.end()) {
            entry = asked_.emplace(sql, Prepared{open.prepare(std::string(sql), {})}).first;
        }
        Result rows = entry->second.statement->run(bound).rows;
        untried_ = false;
        return rows;
    } catch (const Error& error) {
        note_failure(error);
        if (given_up()) throw Error(given_up_cause_, given_up_);
        throw;
    }
}

Result Channel::ask_catalog(std::string_view sql, const Values& bound) {
    Watch::notify(owner_, Action::catalog, sql, depth_, this);
    return ask(sql, bound);
}

void Channel::begin(int wait_ms) {
    if (depth_ > 0) {
        Watch::notify(owner_, Action::savepoint, "SAVEPOINT", depth_, this);
        savepoint(dialect().words().savepoint, depth_ + 1);
    } else {
        Watch::notify(owner_, Action::begin, "BEGIN", depth_, this);
        const bool own_wait = wait_ms > 0 && dialect().words().begin_locks;
        if (own_wait) driver().set_lock_timeout(wait_ms);
        const auto restore = [&] {
            if (own_wait) driver_->set_lock_timeout(lock_timeout_);
        };
        try {
            ask(dialect().words().begin);
        } catch (const Error&) {
            restore();
            throw;
        }
        restore();
    }
    ++depth_;
}

void Channel::commit() {
    if (depth_ > 1) {
        Watch::notify(owner_, Action::release, "RELEASE", depth_, this);
        savepoint(dialect().words().release, depth_);
    } else {
        Watch::notify(owner_, Action::commit, "COMMIT", depth_, this);
        ask("COMMIT");
    }
    --depth_;
}

void Channel::rollback(int depth) noexcept {
    if (depth > depth_) return;
    try {
        Watch::notify(owner_, Action::rollback, depth > 1 ? "ROLLBACK TO SAVEPOINT" : "ROLLBACK",
                      depth_, this);
        if (depth > 1) {
            savepoint(dialect().words().rollback_to, depth);
            savepoint(dialect().words().release, depth);
        } else {
            ask("ROLLBACK");
        }
    } catch (const Error&) {
        // Hanging up is the one sure way left to undo it, and all that is around it.
        unit_dropped_ = disconnected_ = true;
        hang_up();
    }
    depth_ = depth - 1;
    if (depth_ == 0) unit_dropped_ = false;
}

void Channel::sync() {
    if (!unsynced_) return;
    Watch::notify(owner_, Action::sync, "SYNC", depth_, this);
    // A server has its commits on disk before it answers, and need not be reachable by now.
    if (!is_server(owner_)) driver().sync();
    unsynced_ = depth_ > 0;
}

void Channel::savepoint(std::string_view verb, int depth) {
    if (!verb.empty()) ask(fmt::format("{} unit{}", verb, depth));
}

// Were the unit gone unnoticed, the statements after it would commit one by one.
void Channel::note_failure(const Error& error) {
    if (!driver_ || unit_dropped_) return;
    if (error.cause() == Cause::unreachable) disconnected_ = true;
    // Closed at its next use, or as its open units are rolled back, which that undoes; opened again
    // after that, outside every unit.
    if (driver_->spent()) {
        if (untried_) {
            give_up(error.cause(),
                    "La base de datos volvió a fallar en sus bloqueos tras abrirla de nuevo: " +
                        error.driver_text());
        }
        reopen_as_ = driver_->identity();
        disconnected_ = true;
    }
    if (depth_ > 0) unit_dropped_ = disconnected_ || !driver_->in_transaction();
}

void Channel::forget_statements() {
    for (Cache* cache : {&sent_, &carried_, &asked_}) cache->clear();
}

}  // namespace rqau::db
