// Takes one employee's rows out of the origin: into the queues of a substitution or, in a purge,
// straight into the destination.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "module/shell/failure_forms.h"
#include "module/substitution/carriers.h"

namespace rqau::db {
class Connection;
}

namespace rqau::substitution {

struct Reading {
    db::Connection& destination;
    std::string database;  // the destination's name, for the log
    const TableList& QTB;
    bool purge;
    Carriers& carriers;
};

// The origin is the database of the thread's EMP buffer, which is left holding the employee. Gives
// the failure, already logged and shown, or nothing. A purge moves the employee whole or leaves the
// origin as it was.
[[nodiscard]] std::optional<shell::Fault> MOVER_REGISTROS_EMPLEADO(Context& ctx,
                                                                   const Reading& reading,
                                                                   std::string_view employee);

// The fault of an employee that EMP lacks.
shell::Fault no_such_employee();

}  // namespace rqau::substitution
