/*
 * Turns tables.def into schemas and holds the helpers that the database tests share: one gives
 * rows as text, one catches the error of an action, and one adds an employee.
 */
#include "db_test.h"

namespace rqau::db_test {

#include "platform/db/declare_schemas.h"

#include "tables.def"

#include "platform/db/declare_end.h"

const db::Schemas& schemas() {
    static const db::Schemas all{&EMP::schema(), &HSL::schema(), &ACU::schema(), &CAD::schema()};
    return all;
}

std::string text_of(db::Result rows) {
    std::vector<std::string> lines;
    for (const db::Row& row : rows) {
        std::vector<std::string> cells;
        for (const Value& value : row.values())
            cells.push_back(value.is_null() ? "NULL" : value.text());
        lines.push_back(join(cells, ","));
    }
    return join(lines, "|");
}

db::Error error_of(const std::function<void()>& action) {
    try {
        action();
    } catch (const db::Error& error) {
        return error;
    }
    ADD_FAILURE() << "It did not fail";
    // Reached after the failure is recorded; it lets the test go on to its other checks.
    return {Cause::refused, ""};
}

void DbTest::hire(std::string_view code) {
    emp.clear();
    emp.EMPLEADO = code;
    emp.add();
}

}  // namespace rqau::db_test
