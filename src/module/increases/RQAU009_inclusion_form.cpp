// Rqau:FrmQCLA: one of the criteria that choose the employees of a run.
#include "module/increases/criteria.h"
#include "module/increases/criteria_form.h"

namespace rqau {

namespace Rqau {

void FrmQCLA(Context& ctx) {
    increases::CriteriaForm(ctx, "Rqau:FrmQCLA", "Asignar Clasificacion", ctx.glo.QCL, "?QCL:")
        .run();
}

}  // namespace Rqau
}  // namespace rqau
