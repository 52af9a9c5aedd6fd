// How messages, logs and reports name an employee.
#pragma once

#include <string>

#include "platform/values/words.h"
#include "suite/tables/tables.h"

namespace rqau {

// Surname, then first name, each without its trailing blanks.
inline std::string full_name(const dat::EMP& emp) {
    return words(clip(emp.APELLIDO), " ", clip(emp.NOMBRE));
}

}  // namespace rqau
