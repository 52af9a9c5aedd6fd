// OAUMESAL1: the increase by parameters, reported by the month with cost centre and oficio.
#include "module/increases/increase_by_parameters.h"
#include "module/increases/salary_scale.h"
#include "module/shell/remembered.h"
#include "platform/values/words.h"
#include "suite/liquidation/structure.h"

namespace rqau {
namespace increases {
namespace {

// Works as a set of overrides on IncreaseByParameters, with monthly salaries only on the page. The
// object also keeps the descriptions it has looked up, so they last for one run.
class MonthlyIncreaseReport : public IncreaseByParameters {
public:
    explicit MonthlyIncreaseReport(Context& context)
        : IncreaseByParameters(context, Variant::monthly, "oaumesal1",
                               ",PAPER(PAPER:USER,8500,11000)#DETAIL,AT(,,,177)") {
        uses<dat::DTR, dat::DTS, dat::DTX, dat::OFI>();
    }

private:
    // The page is landscape to make room for the two descriptions. The last column ends at 9651 +
    // 880 = 10531, within the 10771 of the area.
    print::Layout layout() override {
        return with_parameters("Ref - OAUMESAL1 -", 4823,
                               {.title = "EMPLEADOS CON AUMENTOS SALARIALES",
                                .area = {198, 1448, 10771, 7667},
                                .landscape = true,
                                .columns = {{"Empleado", 31, 930, "@s15"},
                                            {"Apellido            Nombre", 990, 2480, "@s30"},
                                            {"Centro de Costo", 3531, 1700, "@s80"},
                                            {"Oficio", 5292, 2560, "@s80"},
                                            {"Antiguedad", 7917, 700, "@d6."},
                                            {"Anterior", 8702, 880, "@n18.2", "Salario Mensual"},
                                            {"Actual", 9651, 880, "@n18.2", "Salario Mensual"}}});
    }

    // He is raised already: a description that cannot be read must not cost him his line.
    std::vector<Value> detail(const RaisedEmployee& rpt) override {
        // Both texts are declared outside the attempt so that they outlive a failure in it. If the
        // cost centre fails, both stay empty; if only the oficio fails, the cost centre already
        // read is still printed.
        std::string cost_centre;
        std::string oficio;
        shell::attempt(ctx, shell::forms::standard(), [&] {
            // Keyed by the cost centre's code, so employees who share one do not each need the
            // description read again.
            cost_centre = shell::remembered(cost_centres_, emp.CCOSTO.str(), [this] {
                return structure_description(ctx, "Ccosto", emp.CCOSTO);
            });
            // An oficio without a row leaves the description empty, and the line then shows its
            // code alone.
            if (const auto& row = oficios_.of(emp.OFICIO.str())) oficio = row->DESCRIPCION;
        });
        // The order is that of the seven columns in layout(). Code and description share a column:
        // code 12 with description Ventas gives "12 Ventas".
        return {emp.EMPLEADO,
                rpt.NOMBRE,
                words(clip(emp.CCOSTO), " ", cost_centre),
                words(clip(emp.OFICIO), " ", oficio),
                emp.F_ANTIGUEDAD,
                rpt.SAL_ANTM,
                rpt.SAL_ACTM};
    }

    // The file has headings for salaries of the period and for salary dates, which the page does
    // not show, so this list is kept apart from detail().
    std::vector<Value> file_headings() const override {
        return {"EMP:EMPLEADO",
                "NOMBRES",
                "SALARIO MES AANTERIOR",
                "SALARIO MES ACTUAL",
                "SALARIO PERIDO AANTERIOR",
                "SALARIO PERIDO actual",
                "FECHA ANTIGUEDAD",
                "fecha salario AANTERIOR",
                "fecha salario actual",
                "OBSERVACION",
                "FILTRO"};
    }

    Oficios oficios_{ctx};
    std::map<std::string, std::string> cost_centres_;
};

}  // namespace
}  // namespace increases

void OAUMESAL1(Context& ctx) {
    increases::MonthlyIncreaseReport(ctx).run();
}

}  // namespace rqau
