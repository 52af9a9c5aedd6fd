/*
 * Hands each operation to the Channel that the Connection owns, and keeps units of work properly
 * nested. A UnitOfWork remembers the depth that its own begin reached, and by it the channel knows
 * which unit to undo and commit() can tell whether an inner one is still open.
 */
#include "platform/db/connection.h"

#include <stdexcept>

#include "platform/db/channel.h"

namespace rqau::db {

Connection::Connection(std::string owner)
    : channel_(std::make_unique<Channel>(*this, std::move(owner))) {}

// Defined here because destroying the unique_ptr needs the complete Channel, which the header only
// declares.
Connection::~Connection() = default;

const std::string& Connection::owner() const {
    return channel_->owner();
}

void Connection::open() {
    channel_->driver();
}

int Connection::execute(std::string_view sql, const Values& bound) {
    return channel_->send(sql, bound).affected;
}

Result Connection::query(std::string_view sql, const Values& bound) {
    return channel_->send(sql, bound).rows;
}

Value Connection::scalar(std::string_view sql, const Values& bound) {
    Result rows = query(sql, bound);
    return rows.next() ? rows.row()[0] : Value();
}

int Connection::count(std::string_view sql, const Values& bound) {
    return static_cast<int>(scalar(sql, bound).integer());
}

Catalog& Connection::catalog() {
    return channel_->catalog();
}

bool Connection::in_unit() const {
    return channel_->depth() > 0;
}

bool Connection::given_up() const {
    return channel_->given_up();
}

void Connection::sync() {
    channel_->sync();
}

bool Connection::same_database(Connection& other) {
    return channel_->identity() == other.channel_->identity();
}

UnitOfWork::UnitOfWork(Connection& connection, int wait_ms) : channel_(connection.channel()) {
    // If this throws, the object was never built and its destructor does not run, so no rollback
    // follows a failed begin.
    channel_.begin(wait_ms);
    depth_ = channel_.depth();
}

void UnitOfWork::commit() {
    // With an outer unit at depth 1 and an inner one still open at 2, the outer commit stops here.
    if (depth_ == 0 || depth_ != channel_.depth()) {
        throw std::logic_error("Only the innermost open unit of work can commit");
    }
    try {
        channel_.commit();
    } catch (const Error&) {
        // A failed commit leaves the channel's depth as it was, so the unit is still there to
        // undo. rollback() cannot throw, so the commit's own error reaches the caller.
        rollback();
        throw;
    }
    depth_ = 0;
}

void UnitOfWork::commit_durably() {
    commit();
    // If the sync fails, the commit still stands: the unit has already ended and cannot be rolled
    // back.
    channel_.sync();
}

void UnitOfWork::rollback() noexcept {
    // Zero must not reach the channel, which would send a ROLLBACK and set its own depth to -1.
    if (depth_ > 0) channel_.rollback(depth_);
    depth_ = 0;
}

}  // namespace rqau::db
