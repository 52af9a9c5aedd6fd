// OCALPROM: what an employee accumulated in a grouping of concepts over a range of periods, divided
// by the hours of another grouping or by a fixed denominator.
#include <algorithm>
#include <optional>
#include <vector>

#include "module/shell/procedure_frame.h"
#include "module/withholding/averages.h"
#include "platform/values/words.h"
#include "suite/liquidation/salaries.h"
#include "suite/liquidation/sql_text.h"
#include "suite/liquidation/worker_variables.h"
#include "suite/tables/employee_name.h"

namespace rqau {
namespace withholding {
namespace {

// The bar is full at this many employees, however many were selected.
constexpr int kProgressDivisor = 1000;

constexpr std::string_view kNobodySelected =
    "Cálculo detenido: no se pudieron leer los empleados de la nómina";

struct Span {
    Date from;
    Date to;
};

std::string payroll_code(std::string_view type, std::string_view payroll_class) {
    return upper(words(trim(type), trim(payroll_class)));
}

class AverageRun {
public:
    explicit AverageRun(Context& context) : ctx(context) {}

    void run();

private:
    void PROCESAR_EMPLEADOS();
    bool find_dates();
    // False when its people could not be selected: the run ends, and shows no results.
    bool average_payroll();
    std::string payroll_selection() const;
    void CALCULAR_PROMEDIO_EMPLEADO();
    std::optional<int> CONTAR_PERIODOS(Date from);
    void store(const dat::SPRE& result);

    bool refuse(std::string_view text);
    void tell_of_employee(std::string_view text);
    void left_without_average() { log.line(employee() + " no calculado por un error"); }
    std::string employee() const { return words(emp.EMPLEADO, " ", emp.APELLIDO); }

