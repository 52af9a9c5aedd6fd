#include "module/withholding/employee.h"

#include <fmt/core.h>

#include "platform/values/words.h"

namespace rqau::withholding {

void GRABAR_VARIABLE_TRABAJADOR(db::Table<dat::EMP>& emp, int number, double value) {
    if (!is_worker_variable(number)) return;
    const std::string column = fmt::format("VAR_TRA_{:02}", number);
    emp.field(column).set(value);
    emp.touch(column);  // a 0 must replace NULL too
    emp.put();
}

std::string full_name(const dat::EMP& emp) {
    return words(clip(emp.APELLIDO), " ", clip(emp.NOMBRE));
}

}  // namespace rqau::withholding
