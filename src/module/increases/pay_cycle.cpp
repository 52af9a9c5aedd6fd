/*
 * Reads a payroll type from TNM when it is first asked for and remembers the answer for the run,
 * including that there is no such type.
 */
#include "module/increases/pay_cycle.h"

#include "module/shell/remembered.h"
#include "suite/context.h"
#include "suite/tables/tables.h"

namespace rqau::increases {

std::optional<PayCycle> PayCycles::of(const std::string& payroll_type) {
    return shell::remembered(known_, payroll_type, [&]() -> std::optional<PayCycle> {
        auto& tnm = ctx.table<dat::TNM>();
        if (!tnm.fetch(tnm.TNMLLAVE, payroll_type)) return std::nullopt;
        return PayCycle{tnm.HORS_POR_MES, tnm.HORS_POR_DIA, tnm.DIAS_P};
    });
}

}  // namespace rqau::increases
