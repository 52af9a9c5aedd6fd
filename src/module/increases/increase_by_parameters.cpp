/*
 * Raises the salaries of the selected employees by one set of parameters and reports the outcome.
 * The globals are copied into parameters_ at construction; LEER_VARIABLES_AUMENTO then adds the
 * user variables and builds the calculation. It must run before TakeRecord, whose loop uses
 * calculation_ and progress_ without testing them. For each employee raise() reads the history,
 * asks the calculation for a verdict and writes only when that is `raised`; printing follows
 * outside the unit. with_cycles() separates two variants that differ in how they find the current
 * salary, report errors and show amounts.
 */
#include "module/increases/increase_by_parameters.h"

#include <algorithm>
#include <utility>

#include "module/increases/salary_history.h"
#include "platform/values/number.h"
#include "platform/values/words.h"
#include "suite/liquidation/salaries.h"
#include "suite/liquidation/user_variables.h"

namespace rqau::increases {
namespace {

IncreaseParameters parameters_of(const Glo& glo, Variant variant) {
    // The exclusion text describes the last row of EQCL alone. An empty queue gets a default row,
    // since back() needs at least one element.
    const Criterion last = glo.EQCL.rows.empty() ? Criterion() : glo.EQCL.rows.back();
    // CONAUMENTO has to equal 1, whereas SALMES, FIJO, SALARIOIGU and RED_SALMES take any value
    // but 0: a 2 gives false for the first and true for the others.
    return {.variant = variant,
            .F_D = glo.F_D,
            .ANTIGUEDAD = glo.ANTIGUEDAD.str(),
            .TP_AUMENTO = glo.TP_AUMENTO.str(),
            .AUMENTO = glo.AUMENTO,
            .SALMES = glo.SALMES != 0,
            .FIJO = glo.FIJO != 0,
            .VALORFIJO = glo.VALORFIJO,
            .NDIAS = glo.NDIAS,
            .SALARIO2 = glo.SALARIO2,
            .DIAS = glo.DIAS,
            .TPCALENDAR = glo.TPCALENDAR.str(),
            .CONAUMENTO = glo.CONAUMENTO == 1,
            .SALARIOIGU = glo.SALARIOIGU != 0,
            .REDONDEA = glo.REDONDEA.str(),
            .RED_SALMES = glo.RED_SALMES != 0,
            .F_ID = glo.F_ID,
            .F_FD = glo.F_FD,
            .AUMENTOENERO = glo.AUMENTOENERO,
            .exclusion = words(" por Eqcl:clasifica ", last.CLASIFICA, " eqcl:desde ", last.DESDE,
                               " eqcl:HASTA ", last.HASTA)};
}

}  // namespace

int read_debug_switch(Context& ctx) {
    return to_long(LEERVSV(ctx, "Rqau:AumSalParDebug", 1,
                           "Debug del aumento salarial por parametros", "Numerica", "0"));
}

// The motive is copied from the TMT buffer now, so a later change to that buffer does not reach
// the rows written.
IncreaseByParameters::IncreaseByParameters(Context& context, Variant variant, std::string key,
                                           std::string paper)
    : ReportProcedure(context, std::move(key), std::move(paper), Unattended::allowed),
      parameters_(parameters_of(glo, variant)),
      motive_(ctx.table<dat::TMT>().COD_MOTIVO) {
    uses<dat::TNM, dat::EMPV>();
}

void IncreaseByParameters::LEER_VARIABLES_AUMENTO() {
    // Set before the calculation is built, because whether it gets a debug writer is settled once,
    // below.
    log.debug = read_debug_switch(ctx) != 0;
    // H turns this on; N, the other value that the description names, and a blank leave it off.
    parameters_.january_from_history = same_text(
        LEERVSV(ctx, "Rqau:TpAumCumpl", 0,
                "Tipo de Aumento por Cumpleaños - H por HSL N por Incremento", "Alfanumerica", ""),
        "H");
    parameters_.january_by_factor =
        same_text(LEERVSV(ctx, "Rqau:AplicFactJor", 0,
                          "Aplicar Factor por incremento de Cumpleaños", "Alfanumerica", ""),
                  "S");

    const IncreaseCalculation::Writer to_log = [this](const std::string& line) { log.line(line); };
    // Built after both January settings are in place. The writers capture `this`, so the
    // calculation must not outlive the procedure. Without debug the last writer is empty.
    calculation_.emplace(parameters_, to_log, log.debug ? to_log : nullptr);
    progress_.emplace(ctx, emp.count());
}

print::Layout IncreaseByParameters::with_parameters(std::string_view reference, int date_x,
                                                    print::Layout layout) const {
    using namespace print;
    layout.header.items = {
        label(date_x, 417, "Fecha Cambio :"),
        field(date_x + 833, 417, glo.F_D, "@d6."),
        label(1469, 620, same_text(glo.TP_AUMENTO, "P") ? "Porcentaje" : "Valor"),
        field(3125, 620, glo.AUMENTO, "@n-19.6"),
        field(4719, 620, glo.ANTIGUEDAD, "@s12"),
        field(5677, 620, glo.NDIAS, "@n12.2b")};
    return with_standard_header(reference, std::move(layout));
}

// The form passed in counts only with cycles; otherwise it is dropped for the form of calculation
// errors, whichever table was being read.
shell::FailureForm IncreaseByParameters::sql_errors(shell::FailureForm with_cycles_form) const {
    return with_cycles() ? std::move(with_cycles_form)
                         : shell::forms::ERROR_SQL_PROCESO(shell::kCalculationErrors, log.debug);
}

void IncreaseByParameters::TakeRecord() {
    if (ctx.unattended() && !with_cycles()) log.trace(" OAUMSAL1 EN CONTINUA POR WEB ");
    RECORRER_EMPLEADOS();
    // Printed after the loop because RECORRER_EMPLEADOS sets FILTRADRO.
    print_band({188, {print::text_box({104, 40, 7800, 148}, cut(FILTRADRO, 180))}});
}

void IncreaseByParameters::RECORRER_EMPLEADOS() {
    write_line(file_headings());
    // WHERE is written in any case, so glo.FILTRADO must hold a condition by now, while a blank
    // ORDEN falls back to the default. A condition C and an ORDEN of EMP.OFICIO give `SELECT *
    // FROM EMP  WHERE C ORDER BY EMP.OFICIO`.
    const std::string sql = words("SELECT * FROM EMP  WHERE ", clip(glo.FILTRADO), " ORDER BY ",
                                  is_blank(glo.ORDEN) ? kDefaultOrder : clip(glo.ORDEN));
    // Kept for the closing band and the last column of the file: the whole statement with cycles,
    // otherwise the condition alone.
    FILTRADRO = with_cycles() ? sql : clip(glo.FILTRADO);

    auto employees = shell::select(ctx, emp, sql, sql_errors(shell::forms::standard(" EMP ")));
    while (employees.next()) AUMENTAR_EMPLEADO();

    if (!with_cycles()) return;
    log.trace(" Numero de empleados actualizados nroemp# ", updated_, " Revisados ",
              employees.size());
    log.trace(" Para esta seleccion " + sql);
}

void IncreaseByParameters::AUMENTAR_EMPLEADO() {
    // Skipped with no line or observation. An employee whose date equals the change date is still
    // assessed.
    if (with_cycles() && emp.F_ANTIGUEDAD > glo.F_D) return;
    glo.NMBEMP = short_name(emp);
    progress_->step();

    // Declared outside the unit because printing needs both after it has ended.
    Candidate employee;
    Verdict verdict;
    const shell::Status done = shell::unit(ctx, employee_failure(), [&] {
        employee = candidate();
        verdict = raise(employee);
    });
    // The verdict is not looked at after a failure: it may be unset, or say `raised` for a salary
    // that was not kept.
    if (!done) return log.line(left_untouched(emp.EMPLEADO));

    switch (verdict.kind) {
        case Verdict::Kind::raised:
            return IMPRIMIR_DETALLE(employee, verdict.salary);
        case Verdict::Kind::without_salary:
            return IMPRIMIR_OBSERVACION("sin salario definido", !with_cycles());
        case Verdict::Kind::not_calculated:
            return IMPRIMIR_OBSERVACION("sin salario Calculado");
        case Verdict::Kind::left:
            return;
    }
}

// All but his salary.
Candidate IncreaseByParameters::candidate() {
    // EQCLEMP must be sorted, as binary_search requires, and is compared with the clipped code. A
    // payroll type without a known cycle gets a default PayCycle.
    return {.EMPLEADO = emp.EMPLEADO.str(),
            .F_ANTIGUEDAD = emp.F_ANTIGUEDAD,
            .cycle = cycles_.of(emp.TIPO_NOM.str()).value_or(PayCycle()),
            .factor = O_FACTOR(emp.JORNADA),
            .excluded = std::ranges::binary_search(glo.EQCLEMP, clip(emp.EMPLEADO))};
}

Verdict IncreaseByParameters::raise(Candidate& employee) {
    SalaryHistory history(ctx, sql_errors(shell::forms::error_code(" HSL ")));
    // With cycles the history finds the current salary; otherwise O_CNSHSL does, and 0 means
    // found. The lines below read the HSL buffer, so this must come first.
    employee.has_salary =
        with_cycles() ? history.UBICAR_HISTORIA_SALARIAL(emp.F_ULT_SALAR) : O_CNSHSL(ctx) == 0;
    // Copied because the report is printed after the new row is made and still has to show the old
    // salary and its date.
    employee.SALARIO = hsl.SALARIO;
    employee.F_AUMENTO = hsl.F_AUMENTO;
    employee.previous_salary = history.BUSCAR_SALARIO_PREVIO(emp.F_ULT_SALAR);

    const Verdict verdict = calculation_->assess(employee);
    // This method has written nothing yet, so the other verdicts leave his salary as it was.
    if (verdict.kind != Verdict::Kind::raised) return verdict;

    // The report without cycles keeps the type of the current salary, still in the buffer.
    const SalaryType type = SalaryType::kept_from(with_cycles() ? history.model_for(glo.F_D) : hsl);
    history.make_current({glo.F_D, verdict.salary, motive_, type});
    // Runs in the same unit as the new salary row, so a failure here fails the raise as a whole.
    ACTUALIZAR_EMPV(ctx);
    return verdict;
}

void IncreaseByParameters::IMPRIMIR_DETALLE(const Candidate& employee, double salary) {
    // Counts raised employees only, and before the debug line, so that the number shown there
    // includes this one.
    ++updated_;
    if (with_cycles() && log.debug) {
        log.line(words(" EMPLEADO ", emp.EMPLEADO, " Actualizo salario  ", salary,
                       " EMP:F_ULT_SALAR ", emp.F_ULT_SALAR, " EMP:CNSHSL ", emp.CNSHSL,
                       " nroemp# ", updated_));
    }

    // The working day scales what is shown, never what is stored.
    const double factor = with_cycles() ? employee.factor : 1;
    // With a factor of 0.5 and salaries of 1000 and 1100, the line shows 500 and 550 while the
    // history holds 1100. The monthly amounts are converted by the employee's cycle first and then
    // scaled.
    const RaisedEmployee shown{.NOMBRE = short_name(emp),
                               .SAL_ANT = employee.SALARIO * factor,
                               .SAL_ACT = salary * factor,
                               .SAL_ANTM = employee.cycle.monthly(employee.SALARIO) * factor,
                               .SAL_ACTM = employee.cycle.monthly(salary) * factor,
                               .F_SAL_ANT = employee.F_AUMENTO};
    // An unattended run prints no detail rows but goes on to the file, if one is written.
    if (!ctx.unattended()) print_row(detail(shown));
    if (!writes_file()) return;

    static const Picture kDate = "@d6.";
    write_line({emp.EMPLEADO, shown.NOMBRE, shell::file_amount(shown.SAL_ANTM),
                shell::file_amount(shown.SAL_ACTM), shell::file_amount(shown.SAL_ANT),
                shell::file_amount(shown.SAL_ACT), format(emp.F_ANTIGUEDAD, kDate),
                format(shown.F_SAL_ANT, kDate), format(emp.F_ULT_SALAR, kDate), "", FILTRADRO});
}

void IncreaseByParameters::IMPRIMIR_OBSERVACION(std::string_view what, bool always_logged) {
    const std::string text = words(" Errores: Empleado ", emp.EMPLEADO, " ", what);
    // The band below is printed in either case; this condition governs the log alone.
    if (always_logged || ctx.unattended()) log.line(text);
    print_band({198, {print::label(104, 0, text)}});
}

}  // namespace rqau::increases
