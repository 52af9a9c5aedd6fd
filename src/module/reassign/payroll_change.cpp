/*
 * Moves employees from an old payroll to a new one, one unit of work for each. run() makes its
 * checks, then GLO:INDIVI picks one of three selections, and all of them end in
 * CAMBIAR_NOMINA_EMPLEADO with the employee in the EMP buffer. There the engine's own steps run,
 * and his payroll is rewritten last. The steps share two day counts: the new one, set once by
 * may_start(), and the old one, set for each employee before anything is rescaled.
 */
#include "module/reassign/payroll_change.h"

#include "module/reassign/days_ratio.h"
#include "module/shell/messages.h"
#include "platform/values/number.h"
#include "suite/liquidation/user_variables.h"

namespace rqau::reassign {
namespace {

bool has_no_rows(db::TableBase& table) {
    return table.live().read({.limit = 1}).empty();
}

}  // namespace

bool read_trace_switch(Context& ctx) {
    return to_long(LEERVSV(ctx, "Pau090", 1, "Visualizar Cambiar Nominas - Proceso ocmbNMN",
                           "Numerica", "0")) != 0;
}

// ---- The run

bool PayrollChange::run() {
    // Its own failures alone, from now: called for each employee of another run, it answers for
    // him and not for what failed before him.
    const int failures_before = shell::failures();
    // A refused start returns from the lambda only, so run() still reaches the comparison of
    // failures below.
    shell::last_resort(ctx, [this] {
        if (!may_start()) return;
        log.debug = traces();
        log.trace("Inicia cambio de nominas  Tipo Proceso ", glo.INDIVI, " de la nomina ",
                  old_payroll(), " a la nomina ", new_payroll());
        log.trace(" Dias por Periodo Nuevos ", new_days(), " Tipo Proceso ", glo.INDIVI);
        started();

        // "I" takes the one employee in GLO:E_D and "C" the members of a grouping. Other values,
        // blank included, go through the whole of EMP.
        if (glo.INDIVI == "I") {
            CAMBIO_INDIVIDUAL();
        } else if (glo.INDIVI == "C") {
            CAMBIO_POR_AGRUPACION();
        } else {
            CAMBIO_GLOBAL();
        }
        finish();
    });
    return shell::failures() == failures_before;
}

bool PayrollChange::may_start() {
    const auto refuse = [this](std::string_view text) {
        shell::refuse(ctx, text, "Revise");
        return false;
    };
    if (has_no_rows(type_)) return refuse("NO hay Nominas Definidas");
    if (has_no_rows(cpr)) return refuse("NO hay Calendario de Procesos");
    if (has_no_rows(emp)) return refuse("NO hay Empleados Disponibles");

    // Besides the days, this leaves the new type's row in type_, from which GLO:TIPO_NOM_H takes
    // its stored spelling below.
    const auto days = days_of(glo.TIPO_NOM_H);
    if (!days) return refuse("Tipo Nómina Nuevo No Existe ");
    stored_new_days_ = *days;
    // A database that ignores case finds the type as it was typed, but rows that took that spelling
    // would be passed over by the next change.
    glo.TIPO_NOM_H = clip(type_.TIPO_NOM);
    // new_days() drops the fraction, so a type that stores 0.5 days counts as 0 and is refused.
    // GLO:SOLOACU waives the check.
    if (!glo.SOLOACU && new_days() < 1) return refuse("Periodicidad en zero revise ");
    return true;
}

void PayrollChange::CAMBIO_INDIVIDUAL() {
    if (!emp.fetch(emp.EMPLLAVE, glo.E_D)) return log.line("Empleado no existe " + glo.E_D);
    CAMBIAR_NOMINA_EMPLEADO();
}

// The members of every value of the grouping, each from his own payroll.
void PayrollChange::CAMBIO_POR_AGRUPACION() {
    // OFICIO holds an employee's code in these rows: it is what EMP is searched with below.
    const std::string sql =
        "SELECT * FROM OGR  WHERE  OGR.AGRUPACION = " + FNSQLFMT(glo.AGRUPA_TRA) +
        " ORDER BY OGR.OFICIO";
    for (auto& member : shell::select(ctx, ctx.table<dat::OGR>(), sql, shell::forms::plain())) {
        // A refused read leaves that member as he was, and the others still move.
        bool found = false;
        const bool read = shell::attempt(ctx, shell::forms::plain(), [&] {
            found = emp.fetch(emp.EMPLLAVE, clip(member.OFICIO));
            return true;
        });
        if (!read) log.line(words("Empleado ", clip(member.OFICIO), " No Actualizado"));
        // A code without an employee is passed over with no log line; a failed read has had its
        // own just above.
        if (!found) continue;
        // is_to_move() compares him with these two, so taking his own payroll as the old one
        // leaves out only those already in the new one.
        glo.TIPO_NOM = emp.TIPO_NOM;
        glo.CLASE_NOM = emp.CLASE_NOM;
        log.trace(" SIGUE POR AGRUPACIONES ", clip(member.OFICIO));
        CAMBIAR_NOMINA_EMPLEADO();
    }
}

// The selection has no WHERE: is_to_move() does the picking, on the EMP buffer that next() has
// filled.
void PayrollChange::CAMBIO_GLOBAL() {
    auto employees =
        shell::select(ctx, emp, "SELECT * FROM EMP  ORDER BY EMP.APELLIDO", shell::forms::plain());
    while (employees.next()) {
        log.trace(" SIGUE POR GLOBAL ", clip(emp.EMPLEADO));
        CAMBIAR_NOMINA_EMPLEADO();
    }
}

// ---- One employee

void PayrollChange::CAMBIAR_NOMINA_EMPLEADO() {
    if (!is_to_move()) return;
    shell::CEDER_EVENTOS(ctx);
    // Kept outside the EMP buffer, because the unit needs the code to read him again and the log
    // line needs it after a failure.
    glo.E_D = emp.EMPLEADO;
    // Must come before the unit, since rescale() and days_differ() work from the old days it
    // stores.
    if (!take_old_days()) return;
    log.trace(" SEGUIR GENERAL ", clip(emp.EMPLEADO));

    const bool done = shell::unit(ctx, shell::forms::plain(), [this] {
        // Another user may have moved him since he was read: nothing must be rescaled twice.
        if (!emp.fetch(emp.EMPLLAVE, glo.E_D) || !is_to_move()) return;
        CAMBIARACU();
        // Under GLO:SOLOACU his EMP row is not written, so he stays in the old payroll.
        if (glo.SOLOACU) return;
        change_other_tables();
        // Comes after the engine's steps, which still need his old payroll in the buffer.
        give_new_payroll(emp);
        emp.put();
    });
    // The halt does not say whose change it was.
    if (!done) log.line(words("Empleado ", clip(glo.E_D), " No Actualizado"));
}

// When the old and the new payroll are the same, nobody qualifies.
bool PayrollChange::is_to_move() const {
    return !is_in(emp, new_payroll()) && is_in(emp, old_payroll());
}

// The old days are tested with their fraction, unlike the new ones: 0.5 is accepted here. A
// missing type writes two lines, and days of 0 or less only the second.
bool PayrollChange::take_old_days() {
    const auto days = days_of(emp.TIPO_NOM);
    if (!days) log.line(words("Nómina ", clip(emp.TIPO_NOM), " no Existe"));
    if (!days || (!glo.SOLOACU && *days <= 0)) {
        log.line(words("Corrija los message del empleado ", clip(emp.EMPLEADO)));
        return false;
    }
    old_days_ = *days;
    return true;
}

// type_ serves as a cache of one row, so consecutive employees of one type cost a single search.
// Another type replaces the row, which is why the new days are kept in stored_new_days_.
std::optional<double> PayrollChange::days_of(std::string_view payroll_type) {
    // A blank buffer is what a failed search leaves: it never counts as that type's row.
    const bool at_hand = !type_.TIPO_NOM.blank() && type_.TIPO_NOM == payroll_type;
    if (!at_hand && !type_.fetch(type_.TNMLLAVE, payroll_type)) return std::nullopt;
    return type_.DIAS_P;
}

int PayrollChange::new_days() const {
    return to_long(stored_new_days_);
}

// With 15.5 stored in both types the first test finds them equal, though new_days() is 15. With 15
// old and 15.5 new the second does. With 30 old and 15.5 new both differ, and amounts are rescaled
// to 15.
bool PayrollChange::days_differ() const {
    return compare_amounts(old_days_, stored_new_days_) != 0 &&
           compare_amounts(old_days_, new_days()) != 0;
}

void PayrollChange::rescale(double& amount) const {
    if (days_differ()) amount = days_ratio(amount, old_days_, new_days());
}

// ---- His tables

PayrollChange::ConceptRule PayrollChange::concept_rule() const {
    // A blank grouping switches the rule off whatever GLO:USAAGRUPCPT says; a word other than the
    // two below does the same.
    if (glo.AGRUPA.blank()) return ConceptRule::none;
    if (same_text(glo.USAAGRUPCPT, "Incluidos")) return ConceptRule::included;
    return same_text(glo.USAAGRUPCPT, "Excluidos") ? ConceptRule::excluded : ConceptRule::none;
}

void PayrollChange::announce(std::string_view status) {
    glo.TREG = 0;
    glo.STRING = status;
}

shell::Progress PayrollChange::begin_step(std::string_view status, db::TableBase& table) {
    announce(status);
    return {ctx, sizes_.of(table)};
}

void PayrollChange::CAMBIAR_HSL() {
    change_rows<dat::HSL>("Historia Salarial (HSL)",
                          " SELECT * FROM HSL  WHERE  HSL.Empleado = ", shell::forms::error_code(),
                          [this](dat::HSL& salary) {
                              // Only the type is compared, not the class. Rows of another type
                              // keep their salary, though change_rows() still puts them back.
                              if (salary.TIPO_NOM != glo.TIPO_NOM) return;
                              salary.TIPO_NOM = glo.TIPO_NOM_H;
                              rescale(salary.SALARIO);
                          });
}

void PayrollChange::CAMBIAR_ASE() {
    change_rows<dat::ASE>("Asociaciones de Empleados (ASE)", [this](dat::ASE& dues) {
        // An association with a percentage above 0 keeps its fixed value as it is.
        if (dues.PORCENT <= 0) rescale(dues.VR_FIJO);
    });
}

void PayrollChange::CAMBIAR_MSP() {
    auto& cmp = ctx.table<dat::CMP>();
    change_rows<dat::MSP>("Préstamos (MSP)", [&](dat::MSP& loan) {
        glo.DSCPRC = words("Cambiando Préstamo ", clip(loan.EMPLEADO), " ", loan.CLASE_PRE);
        shell::redraw(ctx);
        // A loan that already has the new days is taken as done, so its instalment is not
        // rescaled.
        if (loan.AMORTIZACION == new_days()) return;
        if (!cmp.exists(cmp.CMPLLAVE, loan.CLASE_PRE)) {
            return log.line("Clase de Prestamo  - no existe" + loan.CLASE_PRE);
        }
        loan.AMORTIZACION = new_days();
        rescale(loan.CUOTA);
        // Follows the period only where it equalled the old days: going from 15 to 30, a 15
        // becomes 30 and a 5 stays 5.
        if (compare_amounts(loan.PER_I, old_days_) == 0) loan.PER_I = new_days();
    });
}

void PayrollChange::ACTUALIZAR_PCD() {
    announce("Historial de Préstamos (PCD)");
    move_from_every_payroll("PCD");
}

// One UPDATE does the work without reading rows. GLO:DRIVERPEGAR stands between type and class as
// the operator that joins them, so that the pair compares with new_payroll() and rows already
// there are left out.
void PayrollChange::move_from_every_payroll(std::string_view table, std::string_view lead) {
    const std::string its = words(" ", table, ".");
    shell::send(ctx,
                words(lead, "UPDATE ", table, "  SET", its, "TIPO_NOM  = ",
                      FNSQLFMT(glo.TIPO_NOM_H), ",", its, "CLASE_NOM = ", FNSQLFMT(glo.CLASE_NOM_H),
                      " WHERE ", its, "EMPLEADO = ", FNSQLFMT(emp.EMPLEADO), " AND ", its,
                      "TIPO_NOM ", glo.DRIVERPEGAR, its, "CLASE_NOM <> ", FNSQLFMT(new_payroll())),
                shell::forms::update());
}

std::string PayrollChange::period_created_line(const dat::CPR& period) const {
    return words(" Creando", calendar_line(period, new_payroll()), " del ", period.F_INI, " al ",
                 period.F_FIN);
}

}  // namespace rqau::reassign
