// The two loads of the cost distribution. Each works on the payroll, period and dates of the
// globals, and reports its own refusals and failures, which leave DNOM and DNOX as they were.
#pragma once

#include "suite/liquidation/variables_window.h"

namespace rqau::shell {
class RunLog;
}

namespace rqau::special {

inline constexpr UserVariable kDistributionIndex{"Liq:DistriDNOM_CPR", "Crear distribuir Nomina",
                                                 "Alfanumerica", "N"};

// By the hours of the novelties of the batch GLO:ENVIO that fall on days worked.
void distribute_from_novelties(Context& ctx, shell::RunLog& log);

// By the days before and after each change of the transfer history (DTRV).
void distribute_from_history(Context& ctx, shell::RunLog& log);

// GLO:HRAFNL takes the clock, and GLO:HRATTL the time since GLO:HRAINI.
void show_elapsed_time(Context& ctx);

}  // namespace rqau::special
