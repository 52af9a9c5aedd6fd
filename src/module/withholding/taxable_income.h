// Taxable income: the report that the window Rqau:WinIngGrav leads to.
#pragma once

namespace rqau {
class Context;
}

namespace rqau::Rqau {

// Sums, from GLO:ANO, MES and PRD to their _H counterparts, the totals of each employee that
// GLO:FILTRADO selects, and leaves the sum in his worker variable GLO:N_VAR_TRAB.
void RptIngGrav(Context& ctx);

}  // namespace rqau::Rqau
