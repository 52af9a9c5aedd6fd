// The ten numbered amounts of an employee's row, EMP:VAR_TRA_01 onwards.
#pragma once

#include "platform/db/table.h"
#include "platform/values/picture.h"
#include "suite/tables/tables.h"

namespace rqau {

inline constexpr int kWorkerVariables = 10;

constexpr bool is_worker_variable(int number) {
    return number >= 1 && number <= kWorkerVariables;
}

// In the buffer, for its next put. A number that names no variable changes nothing.
inline void set_worker_variable(db::Table<dat::EMP>& emp, int number, double value) {
    if (!is_worker_variable(number)) return;
    const std::string column = "VAR_TRA_" + format(number, "@n02");
    emp.field(column).set(value);
    emp.touch(column);  // a 0 must replace NULL too
}

// The same, and writes the row. Throws db::Error.
inline void GRABAR_VARIABLE_TRABAJADOR(db::Table<dat::EMP>& emp, int number, double value) {
    if (!is_worker_variable(number)) return;
    set_worker_variable(emp, number, value);
    emp.put();
}

}  // namespace rqau
