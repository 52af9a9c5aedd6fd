/*
 * Gives tests a copy of a database, in a file or on the configured server, and makes chosen
 * actions on it fail. A watch hands the actions to observe(), which counts them, tracks the open
 * units of each connection and throws once an armed countdown reaches zero. The fail methods
 * differ only in how they arm that one countdown, so a later call replaces an earlier one.
 * Afterwards the test reads what was struck and the counts, under the same mutex that observe()
 * holds.
 */
#include "support/test_database.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>

#include "suite/tables/tables.h"
#include "support/database_copy.h"

namespace rqau::test {
namespace {

// In upper case, without brackets or repeated blanks.
std::string simplified(std::string_view sql) {
    // Makes statements comparable however they are quoted: "Select  [A] from [B]" becomes "SELECT
    // A FROM B". Only blanks are merged, not tabs or line breaks.
    std::string simple;
    for (char c : upper(sql)) {
        if (c != '[' && c != ']' && !(c == ' ' && simple.ends_with(' '))) simple += c;
    }
    return simple;
}

}  // namespace

struct TestDatabase::State {
    explicit State(std::unique_ptr<DatabaseCopy> made) : copy(std::move(made)) {}

    void observe(db::Action action, std::string_view sql) {
        const std::lock_guard lock(mutex);
        const void* const connection = db::Watch::connection();
        const int depth = db::Watch::depth();
        // An open unit on another connection counts too: if one has a unit open and a second, at
        // depth 0, reads, that read is within a unit. The connection's own stored depth is left
        // out, as the one just asked for is newer.
        const bool within_unit = depth > 0 || std::ranges::any_of(depths, [&](const auto& other) {
                                     return other.first != connection && other.second > 0;
                                 });
        // Counted before a failure can be thrown, so refused actions are included.
        ++(counts.*Counts::counter(action));
        if (within_unit) ++(within_units.*Counts::counter(action));
        depths[connection] = depth_after(action, sql, depth);
        // Refuses one rollback only, the first after the injected failure; later ones go through.
        if (action == db::Action::rollback && failed && refuse_rollback && !rollback_refused) {
            rollback_refused = true;
            throw db::Error(db::Cause::refused, std::string(kInjected));
        }
        // The countdown falls only for matching actions: armed with 3, it goes to 2, then 1, and
        // the third match fails. At 0 nothing more fails until arm() is called again.
        if (countdown > 0 && is_target(action, sql, within_unit) && --countdown == 0) {
            failed = true;
            struck = {action, std::string(sql), depth};
            // The refused action opened or closed nothing, so the depth noted above is taken back.
            depths[connection] = depth;
            throw db::Error(db::Cause::refused, std::string(kInjected));
        }
    }

    // What the action leaves open on its connection, if it succeeds; the next action there tells
    // for sure.
    static int depth_after(db::Action action, std::string_view sql, int depth) {
        switch (action) {
            case db::Action::begin:
            case db::Action::savepoint:
                return depth + 1;
            case db::Action::release:
            case db::Action::commit:
                return depth - 1;
            case db::Action::rollback:
                // Only the bare text ends all open units; any other rollback ends one. From depth
                // 3, the first gives 0 and the second 2.
                return sql == "ROLLBACK" ? 0 : depth - 1;
            default:
                return depth;
        }
    }

    bool is_target(db::Action action, std::string_view sql, bool within_unit) const {
        // A kind takes precedence over the text, and only here does the limit to units apply.
        if (kind) return action == *kind && (within_unit || !only_within_units);
        // These only by their kind, so that a statement's text finds what it always found.
        if (action == db::Action::catalog || action == db::Action::rollback ||
            action == db::Action::opening || action == db::Action::identity) {
            return false;
        }
        if (text.empty()) return action == db::Action::write || action == db::Action::commit;
        const std::string simple = simplified(sql);
        // Tried with and without "TOP 1 ", so an armed "SELECT A FROM B" also finds "SELECT TOP 1
        // A FROM B".
        return contains(simple, text) || contains(replace_all(simple, "TOP 1 ", ""), text);
    }

    void arm(std::string_view statement, int nth, std::optional<db::Action> its_kind = {},
             bool then_rollback = false, bool within_units_only = false) {
        const std::lock_guard lock(mutex);
        text = simplified(statement);
        kind = its_kind;
        countdown = nth;
        refuse_rollback = then_rollback;
        only_within_units = within_units_only;
        // Disarming with 0 keeps the record of the last failure, so a test can still ask for it
        // after stop_failing().
        if (nth > 0) {
            failed = false;
            rollback_refused = false;
            struck.reset();
        }
    }

