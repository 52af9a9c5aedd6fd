// RQAU:MUEVEREGISTRO: walks the table list for one employee.
#include <algorithm>

#include "module/shell/messages.h"
#include "module/shell/progress.h"
#include "module/shell/run_log.h"
#include "module/shell/statement.h"
#include "module/substitution/arrival.h"
#include "module/substitution/company_database.h"
#include "module/substitution/origin_reader.h"
#include "module/substitution/row_trace.h"
#include "module/substitution/social_security.h"
#include "platform/values/words.h"
#include "suite/liquidation/sql_text.h"
#include "suite/tables/tables.h"

namespace rqau {
namespace substitution {
namespace {

void ERROR_MOVER_REGISTRO(Context& ctx, const shell::Fault& fault) {
    const std::string cause = words(fault.error, "|", fault.driver);
    shell::RunLog(ctx).line("Se Presentaron Errores al Hacer la sustitucion:| " + cause);
    shell::message(ctx, "Se Presentaron Errores al Hacer la sustitucion:||" + cause,
                   "Error de Actualizacion");
}

class Reader {
public:
    Reader(Context& context, const Reading& reading, std::string_view employee)
        : ctx(context), reading_(reading), code_(clip(employee)) {}

    std::optional<shell::Fault> run();

private:
    // What was being done decides how a failure is told.
    enum class Stage {
        listing,
        fetching,
        selecting,
        clearing_destination,
        copying,
        clearing_origin
    };

    void fetch_employee();
    void queue_employee();
    void purge_employee();
    void take(const ListedTable& table);
    db::Result select();
    void LEER_TABLA_ORIGEN(const CarriedTable& table);
    void clear_destination(const std::vector<db::Row>& rows);
    void INSERTAR_DESDE_ORIGEN(const std::vector<db::Row>& rows, SalaryPointer& salary);
    void BORRAR_EMPLEADO_TABLA(std::size_t copied);
    void tell_of(const shell::Fault& fault);

    std::string whereabouts() const {
        return words(" EMPLEADO ", code_, " BASE DE DATOS ", reading_.database, " DE LA TABLA ",
                     table_, " CAMPO ", key_);
    }
    std::string where() const { return words(" WHERE ", column_, " = ", FNSQLFMT(key_)); }
    std::string in_destination() const { return reading_.database + "." + table_; }

