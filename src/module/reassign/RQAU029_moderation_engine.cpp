// OPRIMLIQ: marks employees for the moderation of their first liquidation. With GLO:MODOCAMBIO "I"
// it marks the one whose row was just read into the EMP buffer, and otherwise all, or none.
#include "module/reassign/engines.h"
#include "module/shell/progress.h"
#include "module/shell/statement.h"
#include "suite/context.h"
#include "suite/tables/tables.h"

namespace rqau {

void OPRIMLIQ(Context& ctx) {
    auto& emp = ctx.table<dat::EMP>();
    const auto mark = [&emp] {
        emp.IND_P_LIQ = "1";
        emp.touch("IND_P_LIQ");
        emp.put();
    };
    shell::unit(ctx, shell::forms::standard(" EMP "), [&] {
        if (ctx.glo.MODOCAMBIO == "I") return mark();

        shell::Progress progress(ctx, emp.count());
        for (auto employees = emp.walk(emp.EMPLLAVE); employees.next();) {
            progress.advance();
            mark();
        }
    });
}

}  // namespace rqau
