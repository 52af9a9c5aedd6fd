#include "module/increases/pay_cycle.h"

#include "suite/context.h"
#include "suite/tables/tables.h"

namespace rqau::increases {

std::optional<PayCycle> PayCycles::of(const std::string& payroll_type) {
    if (const auto found = known_.find(payroll_type); found != known_.end()) return found->second;

    auto& tnm = ctx_.table<dat::TNM>();
    std::optional<PayCycle> cycle;
    if (tnm.fetch(tnm.TNMLLAVE, payroll_type)) {
        cycle = PayCycle{tnm.HORS_POR_MES, tnm.HORS_POR_DIA, tnm.DIAS_P};
    }
    return known_[payroll_type] = cycle;
}

}  // namespace rqau::increases
