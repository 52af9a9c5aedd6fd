/*
 * Checks the variable's number before it touches the employee's buffer, so a number outside the
 * worker variables causes no write.
 */
#include "module/withholding/employee.h"

#include "platform/values/words.h"

namespace rqau::withholding {

void GRABAR_VARIABLE_TRABAJADOR(db::Table<dat::EMP>& emp, int number, double value) {
    if (!is_worker_variable(number)) return;
    set_worker_variable(emp, number, value);
    emp.put();
}

std::string full_name(const dat::EMP& emp) {
    return words(clip(emp.APELLIDO), " ", clip(emp.NOMBRE));
}

}  // namespace rqau::withholding
