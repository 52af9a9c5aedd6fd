/*
 * Checks one end of a range, going to table CPR only when the codes look doubtful.
 */
#include "module/shell/period_bound.h"

#include "suite/context.h"
#include "suite/tables/tables.h"

namespace rqau::shell {

bool is_sound_bound(Context& ctx, std::string_view year, std::string_view month,
                    std::string_view period) {
    // Month "03" with a blank period passes unread; "3", or "03" with period "1", must exist in
    // CPR.
    if (length(clip(month)) != 1 && length(clip(period)) != 1) return true;
    const Glo& glo = ctx.glo;
    auto& cpr = ctx.table<dat::CPR>();
    return is_blank(period)
               ? cpr.exists(cpr.CPRLLAVE, glo.TIPO_NOM, glo.CLASE_NOM, year, month)
               : cpr.exists(cpr.CPRLLAVE, glo.TIPO_NOM, glo.CLASE_NOM, year, month, period);
}

}  // namespace rqau::shell
