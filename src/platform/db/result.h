// The rows of a statement.
#pragma once

#include <cstddef>
#include <iterator>
#include <memory>

#include "platform/db/row.h"

namespace rqau::db {

class Spool;

// Lets a range-for run over anything with `bool next()` and `row()`.
template <class Source>
class RowIterator {
public:
    explicit RowIterator(Source& source) : source_(&source), more_(source.next()) {}
    auto& operator*() const { return source_->row(); }
    void operator++() { more_ = source_->next(); }
    bool operator==(std::default_sentinel_t) const { return !more_; }

private:
    Source* source_;
    bool more_;
};

// A snapshot, taken whole when the statement is sent: later writes, commits and rollbacks do not
// touch it, and it holds no lock. A big one waits in a temporary file. It is read once, forwards:
//
//     for (const db::Row& row : connection.query(sql)) names.push_back(row[0].text());
class Result {
public:
    // No rows.
    Result();
    Result(Names names, std::unique_ptr<Spool> rows);
    Result(Result&&) noexcept;
    Result& operator=(Result&&) noexcept;
    ~Result();

    // How many rows it has in all.
    std::size_t size() const;
    bool empty() const { return size() == 0; }

    // Moves to the next row; false at the end.
    [[nodiscard]] bool next() { return next(row_); }
    Row& row() { return row_; }
    // The same into a row of the caller's, which the end leaves as it was.
    [[nodiscard]] bool next(Row& row);
    // The rows not yet read.
    std::vector<Row> all();

    RowIterator<Result> begin() { return RowIterator<Result>(*this); }
    std::default_sentinel_t end() const { return {}; }

private:
    Names names_;
    std::unique_ptr<Spool> rows_;
    Row row_;
};

}  // namespace rqau::db
