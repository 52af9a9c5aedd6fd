/*
 * Hands out a statement's spooled rows one at a time, each with the shared column names and an
 * empty set of changes. The special members are defaulted here because unique_ptr needs Spool
 * complete, and the header only declares it.
 */
#include "platform/db/result.h"

#include "platform/db/spool.h"

namespace rqau::db {

Result::Result() = default;
Result::Result(Names names, std::unique_ptr<Spool> rows)
    : names_(std::move(names)), rows_(std::move(rows)) {}
Result::Result(Result&&) noexcept = default;
Result& Result::operator=(Result&&) noexcept = default;
Result::~Result() = default;

std::size_t Result::size() const {
    return rows_ ? rows_->size() : 0;
}

bool Result::next(Row& row) {
    if (!rows_ || !rows_->pop(row.values_)) return false;
    row.names_ = names_;
    row.changes_.clear();
    return true;
}

std::vector<Row> Result::all() {
    std::vector<Row> rows;
    for (Row& row : *this) rows.push_back(std::move(row));
    return rows;
}

}  // namespace rqau::db
