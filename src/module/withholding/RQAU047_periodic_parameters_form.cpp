// Tnau:FrmPRF: the parameters of the periodic withholding.
#include "module/withholding/parameters.h"
#include "suite/liquidation/worker_variables.h"

namespace rqau {
namespace withholding {
namespace {

// Controls reached from more than one place, spelt as their rights are stored.
constexpr const char* kExemptSalary = "?PRF:PRC_DED";
constexpr const char* kHealthDeduction = "?PRF:PRC_EXN";

class PeriodicForm : public ParametersForm {
public:
    explicit PeriodicForm(Context& context)
        : ParametersForm(context, "Tnau:FrmPRF",
                         {kExemptSalary, kHealthDeduction, kCompulsoryDeductions}) {}

private:
    ui::Window definition() override {
        return form(
            "Parámetros de Retencion en Fuente Períodica",
            ui::Group{"Porcentajes Máximos para ",
                      percentage("Salario Excento :", kExemptSalary, prf.PRC_DED,
                                 "% Máximo para Deducible de Vivienda"),
                      percentage("Deducción Salud :", kHealthDeduction, prf.PRC_EXN, "Porcentaje"),
                      compulsory_deductions()});
    }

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
