#include "module/special/contract_rebuild.h"

#include <algorithm>
#include <optional>

#include "module/shell/catalog_sql.h"
#include "platform/values/words.h"
#include "suite/tables/employee_name.h"
#include "suite/tables/tables.h"

namespace rqau::special {
namespace {

// The sources of the contracts, and the tables in which the column means a commercial contract.
constexpr std::string_view kPassedOver[] = {"EMP",  "EMR", "CNV",  "CNVM", "CNVT",
                                            "COTI", "COZ", "COTZ", "OCP"};
constexpr std::string_view kByCode = "EMPLEADO";
constexpr std::string_view kByDocument = "DOCTO_IDENT";
constexpr std::string_view kNotUpdated = " No Actualizado - Revise errores";

shell::FailureForm ERROR_SQL_PROCESO(bool debug) {
    return shell::forms::ERROR_SQL_PROCESO(shell::kContractErrors, debug);
}

struct ListedTable {
    std::string name;
    std::string_view employee_column;  // blank when it has none
    const DateRule* rule;
};

class Rebuild {
public:
    Rebuild(Context& context, const RebuildInputs& inputs, shell::RunLog& run_log,
            RunStatus& run_status)
        : ctx(context), in(inputs), log(run_log), status(run_status) {}

    void run();

private:
    bool describe_tables();
    std::optional<std::string_view> COLUMNA_EMPLEADO(std::string_view table);

    bool RECORRER_EMP();
    void RECORRER_EMR();
    std::string range_condition(std::string_view table) const;
    template <class Record>
    bool walk(db::Table<Record>& table, const std::string& condition, void (Rebuild::*contract)());

    void CONTRATO_VIGENTE();
    void CONTRATO_RETIRO();
    void announce(std::string_view code, std::string_view name);
    void rewrite(const ContractPeriod& period);
    void MOVER_REGISTRO_EMPLEADO(const ContractPeriod& period);
    void ACTUALIZAR_NROCONTRATO(const ListedTable& table, const ContractPeriod& period);

    bool current_pass() const { return RUTA == "EMP"; }

    Context& ctx;
    const RebuildInputs& in;
    shell::RunLog& log;
    RunStatus& status;
    const shell::FailureForm errors = ERROR_SQL_PROCESO(log.debug);
    db::Table<dat::EMP>& emp = ctx.table<dat::EMP>();
    db::Table<dat::EMR>& emr = ctx.table<dat::EMR>();

