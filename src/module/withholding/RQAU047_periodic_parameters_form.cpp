// Tnau:FrmPRF: the parameters of the periodic withholding.
#include "module/withholding/parameters.h"
#include "suite/liquidation/worker_variables.h"

namespace rqau {
namespace withholding {
namespace {

// Edits the PRF limits used for periodic withholding. The base ParametersForm supplies the frame
// and the compulsory deductions; this class adds two percentages and its own limit on the variable
// number, and FrmPRF runs it.
class PeriodicForm : public ParametersForm {
public:
    explicit PeriodicForm(Context& context) : ParametersForm(context, "Tnau:FrmPRF") {}

private:
    ui::Window definition() override {
        return form(
            "Parámetros de Retencion en Fuente Períodica",
            ui::Group{"Porcentajes Máximos para ",
                      percentage("Salario Excento :", "?PRF:PRC_DED", prf.PRC_DED,
                                 "% Máximo para Deducible de Vivienda"),
                      percentage("Deducción Salud :", "?PRF:PRC_EXN", prf.PRC_EXN, "Porcentaje"),
                      compulsory_deductions()});
    }

    // The answer decides whether the number is accepted. The limit itself is admitted; a number
    // above it is told to the user and refused.
    bool admits_variable(int number) override {
        if (number <= kWorkerVariables) return true;
        shell::message(ctx, "Número maximo es 10");
        return false;
    }
};

}  // namespace
}  // namespace withholding

namespace Tnau {
void FrmPRF(Context& ctx) {
    withholding::PeriodicForm(ctx).run();
}
}  // namespace Tnau
}  // namespace rqau
