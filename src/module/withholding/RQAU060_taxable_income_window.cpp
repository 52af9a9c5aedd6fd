// Rqau:WinIngGrav: gathers the periods and employees whose taxable income is to be summed.
#include "module/withholding/parameters.h"
#include "module/withholding/taxable_income.h"
#include "module/withholding/withholding_window.h"

namespace rqau {
namespace withholding {
namespace {

// Asks for the concept, the worker variable, the payroll, the periods and the employees, then runs
// the report that sums taxable income. The choices travel in glo: calculate() checks them,
// REALIZAR_CALCULO turns the classification into an employee filter, and Rqau::RptIngGrav reads
// filter and periods from there.
class TaxableIncomeWindow : public WithholdingWindow {
public:
    explicit TaxableIncomeWindow(Context& context)
        : WithholdingWindow(context, "Rqau:WinIngGrav") {}

private:
    void before_window() override {
        // Without the PRF parameters the window is cancelled before it opens.
        if (read_parameters(ctx)) return;
        shell::refuse(ctx, kNoParameters);
        cancel();
    }

    ui::Window definition() override {
        using namespace ui;
        return {kWindowTitle,
                debug_hint(),
                concept_field(),
                Field{"Numero de Variable del Trabajador :",
                      Entry{"?GLO:N_VAR_TRAB", glo.N_VAR_TRAB, "@n2"}
                          .tip("Numero de Variable del Trabajador")
                          .configurable()},
                payroll_field(),
                first_period_field(),
                last_period_field(),
                classification_field(),
                structure_field(),
                range_field(),
                Progress{"?GLO:TREG", glo.TREG},
                buttons([this] { calculate(); })};
    }

    void prepare() override {
        // A filter or order left by an earlier run must not reach the report's SELECT.
        glo.FILTRADO.clear();
        glo.ORDEN.clear();
        MOSTRAR_OCULTAR_CAMPOS();
    }

    // The payroll and the periods count even when the concept's policy hides them.
    void calculate() {
        // Returning here skips close(), so the window stays open and the user can complete the
        // fields.
        if (glo.CONCEPTO.blank() || !has_payroll_and_periods() || !has_classification()) {
            return shell::refuse(ctx, kMissingFields, "Atencion");
        }
        REALIZAR_CALCULO();
        close();
    }

    void REALIZAR_CALCULO() {
        // Comes before the report, which puts glo.FILTRADO straight into its WHERE clause.
        ARMAR_FILTRO_EMPLEADOS(ctx, classified_by(), FilterFor::taxable_income);
        log.begin("Generación promedio Retencion en la fuente " + log.today());
        Rqau::RptIngGrav(ctx);
        // The progress bar is bound to this global, so it goes back to empty.
        glo.TREG = 0;
        log.open();
    }
};

}  // namespace
}  // namespace withholding

namespace Rqau {
void WinIngGrav(Context& ctx) {
    withholding::TaxableIncomeWindow(ctx).run();
}
}  // namespace Rqau
}  // namespace rqau
