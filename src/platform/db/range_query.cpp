/*
 * Builds the FROM, WHERE and ORDER BY text for a Range, together with the values for its question
 * marks. The constructor lists the sort columns as parts_, then adds conditions for the prefix,
 * the position and the filter; bound_ must grow in the order in which the marks appear. order_by()
 * turns the same parts_ into the sort, so the position test and the reading order agree.
 */
#include "platform/db/range_query.h"

#include <stdexcept>

#include "platform/db/names.h"

namespace rqau::db {
namespace {

// OdbcStatement sends a blank date as NULL, and "= NULL" matches no row.
bool stands_for_null(const Value& value) {
    return value.is_null() || (value.is_date() && value.blank());
}

}  // namespace

const ColumnInfo& column_of(const TableInfo& table, std::string_view column) {
    if (const ColumnInfo* found = table.find(column)) return *found;
    throw Error(Cause::structure,
                "La tabla " + table.name + " no tiene la columna " + folded(column), table.name);
}

std::string column_sql(const TableInfo& table, std::string_view column) {
    return bracketed(column_of(table, column).spelling);
}

std::string equals(const std::string& column, const Value& value, Values& bound) {
    if (stands_for_null(value)) return column + " IS NULL";
    bound.push_back(value);
    return column + " = ?";
}

RangeQuery::RangeQuery(const AnyTable& source, const Range& range)
    : from_where_(" FROM " + bracketed(source.info().spelling)) {
    const TableInfo& table = source.info();
    for (const Key::Part& part : range.order.parts()) {
        // An ascending part read backwards falls, and a descending part read backwards rises.
        add_part(table, part.column, part.descending != range.backwards);
    }
    // These settle ties between rows that are equal in the order's own columns.
    for (const std::string& column : table.natural_order())
        add_part(table, column, range.backwards);
    if (std::max(range.prefix.size(), range.start.size()) > parts_.size()) {
        throw std::logic_error("More values than key columns for " + table.name);
    }

    std::vector<std::string> conditions;
    for (std::size_t i = 0; i < range.prefix.size(); ++i) {
        conditions.push_back(equals(parts_[i].sql, range.prefix[i], bound_));
    }
    Values position = range.after ? Values() : range.start;
    if (range.after) {
        for (const Part& part : parts_) position.push_back((*range.after)[part.name]);
    }
    if (!position.empty()) {
        // What the position shares with the prefix is settled, and would only hide the index.
        const std::size_t first =
            std::ranges::mismatch(position, range.prefix).in1 - position.begin();
        // With prefix {7} and position {7, 3} only the second column is compared. If the position
        // is all prefix, its last column still is.
        const std::size_t part = std::min(first, position.size() - 1);
        // Must run before beyond(): bound_ now holds just the prefix's values, the ones that these
        // conditions refer to.
        if (parts_[part].falling)
            parts_[part].nullable = has_null(source, conditions, parts_[part]);
        conditions.push_back(beyond(position, part, !range.after || range.inclusive));
    }
    if (!is_blank(range.filter)) {
        // The parentheses keep an OR in the filter from escaping the other conditions.
        conditions.push_back("(" + range.filter + ")");
        bound_.insert(bound_.end(), range.bound.begin(), range.bound.end());
    }
    if (!conditions.empty()) from_where_ += " WHERE " + join(conditions, " AND ");
}

std::string RangeQuery::order_by(const std::string& first) const {
    std::string sql = first.empty() ? "" : " ORDER BY " + first;
    for (const Part& part : parts_) {
        sql.append(sql.empty() ? " ORDER BY " : ", ").append(part.sql);
        if (part.falling) sql += " DESC";
    }
    return sql;
}

void RangeQuery::add_part(const TableInfo& table, std::string_view column, bool falling) {
    Part part{std::string(column), std::string(column), falling};
    // The row id is not looked up among the table's columns, and goes in without brackets.
    if (column != table.row_id) {
        const ColumnInfo& info = column_of(table, column);
        part = {info.name, bracketed(info.spelling), falling};
    }
    // The first mention of a column decides its direction.
    if (std::ranges::count(parts_, part.name, &Part::name) == 0) parts_.push_back(std::move(part));
}

// Worth a statement: "a < x OR a IS NULL" reads the whole index, and "a < x" only the page.
bool RangeQuery::has_null(const AnyTable& table, std::vector<std::string> conditions,
                          const Part& part) const {
    conditions.push_back(part.sql + " IS NULL");
    return !table
                .select("SELECT 1 WHERE EXISTS (SELECT 1" + from_where_ + " WHERE " +
                            join(conditions, " AND ") + ")",
                        bound_)
                .empty();
}

// a >= x AND (a > x OR <the same for the next column>): the first test can use an index.
std::string RangeQuery::beyond(const Values& position, std::size_t part, bool inclusive) {
    // For rising columns a and b and position {7, 3}, inclusive, this gives "a >= ? AND (a > ? OR
    // b >= ?)" with 7, 7, 3. compare() binds as it writes, so the calls must stay in this order.
    if (part + 1 == position.size()) return compare(parts_[part], position[part], inclusive);
    std::string sql = compare(parts_[part], position[part], true);
    sql += " AND (" + compare(parts_[part], position[part], false);
    return sql + " OR " + beyond(position, part + 1, inclusive) + ")";
}

// NULL is the least value.
std::string RangeQuery::compare(const Part& part, const Value& value, bool or_equal) {
    // In a falling order nothing lies beyond NULL, so the strict test is "1 = 0"; in a rising one
    // everything is at or beyond it.
    if (stands_for_null(value)) {
        if (part.falling) return or_equal ? part.sql + " IS NULL" : "1 = 0";
        return or_equal ? "1 = 1" : part.sql + " IS NOT NULL";
    }
    bound_.push_back(value);
    if (!part.falling) return part.sql + (or_equal ? " >= ?" : " > ?");
    const std::string below = part.sql + (or_equal ? " <= ?" : " < ?");
    // Falling past a value takes in the NULL rows too, unless has_null() found none.
    return part.nullable ? "(" + below + " OR " + part.sql + " IS NULL)" : below;
}

}  // namespace rqau::db
