// Rqau:FrmEQCL: one of the criteria that take employees out of an increase by birthday.
#include "module/increases/criteria.h"
#include "module/increases/criteria_form.h"

namespace rqau {

void Rqau::FrmEQCL(Context& ctx) {
    increases::CriteriaForm(ctx, "Rqau:FrmEQCL", "Excluir", ctx.glo.EQCL, "?EQCL:").run();
}

}  // namespace rqau
