// A table chosen at run time, worked through generic rows.
//
//     db::AnyTable from(origin, name), to(destination, name);
//     for (db::Row& row : from.where("EMPLEADO", code)) {
//         to.add(row);       // every column that both have, NULLs as NULLs
//         from.remove(row);
//     }
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/connection.h"

namespace rqau::db {

// A stretch of a table in some order: a walk, or one page of a browse.
struct Range {
    // The table's main key is appended to it, so that no two rows tie.
    Key order;
    // Only the rows whose first columns of the order have these values.
    Values prefix;
    // Begins at the first row at or past these values of the order's columns, counted from the
    // first column (a locator)...
    Values start;
    // ...or just past this row, read earlier from the same table, even if it is gone by now.
    const Row* after = nullptr;
    // With `after`: that row too.
    bool inclusive = false;
    // From the end, or from the position, towards the beginning; rows come in that order too.
    bool backwards = false;
    // A further SQL condition, and the values of its `?`s.
    std::string filter;
    Values bound;
    // At most so many rows; 0 for all.
    int limit = 0;
    // Leaves out so many rows first.
    int skip = 0;
    // An SQL expression, with DESC if wanted, by which rows are ordered before anything else.
    // It takes no part in `start`, `after` or `backwards`.
    std::string first_by;
};

// Cheap to make. Column names are checked against the catalog, so they may come from outside.
class AnyTable {
public:
    // Throws an Error (structure) if the database has no such table.
    AnyTable(Connection& connection, std::string_view name);

    const std::string& name() const { return info_->name; }
    const TableInfo& info() const { return *info_; }
    bool has(std::string_view column) const { return info_->find(column) != nullptr; }
    Connection& connection() const { return *connection_; }

    // A "SELECT * FROM" this table, first of its FROM list. Its rows can be put and removed.
    [[nodiscard]] Result select(std::string_view sql, const Values& bound = {}) const;
    [[nodiscard]] Result where(std::string_view column, const Value& value) const;
    [[nodiscard]] Result read(const Range& range = {}) const;
    // The rows that read() would give, whatever the limit.
    [[nodiscard]] int count(const Range& range = {}) const;

    // Adds a row with the columns that this table has too, but for one that the database numbers.
    // Answers the number given, or 0 if the table has no such column.
    int add(const Row& row) const;

    // Writes the columns that were set, key columns too, to the row that was read.
    // Throws an Error (row_gone) if that row is no longer there.
    void put(Row& row) const;
    // False for a duplicate key.
    [[nodiscard]] bool try_put(Row& row) const;
    // Removes the row that was read; false if it was gone already.
    bool remove(const Row& row) const;

private:
    friend class TableBase;
    // The INSERT for rows that have these names, and where their values are.
    struct Insertion {
        Names names;
        std::string sql;
        std::vector<std::pair<const ColumnInfo*, std::size_t>> sources;
    };
    const Insertion& insertion_for(const Row& row) const;
    // Answers the value of the numbered column, or else of the row id.
    std::int64_t insert(const Row& row) const;

    Connection* connection_;
    std::shared_ptr<const TableInfo> info_;
    mutable Insertion insertion_;  // the latest
};

}  // namespace rqau::db
