/*
 * Retires the enrolments of the person in the EMP buffer, then makes them active again in the
 * branch named by the new company's code. RETIRAR_ESE queues what it retires, and REMATRICULAR_ESE
 * works from that queue, so it must come second and for the same employee. Queued rows of one
 * entity and service form a group, from which one model gives its values to a single active row.
 * The ESE buffer is shared by the steps: the novelty is made from whatever row the step before
 * left there.
 */
#include "module/substitution/enrolment_move.h"

#include <algorithm>

#include "module/shell/run_log.h"
#include "module/shell/statement.h"
#include "platform/values/words.h"
#include "suite/context.h"
#include "suite/liquidation/sql_text.h"

namespace rqau::substitution {

EnrolmentMove::EnrolmentMove(Context& context, const CompanyChange& change, ErrorLine& error_line)
    : ctx(context),
      change_(change),
      error_line_(error_line),
      emp(ctx.table<dat::EMP>()),
      ese(ctx.table<dat::ESE>()) {}

void EnrolmentMove::RETIRAR_ESE() {
    // Emptied before the early return, so that for a person who is skipped REMATRICULAR_ESE finds
    // nothing, rather than the enrolments of the employee before.
    QESE.clear();
    if (!change_.novelties || moved_with_another_code()) return;

    shell::attempt(ctx, failure("ABRIENDO"), [&] { enrolments(ese, emp.DOCTO_IDENT); });
    while (ese.next()) {
        // Read before ESTADO is overwritten, since model_among must know later which rows were
        // active.
        const bool was_active = ese.ESTADO.blank();
        ese.ESTADO = "R";
        ese.put();
        GRABAR_NVS_RETIRO_TRC();
        QESE.push_back({ese.record(), ese.row(), was_active});
    }
}

// The database remembers it, so that a run repeated after a failure between his two codes does not
// report him as leaving the company that he has just entered.
bool EnrolmentMove::moved_with_another_code() const {
    // Both signs are needed: a substitution record of this date between these companies under a
    // code of the same document, and a retirement novelty of that date. The novelty codes are read
    // unchecked, as RETIRAR_ESE has already left when there are none.
    db::Connection& database = ctx.database();
    return database.count(
               "SELECT COUNT(1) FROM EMP, EMSP WHERE EMP.DOCTO_IDENT = ?"
               " AND EMSP.EMPLEADO = EMP.EMPLEADO AND EMSP.F_SUSTITUCION = ?"
               " AND EMSP.DELACIA = ? AND EMSP.ALACIA = ?",
               {emp.DOCTO_IDENT, change_.date, change_.from, change_.to}) > 0 &&
           database.count(
               "SELECT COUNT(1) FROM NVS WHERE DOCTO_IDENT = ? AND COD_NOVEDAD = ? AND F_INI = ?",
               {emp.DOCTO_IDENT, change_.novelties->codes.NOV_RETIRO, change_.date}) > 0;
}

// An entity and service give one enrolment, in however many branches the person had them.
void EnrolmentMove::REMATRICULAR_ESE() {
    auto& esv = ctx.table<dat::ESV>();
    for (const Retired& retired : QESE) {
        const dat::ESE& old = retired.values;
        // One turn handles the whole group: with three branches of an entity and service, the
        // first turn marks all three and the next two are skipped. Where ESV has no row for the
        // new company, the enrolment stays retired.
        if (retired.handled || !esv.exists(esv.ESVLLAVE, old.EMP_SS, change_.to, old.SERVICIO)) {
            continue;
        }
        const std::vector<Retired*> branches = VERIFICAR_ESE_DESTINO(old);
        for (Retired* branch : branches) branch->handled = true;
        // When no row from the database matches the queue, the retired enrolment is its own model.
        enrol(branches.empty() ? retired : model_among(branches));
        GRABAR_NVS_INGRESO();
    }
}

// The queued enrolments of that entity and service. The database says which codes are the same.
std::vector<EnrolmentMove::Retired*> EnrolmentMove::VERIFICAR_ESE_DESTINO(
    const dat::ESE& enrolment) {
    const std::string sql =
        words("SELECT * FROM ESE  WHERE  ESE.DOCTO_IDENT = ", FNSQLFMT(emp.DOCTO_IDENT), " AND ",
              " ESE.EMP_SS      = ", FNSQLFMT(enrolment.EMP_SS), " AND ",
              " ESE.SERVICIO    = ", FNSQLFMT(enrolment.SERVICIO));
    std::vector<Retired*> branches;
    for (const auto& row : shell::select(ctx, ese, sql, failure("VERIFICANDO"))) {
        // Each row is matched to the queue by its own values, so rows that this pass did not
        // retire are left out.
        const auto queued = std::ranges::find_if(QESE, [&](const Retired& retired) {
            return retired.values.EMP_SS == row.EMP_SS && retired.values.SUCURSAL == row.SUCURSAL &&
                   retired.values.SERVICIO == row.SERVICIO;
        });
        if (queued != QESE.end()) branches.push_back(&*queued);
    }
    // The pointers all look into QESE, so the order of addresses is the order of queueing. QESE
    // must not grow while they are held.
    std::ranges::sort(branches);  // as they were queued
    return branches;
}

// Whose values go on: the only one that was active, else the origin branch's, else the last.
const EnrolmentMove::Retired& EnrolmentMove::model_among(
    const std::vector<Retired*>& branches) const {
    // The list must not be empty, as the last resort is back(). With 01 active and 02 not, 01 is
    // the model; with both active and 02 as the origin, 02 is.
    if (std::ranges::count_if(branches, &Retired::was_active) == 1) {
        return **std::ranges::find_if(branches, &Retired::was_active);
    }
    const auto of_origin = std::ranges::find_if(branches, [this](const Retired* retired) {
        return same_text(retired->values.SUCURSAL, change_.from);
    });
    return of_origin != branches.end() ? **of_origin : *branches.back();
}

// A row that is in the destination branch already takes the model's values; else the model moves.
void EnrolmentMove::enrol(const Retired& model) {
    const dat::ESE& old = model.values;
    const auto fetch_in = [&](const TextBase& branch) {
        return ese.fetch(ese.ESELLAVE, old.DOCTO_IDENT, old.EMP_SS, branch, old.SERVICIO);
    };
    bool found = false;
    // The new branch is tried first, and the second fetch happens only if the first finds nothing,
    // so the buffer ends with the row to be rewritten.
    shell::attempt(ctx, failure("VERIFICANDO"),
                   [&] { found = fetch_in(change_.to) || fetch_in(old.SUCURSAL); });
    if (found) {
        take_values(model);
    } else {
        // Neither row is there, so the queued one is loaded whole, undeclared columns included.
        // Its DIVISION is out of date and comes from the employee instead.
        ese.load(model.row);
        ese.DIVISION = emp.DIVISION;
    }
    // These follow the model's values, which would otherwise bring back its own state, date and
    // branch.
    ese.ESTADO.clear();
    ese.F_VIGENCIA = change_.date;
    ese.SUCURSAL = clip(change_.to);

    const auto two_lines = [&](const shell::Fault& fault) {
        shell::RunLog(ctx).line(
            words(" EMP_SS ", ese.EMP_SS, " SUCURSAL ", ese.SUCURSAL, " SERVICIO ", ese.SERVICIO));
        return enrolment_failure(found ? "REGRABANDO" : "GRABADO", emp.EMPLEADO, fault);
    };
    shell::attempt(ctx, error_line_.form(two_lines), [&] { found ? ese.put() : ese.add_copy(); });
}

// All but DIVISION, which has changed since the model was queued.
void EnrolmentMove::take_values(const Retired& model) {
    db::Row row = ese.row();
    for (const db::ColumnInfo& column : ese.live().info().columns) {
        // The database itself gives values to numbered and computed columns, so they are not
        // copied.
        if (column.numbered || column.computed || column.name == "DIVISION") continue;
        if (row[column.name] != model.row[column.name])
            row.set(column.name, model.row[column.name]);
    }
    ese.load(std::move(row));
}

// ---- Novelties

void EnrolmentMove::GRABAR_NVS_RETIRO_TRC() {
    const Date start = retirement_start(*change_.novelties, emp);
    // Both ends count, up to 30 days: from the 1st to the 15th is 14 + 1 = 15, while from the 1st
    // to the 31st gives 31 and is cut to 30.
    const int elapsed = in_february() ? change_.date.day() - start.day() : change_.date - start;
    write_novelty(Novelty::retirement, std::min(elapsed + 1, 30));
}

void EnrolmentMove::GRABAR_NVS_INGRESO() {
    const Date end = contribution_day(change_.novelties->calendar.F_FIN);
    // February is counted as if it had 30 days: a change on the 10th leaves 20 + 1 = 21. A change
    // after the end of the period gives a negative remainder, which is raised to 1.
    const int remaining = in_february() ? 30 - change_.date.day() : end - change_.date;
    write_novelty(Novelty::ingress, std::max(remaining + 1, 1));
}

void EnrolmentMove::write_novelty(Novelty kind, int days) {
    const dat::NVS novelty =
        make_novelty(ctx, *change_.novelties, kind, emp, ese, change_.date, days);
    if (!add_novelty(ctx.table<dat::NVS>(), novelty) || !change_.debug) return;
    const char* opening =
        kind == Novelty::ingress ? " GRABANDO NVS INGRESO " : " GRABANDO NVS RETIRO ";
    shell::RunLog(ctx).line(novelty_trace(opening, emp.EMPLEADO, novelty, change_.date));
}

// ---- Failures

shell::FailureForm EnrolmentMove::failure(std::string_view action) {
    // The employee is read when the failure happens, not when the form is made. The action is held
    // as a view, so its text must outlive the form.
    return error_line_.form([this, action](const shell::Fault& fault) {
        return enrolment_failure(action, emp.EMPLEADO, fault);
    });
}

}  // namespace rqau::substitution
