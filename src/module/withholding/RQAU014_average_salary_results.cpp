// Pau011: the averages of the last run, as far as the user may see their employees.
#include "module/shell/form_frame.h"
#include "module/withholding/averages.h"
#include "suite/browse/browse.h"
#include "suite/liquidation/visibility.h"
#include "suite/tables/tables.h"

namespace rqau {
namespace withholding {
namespace {

// Shows the stored SPRE averages in a list, limited to the employees this user may see. The setup
// returned here fixes the columns and the two orders, each order with its own tab and search
// field. AverageResults builds its browse from that setup, places the browse's tabs, list and
// buttons in the window, and filters it once it is attached. Pau011 runs the window; the averages
// themselves are shown as they were stored.
browse::Setup results_setup() {
    return {.columns = {{"EMPLEADO", "Empleado", "@s12"},
                        {"APELLIDO", "Apellido", "@s25"},
                        {browse::Joined{"EMP", "NOMBRE", "EMPLEADO"}, "Nombre", "@s25"},
                        {"VALORES", "Valores", "@n11"},
                        {"HORAS", "Horas", "@n9.2"},
                        {"SALARIO", "Salario", "@n11"},
                        {"N_PER", "Número de Periodos", "@n4"}},
            .orders = {{dat::SPRE::SPRELLAVE,
                        "?Tab:2",
                        "Por Apellido",
                        {"?SPRE:APELLIDO", "Apellido:", "@s25", "Apellidos del Empleado"}},
                       {dat::SPRE::SPRELLAVE1,
                        "?Tab:3",
                        "Por Empleado",
                        {"?SPRE:EMPLEADO", "Empleado :", "@s12", "Empleado"}}},
            .sorts_by_heading = true,
            .select = "?Select:2",
            .rights = {{.locators = 1}}};
}

class AverageResults : public shell::Procedure {
public:
    // EMP is opened although the list runs over SPRE: the NOMBRE column is joined from it by
    // EMPLEADO.
    explicit AverageResults(Context& context) : Procedure(context, "pau011") { use<dat::EMP>(); }

private:
    ui::Window definition() override {
        using namespace ui;
        return {"Salarios Promedios", results_.tabs(),
                results_.list().lines(15).tip("Browsing Records"), results_.buttons(),
                Buttons{Cancel{"?Close", "Salir"}.configurable(1),
                        shell::help_button(ctx, key()).configurable(1)}};
    }

    void prepare() override {
        // The browse is first bound to the window and its request, then filtered. Without the
        // filter the list would not be held to visible_employees().
        results_.attach(window(), request());
        FILTRO_AUTOSERVICIO();
    }

    void FILTRO_AUTOSERVICIO() { results_.filter(visible_employees(ctx, "SPRE")); }

    browse::Browse results_{ctx, use<dat::SPRE>(), results_setup()};
};

}  // namespace
}  // namespace withholding

void Pau011(Context& ctx) {
    withholding::AverageResults(ctx).run();
}

}  // namespace rqau
