/*
 * Runs the origin's side of a substitution or a purge: it checks the companies, selects employees,
 * has their rows read into the carriers and starts the write of the destination. Pass::run is the
 * top, and PROCESAR_SUSTITUCION does the checks before it moves one employee at a time. Database
 * steps go through must, which reports a failure and throws ErrorExit to be caught in run, while a
 * refusal is told on the spot and returns false. The carriers are handed to the process even after
 * a failure, but then marked incomplete.
 */
#include "module/substitution/origin_pass.h"

#include <algorithm>

#include "module/shell/messages.h"
#include "module/shell/run_log.h"
#include "module/shell/statement.h"
#include "module/substitution/arrival.h"
#include "module/substitution/company_database.h"
#include "module/substitution/origin_reader.h"
#include "module/substitution/social_security.h"
#include "module/substitution/substitution_record.h"
#include "platform/db/owner.h"
#include "platform/values/words.h"
#include "suite/context.h"
#include "suite/liquidation/sql_text.h"
#include "suite/substitution_flag.h"
#include "suite/tables/employee_name.h"

namespace rqau::substitution {
namespace {

// The error exit, on its way to the top of the pass. What led to it has been logged or shown.
struct ErrorExit {
    shell::Fault fault;
};

// One pass over the origin. The order of its steps matters, since connect sets up what the later
// ones use without asking.
class Pass {
public:
    Pass(Context& context, OriginPass inputs) : ctx(context), in_(std::move(inputs)) {}

    void run();

private:
    // True when there is somebody to write in the destination.
    bool PROCESAR_SUSTITUCION();
    bool check_social_security();
    bool connect();
    bool refuse_equal(std::string_view what, std::string_view from, std::string_view to);
    std::string selection() const;
    bool read_employees();
    void require_completion_tables();
    void require_room_for_purge(const CarriedTable& table);
    void CAPTURAR_OWNERS();
    bool already_substituted();
    void SUSTITUIR_EMPLEADO(const std::string& code);
    void AGREGAR_QNVS_INGRESO();
    void AGREGAR_QEMSP();
    void SALIR_POR_ERROR(const shell::Fault& fault);
    void must(const shell::FailureForm& form, const shell::Work& work);

