// Tnau:WinDepEmp: removes one employee with all of his rows, and can keep a history of them.
#include "module/reassign/code_change.h"
#include "module/shell/history_fields.h"
#include "suite/tables/employee_name.h"
#include "suite/tables/tables.h"

namespace rqau {
namespace reassign {
namespace {

constexpr std::string_view kCaption = "Atencion";

class PurgeEmployee : public CodeChangeWindow {
public:
    explicit PurgeEmployee(Context& context)
        : CodeChangeWindow(context, "tnau:WinDepEmp", Job::purge) {}

private:
    ui::Window definition() override {
        using namespace ui;
        return {"Depuración por Empleado",
                employee_entry(*this, "Código A Depurar :", {"?GLO:E_D", glo.E_D, "@s20"},
                               "?CallLookup:6")
                    .configurable(),
                Row{Check{"?GLO:DEPURASELEC", glo.DEPURASELEC, "Depura Proceso de Seleccion?"}
                        .values("1", "0")
                        .tip("Depura Proceso de Sellecion?"),
                    Stretch{}},
                history_.fields(),
                Progress{"?GLO:TREG", glo.TREG},
                Buttons{Button{"?Button4", "Realizar Depuración", [this] { RealizaDepuracion(); }}
                            .configurable(),
                        Cancel{"?Close", "Salir"}.configurable()}};
    }

    void prepare() override {
        CodeChangeWindow::prepare();
        glo.DEPURASELEC = "1";
        history_.load();
    }

    void RealizaDepuracion() {
        if (glo.E_D.blank()) return shell::refuse(ctx, shell::kFillTheFields, kCaption);
        if (!history_.ready()) return;
        auto& emp = ctx.table<dat::EMP>();
        if (!emp.fetch(emp.EMPLLAVE, glo.E_D)) {
            return shell::refuse(ctx, "Empleado no existe " + glo.E_D, kCaption);
        }
        if (emp.ESTADO.blank() &&
            !shell::confirm(ctx, "Empleado Activo - Continua?", full_name(emp))) {
            return shell::refuse(ctx, shell::kFillTheFields, kCaption);
        }

        const shell::FailureWatch failures;
        OCHGCODI(ctx);
        if (!failures.any()) {
            shell::message(ctx, "Depuracion de Empleado Finalizada", kCaption,
                           ui::Icon::exclamation);
            glo.E_D.clear();
        }
        glo.TREG = 0;
    }

    shell::HistoryFields history_{
        *this, {"HISDEPURAEMP", "Historico para depuraciones de empleados", "HISEMP", ".HIS"}};
};

}  // namespace
}  // namespace reassign

namespace Tnau {
void WinDepEmp(Context& ctx) {
    reassign::PurgeEmployee(ctx).run();
}
}  // namespace Tnau
}  // namespace rqau
