/*
 * Checks the current salary row, adds up accumulated pay and loads two global queues. O_CNSHSL
 * works on the thread's shared buffers, so EMP must already hold the employee; the other queries
 * leave those buffers alone.
 */
#include "suite/liquidation/salaries.h"

#include <fmt/core.h>

#include "platform/values/number.h"
#include "suite/context.h"
#include "suite/tables/tables.h"

namespace rqau {

int O_CNSHSL(Context& ctx) {
    const auto& emp = ctx.table<dat::EMP>();
    auto& hsl = ctx.table<dat::HSL>();
    // The number alone is not enough: the row must also carry the employee and the date of the
    // last raise that EMP holds.
    if (hsl.fetch(hsl.HSLLLAVE0, emp.CNSHSL) && same_text(hsl.EMPLEADO, emp.EMPLEADO) &&
        hsl.F_AUMENTO == emp.F_ULT_SALAR) {
        return 0;
    }
    // Needed when a row was found but did not match, as the buffer would otherwise keep that other
    // salary.
    hsl.clear();
    return 1;
}

double O_FACTOR(std::string_view working_day) {
    return same_text(working_day, "M") ? 0.5 : 1;
}

double O_SALPRO(Context& ctx, std::string_view grouping, std::string_view employee,
                std::string_view /*payroll_type*/, std::string_view /*payroll_class*/, Date from,
                Date to, Accumulated kind) {
    if (!to.valid()) return 0;
    // F_P has a time of day, so the last day is taken to its end.
    const DateTime end{to, time_of_day(23, 59, 59, 99)};
    // The column name is one of two constants; the values are bound. An amount of 200000 at 50
    // percent adds 100000 under "+" and takes it away under any other sign. A blank `from` becomes
    // Date(1), whereas a blank `to` has already given 0.
    const Value sum = ctx.database().scalar(
        fmt::format(
            "SELECT SUM(CASE CAD.SIGNO WHEN '+' THEN 1 ELSE -1 END * ACU.{} * CAD.PORCENT / 100)"
            " FROM ACU, CAD WHERE ACU.EMPLEADO = ? AND ACU.CONCEPTO = CAD.CONCEPTO"
            " AND CAD.AGRUPACION = ? AND ACU.F_P >= ? AND ACU.F_P <= ?",
            kind == Accumulated::hours ? "HORAS" : "VALOR"),
        {employee, grouping, from.valid() ? from : Date(1), end});
    return round_decimals(sum.number(), kSumDecimals);
}

void O_CARGARCAD(Context& ctx) {
    db::Table<dat::CAD> cad(ctx.session());
    // Emptied first, so that loading again does not double the rows.
    ctx.glo.QCAD.clear();
    for (const auto& row : cad.walk(cad.CADLLAVE)) {
        ctx.glo.QCAD.push_back({row.AGRUPACION, row.CONCEPTO, row.SIGNO, row.PORCENT});
    }
}

void O_CARGARCPR(Context& ctx) {
    db::Table<dat::CPR> cpr(ctx.session());
    ctx.glo.QCPR.clear();
    for (const auto& row : cpr.walk(cpr.CPRLLAVE)) {
        ctx.glo.QCPR.push_back({row.TIPO_NOM, row.CLASE_NOM, row.ANO, row.MES, row.PERIODO,
                                row.F_INI, row.F_FIN, row.ESTADO});
    }
}

}  // namespace rqau
