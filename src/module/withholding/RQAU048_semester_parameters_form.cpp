// Tnau:FrmPRFs: the parameters of the semester withholding.
#include "module/withholding/parameters.h"

namespace rqau {
namespace withholding {
namespace {

// Edits the PRF values used for semester withholding. The base ParametersForm builds the frame and
// the compulsory deductions, to which definition() adds two percentages and a cut-off date, and
// FrmPRFs runs it.
class SemesterForm : public ParametersForm {
public:
    explicit SemesterForm(Context& context) : ParametersForm(context, "Tnau:FrmPRFs") {}

private:
    // PRC_EXN is the same PRF field the periodic form edits, so it has one meaning for both;
    // EXN_SEM and FECHA_1 are not offered there.
    ui::Window definition() override {
        using namespace ui;
        return form(
            "Parámetros de Retencion en Fuente Semestral",
            Group{"Porcentajes ",
                  percentage("Salario Exento :", "?PRF:EXN_SEM", prf.EXN_SEM,
                             "Deducciones Exentas del Semestre"),
                  percentage("Máximo de Deducción Salud :", "?PRF:PRC_EXN", prf.PRC_EXN,
                             "Porcentaje"),
                  compulsory_deductions()},
            date_entry(*this, "Fecha tope Regimen Anterior :",
                       Entry{"?PRF:FECHA_1", prf.FECHA_1, "@d6."}.tip("Fecha Inicial"), "?Button5")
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
