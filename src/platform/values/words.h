// Putting a message or a log line together from texts, numbers and dates.
//
//     log.line(words(" EMPLEADO ", emp.EMPLEADO, " SALARIO ", salary, " FECHA ", emp.F_ULT_SALAR));
#pragma once

#include <initializer_list>
#include <string>

#include "platform/values/value.h"

namespace rqau {

std::string join_values(std::initializer_list<Value> pieces);

// Texts as they are held (ask for padded() where the filling blanks count), numbers in their plain
// form, switches as 0 or 1, and dates as dd.mm.yyyy.
template <class... Pieces>
std::string words(const Pieces&... pieces) {
    return join_values({Value(pieces)...});
}

}  // namespace rqau