    std::unique_ptr<DatabaseCopy> copy;
    std::mutex mutex;
    Counts counts;
    Counts within_units;
    std::map<const void*, int> depths;  // of the units open on each connection, as last seen
    std::string text;                   // blank: any write
    std::optional<db::Action> kind;     // in place of the text
    int countdown = 0;
    bool failed = false;
    bool refuse_rollback = false;  // the first after the failure, too
    bool only_within_units = false;
    bool rollback_refused = false;
    std::optional<Strike> struck;
    db::Connection connection{copy->owner()};
    // Must stay last: members are built in order of declaration and destroyed in reverse, so the
    // watch calls observe() only while the rest exists. The copy comes first because the
    // connection and the watch need its owner.
    db::Watch watch{copy->owner(), [this](auto action, auto sql) { observe(action, sql); }};
};

TestDatabase::TestDatabase(Kind kind) : TestDatabase(dat::all_schemas(), kind) {}

TestDatabase::TestDatabase(const db::Schemas& tables, Kind kind)
    : state_(std::make_unique<State>(kind == Kind::as_configured && server_configured()
                                         ? copy_on_server(tables)
                                         : copy_in_file(tables))) {}

TestDatabase::TestDatabase(const std::string& saved)
    : state_(std::make_unique<State>(copy_of_file(saved))) {}

TestDatabase::~TestDatabase() = default;

bool TestDatabase::server_configured() {
    return !test_server().empty();
}

const std::string& TestDatabase::owner() const {
    return state_->copy->owner();
}

db::Connection& TestDatabase::connection() {
    return state_->connection;
}

void TestDatabase::save(const std::string& path) {
    // All into the main file, which can then be copied alone.
    if (connection().count("PRAGMA wal_checkpoint(TRUNCATE)") != 0) {
        throw std::runtime_error("The database is in use, and cannot be saved");
    }
    std::filesystem::copy_file(owner(), path);
}

void TestDatabase::ignore_case_in(std::string_view table) {
    // The definitions must be read before the drop, which removes them from sqlite_master. The
    // order by rowid puts the table before its indexes, and automatic indexes have no SQL. The
    // table comes back empty, and its name must be spelt as in the schema.
    db::Result definitions = connection().query(
        "SELECT sql FROM sqlite_master WHERE tbl_name = ? AND sql IS NOT NULL ORDER BY rowid",
        {table});
    connection().execute("DROP TABLE " + std::string(table));
    for (const db::Row& definition : definitions) {
        connection().execute(replace_all(definition[0].text(), "COLLATE RTRIM", "COLLATE NOCASE"));
    }
}

void TestDatabase::fail_write(int nth) {
    state_->arm({}, nth);
}

void TestDatabase::fail_statement(std::string_view text, int nth) {
    state_->arm(text, nth);
}

void TestDatabase::fail_action(db::Action kind, int nth) {
    state_->arm({}, nth, kind);
}

void TestDatabase::fail_write_and_rollback(int nth) {
    state_->arm({}, nth, {}, true);
}

void TestDatabase::fail_within_unit_and_rollback(db::Action kind, int nth) {
    state_->arm({}, nth, kind, true, true);
}

void TestDatabase::stop_failing() {
    state_->arm({}, 0);
}

bool TestDatabase::failed() const {
    const std::lock_guard lock(state_->mutex);
    return state_->failed;
}

bool TestDatabase::rollback_refused() const {
    const std::lock_guard lock(state_->mutex);
    return state_->rollback_refused;
}

std::optional<TestDatabase::Strike> TestDatabase::strike() const {
    const std::lock_guard lock(state_->mutex);
    return state_->struck;
}

// Returns a pointer to member, so that one switch serves both the overall counts and those within
// units.
int TestDatabase::Counts::*TestDatabase::Counts::counter(db::Action kind) {
    switch (kind) {
        case db::Action::read:
            return &Counts::reads;
        case db::Action::write:
            return &Counts::writes;
        case db::Action::begin:
            return &Counts::begins;
        case db::Action::savepoint:
            return &Counts::savepoints;
        case db::Action::release:
            return &Counts::releases;
        case db::Action::commit:
            return &Counts::commits;
        case db::Action::sync:
            return &Counts::syncs;
        case db::Action::catalog:
            return &Counts::catalog_reads;
        case db::Action::rollback:
            return &Counts::rollbacks;
        case db::Action::opening:
            return &Counts::openings;
        case db::Action::identity:
            return &Counts::identities;
    }
    std::abort();
}

TestDatabase::Counts TestDatabase::counts() const {
    const std::lock_guard lock(state_->mutex);
    return state_->counts;
}

TestDatabase::Counts TestDatabase::counts_within_units() const {
    const std::lock_guard lock(state_->mutex);
    return state_->within_units;
}

void TestDatabase::reset_counts() {
    const std::lock_guard lock(state_->mutex);
    // The depths and any armed failure stay, so units already open are still recognised.
    state_->counts = {};
    state_->within_units = {};
}

}  // namespace rqau::test