    Context& ctx;
    Glo& glo = ctx.glo;
    shell::RunLog log{ctx};
    db::Table<dat::EMP>& emp = ctx.table<dat::EMP>();
    db::Table<dat::CPR>& cpr = ctx.table<dat::CPR>();
    db::Table<dat::SPRE>& spre = ctx.table<dat::SPRE>();
    // An unattended run logs every statement.
    const shell::FailureForm sql_errors_ =
        shell::forms::ERROR_SQL_PROCESO(shell::kCalculationErrors, ctx.unattended());
    Span range_;
    std::optional<std::vector<Span>> closed_periods_;
};

void AverageRun::run() {
    log.begin("Para el proceso - Calculo de Salarios PromediOS " + log.today());
    log.header(words(" Glo:Tipo_Nom ", glo.TIPO_NOM, " Glo:Clase_Nom ", clip(glo.CLASE_NOM),
                     " Periodo desde ", glo.ANO, glo.MES, glo.PRD, " Glo:Indivi ", glo.INDIVI,
                     " Glo:CalRet ", glo.CALRET, " Glo:Agrupa ", glo.AGRUPA, " Glo:Agrupa_Hr ",
                     glo.AGRUPA_HR, " Glo:Agrupa_Tra ", glo.AGRUPA_TRA, " Glo:Denomina ",
                     glo.DENOMINA, " Periodo hasta ", glo.ANO_H, glo.MES_H, glo.PRD_H));
    shell::last_resort(ctx, [this] { PROCESAR_EMPLEADOS(); });
    log.show();
}

void AverageRun::PROCESAR_EMPLEADOS() {
    if (ctx.table<dat::AGC>().count() == 0) {
        refuse("No hay conceptos disponibles");
        return;
    }
    glo.AGRUPA_HR = upper(glo.AGRUPA_HR);
    glo.AGRUPA = upper(glo.AGRUPA);
    if (!find_dates()) return;
    // Rows that stayed would pass for the results of this run.
    if (!shell::send(ctx, "Delete from SPRE", sql_errors_)) return;

    glo.TREG = 0;
    bool selected = true;
    if (is_individual(glo)) {
        CALCULAR_PROMEDIO_EMPLEADO();
    } else {
        selected = average_payroll();
    }
    ctx.session().sync();
    if (selected && !ctx.unattended()) Pau011(ctx);
}

bool AverageRun::find_dates() {
    if (!cpr.fetch(cpr.CPRLLAVE, glo.TIPO_NOM, glo.CLASE_NOM, glo.ANO, glo.MES, glo.PRD)) {
        return refuse("Periodo Inicial no ubicado");
    }
    range_.from = cpr.F_INI;
    if (!cpr.fetch(cpr.CPRLLAVE, glo.TIPO_NOM, glo.CLASE_NOM, glo.ANO_H, glo.MES_H, glo.PRD_H)) {
        return refuse("Periodo Final no ubicado");
    }
    range_.to = cpr.F_FIN;
    return true;
}

bool AverageRun::average_payroll() {
    const std::string chosen = payroll_code(glo.TIPO_NOM, glo.CLASE_NOM);
    shell::Progress progress(ctx, kProgressDivisor);
    auto employees = shell::select(ctx, emp, payroll_selection(), sql_errors_);
    // The error names the statement, not the people: the user must know that none was averaged.
    if (employees.failed) return refuse(kNobodySelected);
    while (employees.next()) {
        glo.NMBEMP = full_name(emp);
        progress.advance();
        if (const std::string own = payroll_code(emp.TIPO_NOM, emp.CLASE_NOM); own != chosen) {
            log.line(words(employee(), " en nomina diferente ", chosen, " vs ", own));
            return true;
        }
        if (!glo.CALRET && !emp.ESTADO.blank()) {
            log.line(employee() + " Retirado ");
        } else {
            CALCULAR_PROMEDIO_EMPLEADO();
        }
    }
    return true;
}

// A member of the worker grouping is selected once, under whichever of its values.
std::string AverageRun::payroll_selection() const {
    std::string sql = words("SELECT * FROM EMP  WHERE EMP.TIPO_NOM = ", FNSQLFMT(glo.TIPO_NOM),
                            " AND EMP.CLASE_NOM = ", FNSQLFMT(glo.CLASE_NOM));
    if (!glo.AGRUPA_TRA.blank()) {
        sql += words(" AND  EMP.EMPLEADO IN (SELECT OGR.OFICIO FROM OGR  WHERE  OGR.AGRUPACION = ",
                     FNSQLFMT(glo.AGRUPA_TRA), " AND  OGR.TIPO       = ", FNSQLFMT("E"), ")");
    }
    return sql + " ORDER BY EMP.APELLIDO,EMP.EMPLEADO";
}

void AverageRun::CALCULAR_PROMEDIO_EMPLEADO() {
    const Date from = std::max(range_.from, emp.F_ANTIGUEDAD);
    if (range_.to < from) return tell_of_employee(" Revise Fechas y antiguedad del Empleado ");

    dat::SPRE result{.EMPLEADO = emp.EMPLEADO, .APELLIDO = emp.APELLIDO};
    // Without the calendar his row would stand with a wrong count: he gets none.
    const std::optional<int> periods = CONTAR_PERIODOS(from);
    if (!periods) return left_without_average();
    result.N_PER = *periods;
    const bool by_hours = !glo.AGRUPA_HR.blank();
    const auto accumulated = [&](std::string_view grouping, Accumulated kind) {
        return O_SALPRO(ctx, grouping, emp.EMPLEADO, emp.TIPO_NOM, emp.CLASE_NOM, from, range_.to,
                        kind);
    };
    const bool summed = shell::attempt(ctx, sql_errors_, [&] {
        result.VALORES = accumulated(glo.AGRUPA, Accumulated::amount);
        if (by_hours) result.HORAS = accumulated(glo.AGRUPA_HR, Accumulated::hours);
    });
    if (!summed) return left_without_average();
    if (result.VALORES <= 0) return tell_of_employee(" Empleado sin acumulado ");
    if (by_hours && result.HORAS <= 0) return tell_of_employee(" Empleado sin Horas ");

    result.SALARIO = result.VALORES / (by_hours ? result.HORAS : glo.DENOMINA);
    store(result);
}

// The closed periods that reach inside the dates: touching one of the two is not enough. The
// calendar is the same for everybody, so it is asked for only until it has been read. Nothing when
// it could not be.
std::optional<int> AverageRun::CONTAR_PERIODOS(Date from) {
    const std::string sql =
        words("SELECT * FROM CPR  WHERE CPR.ESTADO <> ", FNSQLFMT(" "),
              " AND  CPR.TIPO_NOM = ", FNSQLFMT(glo.TIPO_NOM),
              " AND  CPR.CLASE_NOM  = ", FNSQLFMT(glo.CLASE_NOM), " ORDER BY CPR.F_INI");
    if (!closed_periods_) {
        auto periods = shell::select(ctx, cpr, sql, sql_errors_);
        if (periods.failed) return std::nullopt;
        closed_periods_.emplace();
        for (const auto& period : periods) closed_periods_->push_back({period.F_INI, period.F_FIN});
    } else if (ctx.unattended()) {
        log.line(sql);
    }
    return static_cast<int>(std::ranges::count_if(*closed_periods_, [&](const Span& period) {
        return period.to > from && period.from < range_.to;
    }));
}

void AverageRun::store(const dat::SPRE& result) {
    const bool stored = shell::unit(ctx, sql_errors_, [&] {
        spre = result;
        spre.add();
        if (stores_averages(glo)) GRABAR_VARIABLE_TRABAJADOR(emp, glo.NROVTR, result.SALARIO);
    });
    if (!stored) left_without_average();
}

// Always false: the run ends.
bool AverageRun::refuse(std::string_view text) {
    shell::refuse(ctx, text, "Revise", ui::Icon::stop, words(text, " Revise"));
    return false;
}

void AverageRun::tell_of_employee(std::string_view text) {
    shell::message(ctx, text, employee(), ui::Icon::stop, words(employee(), text));
}

}  // namespace
}  // namespace withholding

void OCALPROM(Context& ctx) {
    withholding::AverageRun(ctx).run();
}

}  // namespace rqau
