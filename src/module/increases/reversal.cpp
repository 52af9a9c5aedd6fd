/*
 * Selects the salary rows that an increase left as current and undoes them one employee at a time.
 * Each employee is a unit of his own: his row is removed, then EMP and his agreements go back to
 * the latest row that remains. When a unit fails, the log names the employee and the loop goes on
 * with the next.
 */
#include "module/increases/reversal.h"

#include <string>

#include "module/increases/salary_history.h"
#include "module/shell/run_log.h"
#include "module/shell/statement.h"
#include "suite/context.h"
#include "suite/liquidation/sql_text.h"

namespace rqau::increases {
namespace {

std::string current_rows_of(Context& ctx, std::string_view motive) {
    const Glo& glo = ctx.glo;
    std::string sql =
        "SELECT * FROM HSL,EMP  WHERE HSL.EMPLEADO = EMP.EMPLEADO AND HSL.F_AUMENTO = "
        "EMP.F_ULT_SALAR AND HSL.CNSHSL = EMP.CNSHSL AND  HSL.COD_MOTIVO = " +
        FNSQLFMT(motive) + " AND HSL.F_AUMENTO = " + DateLiteral(ctx)(glo.F_D);
    // The parentheses keep an OR in the selection from escaping the conditions before it.
    if (!is_blank(glo.FILTRADO)) sql += " AND (" + std::string(clip(glo.FILTRADO)) + ")";
    sql += " ORDER BY ";
    if (!is_blank(glo.ORDEN)) sql += std::string(clip(glo.ORDEN)) + ", ";
    return sql + "HSL.F_AUMENTO";
}

// For the employee in the EMP buffer, whose current row has just been removed.
void RESTAURAR_SALARIO_ANTERIOR(Context& ctx, const shell::FailureForm& form) {
    // Has to run after the removal, or the latest row would still be the one being undone. When
    // none remains, EMP and the agreements are not written.
    if (!SalaryHistory(ctx, form).find_latest()) return;
    auto& emp = ctx.table<dat::EMP>();
    const auto& hsl = ctx.table<dat::HSL>();
    emp.F_ULT_SALAR = hsl.F_AUMENTO;
    emp.CNSHSL = hsl.CNSHSL;
    emp.put();
    restore_agreements(ctx, ctx.glo.F_D);
}

}  // namespace

bool REVERSAR_AUMENTO(Context& ctx, std::string_view motive, const shell::FailureForm& form) {
    const shell::FailureWatch failures;
    auto& emp = ctx.table<dat::EMP>();
    for (auto& hsl :
         shell::select(ctx, ctx.table<dat::HSL>(), current_rows_of(ctx, motive), form)) {
        // Copied before the unit, which loads another row into the HSL buffer or clears it, so
        // that the log can still name him.
        const std::string employee = hsl.EMPLEADO.str();
        const bool done = shell::unit(ctx, form, [&] {
            // Somebody may have given him another salary since he was selected.
            if (!emp.fetch(emp.EMPLLAVE, hsl.EMPLEADO) || emp.CNSHSL != hsl.CNSHSL) return;
            hsl.remove();
            RESTAURAR_SALARIO_ANTERIOR(ctx, form);
        });
        if (!done) shell::RunLog(ctx).line(left_untouched(employee));
    }
    return !failures.any();
}

}  // namespace rqau::increases
