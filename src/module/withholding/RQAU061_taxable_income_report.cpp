// Rqau:RptIngGrav: sums each employee's taxable income, stores it and prints it.
#include <optional>

#include "module/shell/report_frame.h"
#include "module/withholding/taxable_income.h"
#include "platform/values/number.h"
#include "platform/values/words.h"
#include "suite/liquidation/salaries.h"
#include "suite/liquidation/sql_text.h"
#include "suite/liquidation/user_variables.h"
#include "suite/liquidation/worker_variables.h"
#include "suite/tables/employee_name.h"

namespace rqau {
namespace withholding {
namespace {

// Goes through the employees chosen by glo.FILTRADO, sums the taxable income of each over the
// periods in glo, and writes it to a worker variable, the printed page, the export and a text
// file. TakeRecord starts GENERAR_INGRESOS, which reads the settings once and calls
// CALCULAR_EMPLEADO per employee; that in turn relies on SUMAR_ACUMULADOS. The emp buffer and
// NOMBRE carry the current employee between these methods, so they must be set before each call.
class TaxableIncomeReport : public shell::ReportProcedure {
public:
    explicit TaxableIncomeReport(Context& context)
        : ReportProcedure(context, "Rqau:RptIngGrav",
                          ",PAPER(PAPER:USER,8500,11000)#DETAIL,AT(21,,8010,188)") {
        // ACU and CAD are used only inside the SQL text of SUMAR_ACUMULADOS, so they are opened
        // here by name.
        uses<dat::ACU, dat::CAD>();
        ARMAR_EXPORTACION();
    }

private:
    print::Layout layout() override;
    void ARMAR_EXPORTACION();
    void TakeRecord() override { GENERAR_INGRESOS(); }
    void GENERAR_INGRESOS();
    void CALCULAR_EMPLEADO();
    std::optional<double> SUMAR_ACUMULADOS();
    // The values follow the column order given in ARMAR_EXPORTACION: employee, name, amount.
    void AGREGAR_FILA_EXPORTACION(double income) {
        QDAT.push_back({emp.EMPLEADO.str(), NOMBRE.str(), plain(income)});
    }
    void ESCRIBIR_LINEA_ARCHIVO(double income) {
        write_line({emp.EMPLEADO, NOMBRE, shell::file_amount(income)});
    }

