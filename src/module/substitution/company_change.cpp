#include "module/substitution/company_change.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "module/reassign/payroll_change_with_split.h"
#include "module/shell/catalog_sql.h"
#include "module/shell/messages.h"
#include "module/shell/remembered.h"
#include "module/shell/run_log.h"
#include "module/shell/statement.h"
#include "module/substitution/enrolment_move.h"
#include "module/substitution/substitution_record.h"
#include "platform/db/names.h"
#include "platform/values/words.h"
#include "suite/context.h"
#include "suite/liquidation/salaries.h"
#include "suite/liquidation/sql_text.h"
#include "suite/liquidation/structure.h"
#include "suite/tables/employee_name.h"

namespace rqau::substitution {
namespace {

// Their rows are the person's, even where they also name an employee.
constexpr std::string_view kByDocument[] = {"ESE", "AMA", "NAN"};
// Their rows stay with the company under which they were made.
constexpr std::string_view kNeverMoved[] = {"NVS", "EMR", "ACT", "DTRV"};

enum class RowOwner { nobody, employee, person };

// A name from the catalog may hold anything, as in "ACU copia".
std::string sql_name(std::string_view table) {
    const auto plain = [](unsigned char c) { return std::isalnum(c) || c == '_'; };
    if (std::ranges::all_of(table, plain) && !is_digits(cut(table, 1))) return std::string(table);
    return db::bracketed(table);
}

class CompanyChangeRun {
public:
    CompanyChangeRun(Context& context, const CompanyChange& change)
        : ctx(context), change_(change), log(context, change.debug) {}

    bool run();

private:
    bool change_employee();
    bool GRABAR_DTRV_DIVISION();
    dat::DTRV BUSCAR_ULTIMO_DTRV();
    std::string next_history_number();
    bool CAMBIAR_COMPANIA_EMPLEADO();
    void GRABAR_EMSP();
    void GRABAR_EMR_EMPLEADO();
    void MOVER_EMPLEADO_TABLAS();
    RowOwner TIPO_LLAVE_TABLA(const std::string& table);
    void ACTUALIZAR_DIVISION_TABLA(const std::string& table, const std::string& condition);
    bool change_payroll();
    void ERROR_SUSTITUCION(const shell::Fault& fault);
    void show(std::string_view status) { change_.show(status, shell::percentage(step_, steps_)); }

