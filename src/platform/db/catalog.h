// What a live database holds, which may be more, or less, than we declare.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/schema.h"

namespace rqau::db {

class Connection;

struct ColumnInfo {
    std::string name;      // upper case
    std::string spelling;  // as the database has it
    Type type = Type::other;
    int width = 0;          // characters of a text; 0 if unlimited
    bool numbered = false;  // the database gives its value
    bool computed = false;  // it cannot be written at all
    bool spanish = false;
};

struct TableInfo {
    std::string name;  // upper case
    std::string spelling;
    std::vector<ColumnInfo> columns;
    // The column names of each unique key, the table's main one first.
    std::vector<std::vector<std::string>> unique_keys;
    // What tells the rows of a table without keys apart, where the database has such a thing.
    std::string row_id;

    // The column of that name in any case, or null.
    const ColumnInfo* find(std::string_view column) const;
    // The column that the database numbers, or null.
    const ColumnInfo* numbered() const;
    // The columns by which rows come when no order is asked for; may be empty.
    std::vector<std::string> natural_order() const;
};

// A table is asked for once a connection; DDL sent by this process makes it ask again.
// Names match in any case, with or without trailing blanks.
class Catalog {
public:
    explicit Catalog(Connection& connection) : connection_(connection) {}

    // The user tables' names, in upper case and in order.
    std::vector<std::string> tables();
    // Null if there is no such table. The way to check a name that came from outside.
    std::shared_ptr<const TableInfo> find(std::string_view table);
    // Throws an Error (structure) that names the table if there is none.
    std::shared_ptr<const TableInfo> get(std::string_view table);
    bool has_table(std::string_view table) { return find(table) != nullptr; }
    bool has_column(std::string_view table, std::string_view column);

    // Throws an Error (structure) that names the table, or all the columns, that are lacking.
    void require(const Schema& schema);
    void require(std::string_view table, const std::vector<std::string_view>& columns);

    void forget() { known_.clear(); }

private:
    Connection& connection_;
    std::map<std::string, std::shared_ptr<const TableInfo>, std::less<>> known_;
};

}  // namespace rqau::db