    std::vector<ListedTable> tables_;
    std::string_view RUTA;            // the table that the pass walks
    std::string_view being_written_;  // for the report of a failure
    long long tables_handled_ = 0;
    long long pass_total_ = 0;
};

void Rebuild::run() {
    const std::string stars(20, '*');
    const std::string scope = in.CHGALL != 0 ? "General "
                                             : words("empleado Desde ", clip(ctx.glo.E_D),
                                                     " Hasta ", clip(ctx.glo.E_H), stars);
    log.trace(stars + " Inicia Reconstrucion de NroContrato " + scope);
    if (describe_tables() && RECORRER_EMP()) return RECORRER_EMR();
    log.trace(" ERROR EN Reconstrucion de NroContratoS , Proceso No continuado");
}

// False when the catalog fails: going on would leave one table behind for every employee.
bool Rebuild::describe_tables() {
    for (const std::string& name : in.QTB) {
        const auto column = COLUMNA_EMPLEADO(name);
        if (!column) return false;
        tables_.push_back({name, *column, find_date_rule(name)});
    }
    return true;
}

std::optional<std::string_view> Rebuild::COLUMNA_EMPLEADO(std::string_view table) {
    for (const std::string_view column : {kByCode, kByDocument}) {
        const auto found = shell::count(ctx, shell::count_column_sql(table, column), errors);
        if (!found) return std::nullopt;
        if (*found > 0) return column;
    }
    return "";
}

bool Rebuild::RECORRER_EMP() {
    RUTA = "EMP";
    const std::string active = " EMP.ESTADO     = ''";
    std::string condition = in.CHGALL != 0 ? active : range_condition(RUTA);
    if (in.CHGALL == 0 && !in.RETIRADOS) condition += " AND " + active;
    return walk(emp, condition, &Rebuild::CONTRATO_VIGENTE);
}

void Rebuild::RECORRER_EMR() {
    RUTA = "EMR";
    walk(emr, in.CHGALL != 0 ? "" : range_condition(RUTA), &Rebuild::CONTRATO_RETIRO);
}

std::string Rebuild::range_condition(std::string_view table) const {
    return words(" ", table, ".EMPLEADO  >= ", FNSQLFMT(ctx.glo.E_D), " AND  ", table,
                 ".EMPLEADO <= ", FNSQLFMT(ctx.glo.E_H));
}

// One pass. False when it had no row to handle.
template <class Record>
bool Rebuild::walk(db::Table<Record>& table, const std::string& condition,
                   void (Rebuild::*contract)()) {
    status.TREG = 0;
    const std::string from = words(" FROM ", RUTA, condition.empty() ? "" : "  WHERE ", condition);
    const auto selected = shell::count(ctx, " SELECT COUNT(1)" + from, errors);
    if (!selected) return false;
    const std::string selection = words("SELECT *", from, " ORDER BY ", RUTA, ".EMPLEADO");
    log.trace(" FILTRADO ", RUTA, " ", selection);
    if (*selected == 0) {
        if (current_pass()) {
            log.nobody_selected(selection);
        }
        return false;
    }

    pass_total_ = *selected * std::ssize(tables_);
    auto rows = shell::select(ctx, table, selection, errors);
    for (long long done = 0; rows.next(); ++done) {
        tables_handled_ = done * std::ssize(tables_);
        (this->*contract)();
    }
    return !rows.empty();
}

void Rebuild::CONTRATO_VIGENTE() {
    announce(emp.EMPLEADO, full_name(emp));
    rewrite({.start = emp.F_ANTIGUEDAD});
}

void Rebuild::CONTRATO_RETIRO() {
    announce(emr.EMPLEADO, clip(emr.NOMBRE));
    if (!shell::attempt(ctx, errors, [&] { return emp.fetch(emp.EMPLLAVE, emr.EMPLEADO); })) {
        return log.line(words(" Error LEYENDO EMP ", emr.EMPLEADO, " EN EMR 0", kNotUpdated));
    }
    rewrite({.start = emr.F_ANTIGUEDAD, .end = emr.F_RETIRO});
}

void Rebuild::announce(std::string_view code, std::string_view name) {
    status.NMBEMP = words(" Copiando datos del Empleado ", clip(code), " ", name);
    shell::CEDER_EVENTOS(ctx);
    log.trace(" EMPLEADO ", clip(code), " COMPANIA HASTA ");
}

// One contract of the employee in the EMP buffer.
void Rebuild::rewrite(const ContractPeriod& period) {
    const std::string not_updated = words(" Empleado ", emp.EMPLEADO, kNotUpdated);
    if (period.start.blank()) return log.line(not_updated);
    if (period.end.blank()) return;

    being_written_ = RUTA;
    const shell::Status written = shell::unit(ctx, errors, [&] {
        if (current_pass()) {
            emp.NROCONTRATO = period.number();
            emp.put();
        }
        MOVER_REGISTRO_EMPLEADO(period);
    });
    if (written) return;
    log.line(words(" Error en tabla ", being_written_, " EMPLEADO ", written.fault->statement));
    log.line(
        words(" Error despues de mueve registro Empleado ", emp.EMPLEADO, " x# 0", kNotUpdated));
    log.line(not_updated);
}

void Rebuild::MOVER_REGISTRO_EMPLEADO(const ContractPeriod& period) {
    const std::string employee =
        words(clip(emp.EMPLEADO), " ", clip(emp.APELLIDO), " ", emp.NOMBRE, " Para la Tabla ");
    for (const ListedTable& table : tables_) {
        status.TREG = shell::percentage(++tables_handled_, pass_total_);
        status.NMBEMP = employee + table.name;
        shell::redraw(ctx);
        if (table.employee_column.empty()) continue;
        // A blank document would match the rows of everybody who lacks one.
        if (table.employee_column == kByDocument && emp.DOCTO_IDENT.blank()) continue;
        if (table.rule == nullptr) {
            log.trace(" para EL EMPLEADO ", clip(emp.EMPLEADO), " DE LA TABLA ", table.name,
                      " tabla no existe en CASE");
        } else if (current_pass() || table.rule->shape != DateRule::Shape::no_date) {
            ACTUALIZAR_NROCONTRATO(table, period);
        }
    }
}

void Rebuild::ACTUALIZAR_NROCONTRATO(const ListedTable& table, const ContractPeriod& period) {
    const bool by_code = table.employee_column == kByCode;
    const std::string whose =
        words(" ", table.employee_column, " = ",
              FNSQLFMT(by_code ? emp.EMPLEADO.view() : emp.DOCTO_IDENT.view()));
    const std::string REGLA = table.rule->condition(period, in.style);
    const std::string update =
        words(" UPDATE dbo.", table.name, " SET ", table.rule->number_column, " = ",
              FNSQLFMT(period.number()), " WHERE ", whose, " AND ", REGLA);
    if (log.debug) {
        log.line(words(" ****IR A MOVER REGISTRO DEL EMPLEADO ", clip(emp.EMPLEADO),
                       " DE LA TABLA ", table.name, " CAMPO ", whose, " LOC:REGLA ", REGLA,
                       " LOC:RUTA ", RUTA));
        log.line(" ACTUALIZANDO " + update);
    }
    being_written_ = table.name;
    try {
        ctx.database().execute(update);
    } catch (const db::Error&) {
        log.trace(" FILTRADO " + update);  // of the updates, only one that fails is traced so
        throw;
    }
}

}  // namespace

std::vector<std::string> LISTAR_TABLAS_CONTRATO(Context& ctx, bool debug) {
    const std::string sql = shell::tables_with_column_sql("NROCONTRATO");
    std::vector<std::string> tables;
    for (const db::Row& row : shell::query(ctx, sql, ERROR_SQL_PROCESO(debug))) {
        const std::string name(clip(row[0].text()));
        if (length(name) <= kLongestTableName &&
            std::ranges::count(kPassedOver, upper(name)) == 0) {
            tables.push_back(name);
        }
    }
    return tables;
}

void RECONSTRUIR_CONTRATOS(Context& ctx, const RebuildInputs& in, shell::RunLog& log,
                           RunStatus& status) {
    Rebuild(ctx, in, log, status).run();
}

}  // namespace rqau::special
