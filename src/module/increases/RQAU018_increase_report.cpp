// OAUMESAL: the increase by parameters, reported by the pay cycle and by the month.
#include "module/increases/increase_by_parameters.h"

namespace rqau {
namespace increases {
namespace {

// Only what sets this report apart is here: the page, the values of an employee's line and the
// headings of the file. run() is inherited from IncreaseByParameters.
class IncreaseReport : public IncreaseByParameters {
public:
    explicit IncreaseReport(Context& context)
        : IncreaseByParameters(context, Variant::with_cycles, "oaumesal",
                               ",PAPER(PAPER:USER,8500,11000)#DETAIL,AT(,,,188)") {}

private:
    // Each column gives its start and its width. The last one ends at 7373 + 620 = 7993, within
    // the 8000 of the area, so an added or wider column must take its room from the others.
    print::Layout layout() override {
        return with_parameters("Ref - OAUMESAL -", 3552,
                               {.title = "AUMENTOS SALARIALES",
                                .area = {188, 1448, 8000, 9115},
                                .columns = {{"Empleado", 31, 930, "@s15"},
                                            {"Apellido            Nombre", 1000, 1880, "@s30"},
                                            {"Anterior", 2927, 730, "@n18.2", "Salario Ciclo"},
                                            {"Actual", 3708, 730, "@n18.2", "Salario Ciclo"},
                                            {"Anterior", 4479, 730, "@n18.2", "Salario Mensual"},
                                            {"Actual", 5271, 730, "@n18.2", "Salario Mensual"},
                                            {"Antiguedad", 6072, 620, "@d6."},
                                            {"Anterior", 6728, 620, "@d6.", "Fechas Salario"},
                                            {"Actual", 7373, 620, "@d6.", "Fechas Salario"}}});
    }

    // The values follow the order of the nine columns in layout(). Code, seniority and new salary
    // date come from the EMP buffer, which must still hold the employee that rpt describes.
    std::vector<Value> detail(const RaisedEmployee& rpt) override {
        return {emp.EMPLEADO, rpt.NOMBRE,       rpt.SAL_ANT,   rpt.SAL_ACT,    rpt.SAL_ANTM,
                rpt.SAL_ACTM, emp.F_ANTIGUEDAD, rpt.F_SAL_ANT, emp.F_ULT_SALAR};
    }

    // There are eleven headings against nine values in detail(), and the monthly salaries come
    // before those of the period. The two lists do not pair by position.
    std::vector<Value> file_headings() const override {
        return {"EMPLEADO",
                "APELLIDOS NOMBRES",
                "SALARIO ANTERIOR POR MES",
                "SALARIO ACTUAL POR MES",
                "SALARIO ANTERIOR POR PERIODO",
                "SALARIO ACTUAL POR PERIODO",
                "FECHA ANTIGUEDAD",
                "FECHA SALARIO ANTERIOR",
                "FECHA SALARIO ACTUAL",
                "OBSERVACION",
                " FILTRO"};
    }
};

}  // namespace
}  // namespace increases

void OAUMESAL(Context& ctx) {
    increases::IncreaseReport(ctx).run();
}

}  // namespace rqau
