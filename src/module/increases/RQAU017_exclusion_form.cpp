// Rqau:FrmEQCL: one of the criteria that take employees out of an increase by birthday.
#include "module/increases/criteria.h"
#include "module/increases/criteria_form.h"

namespace rqau {

namespace Rqau {

void FrmEQCL(Context& ctx) {
    increases::CriteriaForm(ctx, "Rqau:FrmEQCL", "Excluir", ctx.glo.EQCL, "?EQCL:").run();
}

}  // namespace Rqau
}  // namespace rqau
