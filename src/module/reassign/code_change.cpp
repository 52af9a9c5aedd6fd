#include "module/reassign/code_change.h"

#include <utility>

#include "module/reassign/employee_tables.h"
#include "suite/liquidation/user_variables.h"
#include "suite/tables/tables.h"

namespace rqau::reassign {

std::string read_mode_letter(Context& ctx) {
    return std::string(cut(LEERVSV(ctx, "Tnau:ChgCodigo", 0,
                                   "Forma de Cambio de Codigos N-No,S-Escoge solo Empleado,Q-sQL",
                                   "Alfanumerica", "S"),
                           1));
}

CodeChangeWindow::CodeChangeWindow(Context& context, std::string key, Job job)
    : Procedure(context, std::move(key)), job_(job) {
    use<dat::EMP>();
    for (const EmployeeTable& table : employee_tables()) {
        if (job == Job::purge || table.scope != Scope::purge_only) use(table.buffer(ctx));
    }
    if (job != Job::purge) use<dat::PRO>();
}

void CodeChangeWindow::prepare() {
    glo.MODOCAMBIO = job_ == Job::change_all ? "G" : "I";
    glo.DEPURAR = job_ == Job::purge;
    glo.CHEMPTAB = 0;
}

}  // namespace rqau::reassign
