// Rqau:WinRContratos: chooses the employees whose contract numbers are rebuilt, and runs it.
#include "module/special/contract_rebuild.h"
#include "platform/values/words.h"
#include "suite/tables/tables.h"
#include "suite/unattended_usage.h"

namespace rqau {
namespace special {
namespace {

// Controls reached from more than one place, spelt as their rights are stored.
constexpr std::string_view kEmployees = "?Empleados";
constexpr std::string_view kGlobalChange = "?LOC:CHGALL";

class RebuildContractNumbers : public EmployeeRangeWindow {
public:
    RebuildContractNumbers(Context& context, std::string_view parameter)
        : EmployeeRangeWindow(context, "Rqau:WinRContratos", parameter) {
        uses<dat::EMP, dat::EMR>();
    }

private:
    ui::Window definition() override;
    ui::Node employees_group();
    void prepare() override;
    void run_unattended() override;

    void LEER_VARIABLES();
    void REFRESCAR_TABLAS() { in.QTB = LISTAR_TABLAS_CONTRATO(ctx, log.debug); }
    void HABILITAR_EMPLEADOS() { control(kEmployees).enable(in.CHGALL == 0); }
    void RECIBIR_PARAMETROS_WEB();
    void run_from_window();
    // False when it rejects the parameters.
    bool REALIZAR_PROCESO();

    RebuildInputs in;
};

ui::Window RebuildContractNumbers::definition() {
    using namespace ui;
    const auto cells = [](const std::string& table) { return Cells{table, ""}; };
    return {
        "Reconstruccion de Nros De Contratos",
        Tabs{"?Sheet",
             Tab{"?Parametros", "Parametros",
                 Check{kGlobalChange, in.CHGALL, "Cambio Global ?"}.on_accept(
                     [this] { HABILITAR_EMPLEADOS(); }),
                 employees_group(), Check{"?LOC:RETIRADOS", in.RETIRADOS, "Incluye Retirados: ?"},
                 Row{debug_check(), Label{"===>  Rqau:WinRContratos"}},
                 List{"?List", in.QTB, cells, {{"Tabla", "@s32"}, {"Campo", "@s32"}}}.lines(8)}},
        status_lines(),
        Buttons{
            Button{"?Button4", "Realizar Proceso", [this] { run_from_window(); }}.configurable(),
            Cancel{"?Close", "Salir"}.configurable()}};
}

ui::Node RebuildContractNumbers::employees_group() {
    const auto last_as_first = [this] { glo.E_H = glo.E_D; };
    return ui::Group{
        "Empleados",
        shell::employee_entry(*this, "Desde :", {"?GLO:E_D", glo.E_D, "@s20"}, "?CallLookup:6")
            .then(last_as_first)
            .if_cancelled(last_as_first)
            .configurable(),
        shell::employee_entry(*this, "Hasta :", {"?GLO:E_H", glo.E_H, "@s20"}, "?CallLookup")
            .tip("Empleado Final")
            .configurable()}
        .named(kEmployees);
}

void RebuildContractNumbers::prepare() {
    LEER_VARIABLES();
    clear_range();
    HABILITAR_EMPLEADOS();
}

void RebuildContractNumbers::run_unattended() {
    LEER_VARIABLES();
    RECIBIR_PARAMETROS_WEB();
}

void RebuildContractNumbers::LEER_VARIABLES() {
    read_debug_switch("Visualizacion de Reconstruccion de Contratos");
    in.style = {DateLiteral(ctx), glo.DRIVERPEGAR.str()};
    REFRESCAR_TABLAS();
}

void RebuildContractNumbers::RECIBIR_PARAMETROS_WEB() {
    in.CHGALL = take_record();
    REALIZAR_PROCESO();
}

void RebuildContractNumbers::run_from_window() {
    if (REALIZAR_PROCESO()) return close();
    shell::refuse(ctx, shell::kFillTheFields, "Revise");
    control(kGlobalChange).focus();
}

bool RebuildContractNumbers::REALIZAR_PROCESO() {
    const std::string parameters =
        words(" LOC:CHGALL ", in.CHGALL, " glo:e_d ", glo.E_D, " glo:e_H ", glo.E_H,
              " records(QTABLAS) ", static_cast<int>(in.QTB.size()));
    if (in.QTB.empty() || (in.CHGALL == 0 && (glo.E_D.blank() || glo.E_H.blank()))) {
        shell::refuse(ctx, parameters, "REVISE PARAMETROS  ", ui::Icon::stop,
                      " REVISE PARAMETROS" + parameters);
        return false;
    }
    log.begin("Para El Proceso Reconstruccion Numero de contratos  - Rqau:WinRContratos " +
              log.today());
    log.header(words("        Parametros", parameters, " Procesa Retirados ", in.RETIRADOS));
    run_logged([this] { RECONSTRUIR_CONTRATOS(ctx, in, log, status); });
    return true;
}

}  // namespace
}  // namespace special

namespace Rqau {

void WinRContratos(Context& ctx, std::string_view parameter) {
    special::RebuildContractNumbers(ctx, parameter).run();
}

UnattendedUsage WinRContratos_usage() {
    return UnattendedUsage::of<special::EmployeeRangeRecord>(
        "Reconstrucción de los números de contrato", {},
        {{"IN:CHGALL", "1: todos los empleados; 0: los del rango"},
         {"IN:E_D", "primer empleado del rango"},
         {"IN:E_H", "último empleado del rango"}});
}

}  // namespace Rqau
}  // namespace rqau
