// What the averages and the taxable income need of an employee's row: the name, and the ten worker
// variables in which they leave their results.
#pragma once

#include <string>

#include "platform/db/table.h"
#include "suite/liquidation/worker_variables.h"
#include "suite/tables/tables.h"

namespace rqau::withholding {

// Stores the value in that variable of the employee in the buffer, and writes the row. Any other
// number stores nothing. Throws db::Error.
void GRABAR_VARIABLE_TRABAJADOR(db::Table<dat::EMP>& emp, int number, double value);

// Surname, then first name.
std::string full_name(const dat::EMP& emp);

}  // namespace rqau::withholding
