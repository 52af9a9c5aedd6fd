// The columns of a browse, and where their values come from.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/db/any_table.h"
#include "platform/values/picture.h"

namespace rqau::browse {

// A column of another table, from the row that has the same `by`: the description of a concept is
// Joined{"CPT", "DESCRIPCION", "CONCEPTO"}. Blank when there is no such row. It costs one statement
// a page.
struct Joined {
    std::string table;
    std::string column;
    std::string by;
};

// A value worked out from the row; a click on its heading orders by the column `sorted_as`.
struct Computed {
    std::function<Value(const db::Row&)> value;
    std::string sorted_as;
};

// Of a row of EMP: surname and first name.
Computed employee_name();

class Source {
public:
    Source(const char* column) : column_(column) {}
    Source(Joined joined);
    Source(Computed computed);

    Value value(const db::Row& row) const { return compute_ ? compute_(row) : row[column_]; }

    // Gives the rows of a page the joined value, if this is one.
    void complete(db::Connection& database, std::vector<db::Row>& page) const;

    // The table's own column that orders it; blank when there is none.
    std::string_view own_column() const { return joined() ? std::string_view() : column_; }
    bool joined() const { return !join_.table.empty(); }
    // The joined value as an SQL expression over a row of `table`.
    std::string expression(std::string_view table) const;

private:
    std::string column_;
    Joined join_;
    std::function<Value(const db::Row&)> compute_;
};

struct Column {
    Source source;
    std::string title;
    Picture picture;
    std::string group;  // neighbours of one group stand under that heading
    int width = 0;      // in characters; 0 takes it from the picture
};

}  // namespace rqau::browse
