// Tnau:FrmPRFs: the parameters of the semester withholding.
#include "module/withholding/parameters.h"

namespace rqau {
namespace withholding {
namespace {

// Controls reached from more than one place, spelt as their rights are stored.
constexpr const char* kExemptSalary = "?PRF:EXN_SEM";
constexpr const char* kHealthDeduction = "?PRF:PRC_EXN";
constexpr const char* kFirstDate = "?PRF:FECHA_1";

class SemesterForm : public ParametersForm {
public:
    explicit SemesterForm(Context& context)
        : ParametersForm(context, "Tnau:FrmPRFs",
                         {kExemptSalary, kHealthDeduction, kCompulsoryDeductions, kFirstDate}) {}

private:
    ui::Window definition() override {
        using namespace ui;
        return form(
            "Parámetros de Retencion en Fuente Semestral",
            Group{"Porcentajes ",
                  percentage("Salario Exento :", kExemptSalary, prf.EXN_SEM,
                             "Deducciones Exentas del Semestre"),
                  percentage("Máximo de Deducción Salud :", kHealthDeduction, prf.PRC_EXN,
                             "Porcentaje"),
                  compulsory_deductions()},
            date_entry(*this, "Fecha tope Regimen Anterior :",
                       Entry{kFirstDate, prf.FECHA_1, "@d6."}.tip("Fecha Inicial"), "?Button5")
                .configurable());
    }
};

}  // namespace
}  // namespace withholding

namespace Tnau {
void FrmPRFs(Context& ctx) {
    withholding::SemesterForm(ctx).run();
}
}  // namespace Tnau
}  // namespace rqau
