// The SQL that selects a Range of a table.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/db/any_table.h"

namespace rqau::db {

// Throws an Error (structure) if the table has no such column.
const ColumnInfo& column_of(const TableInfo& table, std::string_view column);
std::string column_sql(const TableInfo& table, std::string_view column);
// "column = ?", binding the value; "column IS NULL" for NULL and the blank date.
std::string equals(const std::string& column, const Value& value, Values& bound);

class RangeQuery {
public:
    RangeQuery(const AnyTable& table, const Range& range);

    const std::string& from_where() const { return from_where_; }
    std::string order_by(const std::string& first) const;
    Values& bound() { return bound_; }

private:
    struct Part {
        std::string name;
        std::string sql;
        bool falling;  // in the direction of reading
        bool nullable = true;
    };
    void add_part(const TableInfo& table, std::string_view column, bool falling);
    bool has_null(const AnyTable& table, std::vector<std::string> conditions,
                  const Part& part) const;
    std::string beyond(const Values& position, std::size_t part, bool inclusive);
    std::string compare(const Part& part, const Value& value, bool or_equal);

    std::vector<Part> parts_;
    std::string from_where_;
    Values bound_;
};

}  // namespace rqau::db
