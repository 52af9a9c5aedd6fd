// What the two runs that correct accumulated totals share.
#pragma once

#include <string>

#include "suite/tables/tables.h"

namespace rqau {
class Context;
}

namespace rqau::accumulated {

// False, once the user is told, when ACU is empty.
bool require_totals(Context& ctx);

// Names a row in a halt, between blanks: its employee, concept and period.
std::string describe_total(const dat::ACU& total);

}  // namespace rqau::accumulated
