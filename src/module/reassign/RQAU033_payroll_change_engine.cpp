// OCMBNMN_N: the payroll change of the window Pau090. The accumulated totals keep their periods and
// amounts and only take the new payroll, which can also be given the old one's calendar.
#include <vector>

#include "module/reassign/engines.h"
#include "module/reassign/payroll_change.h"
#include "platform/values/number.h"

namespace rqau {
namespace reassign {
namespace {

// Moves an employee's rows from one payroll to another, with UPDATE statements where only the
// payroll changes and row by row where an amount is rescaled too. The base class PayrollChange
// runs the process and reaches this code through the overrides for ACU, for the other tables and
// for the finish, which copies the calendar. They share the old payroll in TIPO_NOM and CLASE_NOM
// and the new one in the _H fields.
class PlainPayrollChange : public PayrollChange {
public:
    PlainPayrollChange(Context& context, shell::TableSizes& sizes)
        : PayrollChange(context, sizes) {}

private:
    void CAMBIARACU() override;
    void change_other_tables() override;
    void finish() override { COPIAR_CALENDARIO_PROCESOS(); }

    std::string concept_filter() const;
    std::string update_of_his_rows(std::string_view table) const;
    void COPIAR_CALENDARIO_PROCESOS();
};

// It ends in " AND ": the caller adds which of his rows.
std::string PlainPayrollChange::update_of_his_rows(std::string_view table) const {
    // For "EMR" the text sets both payroll columns and ends in "WHERE EMR.EMPLEADO = his code
    // AND", so it is not valid SQL until a condition is added.
    return words(" UPDATE ", table, " SET TIPO_NOM = ", FNSQLFMT(glo.TIPO_NOM_H),
                 ", CLASE_NOM = ", FNSQLFMT(glo.CLASE_NOM_H), " WHERE  ", table,
                 ".EMPLEADO = ", FNSQLFMT(emp.EMPLEADO), " AND ");
}

void PlainPayrollChange::CAMBIARACU() {
    announce("Acumulados (ACU)");
    shell::send(ctx, words(update_of_his_rows("ACU"), " ACU.TIPO_NOM = ", FNSQLFMT(glo.TIPO_NOM),
                           " AND  ACU.CLASE_NOM = ", FNSQLFMT(glo.CLASE_NOM), concept_filter()));
    log.trace("CAMBIARACU, FinACU# 0");
}

// Starts with its own AND, so it can follow a complete condition, and is empty when no rule
// applies. The included rule gives IN and the excluded one NOT IN, over the concepts that CAD
// lists for AGRUPA.
std::string PlainPayrollChange::concept_filter() const {
    const ConceptRule rule = concept_rule();
    if (rule == ConceptRule::none) return {};
    return words(" AND  ACU.CONCEPTO ", rule == ConceptRule::included ? "IN" : "NOT IN",
                 " (SELECT CONCEPTO FROM CAD WHERE AGRUPACION = ", FNSQLFMT(glo.AGRUPA), ")");
}

void PlainPayrollChange::change_other_tables() {
    announce("Múltiples Retiros (EMR)");
    shell::send(ctx, words(update_of_his_rows("EMR"), " TIPO_NOM = ", FNSQLFMT(glo.TIPO_NOM),
                           " AND CLASE_NOM = ", FNSQLFMT(glo.CLASE_NOM)));
    CAMBIAR_HSL();
    CAMBIAR_ASE();
    CAMBIAR_MSP();
    ACTUALIZAR_PCD();
    // Type and class are compared as one text, joined by the operator in DRIVERPEGAR, against the
    // single text that old_payroll() gives.
    shell::send(ctx,
                words(update_of_his_rows("NVN"), " NVN.TIPO_NOM ", glo.DRIVERPEGAR,
                      " NVN.CLASE_NOM = ", FNSQLFMT(old_payroll())),
                shell::forms::update());
    move_from_every_payroll("MLQ", " ");
    change_rows<dat::AXE>("Auxilios de Empleados (AXE)",
                          [this](dat::AXE& aid) { rescale(aid.CUOTA); });
    // A quota whose TIPO_CUOTA is not "P" keeps its value.
    change_rows<dat::AHE>("Ahorros de Empleados (AHE)", [this](dat::AHE& savings) {
        if (savings.TIPO_CUOTA == "P") rescale(savings.VR_CUOTA);
    });
}

// Does nothing unless ACTCPR was ticked. Periods that the new payroll already has are reported
// with EXISTE and left as they are.
void PlainPayrollChange::COPIAR_CALENDARIO_PROCESOS() {
    if (to_number(glo.ACTCPR) == 0) return;

    const std::string sql =
        words(" SELECT * FROM CPR  WHERE  CPR.TIPO_NOM = ", FNSQLFMT(glo.TIPO_NOM),
              " AND  CPR.CLASE_NOM = ", FNSQLFMT(glo.CLASE_NOM));
    std::vector<std::string> lines;  // true only once the copy is committed
    // Its halt names the table, apart from those of the employees.
    const bool copied = shell::unit(ctx, shell::forms::plain(" CPR "), [&] {
        for (auto& period : shell::select(ctx, cpr, sql)) {
            if (cpr.exists(cpr.CPRLLAVE, glo.TIPO_NOM_H, glo.CLASE_NOM_H, period.ANO, period.MES,
                           period.PERIODO)) {
                lines.push_back(calendar_line(period, new_payroll()) + " EXISTE ");
                continue;
            }
            // The payroll is replaced in the buffer and the row added as a new one, so the old
            // payroll keeps its calendar.
            give_new_payroll(period);
            period.add_copy();
            lines.push_back(period_created_line(period));
        }
    });
    if (!copied) return;
    for (const std::string& line : lines) log.line(line);
}

}  // namespace
}  // namespace reassign

void OCMBNMN_N(Context& ctx) {
    shell::TableSizes sizes;
    reassign::PlainPayrollChange(ctx, sizes).run();
}

}  // namespace rqau
