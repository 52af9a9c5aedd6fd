/*
 * Works out the values of columns that the table does not hold as such. A computed value comes
 * from the row alone through a function, while a joined one is put into the rows by complete()
 * before value() can find it there. For ordering or searching in SQL, expression() gives the
 * joined value as a subquery.
 */
#include "suite/browse/columns.h"

#include <fmt/core.h>

#include <map>
#include <utility>

namespace rqau::browse {

Computed employee_name() {
    const auto name = [](const db::Row& row) -> Value {
        return fmt::format("{} {}", clip(row["APELLIDO"].view()), clip(row["NOMBRE"].view()));
    };
    return {name, "APELLIDO"};
}

// A joined value travels in the row under a name that no column can have.
Source::Source(Joined joined)
    : column_(joined.table + "." + joined.column), join_(std::move(joined)) {}

Source::Source(Computed computed)
    : column_(std::move(computed.sorted_as)), compute_(std::move(computed.value)) {}

void Source::complete(db::Connection& database, std::vector<db::Row>& page) const {
    if (!joined() || page.empty()) return;
    const auto code = [](const Value& value) { return std::string(clip(value.text())); };

    db::Values codes;
    for (const db::Row& row : page) codes.push_back(row[join_.by]);
    const std::string sql =
        fmt::format("SELECT {0}, {1} FROM {2} WHERE {0} IN ({3})", join_.by, join_.column,
                    join_.table, join(std::vector<std::string>(codes.size(), "?"), ","));
    std::map<std::string, Value> values;
    // Should a code have several rows, the first one read stays, as emplace() does not overwrite.
    for (const db::Row& found : database.query(sql, codes))
        values.emplace(code(found[0]), found[1]);

    for (db::Row& row : page) {
        // A code that was not found gets a default Value from operator[].
        row.set(column_, values[code(row[join_.by])]);
        row.accept_changes();
    }
}

std::string Source::expression(std::string_view table) const {
    // MIN keeps the subquery to one value even where several rows match.
    return fmt::format("(SELECT MIN({0}.{1}) FROM {0} WHERE {0}.{2} = {3}.{2})", join_.table,
                       join_.column, join_.by, table);
}

}  // namespace rqau::browse
