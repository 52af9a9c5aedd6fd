// OCMBNMN: the payroll change that shares each month's accumulated totals of a concept out, in
// equal parts, over the new payroll's periods of that month.
//
// A run, here, is the employee's ACU rows of one year, month and concept, from the first that is in
// the old payroll to the last, whatever its payroll.
#include <optional>
#include <tuple>
#include <vector>

#include "module/reassign/payroll_change.h"
#include "module/reassign/payroll_change_with_split.h"
#include "platform/values/number.h"

namespace rqau {
namespace reassign {
namespace {

// Moves an employee's ACU rows to the new payroll, and replaces a run by equal shares where the
// two payrolls' days differ and the concept rule allows it. CAMBIARACU walks the sorted rows;
// SIGUIENTE_ACU alone advances them, keeping the acu buffer and at_end_ in step. Whatever handles
// a run must leave both on the first row after it. A split removes the run's rows at once, but its
// shares wait in TblACU until the walk is over. kAmounts names the columns that are totalled and
// shared; one left out would repeat the last row's value in each share.
constexpr double dat::ACU::*kAmounts[] = {&dat::ACU::CANTIDAD, &dat::ACU::HORAS,
                                          &dat::ACU::VALOR,    &dat::ACU::CANTIDADMND,
                                          &dat::ACU::HORASMND, &dat::ACU::VALORMND};

// A row that is yet to be added, or a whole run with its totals.
struct PendingRow {
    dat::ACU values;
    db::Row model;  // the run's last row, for the columns that `values` does not have
};

struct PayPeriod {
    std::string number;
    Date paid_on;
};

// The payroll and the period are left out on purpose: a run spans periods and may hold rows of
// several payrolls. The employee needs no test, as the query takes only one.
bool same_run(const dat::ACU& a, const dat::ACU& b) {
    return a.ANO == b.ANO && a.MES == b.MES && a.CONCEPTO == b.CONCEPTO;
}

std::string period_text(const dat::ACU& row) {
    return words("AÑO ", row.ANO, " MES ", row.MES, " PERIODO ", row.PERIODO);
}

std::string amounts_text(const dat::ACU& row) {
    return words(" CANTIDAD ", row.CANTIDAD, " HORAS ", row.HORAS, " VALOR ", row.VALOR);
}

std::string row_text(const dat::ACU& row) {
    return words(period_text(row), " CONCEPTO ", row.CONCEPTO, amounts_text(row));
}

class PayrollChangeWithSplit : public PayrollChange {
public:
    // `substitution_traces` is given only by the employer substitution.
    PayrollChangeWithSplit(Context& context, shell::TableSizes& sizes,
                           std::optional<bool> substitution_traces)
        : PayrollChange(context, sizes), substitution_traces_(substitution_traces) {}

private:
    // An optional that holds false still counts as given, so the substitution can turn the traces
    // off whatever the base class would say.
    bool traces() override {
        return substitution_traces_ ? *substitution_traces_ : PayrollChange::traces();
    }
    void started() override {
        if (!substitution_traces_) return;
        log.trace(" Llamado desde la Sustitucion Patronal por Multiples Compañias");
    }
    void CAMBIARACU() override;
    void change_other_tables() override;

    void SIGUIENTE_ACU();
    bool splits_this_run();
    PendingRow SUMAR_BORRAR_ACU();
    void REPARTIR_ACU(PendingRow run);
    std::vector<PayPeriod> new_periods(const dat::ACU& run);
    void ACTUALIZAR_GRUPO_ACU();
    void GRABAR_TBLACU();
    void create_missing_period();
    void CAMBIAR_EMR();
    void show_row(std::string_view doing);