    Text<20> grouping_;
    Text<50> NOMBRE;
    db::Table<dat::EMP>& emp = use<dat::EMP>();
};

// The three columns must stay in step with the values CALCULAR_EMPLEADO hands to print_row().
print::Layout TaxableIncomeReport::layout() {
    using namespace print;
    return with_standard_header(
        "Ref - Rqau:RptIngGrav",
        {.title = "Promedio de Ingresos",
         .area = {188, 1448, 8000, 9115},
         .header = {.items = {label(3646, 417, "Nomina :"), field(4156, 417, glo.TIPO_NOM, "@s2"),
                              field(4344, 417, glo.CLASE_NOM, "@s2"),
                              label(3146, 583, "Periodos :"), field(3750, 583, glo.ANO, "@s4"),
                              field(4063, 583, glo.MES, "@s2"), field(4240, 583, glo.PRD, "@s2"),
                              label(4438, 583, "al"), field(4625, 583, glo.ANO_H, "@s4"),
                              field(4927, 583, glo.MES_H, "@s2"),
                              field(5104, 583, glo.PRD_H, "@s2")}},
         .columns = {{"Empleado", 354, 1340, "@s20"},
                     {"Apellido            Nombre", 1740, 3170, "@s40"},
                     {"Ingresos", 4958, 1000, "@n18"}}});
}

void TaxableIncomeReport::ARMAR_EXPORTACION() {
    offer_export(
        "Ingresos Gravable",
        {{1, "EMPLEADO", 100, "@s20"}, {2, "NOMBRE", 100, "@s50"}, {3, "ACUMULADOS", 100, "@n18"}});
}

void TaxableIncomeReport::GENERAR_INGRESOS() {
    // Read before anything else, so that the setting already governs the traces that follow.
    log.debug = to_long(LEERVSV(ctx, "Rqau:RptRetMinDebug", 1,
                                "Debug del aumento salarial por parametros", "Numerica", "0")) != 0;
    // Read once per run; every employee is summed with the same grouping.
    grouping_ = LEERVSV(ctx, "Rqau:Agrupacion", 1, "Agrupacion", "Alfanumerica", "");

    log.trace(" ACUMULADO 0");
    // glo.FILTRADO is the whole condition, so it must be set before the report starts. Surname and
    // name are added to any order: with glo.ORDEN blank, rows come by EMPLEADO, APELLIDO, NOMBRE.
    auto employees = shell::select(
        ctx, emp,
        words("SELECT * FROM EMP  WHERE ", clip(glo.FILTRADO), " ORDER BY ",
              is_blank(glo.ORDEN) ? "EMP.EMPLEADO" : clip(glo.ORDEN), ",EMP.APELLIDO,EMP.NOMBRE"),
        shell::forms::standard(" EMP "));
    shell::Progress progress(ctx, static_cast<long long>(employees.size()));
    while (employees.next()) {
        NOMBRE = full_name(emp);
        glo.NMBEMP = left(cut(NOMBRE, 30));
        progress.step();
        CALCULAR_EMPLEADO();
    }
}

// An employee whose sum or write fails keeps his variable and appears in no output; the run log
// names him.
void TaxableIncomeReport::CALCULAR_EMPLEADO() {
    log.trace(" INICIA EMPLEADO  " + emp.EMPLEADO);
    // An empty optional means the sum could not be read, which differs from 0: an employee without
    // accumulated values gets 0 stored and printed.
    const std::optional<double> income = SUMAR_ACUMULADOS();
    // The test of income comes first, so *income is read only when there is a sum.
    const bool stored = income && shell::attempt(ctx, shell::forms::standard(" EMP "), [&] {
                            GRABAR_VARIABLE_TRABAJADOR(emp, glo.N_VAR_TRAB, *income);
                        });
    if (!stored) return log.line(words(emp.EMPLEADO, " no actualizado por un error"));

    // The outputs come after the write, so a row is shown only for an amount that was stored.
    print_row({emp.EMPLEADO, NOMBRE, *income});
    AGREGAR_FILA_EXPORTACION(*income);
    ESCRIBIR_LINEA_ARCHIVO(*income);
}

// The totals of every payroll count, and any sign but "+" subtracts.
std::optional<double> TaxableIncomeReport::SUMAR_ACUMULADOS() {
    // The text in glo.DRIVERPEGAR is placed between year, month and number to join them in SQL,
    // giving a code to compare with the ones built below. Both ends of the range are included.
    const std::string_view joined = clip(glo.DRIVERPEGAR);
    const std::string period = words(" ACU.ANO ", joined, " ACU.MES ", joined, " ACU.PERIODO");
    // Each value is weighted by its concept's percentage in the grouping: 200000 at 50 with "+"
    // adds 100000, and 80000 at 25 with "-" takes off 20000, which leaves 80000. A concept with
    // two CAD rows in the grouping counts twice.
    const std::string sql = words(" SELECT SUM(CASE CAD.SIGNO WHEN ", FNSQLFMT("+"),
                                  " THEN ACU.VALOR * CAD.PORCENT / 100 ELSE "
                                  " (ACU.VALOR * CAD.PORCENT / 100) * -1 END)  FROM ACU,CAD "
                                  " WHERE  ACU.CONCEPTO = CAD.CONCEPTO AND ",
                                  period, " >= ", FNSQLFMT(glo.ANO + glo.MES + glo.PRD), " AND ",
                                  period, " <= ", FNSQLFMT(glo.ANO_H + glo.MES_H + glo.PRD_H),
                                  " AND  ACU.EMPLEADO = ", FNSQLFMT(emp.EMPLEADO),
                                  " AND  CAD.AGRUPACION = ", FNSQLFMT(grouping_));
    log.trace(" FILTRADO ACU BUSCAR DIAS " + sql);

    // Puts the failing statement ahead of the error and the driver's text.
    const auto statement_first = [](const shell::Fault& fault) {
        return fault.statement + " WQBS MLQ " + fault.error + " " + fault.driver;
    };
    auto sum =
        shell::query(ctx, sql, shell::forms::halt(statement_first, shell::Clipboard::before));
    if (sum.failed) return std::nullopt;
    // Rounded here, so the variable, the page, the export and the file all start from the same
    // amount.
    const double income = sum.next() ? round_decimals(sum.row()[0].number(), kSumDecimals) : 0;
    log.trace(" ACUMULADO ", income);
    return income;
}

}  // namespace
}  // namespace withholding

namespace Rqau {

void RptIngGrav(Context& ctx) {
    withholding::TaxableIncomeReport(ctx).run();
}

}  // namespace Rqau
}  // namespace rqau
