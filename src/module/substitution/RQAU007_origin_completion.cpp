// Rqau:WinCompSust: the last stage of a substitution. In one transaction it retires the employees
// in the origin, with their enrolments, and records where they went.
#include "module/substitution/carriers.h"
#include "module/substitution/social_security.h"
#include "module/substitution/stage_window.h"
#include "module/substitution/substitution_record.h"
#include "platform/db/owner.h"
#include "platform/values/words.h"
#include "suite/liquidation/sql_text.h"
#include "suite/process.h"
#include "suite/substitution_flag.h"
#include "suite/tables/employee_name.h"

namespace rqau {
namespace substitution {
namespace {

// Shared by the log line of a program that ends early and by the dialog of ask_to_repeat, so both
// give the same instruction.
constexpr std::string_view kRepeat =
    "Los empleados ya están en el destino y siguen activos en el origen."
    "|Repita el proceso con los mismos datos.";

// Only a full VEC changes the origin. The outcome is read from `committed_`, not from what the
// stage reports, so a refusal before `work` counts as not completed too.
class OriginCompletion : public StageWindow {
public:
    // Without `copied`, it takes the whole range.
    OriginCompletion(Context& context, Parameters parameters, std::optional<Codes> copied,
                     bool after_failure)
        : StageWindow(context, "Rqau:WinCompSust", "Complementa Sustitucion", after_failure),
          VEC(std::move(parameters)),
          copied_(std::move(copied)) {}

    // Whatever keeps the origin from being completed, a refused access too, the user must hear.
    void complete() {
        try {
            run();
        } catch (const ProgramEnded&) {
            // The program is ending, so no dialog is opened: the instruction goes to the log and
            // the exception travels on.
            if (pending()) log.line(kRepeat);
            throw;
        }
        if (pending()) ask_to_repeat(ctx);
    }

private:
    bool pending() const { return VEC.full() && !committed_; }
    bool work() override;
    std::optional<shell::Fault> COMPLEMENTAR_ORIGEN();
    std::string selection() const;
    void RETIRAR_EMPLEADO_ORIGEN();
    void retire_enrolments();
    void GRABAR_SUSTITUCION_ORIGEN();
    void ERROR_SUSTITUCION_ORIGEN(const shell::Fault& fault);
    // A failure of `work` is logged with this text, and ends the transaction.
    void logging(const shell::FaultText& text, const shell::Work& work) {
        shell::attempt(ctx, shell::forms::log_only(text), work);
    }
    void show_employee(std::string_view action) {
        show(words(action, code(), " ", full_name(emp)));
    }
    std::string_view code() const { return clip(emp.EMPLEADO); }