    std::optional<bool> substitution_traces_;
    db::Table<dat::ACU>& acu = ctx.table<dat::ACU>();
    std::optional<shell::Progress> progress_;
    bool at_end_ = false;
    std::vector<PendingRow> TblACU;
};

void PayrollChangeWithSplit::CAMBIARACU() {
    // Must precede the first SIGUIENTE_ACU, which steps this progress without testing that it
    // exists.
    progress_.emplace(begin_step("Acumulados (ACU)", acu));
    TblACU.clear();
    // Year, month and concept lead the order so that the rows of a run are adjacent, which
    // same_run depends on. Rows of other payrolls are read too, because they can belong to a run.
    const auto rows = shell::select(
        ctx, acu,
        "SELECT * FROM ACU  WHERE  ACU.EMPLEADO = " + FNSQLFMT(emp.EMPLEADO) +
            " ORDER BY ACU.ANO, ACU.MES, ACU.CONCEPTO, ACU.PERIODO, ACU.TIPO_NOM, ACU.CLASE_NOM");
    log.trace("CAMBIARACU, FinACU# 0");

    SIGUIENTE_ACU();
    while (!at_end_) {
        // Only the start of a run needs the old payroll. If periods 1, 2 and 3 of a month are in
        // another, the old and a third payroll, 1 is skipped, and 2 and 3 are handled together.
        if (!is_in(acu, old_payroll())) {
            SIGUIENTE_ACU();
        } else if (splits_this_run()) {
            REPARTIR_ACU(SUMAR_BORRAR_ACU());
        } else {
            ACTUALIZAR_GRUPO_ACU();
        }
    }
    // Added only now, so that the walk above never has to deal with shares that it made itself.
    if (!TblACU.empty()) GRABAR_TBLACU();
}

void PayrollChangeWithSplit::SIGUIENTE_ACU() {
    at_end_ = !acu.next();
    progress_->step();
}

// The concept rule decides here how a run moves, not whether it does: one that is not split goes
// to ACTUALIZAR_GRUPO_ACU. With the included rule, a concept found in CAD is split (true == true);
// with the excluded rule the same concept is not (true == false). When the days are equal nothing
// is split, whatever the rule.
bool PayrollChangeWithSplit::splits_this_run() {
    bool splits = days_differ();
    const auto trace = [&](std::string_view ending) {
        if (!log.debug) return;
        log.line(words("Usar Agrupacion de Cptos ", glo.USAAGRUPCPT, " Borrar acumulados ", splits,
                       " Dias Periodo Empleado ", old_days(), " Dias Periodo Nuevos ", new_days(),
                       ending));
    };
    trace("");
    if (const ConceptRule rule = concept_rule(); splits && rule != ConceptRule::none) {
        auto& cad = ctx.table<dat::CAD>();
        splits =
            cad.exists(cad.CADLLAVE, glo.AGRUPA, acu.CONCEPTO) == (rule == ConceptRule::included);
    }
    trace(" Despues de Agrupacion");
    log.trace(" SEGUIR CAMBIANDO ACU " + emp.EMPLEADO);
    return splits;
}

// Gives the run's last row, with the first one's period and the totals of all.
PendingRow PayrollChangeWithSplit::SUMAR_BORRAR_ACU() {
    // Keeps the first row's year, month, concept and period, since the buffer moves on with each
    // step. Its amounts restart at zero because the loop adds the first row again.
    dat::ACU totals = acu;
    for (const auto amount : kAmounts) totals.*amount = 0;

    PendingRow run;
    do {
        show_row("");
        // Taken before the row is removed and the buffer advanced, so that after the loop it holds
        // the last row of the run.
        run = {acu, acu.row()};
        for (const auto amount : kAmounts) totals.*amount += acu.*amount;
        // A row that somebody else took away must not come back in the shares.
        if (!acu.remove()) throw db::Error(db::Cause::row_gone, row_text(acu), "ACU");
        if (log.debug) {
            log.line(words(" BORRO ACU, ACU:Empleado ", acu.EMPLEADO, " AÑO ", acu.ANO, " MES ",
                           acu.MES, " FECHA LIQUIDACION ", acu.F_P.date, amounts_text(totals)));
        }
        SIGUIENTE_ACU();
    } while (!at_end_ && same_run(acu, totals));

    // For periods 1 and 2 with a VALOR of 100 and 150, the result has period 1, a VALOR of 250,
    // and the other columns of period 2's row.
    run.values.PERIODO = totals.PERIODO;
    for (const auto amount : kAmounts) run.values.*amount = totals.*amount;
    return run;
}

void PayrollChangeWithSplit::REPARTIR_ACU(PendingRow run) {
    dat::ACU& share = run.values;
    const std::vector<PayPeriod> TCP = new_periods(share);
    // new_periods gives at least one period, so the divisor is never zero. A VALOR of 250 over two
    // periods leaves 125 in each share; nothing is rounded here.
    for (const auto amount : kAmounts) share.*amount /= static_cast<double>(TCP.size());

    for (const PayPeriod& period : TCP) {
        show_row("Generando Promedio ");
        share.PERIODO = period.number;
        share.F_P.date = period.paid_on;
        // Stores a copy, so the next round can change the period and date of the same run without
        // touching the shares already kept.
        TblACU.push_back(run);
        if (!log.debug) continue;
        log.line(words(" ADICIONANDO TblACU, ", period_text(share), " FECHA PAGO ", period.paid_on,
                       " NROPRD ", TCP.size(), " CONCEPTO ", share.CONCEPTO.padded(),
                       amounts_text(share)));
    }
}

// The new payroll's ordinary periods in the run's month; where it has none, the run's own.
std::vector<PayPeriod> PayrollChangeWithSplit::new_periods(const dat::ACU& run) {
    const std::string sql = words(
        "SELECT * FROM CPR  WHERE  CPR.TIPO_NOM = ", FNSQLFMT(glo.TIPO_NOM_H),
        " AND  CPR.CLASE_NOM = ", FNSQLFMT(glo.CLASE_NOM_H), " AND  CPR.ANO = ", FNSQLFMT(run.ANO),
        " AND  CPR.MES = ", FNSQLFMT(run.MES), " ORDER BY CPR.PERIODO");
    std::vector<PayPeriod> periods;
    for (const auto& row : shell::select(ctx, cpr, sql)) {
        // A period with a TIPOPERIODO is not an ordinary one and gets no share.
        if (!row.TIPOPERIODO.blank()) continue;
        periods.push_back({row.PERIODO.str(), row.F_FIN});
        if (!log.debug) continue;
        log.line(words(" ADICIONANDO CPR, AÑO ", row.ANO, " MES ", row.MES, " PERIODO ",
                       row.PERIODO, " FECHA PAGO ", row.F_FIN, " NROPRD ", periods.size()));
    }
    if (!periods.empty()) return periods;

    log.line(words(" No existen Periodos para Nomina  ", new_payroll(), " Se asume Igual ", run.ANO,
                   run.MES, run.PERIODO));
    // One period means one share, so the totals stay whole. The number is that of the run's first
    // row, and the payment date that of its last.
    return {{run.PERIODO.str(), run.F_P.date}};
}

void PayrollChangeWithSplit::ACTUALIZAR_GRUPO_ACU() {
    // A copy, because SIGUIENTE_ACU overwrites the buffer that the run is compared with.
    const dat::ACU first = acu;
    do {
        show_row("Cambiando ");
        // Rows already in the new payroll are not written. Any other row of the run is moved, even
        // one from a third payroll.
        if (!is_in(acu, new_payroll())) {
            give_new_payroll(acu);
            acu.put();
            if (log.debug) log.line(" MODIFICANDO ACU, " + row_text(acu));
        }
        SIGUIENTE_ACU();
    } while (!at_end_ && same_run(acu, first));
}

void PayrollChangeWithSplit::GRABAR_TBLACU() {
    shell::Progress progress(ctx, std::ssize(TblACU));
    log.trace(" NRO REGISTROS TBLACU ", TblACU.size());
    for (PendingRow& pending : TblACU) {
        progress.advance();
        // The model goes in first to supply the columns that dat::ACU lacks. Loaded after the
        // values, it would put the last row's amounts and period back over the share.
        acu.load(std::move(pending.model));
        acu = pending.values;
        // Has to follow the values, which still carry the payroll of the removed row.
        give_new_payroll(acu);
        acu.CNSHSL = emp.CNSHSL;
        acu.add_copy();
        if (log.debug) log.line(" ADD ACU, " + row_text(acu));
        show_row("Creando ");
        if (to_number(glo.ACTCPR) == 1) create_missing_period();
    }
}

// The period of the row just added: closed, and with the dates that it has in the old payroll.
void PayrollChangeWithSplit::create_missing_period() {
    if (!cpr.fetch(cpr.CPRLLAVE, glo.TIPO_NOM, glo.CLASE_NOM, acu.ANO, acu.MES, acu.PERIODO)) {
        return log.line(calendar_line(acu, old_payroll()) + " NO EXISTE ");
    }
    // Many employees and concepts share a period, so usually only the first share that needs it
    // creates it.
    if (cpr.exists(cpr.CPRLLAVE, glo.TIPO_NOM_H, glo.CLASE_NOM_H, acu.ANO, acu.MES, acu.PERIODO)) {
        return;
    }
    // The right side is built in full before the assignment, so F_INI and F_FIN are still those
    // fetched from the old payroll. Fields not named here take their defaults instead of the old
    // period's values.
    cpr = dat::CPR{.TIPO_NOM = glo.TIPO_NOM_H,
                   .CLASE_NOM = glo.CLASE_NOM_H,
                   .ANO = acu.ANO,
                   .MES = acu.MES,
                   .PERIODO = acu.PERIODO,
                   .DESCRIPCION = words("Automatico ", acu.ANO, acu.MES, acu.PERIODO),
                   .F_INI = cpr.F_INI,
                   .F_FIN = cpr.F_FIN,
                   .ESTADO = "1"};
    cpr.add();
    log.line(period_created_line(cpr));
}

void PayrollChangeWithSplit::show_row(std::string_view doing) {
    glo.DSCPRC =
        words(doing, clip(acu.EMPLEADO), " ", acu.CONCEPTO, " ", acu.ANO, acu.MES, acu.PERIODO);
}

// EMR rows change only if they are in the old payroll, while NVN and MLQ rows move whichever
// payroll they are in.
void PayrollChangeWithSplit::change_other_tables() {
    CAMBIAR_EMR();
    CAMBIAR_HSL();
    CAMBIAR_ASE();
    CAMBIAR_MSP();
    ACTUALIZAR_PCD();
    move_from_every_payroll("NVN");
    move_from_every_payroll("MLQ");
}

void PayrollChangeWithSplit::CAMBIAR_EMR() {
    change_rows<dat::EMR>("Múltiples Retiros (EMR)", [this](dat::EMR& retirement) {
        glo.DSCPRC = emp.EMPLEADO;
        if (is_in(retirement, old_payroll())) give_new_payroll(retirement);
    });
}

}  // namespace

// Only process type "S" makes use of debug and only_accumulated. It also forces INDIVI to "I", so
// the substitution handles one employee per call, and these glo values remain set afterwards. For
// other types the choices already in glo stand. The sizes belong to the caller and must outlive
// the call.
bool change_payroll_with_split(Context& ctx, std::string_view process_type, bool debug,
                               bool only_accumulated, shell::TableSizes& sizes) {
    std::optional<bool> substitution_traces;
    if (same_text(process_type, "S")) {
        ctx.glo.INDIVI = "I";
        ctx.glo.SOLOACU = only_accumulated;
        substitution_traces = debug;
    }
    return PayrollChangeWithSplit(ctx, sizes, substitution_traces).run();
}

}  // namespace reassign

void OCMBNMN(Context& ctx, std::string_view process_type, bool debug, bool only_accumulated) {
    shell::TableSizes sizes;
    // The export has no result, and the user has been told of any failure.
    std::ignore =
        reassign::change_payroll_with_split(ctx, process_type, debug, only_accumulated, sizes);
}

}  // namespace rqau
