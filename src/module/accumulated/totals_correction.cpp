/*
 * Gives the runs that correct ACU a check that refuses an empty table, and the text that names one
 * of its rows.
 */
#include "module/accumulated/totals_correction.h"

#include "module/shell/messages.h"
#include "platform/values/words.h"
#include "suite/context.h"

namespace rqau::accumulated {

bool require_totals(Context& ctx) {
    if (ctx.table<dat::ACU>().fetch_first()) return true;
    shell::refuse(ctx, "NO hay acumuldos DISPONIBLES", "", ui::Icon::none);
    return false;
}

std::string describe_total(const dat::ACU& total) {
    // Gives, for instance, " ACU Empleado 1001 Concepto 005 Periodo 2024/3/1 ".
    return words(" ACU Empleado ", clip(total.EMPLEADO), " Concepto ", clip(total.CONCEPTO),
                 " Periodo ", total.ANO, "/", total.MES, "/", total.PERIODO, " ");
}

}  // namespace rqau::accumulated
