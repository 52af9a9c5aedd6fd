// Undoing an increase.
#pragma once

#include <string_view>

#include "module/shell/failure_forms.h"

namespace rqau {
class Context;
}

namespace rqau::increases {

// For each employee of GLO:FILTRADO (everybody, when it is empty) whose current salary is of the
// date GLO:F_D and of that motive, removes that row and points him to his latest remaining one. One
// who has no other is left pointing at nothing. False when anything failed, which was reported.
[[nodiscard]] bool REVERSAR_AUMENTO(Context& ctx, std::string_view motive,
                                    const shell::FailureForm& form);

}  // namespace rqau::increases
