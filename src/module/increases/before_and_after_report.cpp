/*
 * Takes the employees of a statement one at a time, each in a unit of his own, and puts the old
 * and new salary of those who get a line on the report and, when there is one, in the file. The
 * derived engine decides the amounts in PROCESAR_EMPLEADO, where it can call read_history and then
 * write_salary. The loop and these methods share the EMP and HSL buffers, and the new salary is
 * dated by glo.F_D.
 */
#include "module/increases/before_and_after_report.h"

#include <utility>

namespace rqau::increases {

// The base is built before design_, so it reads the key and the paper before the design is moved
// from. The motive is copied from the TMT buffer here, so that buffer must already hold it.
BeforeAndAfterReport::BeforeAndAfterReport(Context& context, Design design, Unattended unattended)
    : ReportProcedure(context, design.key, design.paper, unattended),
      design_(std::move(design)),
      motive_(ctx.table<dat::TMT>().COD_MOTIVO) {
    use<dat::OFI>();
}

bool BeforeAndAfterReport::require(bool condition, std::string_view otherwise) {
    if (!condition) shell::refuse(ctx, otherwise, {}, ui::Icon::none);
    return condition;
}

print::Layout BeforeAndAfterReport::layout() {
    const auto [code, name, before, after, observation] = design_.left_edges;
    return with_standard_header(design_.reference,
                                {.title = "AUMENTOS SALARIALES",
                                 .area = design_.area,
                                 .columns = {{"Empleado", code, 771, "@s12"},
                                             {"Apellido            Nombre", name, 1979, "@s30"},
                                             {"Anterior", before, 771, "@n18.2", "Salario"},
                                             {"Actual", after, 781, "@n18.2", "Salario"},
                                             {"", observation, 2500, "@s35"}}});
}

bool BeforeAndAfterReport::SELECCIONAR_EMPLEADOS(const std::string& sql) {
    write_line({"EMPLEADO", "NOMBRES", "SALARIO ANTERIRO", "SALARIO ACTUAL", "OBSERVACIONES"});
    shell::Progress progress(ctx, emp.count());
    auto employees = shell::select(ctx, emp, sql, shell::forms::standard(" EMP "));
    while (employees.next()) {
        glo.NMBEMP = short_name(emp);
        progress.step();

        std::optional<Line> line;
        const shell::Status done =
            shell::unit(ctx, employee_failure(), [&] { line = PROCESAR_EMPLEADO(); });
        // A failed unit is logged, while an employee without a line is passed over in silence.
        if (!done) log.line(left_untouched(emp.EMPLEADO));
        if (!done || !line) continue;
        print_row({emp.EMPLEADO, short_name(emp), line->SAL_ANT, line->SAL_ACT, line->OBSERVACION});
        GRABAR_LINEA_ARCHIVO(*line);
    }
    return !employees.failed;
}

SalaryHistory BeforeAndAfterReport::read_history() {
    SalaryHistory history(ctx, shell::forms::error_code(" HSL "));
    // Overwritten at each call, so has_salary() speaks of the employee read last.
    has_salary_ = history.UBICAR_HISTORIA_SALARIAL(emp.F_ULT_SALAR);
    return history;
}

void BeforeAndAfterReport::write_salary(SalaryHistory& history, double amount) {
    const SalaryType plain{.CNSEMD = history.model_for(glo.F_D).CNSEMD.str()};
    history.make_current({glo.F_D, amount, motive_, plain});
}

void BeforeAndAfterReport::GRABAR_LINEA_ARCHIVO(const Line& line) {
    if (!writes_file()) return;
    write_line({emp.EMPLEADO, short_name(emp), shell::file_amount(line.SAL_ANT),
                shell::file_amount(line.SAL_ACT), line.OBSERVACION});
}

}  // namespace rqau::increases