    Context& ctx;
    const CompanyChange& change_;
    shell::RunLog log;
    db::Table<dat::EMP>& emp = ctx.table<dat::EMP>();
    db::Table<dat::DTRV>& dtrv = ctx.table<dat::DTRV>();
    ErrorLine error_line_;
    EnrolmentMove enrolments_{ctx, change_, error_line_};
    std::string code_;  // of the employee in hand
    std::map<std::string, RowOwner> row_owners_;
    shell::TableSizes sizes_;
    DateTime numbered_;  // the moment that the latest history number stands for
    long long step_ = 0;
    long long steps_ = 0;
};

bool CompanyChangeRun::run() {
    log.trace("******************** Inicia sustitucion del empleado Desde ", clip(change_.first),
              " Hasta ", clip(change_.last), "********************");
    const std::string range = words(" FROM EMP  WHERE  EMP.EMPLEADO  >= ", FNSQLFMT(change_.first),
                                    " AND ", " EMP.EMPLEADO <= ", FNSQLFMT(change_.last), " AND ",
                                    " EMP.DIVISION  = ", FNSQLFMT(change_.from));
    const std::string selection = "SELECT *" + range + " ORDER BY EMP.EMPLEADO";

    std::optional<db::Table<dat::EMP>::Walk> employees;
    shell::Status status = shell::attempt(ctx, shell::forms::standard(" EMP "), [&] {
        const int count =
            *shell::count(ctx, " SELECT COUNT(1)" + range, shell::forms::standard(" WDUM "));
        steps_ = count * std::ssize(change_.QTB);
        log.trace(" FILTRADO EMP " + selection);
        if (count > 0) return void(employees.emplace(emp.select(selection)));
        log.nobody_selected(selection);
    });

    while (status && employees && employees->next()) {
        code_ = clip(emp.EMPLEADO);
        show(words(" Copiando datos del Empleado ", code_, " ", full_name(emp)));
        status = shell::unit(ctx, shell::forms::standard(), [this] { return change_employee(); });
        if (!status && error_line_.text.empty()) {
            error_line_.text = " Empleado " + code_ + " No Actualizado - Revise errores";
            log.line(error_line_.text);
        }
    }
    if (!status) ERROR_SUSTITUCION(status.fault.value_or(shell::Fault{}));
    return status;
}

bool CompanyChangeRun::change_employee() {
    // Another user may have moved or removed him since he was selected.
    if (!emp.fetch(emp.EMPLLAVE, code_) || !same_text(emp.DIVISION, change_.from)) return false;
    return GRABAR_DTRV_DIVISION() && CAMBIAR_COMPANIA_EMPLEADO();
}

// ---- The history of his company

bool CompanyChangeRun::GRABAR_DTRV_DIVISION() {
    const dat::DTRV previous = BUSCAR_ULTIMO_DTRV();
    if (change_.date <= previous.FVIGENCIA) {
        shell::refuse(ctx, "Fecha Invalida  - Menor Que Vigencia Anterior ", "Revise",
                      ui::Icon::information);
        return false;
    }
    shell::attempt(ctx, shell::forms::plain(" ADD DTRV "), [&] {
        dtrv = dat::DTRV{.CNSDTRV = next_history_number(),
                         .ENTIDAD = "EMP",
                         .CODIGOENTIDAD = code_,
                         .INDICE = "Division",
                         .DATOINDICEA = clip(previous.DATOINDICE),
                         .DATOINDICE = clip(change_.to),
                         .FCAMBIO = previous.FVIGENCIA,
                         .FVIGENCIA = change_.date,
                         .CODIGO = clip(previous.CODIGO)};
        dtrv.add();
    });
    emp.DIVISION = clip(change_.to);
    emp.put();
    return true;
}

// Without a history, he has been in his company since his seniority date.
dat::DTRV CompanyChangeRun::BUSCAR_ULTIMO_DTRV() {
    dat::DTRV latest{.DATOINDICE = emp.DIVISION, .FVIGENCIA = emp.F_ANTIGUEDAD};
    const std::string sql =
        words("SELECT * FROM DTRV WHERE  DTRV.ENTIDAD = ", FNSQLFMT("EMP"), " AND ",
              " DTRV.INDICE = ", FNSQLFMT("Division"), " AND ",
              " DTRV.CODIGOENTIDAD = ", FNSQLFMT(code_), " ORDER BY DTRV.FCAMBIO");
    for (const auto& row : shell::select(ctx, dtrv, sql, shell::forms::plain(" DTRV "))) {
        latest = row.record();
    }
    dtrv.clear();
    return latest;
}

// The day and the time in hundredths, which is raised until no row has that number.
std::string CompanyChangeRun::next_history_number() {
    numbered_ = std::max(numbered_, ctx.clock().now());
    for (;; ++numbered_.time) {
        std::string number = words(numbered_.date.digits(), numbered_.time);
        if (!dtrv.exists(dtrv.DTRVLLAVE0, number)) return number;
    }
}

// ---- The change

bool CompanyChangeRun::CAMBIAR_COMPANIA_EMPLEADO() {
    log.trace(" EMPLEADO ", code_, " COMPANIA HASTA ", change_.to);
    enrolments_.RETIRAR_ESE();
    GRABAR_EMSP();
    GRABAR_EMR_EMPLEADO();
    MOVER_EMPLEADO_TABLAS();
    if (change_.changes_payroll && !change_payroll()) return false;
    enrolments_.REMATRICULAR_ESE();
    return true;
}

void CompanyChangeRun::GRABAR_EMSP() {
    const Substitution move{code_, change_.from, change_.to, change_.date};
    remember_substitution(ctx.process(), move);

    auto& emsp = ctx.table<dat::EMSP>();
    emsp.clear();
    emsp = make_substitution_record(emp, move);
    const auto failure = [this](const shell::Fault&) {
        return "ERROR CREANDO EMSP EN DESTINO EMPLEADO " + code_;
    };
    shell::attempt(ctx, error_line_.form(failure), [&] { emsp.add(); });
    log.trace(" GRABANDO SUSTITUCION DEL EMPLEADO ", code_, " FECHA SUSTITUCION ", change_.date,
              " COMPAÑIA DESDE ", change_.from, " COMPAÑIA HASTA ", change_.to);
}

void CompanyChangeRun::GRABAR_EMR_EMPLEADO() {
    auto& emr = ctx.table<dat::EMR>();
    emr.clear();
    db::assign_same_named(emr.record(), emp.record());
    emr.CLASE_EMP.clear();
    emr.CDG_CCF.clear();
    emr.NROCONTRATO.clear();
    emr.NOMBRE = structure_description(ctx, "Ccosto", emp.CCOSTO);
    emr.SALARIO = O_CNSHSL(ctx) == 0 ? ctx.table<dat::HSL>().SALARIO : 0;
    emr.add();
}

void CompanyChangeRun::MOVER_EMPLEADO_TABLAS() {
    const std::string name = words(code_, " ", clip(emp.APELLIDO), " ", emp.NOMBRE);
    for (const std::string& table : change_.QTB) {
        ++step_;
        show(words(name, " Para la Tabla ", table));
        const RowOwner owner =
            shell::remembered(row_owners_, table, [&] { return TIPO_LLAVE_TABLA(table); });
        if (owner == RowOwner::nobody) continue;

        const std::string condition = owner == RowOwner::employee
                                          ? " EMPLEADO = " + FNSQLFMT(code_)
                                          : " DOCTO_IDENT = " + FNSQLFMT(emp.DOCTO_IDENT);
        log.trace(" ****IR A MOVER REGISTRO DEL EMPLEADO ", code_, " DE LA TABLA ", table,
                  " CAMPO ", condition);
        ACTUALIZAR_DIVISION_TABLA(table, condition);
    }
}

RowOwner CompanyChangeRun::TIPO_LLAVE_TABLA(const std::string& table) {
    const auto is_this = [&](std::string_view name) { return same_text(name, table); };
    const auto has = [&](std::string_view column) {
        const std::string sql = shell::count_column_sql(table, column);
        return shell::count(ctx, sql, shell::forms::standard(" WDUM ")) > 0;
    };
    if (std::ranges::any_of(kNeverMoved, is_this)) return RowOwner::nobody;
    if (has("EMPLEADO")) {
        return std::ranges::any_of(kByDocument, is_this) ? RowOwner::person : RowOwner::employee;
    }
    return has("DOCTO_IDENT") ? RowOwner::person : RowOwner::nobody;
}

void CompanyChangeRun::ACTUALIZAR_DIVISION_TABLA(const std::string& table,
                                                 const std::string& condition) {
    const std::string sql =
        words(" UPDATE dbo.", sql_name(table), " SET DIVISION = ", FNSQLFMT(change_.to), " WHERE ",
              " DIVISION = ", FNSQLFMT(change_.from), " AND ", condition);
    log.trace(" ACTUALIZANDO " + sql);
    const auto failure = [&](const shell::Fault&) {
        return " Error en tabla " + table + " EMPLEADO " + sql;
    };
    shell::send(ctx, sql, error_line_.form(failure));
}

// A refusal by the engine is no failure: he then changes company and keeps his payroll.
bool CompanyChangeRun::change_payroll() {
    ctx.glo.TIPO_NOM = emp.TIPO_NOM;
    ctx.glo.CLASE_NOM = emp.CLASE_NOM;
    ctx.glo.E_D = emp.EMPLEADO;
    show(" ir a cambio de nomina ");
    return reassign::change_payroll_with_split(ctx, "S", change_.debug, change_.only_accumulated,
                                               sizes_);
}

void CompanyChangeRun::ERROR_SUSTITUCION(const shell::Fault& fault) {
    const std::string line(clip(error_line_.text));
    const std::string errors =
        "Errores al Hacer la sustitucion:|" + fault.error + "|" + fault.driver;
    // Without a line, the clipboard keeps the selection that failed.
    if (!line.empty()) ctx.desktop().clipboard(line);
    shell::message(ctx, errors + "|" + line, "Error de Actualizacion " + line);
    log.line("Se Presentaron " + errors);
    log.show();
}

}  // namespace

bool PROCESAR_EMPLEADOS_TRC(Context& ctx, const CompanyChange& change) {
    return CompanyChangeRun(ctx, change).run();
}

}  // namespace rqau::substitution