    // Members are initialised in the order declared: `origin_` is looked up by VEC.OWNERD and the
    // tables are built on `origin_`, so none may move above what it needs.
    const Parameters VEC;
    // Nothing here means no filter, while an empty set would skip every employee of the range.
    const std::optional<Codes> copied_;
    db::Connection& origin_ = ctx.session().connection(VEC.OWNERD);
    db::Table<dat::EMP> emp{origin_};
    db::Table<dat::ESE> ese{origin_};
    db::Table<dat::NVS> nvs{origin_};
    db::Table<dat::EMSP> emsp{origin_};
    NoveltySetup setup_;
    bool committed_ = false;
};

// A run that is not full writes nothing and can show two messages, its own and the general one. In
// a full run a fault returns before the final message.
bool OriginCompletion::work() {
    if (!VEC.full()) {
        if (may_tell_success()) {
            shell::message(ctx,
                           VEC.purge() ? "Proceso de depuración Terminado"
                                       : "Proceso de copiad de Acumulados Terminado",
                           "Ok", ui::Icon::information);
        }
    } else if (const auto fault = COMPLEMENTAR_ORIGEN()) {
        ERROR_SUSTITUCION_ORIGEN(*fault);
        return false;
    }
    if (may_tell_success()) {
        shell::message(
            ctx, words("Proceso de sustitucio Finalizado ", clip(VEC.E_D), " al ", clip(VEC.E_H)),
            "Ok", ui::Icon::information);
    }
    return true;
}

// Gives back nothing on success. Opening the tables and checking the setup come before the
// transaction, so a fault there leaves the origin as it was.
std::optional<shell::Fault> OriginCompletion::COMPLEMENTAR_ORIGEN() {
    const shell::Status opened = shell::attempt(ctx, shell::forms::by_caller(), [&] {
        for (db::TableBase* table :
             std::initializer_list<db::TableBase*>{&nvs, &emp, &ese, &emsp}) {
            table->open();
        }
    });
    if (!opened) return opened.fault;

    setup_ = VERIFICAR_CAT_PSS(ctx, origin_, VEC.F_RETIRO,
                               "CALENDARIO DE de Seguridad Social NO ENCONTRADO ");
    // An unreadable setup stops every full run; an incomplete one matters only when novelties are
    // to be generated. The text names the parameters if the calendar was found, otherwise the
    // calendars.
    if (setup_.unreadable || (VEC.GENNVS && !setup_.complete())) {
        return shell::Fault{
            .error = std::string(setup_.has_calendar ? kFillTheParameters : kFillTheCalendars)};
    }

    const auto retire_all = [&] {
        db::UnitOfWork work(origin_, kBeginTimeout);
        for (const auto& row :
             shell::select(ctx, emp, selection(), shell::forms::standard(" EMP "))) {
            // With a range of 100 to 200 and only 100 and 150 copied, employee 120 is selected but
            // stays active in the origin.
            if (copied_ && !copied_->contains(clip(row.EMPLEADO))) continue;
            show_employee(" Sustituyenco origen del empleado ");
            RETIRAR_EMPLEADO_ORIGEN();
        }
        // Stands before the commit, so that a process that is ending leaves here with nothing
        // committed.
        ctx.process().unwind_if_ending();
        work.commit();
        // Set only once the commit has returned: if it throws, pending() still holds and the user
        // is asked to repeat.
        committed_ = true;
    };
    return shell::attempt(ctx, shell::forms::by_caller(), retire_all).fault;
}

// Both ends of the range are included. RETIRADOS at 1 drops the filter on ESTADO, so employees
// already at "R" are selected too.
std::string OriginCompletion::selection() const {
    return words(" SELECT * FROM EMP  WHERE  EMP.EMPLEADO >= ", FNSQLFMT(VEC.E_D), " AND ",
                 " EMP.EMPLEADO <= ", FNSQLFMT(VEC.E_H),
                 VEC.RETIRADOS == 1 ? "" : " AND  EMP.ESTADO <> " + FNSQLFMT("R"),
                 " ORDER BY EMP.EMPLEADO");
}

// Works on the row now in `emp`. Only a blank ESTADO becomes "R" and takes the retirement date; an
// employee already at "R" keeps his earlier date, yet his enrolments and substitution record are
// still handled.
void OriginCompletion::RETIRAR_EMPLEADO_ORIGEN() {
    if (emp.ESTADO.blank()) {
        emp.ESTADO = "R";
        emp.F_RETIRO = VEC.F_RETIRO;
        logging(
            [&](const shell::Fault& fault) {
                // The owner text can carry a password, so it is masked before it reaches the log.
                return words("ERROR MODIFICADO EMP PARA CAMBIAR ESTADO EMPLEADO ", code(),
                             " ERROR ", fault.error, " ", fault.code, " OWNER ",
                             db::mask_password(VEC.OWNERD));
            },
            [&] { emp.put(); });
        show_employee(" Actualizando Estado retidoado EMP empleado ");
        log.line(
            words(" MODIFICANDO EL ESTADO DEL EMPLEADO ", code(), " FECHA RETIRO ", emp.F_RETIRO));
    }
    retire_enrolments();
    GRABAR_SUSTITUCION_ORIGEN();
}

void OriginCompletion::retire_enrolments() {
    // The walk is created inside the guarded call, so a failure to open is logged like the others;
    // the optional lets it outlive that call.
    std::optional<db::Table<dat::ESE>::Walk> rows;
    logging([&](const shell::Fault& fault) { return enrolment_failure("ABRIENDO", code(), fault); },
            [&] { rows.emplace(enrolments(ese, emp.DOCTO_IDENT)); });

    const Date day = contribution_day(VEC.F_RETIRO);
    // Both end days count: from the 1st to the 15th gives 15 - 1 + 1 = 15. The figure is the same
    // for each enrolment, so it is worked out once before the walk.
    const int days = day - retirement_start(setup_, emp) + 1;
    while (rows->next()) {
        ese.ESTADO = "R";
        logging(
            [&](const shell::Fault&) { return words("ERROR MODIFICANDO ESE EMPLEADO ", code()); },
            [&] { ese.put(); });
        show_employee(" Actualizando Estado Seguridad Social empleado ");
        log.line(words(" RETIRANDO MATRICULA DE LA SEGURIDAD SOCIAL DEL EMPLEADO ", code(),
                       " ADMINISTRADORA ", ese.EMP_SS));
        if (VEC.GENNVS) {
            add_novelty(nvs, make_novelty(ctx, setup_, Novelty::retirement, emp, ese, day, days));
        }
    }
}

// The substitution is remembered and the flag cleared before the duplicate check, so a repeated
// run leaves them set even when the record is already there. CREAREMPS reads what is remembered
// here.
void OriginCompletion::GRABAR_SUSTITUCION_ORIGEN() {
    const Substitution move{emp.EMPLEADO, VEC.CD, VEC.CH, VEC.FECHA};
    remember_substitution(ctx.process(), move);
    set_substitution_error_flag(ctx.process(), 0);
    // Employee and date identify the record: the same pair is left untouched, another date gets a
    // record of its own.
    if (emsp.exists(emsp.EMSPLLAVE, emp.EMPLEADO, VEC.FECHA)) return;
    emsp = make_substitution_record(emp, move);
    emsp.add();
    log.line(words(" GRABANDO SUSTITUCION ORIGEN DEL EMPLEADO ", code(), " FECHA SUSTITUCION ",
                   VEC.FECHA, " COMPAÑIA DESDE ", VEC.CD.padded(), " COMPAÑIA HASTA ",
                   VEC.CH.padded()));
    show_employee(" Creando Sustitucion origen empleado ");
}

// The request to repeat is not made here: it follows from `complete`, since nothing was committed.
void OriginCompletion::ERROR_SUSTITUCION_ORIGEN(const shell::Fault& fault) {
    log.line(words("Se Presentaron Errores al Hacer la sustitucion Origen : ", fault.error, "|",
                   fault.driver));
    set_substitution_error_flag(ctx.process(), 1);
    shell::message(ctx, "Termino de grabacion en destino no terminado ", "Revise origen",
                   ui::Icon::information);
}

}  // namespace

void start_origin_completion(Context& ctx, const Parameters& VEC, Codes copied,
                             bool after_failure) {
    // The lambda holds its own VEC and codes and uses the context it is given, so it does not
    // depend on the caller's variables.
    ctx.start([VEC, copied = std::move(copied), after_failure](Context& own) {
        OriginCompletion(own, VEC, copied, after_failure).complete();
    });
}

// Also called by the destination stage when its write was partial or this stage could not be
// started. The flag is set first, before the dialog waits for an answer.
void ask_to_repeat(Context& ctx) {
    set_substitution_error_flag(ctx.process(), 1);
    if (!ctx.unattended()) shell::RunLog(ctx).line(kRepeat);
    shell::message(ctx, kRepeat, "Revise origen", ui::Icon::information);
}

}  // namespace substitution

namespace Rqau {

void WinCompSust(Context& ctx, std::string_view record) {
    using namespace substitution;
    // Runs within the caller's context, unlike start_origin_completion, and has no list of copied
    // codes to narrow the range.
    OriginCompletion(ctx, Parameters::unpack(record), std::nullopt, false).complete();
}

}  // namespace Rqau
}  // namespace rqau
