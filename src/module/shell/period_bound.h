// One end of a range of periods. Periods compare as year, month and period joined into one text, so
// a month typed as "3" for "03" shifts that text, and the range takes in the wrong periods.
#pragma once

#include <string_view>

namespace rqau {
class Context;
}

namespace rqau::shell {

// False when the month or the period has a single character, unless the calendar of the payroll
// GLO:TIPO_NOM, GLO:CLASE_NOM codes that period so. Leave out the period of a range of whole
// months. No buffer changes; throws db::Error.
[[nodiscard]] bool is_sound_bound(Context& ctx, std::string_view year, std::string_view month,
                                  std::string_view period = {});

}  // namespace rqau::shell