    Context& ctx;
    const Reading& reading_;
    const std::string code_;
    db::Table<dat::EMP>& emp = ctx.table<dat::EMP>();
    db::Connection& origin_ = emp.connection();
    RowTrace trace_{ctx};
    MovedEmployee employee_;
    Stage stage_ = Stage::listing;
    std::string table_, column_, key_, statement_;
    bool in_both_databases_ = false;
};

std::optional<shell::Fault> Reader::run() {
    const shell::Status status = shell::attempt(ctx, shell::forms::by_caller(), [&] {
        fetch_employee();
        reading_.purge ? purge_employee() : queue_employee();
    });
    trace_.flush();
    if (status.fault) tell_of(*status.fault);
    return status.fault;
}

void Reader::fetch_employee() {
    if (reading_.QTB.empty()) throw Failure("La lista de tablas está vacía");
    stage_ = Stage::fetching;
    if (!emp.fetch(emp.EMPLLAVE, code_)) throw Failure(no_such_employee().error);
    employee_ = {std::string(clip(emp.EMPLEADO)), std::string(clip(emp.DOCTO_IDENT)), emp.CNSHSL,
                 emp.F_ULT_SALAR};
}

void Reader::queue_employee() {
    Carriers& carriers = reading_.carriers;
    const std::scoped_lock lock(carriers.mutex);
    const bool was_incomplete = std::exchange(carriers.incomplete, true);
    for (const ListedTable& listed : reading_.QTB) {
        take(listed);
        if (const CarriedTable* carried = find_carried(table_)) {
            LEER_TABLA_ORIGEN(*carried);
            continue;
        }
        // A table without a queue goes to the destination at once.
        const std::vector<db::Row> rows = select().all();
        stage_ = Stage::copying;
        db::UnitOfWork work(reading_.destination);
        require_same_person(reading_.destination, employee_);
        SalaryPointer no_salaries(employee_);
        INSERTAR_DESDE_ORIGEN(rows, no_salaries);
        work.commit_durably();
    }
    carriers.employees.push_back(employee_);
    carriers.incomplete = was_incomplete;
}

// The origin's unit begins first, so that what it deletes is what was read; but it changes nothing
// until the destination's is on disk.
void Reader::purge_employee() {
    stage_ = Stage::selecting;
    table_ = "EMP";
    db::UnitOfWork removal(origin_);
    stage_ = Stage::copying;
    db::UnitOfWork copy(reading_.destination);
    require_same_person(reading_.destination, employee_);

    SalaryPointer salary(employee_);
    std::vector<std::size_t> copied;
    for (const ListedTable& listed : reading_.QTB) {
        take(listed);
        const std::vector<db::Row> rows = select().all();
        clear_destination(rows);
        INSERTAR_DESDE_ORIGEN(rows, salary);
        copied.push_back(rows.size());
    }
    salary.write(reading_.destination);
    copy.commit();
    in_both_databases_ = true;
    reading_.destination.sync();

    stage_ = Stage::clearing_origin;
    const bool person_stays =
        std::ranges::any_of(employees_with(origin_, employee_.document),
                            [&](const std::string& code) { return code != employee_.code; });
    for (std::size_t i = 0; i < copied.size(); ++i) {
        take(reading_.QTB[i]);
        if (!person_stays || !kept_by_person(table_)) BORRAR_EMPLEADO_TABLA(copied[i]);
    }
    removal.commit();
}

void Reader::take(const ListedTable& table) {
    shell::redraw(ctx);
    table_ = clip(table.TABLA);
    column_ = clip(table.CAMPO);
    key_ = employee_.key_in(table_);
    if (stage_ != Stage::clearing_origin)
        trace_.line(" ****IR A MOVER REGISTRO DEL" + whereabouts());
}

db::Result Reader::select() {
    stage_ = Stage::selecting;
    statement_ = words(" SELECT * FROM ", table_, " ", where());
    origin_.catalog().require(table_, {column_});
    return origin_.query(statement_);
}

void Reader::LEER_TABLA_ORIGEN(const CarriedTable& table) {
    Carriers& carriers = reading_.carriers;
    db::Result rows = select();
    if (kept_by_person(table.name) &&
        !carriers.persons.emplace(table.name, person_of(origin_, key_)).second) {
        return;
    }
    trace_.line(statement_);
    db::RowQueue& queue = carriers.queue(table.name);
    for (const db::Row& row : rows) {
        queue.add(row);
        trace_.line(table.read_line(row));
    }
}

// The two databases may be on different servers, so this statement and the next one only describe
// in the log what is done row by row.
void Reader::clear_destination(const std::vector<db::Row>& rows) {
    stage_ = Stage::clearing_destination;
    statement_ = " DELETE FROM " + in_destination() + where();
    trace_.line(" BORRANDO DESTINO " + statement_);
    if (!rows.empty()) remove_replaced({reading_.destination, table_}, column_, key_, rows);
}

void Reader::INSERTAR_DESDE_ORIGEN(const std::vector<db::Row>& rows, SalaryPointer& salary) {
    stage_ = Stage::copying;
    statement_ = words(" INSERT INTO ", in_destination(), " SELECT * FROM ", table_, where());
    trace_.line(statement_);
    if (rows.empty()) return;

    const db::AnyTable table(reading_.destination, table_);
    const std::vector<std::string> lacking = columns_lacking(table, rows.front());
    for (const db::Row& row : rows) {
        require_no_value_in(lacking, row, table_);
        const int number = table.add(row);
        if (table.name() == "HSL") salary.note(row, number);
    }
}

void Reader::BORRAR_EMPLEADO_TABLA(std::size_t copied) {
    statement_ = " DELETE FROM " + table_ + where();
    trace_.line(" BORRANDO ORIGEN " + statement_);
    // A server may take new rows meanwhile. A trigger may have removed some, so the rows are
    // counted apart from the deletion.
    if (static_cast<std::size_t>(origin_.count(" SELECT COUNT(1) FROM " + table_ + where())) >
        copied) {
        throw Failure("Otro usuario agregó registros del empleado mientras se copiaba");
    }
    if (copied > 0) origin_.execute(statement_);
}

void Reader::tell_of(const shell::Fault& fault) {
    shell::RunLog log(ctx);
    const auto halt = [&](const std::string& context) {
        shell::Fault shown = fault;
        shown.statement = statement_;
        shell::report(ctx, shown, shell::forms::standard(context));
    };
    switch (stage_) {
        case Stage::listing:
            log.line(" Error al buscar QTABLAS 0" + whereabouts());
            break;
        case Stage::fetching:
            log.line(" Error al acceder a la table EMP" + whereabouts());
            break;
        case Stage::selecting:
            halt(" " + table_ + " ");
            break;
        case Stage::clearing_destination:
            halt("  Error BORRANDO EN DESTINO  " + key_ + " ");
            log.line(" Error abriendo tabla " + pad(table_, 32) + whereabouts());
            break;
        case Stage::copying:
            log.line(words("Error EN  ", in_destination(), " POR ", fault.driver, " ", statement_));
            break;
        case Stage::clearing_origin:
            halt("  Error BORRANDO EN ORIGEN " + key_ + " ");
            break;
    }
    ERROR_MOVER_REGISTRO(ctx, fault);
    if (!in_both_databases_) return;
    const std::string advice = "El empleado " + code_ +
                               " ya está en el destino y sigue en el origen."
                               "|Repita el proceso con los mismos datos.";
    log.line(advice);
    shell::message(ctx, advice, "Revise origen", ui::Icon::information);
}

db::Connection& connect_to_other(Context& ctx, std::string_view database) {
    CompanyDatabase company = named_database(ctx, database);
    db::Connection* destination = company.connect(ctx);
    if (!destination) throw Failure("Error de Configuracion de Cia HASTA " + company.trouble);
    if (destination->same_database(ctx.table<dat::EMP>().connection())) {
        throw Failure(words("La base de datos ", database, " es la de origen"));
    }
    return *destination;
}

}  // namespace

shell::Fault no_such_employee() {
    return shell::Fault::of(db::Error(db::Cause::row_gone, ""));
}

std::optional<shell::Fault> MOVER_REGISTROS_EMPLEADO(Context& ctx, const Reading& reading,
                                                     std::string_view employee) {
    return Reader(ctx, reading, employee).run();
}

}  // namespace substitution

namespace RQAU {

int MUEVEREGISTRO(Context& ctx, std::string_view database, std::string_view employee) {
    using namespace substitution;
    db::Connection* destination = nullptr;
    const shell::Status found = shell::attempt(ctx, shell::forms::by_caller(), [&] {
        destination = &connect_to_other(ctx, clip(database));
    });
    if (!found) {
        ERROR_MOVER_REGISTRO(ctx, *found.fault);
        return 1;
    }
    const TableList QTB = kept_table_list(ctx.process());
    const auto carriers = kept_carriers(ctx.process());
    const Reading reading{*destination, std::string(clip(database)), QTB, ctx.glo.INDDEPURA == 1,
                          *carriers};
    return MOVER_REGISTROS_EMPLEADO(ctx, reading, employee) ? 1 : 0;
}

}  // namespace RQAU
}  // namespace rqau