    Context& ctx;
    OriginPass in_;
    // A reference into in_, which must therefore stay declared above it; what connect writes here
    // goes on to the next stage.
    Parameters& VEC = in_.VEC;
    shell::RunLog log{ctx, in_.debug};
    db::Table<dat::EMP>& emp = ctx.table<dat::EMP>();
    // Both connections are null until connect has succeeded, and the methods that run after it use
    // them unchecked.
    db::Connection* origin_ = nullptr;
    db::Connection* destination_ = nullptr;
    NoveltySetup setup_;
    // Null until the checks have passed, by which SALIR_POR_ERROR knows whether there is anything
    // to mark.
    std::shared_ptr<Carriers> carriers_;
    // The persons whose ingress novelties are already queued, so that one with two codes gets them
    // once.
    Codes persons_reported_;
};

void Pass::run() {
    // From the window's first statement: a company or an employee that it could not read.
    const shell::FailureWatch failures;
    in_.show_status(" ");
    log.begin(words("Para El Proceso de Sustitucion Patronal - Rqau:WinSustPtr ", log.today(),
                    " Depuracion? ", VEC.INDDEPURA));
    bool anybody = false;
    try {
        anybody = PROCESAR_SUSTITUCION();
    } catch (const ErrorExit& exit) {
        // Leaves without starting the write, so nothing of a failed pass goes to the destination
        // from here.
        return SALIR_POR_ERROR(exit.fault);
    }
    log.show();  // it may empty the log, so it comes before the next stage can write there
    // What a purge removed from the origin is on disk before a later stage can speak of it.
    shell::attempt(ctx, {}, [this] { ctx.session().sync(); });
    // The watch was set at the top of the run, so this also tells the next stage of failures that
    // did not stop the pass.
    if (anybody) start_destination_write(ctx, VEC, carriers_, failures.any());
    in_.show_status(" Ir a Copias datos a Destino ");
}

bool Pass::PROCESAR_SUSTITUCION() {
    const std::string stars(20, '*');
    log.trace(VEC.purge()
                  ? words(stars, " Inicia Depuracion para Empleados Retirados hasta ", in_.FRETIRO)
                  : words(stars, " Inicia sustitucion del empleado Desde ", clip(VEC.E_D),
                          " Hasta ", clip(VEC.E_H), stars));
    // A refused pass returns before it has carriers, so it hands none to the process.
    if (!check_social_security() || !connect()) return false;

    carriers_ = std::make_shared<Carriers>();
    const bool anybody = read_employees();
    keep(ctx.process(), carriers_);
    return anybody;
}

bool Pass::check_social_security() {
    // No calendar is needed when no novelties are to be made. AGREGAR_QNVS_INGRESO, the one user
    // of setup_, runs under the same two conditions.
    if (!VEC.full() || !VEC.GENNVS) return true;
    setup_ = VERIFICAR_CAT_PSS(ctx, ctx.database(), VEC.FECHA);
    // Here this message ends every failed check; the check itself gave it for lacking codes.
    if (!setup_.has_calendar && setup_.has_codes) {
        shell::refuse(ctx, kFillTheParameters, "Revise PSS", ui::Icon::question);
    }
    return setup_.complete();
}

// The tests go from texts to servers: the destination's owner, equal owners, equal names, and only
// then the connections. Two different owner texts can still lead to one database, so the
// connections are compared as well; the write would otherwise delete and add rows in the very
// database that it reads.
bool Pass::connect() {
    CompanyDatabase from, to;
    must(shell::forms::standard(" CIA "), [&] {
        from = company_database(ctx, VEC.CD);
        to = company_database(ctx, VEC.CH);
    });
    const auto unusable = [&](std::string_view side, const CompanyDatabase& company) {
        log.line(refuse_company(ctx, side, company));
        return false;
    };
    const auto equal_owners = [&] {
        return refuse_equal("Los OWNER de las bases", from.masked_owner(), to.masked_owner());
    };

    if (to.owner.empty()) return unusable("HASTA", to);
    log.trace("    OWNER ORIGEN " + from.masked_owner() + " DESTINO " + to.masked_owner());
    if (same_text(from.owner, to.owner)) return equal_owners();
    if (same_text(from.name, to.name)) return refuse_equal("Las bases", from.name, to.name);
    if (!(origin_ = from.connect(ctx))) return unusable("DESDE", from);
    if (!(destination_ = to.connect(ctx))) return unusable("HASTA", to);
    bool one_database = false;
    must(shell::forms::standard(), [&] { one_database = origin_->same_database(*destination_); });
    if (one_database) return equal_owners();

    // Reached only when both sides are accepted. From here emp reads the origin, and VEC carries
    // the owners and database names onward.
    emp.set_owner(from.owner);
    VEC.OWNERD = from.owner;
    VEC.OWNERH = to.owner;
    VEC.BD = from.name;
    VEC.DH = to.name;
    return true;
}

// Returns false on its one path, so that connect can refuse and leave in a single statement.
bool Pass::refuse_equal(std::string_view what, std::string_view from, std::string_view to) {
    const std::string text = words(what, " de Datos son Iguales Desde ", from, " Hasta ", to);
    log.line("    " + text + " El proceso no se realiza ");
    shell::refuse(ctx, text, "El proceso no se realiza", ui::Icon::none);
    return false;
}

// The text begins at FROM, so that callers can put a count, a star or a subquery's column before
// it. The count, the walk and the checks of a purge thus speak of the same employees.
std::string Pass::selection() const {
    // A purge goes by retirement date and ignores the range of codes.
    if (VEC.purge()) {
        return words(" FROM EMP  WHERE  EMP.F_RETIRO  <= ", in_.date_literal(in_.FRETIRO), " AND ",
                     " EMP.ESTADO = ", FNSQLFMT("R"));
    }
    return words(" FROM EMP  WHERE  EMP.EMPLEADO  >= ", FNSQLFMT(VEC.E_D), " AND ",
                 " EMP.EMPLEADO <= ", FNSQLFMT(VEC.E_H),
                 VEC.RETIRADOS ? "" : " AND EMP.ESTADO <> " + FNSQLFMT("R"));
}

// False when there was nobody to move.
bool Pass::read_employees() {
    const std::string from = selection();
    // Counted first, so that with nobody selected neither the tables are checked nor the walk
    // opened.
    int count = 0;
    must(shell::forms::standard(" WDUM "),
         [&] { count = origin_->count(" SELECT COUNT(1)" + from); });
    const std::string sql = "SELECT *" + from + " ORDER BY EMP.EMPLEADO";
    log.trace(" FILTRADO EMP " + sql);

    bool anybody = false;
    if (count > 0) {
        require_completion_tables();
        if (VEC.purge()) {
            for (const CarriedTable& table : carried_tables()) {
                must(shell::forms::standard(), [&] { require_room_for_purge(table); });
            }
        }
        CAPTURAR_OWNERS();
        std::optional<db::Table<dat::EMP>::Walk> selected;
        const shell::FailureForm form = shell::forms::standard(" EMP ");
        must(form, [&] { selected.emplace(emp.select(sql)); });
        // The comma makes must run before each test of more. A failed fetch then leaves through
        // ErrorExit, instead of ending the loop as though the rows had run out.
        for (bool more = false; must(form, [&] { more = selected->next(); }), more;) {
            in_.show_status(
                words(" Copiando datos del Empleado ", clip(emp.EMPLEADO), " ", full_name(emp)));
            if (VEC.SOLACU != 1 && already_substituted()) continue;
            // The code is passed as a copy, because SUSTITUIR_EMPLEADO fetches into the same emp
            // buffer.
            SUSTITUIR_EMPLEADO(std::string(clip(emp.EMPLEADO)));
            anybody = true;
        }
    }
    // Those skipped as already substituted do not count: with three selected and all three
    // skipped, the result is false and no write is started.
    if (!anybody) {
        log.nobody_selected(sql);
    }
    return anybody;
}

// The last stage needs these, when the destination has been changed already.
void Pass::require_completion_tables() {
    if (!VEC.full()) return;
    must(shell::forms::standard(), [&] {
        for (const auto schema :
             {dat::NVS::schema, dat::ESE::schema, dat::EMSP::schema, dat::CAT::schema}) {
            origin_->catalog().require(schema());
        }
        // PSS is required in the context's own database, which is where check_social_security has
        // it read.
        ctx.database().catalog().require(dat::PSS::schema());
    });
}

// A purge commits employee by employee, so what the destination lacks for any of them must be
// known before the first.
void Pass::require_room_for_purge(const CarriedTable& table) {
    // The rows of the selected employees, found by document where the table is kept by person and
    // by code elsewhere.
    const std::string rows =
        words(" FROM ", table.name, " WHERE ", table.column, " IN (SELECT ",
              kept_by_person(table.name) ? "EMP.DOCTO_IDENT" : "EMP.EMPLEADO", selection(), ")");
    if (origin_->count("SELECT COUNT(1)" + rows) == 0) return;

    const db::AnyTable destination(*destination_, table.name);
    std::vector<std::string> lacking;
    // One row is enough to learn the columns, as all rows of a query have the same ones. The full
    // reading comes only when some are lacking, since a lacking column matters only where a row
    // has a value in it.
    for (const db::Row& row : origin_->query("SELECT TOP 1 *" + rows)) {
        lacking = columns_lacking(destination, row);
    }
    if (lacking.empty()) return;
    for (const db::Row& row : origin_->query("SELECT *" + rows)) {
        require_no_value_in(lacking, row, table.name);
    }
}

void Pass::CAPTURAR_OWNERS() {
    // The carriers get the owner whole; the lines traced below get it with the password masked.
    carriers_->DestinationOwner = VEC.OWNERH.str();
    const auto each_table = [](const std::string& owner) {
        std::string line;
        for (const char* table : {"MSP", "PCD", "LIB", "APE", "AXE", "NVP"}) {
            line += words(" OWNER ", table, " ", owner);
        }
        return line;
    };
    const std::string destination = db::mask_password(VEC.OWNERH);
    log.trace(" ACTUAL OWNER ENCONTRADOS DE LA COMPAÑIA ");
    log.trace(each_table(db::mask_password(VEC.OWNERD)));
    log.trace(" NUEVO OWNER ENCONTRADOS DE LA COMPAÑIA ");
    log.trace(each_table(destination) + " OWNER NVS " + destination);
}

// Copying him again would put his retired rows over the live ones in the destination.
bool Pass::already_substituted() {
    // Somebody who is not retired is copied whatever records there are, so no query is made for
    // him.
    if (!same_text(emp.ESTADO, "R")) return false;
    int records = 0;
    must(shell::forms::standard(" EMSP "), [&] {
        records = origin_->count("SELECT COUNT(1) FROM EMSP WHERE EMPLEADO = ? AND ALACIA = ?",
                                 {emp.EMPLEADO, VEC.CH});
        // A purge still takes him once he is retired there too, as its own earlier copy is.
        if (records > 0 && VEC.purge()) {
            // This count replaces the first one. With a record in the origin, a retired row in the
            // destination gives 0 and he is taken, while a live one gives 1 and he is skipped.
            records = destination_->count(
                "SELECT COUNT(1) FROM EMP WHERE EMPLEADO = ? AND (ESTADO IS NULL OR ESTADO <> 'R')",
                {emp.EMPLEADO});
        }
    });
    if (records > 0) {
        log.line(words(" Empleado ", clip(emp.EMPLEADO), " ya sustituido - No se copia"));
    }
    return records > 0;
}

void Pass::SUSTITUIR_EMPLEADO(const std::string& code) {
    log.trace(" EMPLEADO ", code, " COMPANIA HASTA ", VEC.CH);
    bool found = false;
    // Fetched again by code rather than taken from the walk, so that the test of his state below
    // sees the row as it is now.
    must(shell::forms::standard(" EMP "), [&] { found = emp.fetch(emp.EMPLLAVE, code); });
    if (!found) {
        log.line(" Empleado " + code + " No Ubicado - Proceso no Realizado");
        throw ErrorExit{no_such_employee()};
    }
    // A long purge leaves time for another user to hire him again.
    if (VEC.purge() && !same_text(emp.ESTADO, "R")) {
        return log.line(" Empleado " + code + " ya no está retirado - No se depura");
    }

    const Reading reading{*destination_, VEC.DH.str(), in_.QTB, VEC.purge(), *carriers_};
    // This step hands its fault back instead of throwing, so it is turned into the error exit
    // here, after the line that names the employee.
    if (const auto fault = MOVER_REGISTROS_EMPLEADO(ctx, reading, code)) {
        log.line(" Error despues de mueve registro Empleado " + code +
                 " x# 1 No Actualizado - Revise errores");
        throw ErrorExit{*fault};
    }
    // Short of a full run only his rows are carried, without novelties or a substitution record.
    if (!VEC.full()) return;

    must(shell::forms::log_only(
             [&](const shell::Fault& fault) { return enrolment_failure("ABRIENDO", code, fault); }),
         [&] { AGREGAR_QNVS_INGRESO(); });
    must(shell::forms::log_only(
             [&](const shell::Fault&) { return "ERROR CREANDO EMSP EN DESTINO EMPLEADO " + code; }),
         [&] { AGREGAR_QEMSP(); });
}

void Pass::AGREGAR_QNVS_INGRESO() {
    if (!VEC.GENNVS) return;
    // insert gives false for a person seen before. With codes A and B of one person, his
    // enrolments are queued at A and passed over at B.
    if (!persons_reported_.insert(person_of(*origin_, emp.DOCTO_IDENT)).second) return;
    db::Table<dat::ESE> ese(*origin_);
    db::Table<dat::NVS> nvs(*destination_);
    // Both ends count, with at least one day: a period that ends on the 30th and a change on the
    // 21st of that month give 30 - 21 + 1 = 10.
    const int days = std::max(1, setup_.calendar.F_FIN - VEC.FECHA + 1);
    for (const auto& enrolment : enrolments(ese, emp.DOCTO_IDENT)) {
        nvs = make_novelty(ctx, setup_, Novelty::ingress, emp, enrolment, VEC.FECHA, days);
        nvs.NROCONTRATO.clear();
        nvs.SAL_FIJO = 0;
        // EMP_PROC goes along for the writer, which tests the employee's code against its range
        // before it deletes an earlier novelty.
        carriers_->queue("NVS").add(nvs.row().set("EMP_PROC", emp.EMPLEADO));
        log.trace(novelty_trace(" GRABANDO QNVS INGRESO ", emp.EMPLEADO, nvs, VEC.FECHA));
    }
}

void Pass::AGREGAR_QEMSP() {
    const Substitution move{emp.EMPLEADO, VEC.CD, VEC.CH, VEC.FECHA};
    remember_substitution(ctx.process(), move);
    // Put back to 0 for each employee; the writer sets it to 1 if the destination fails.
    set_substitution_error_flag(ctx.process(), 0);
    db::Table<dat::EMSP> emsp(*destination_);
    // Built in a buffer of the destination's table but only queued; the row is inserted when the
    // write reaches EMSP.
    emsp = make_substitution_record(emp, move);
    carriers_->queue("EMSP").add(emsp.row());
    log.trace(" GRABANDO SUSTITUCION EN DESTINO DEL EMPLEADO ", clip(emp.EMPLEADO),
              " FECHA SUSTITUCION ", VEC.FECHA, " COMPAÑIA DESDE ", VEC.CD, " COMPAÑIA HASTA ",
              VEC.CH);
}

void Pass::SALIR_POR_ERROR(const shell::Fault& fault) {
    if (carriers_) {
        // Writer::run refuses carriers with this mark, so queues that stop half way are not
        // written as if they were whole.
        carriers_->incomplete = true;
        keep(ctx.process(), carriers_);
    }
    const std::string text =
        words("Se Presentaron Errores al Hacer la sustitucion:|", fault.error, "|", fault.driver);
    log.line(text);
    shell::message(ctx, text, "Error de Actualizacion");
}

// A failure is reported in that form, and the error exit follows.
void Pass::must(const shell::FailureForm& form, const shell::Work& work) {
    // Callers count on not getting control back after a failure: what the work assigns, such as a
    // count or a found mark, can be used right after the call.
    if (const auto fault = shell::attempt(ctx, form, work).fault) throw ErrorExit{*fault};
}

}  // namespace

// The inputs are moved into a Pass that lives for this call alone; what must outlast it goes to
// the process and to the next stage.
void EJECUTAR_SUSTITUCION(Context& ctx, OriginPass pass) {
    Pass(ctx, std::move(pass)).run();
}

}  // namespace rqau::substitution
