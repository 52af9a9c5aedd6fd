// What the two payroll-change engines, OCMBNMN_N and OCMBNMN, share: the checks at the start, the
// selection of the employees, each one's unit of work, and the tables that both treat alike.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "module/shell/progress.h"
#include "module/shell/run_log.h"
#include "module/shell/statement.h"
#include "platform/values/words.h"
#include "suite/context.h"
#include "suite/liquidation/sql_text.h"
#include "suite/tables/tables.h"

namespace rqau::reassign {

// The user variable "Pau090", which asks for trace lines in the run log.
bool read_trace_switch(Context& ctx);

// One run. It moves the employees that GLO:INDIVI selects from the payroll GLO:TIPO_NOM,
// GLO:CLASE_NOM to GLO:TIPO_NOM_H, GLO:CLASE_NOM_H.
class PayrollChange {
public:
    virtual ~PayrollChange() = default;

    // False when anything failed. An employee whose change fails stays as he was, and the run goes
    // on with the next.
    bool run();

protected:
    PayrollChange(Context& context, shell::TableSizes& sizes)
        : ctx(context), glo(context.glo), log(context), sizes_(sizes) {}

    // ---- What an engine gives

    // Whether the run writes trace lines.
    virtual bool traces() { return read_trace_switch(ctx); }
    // The checks have passed.
    virtual void started() {}
    // These two run in the unit of work of the employee in the EMP buffer, which still shows his
    // old payroll. The second is left out under GLO:SOLOACU.
    virtual void CAMBIARACU() = 0;
    virtual void change_other_tables() = 0;
    // After the last employee.
    virtual void finish() {}

    // ---- Steps on the employee in hand

    void CAMBIAR_HSL();
    void CAMBIAR_ASE();
    void CAMBIAR_MSP();
    void ACTUALIZAR_PCD();
    // Moves his rows of that table from whatever payroll they are in. `lead` opens the statement.
    void move_from_every_payroll(std::string_view table, std::string_view lead = {});

    // Names the table in hand, and takes the bar back to 0.
    void announce(std::string_view status);
    // The same, with a bar that measures against the whole table.
    shell::Progress begin_step(std::string_view status, db::TableBase& table);

    // Calls `change` with each of his rows of a table, and writes what it changed.
    template <class Record, class Change>
    void change_rows(std::string_view status, Change change) {
        const std::string_view name = Record::schema().name();
        change_rows<Record>(status,
                            words("SELECT * FROM ", name, "  WHERE  ", name, ".EMPLEADO = "),
                            shell::forms::plain(), change);
    }
    // The same through a selection that lacks only his code.
    template <class Record, class Change>
    void change_rows(std::string_view status, const std::string& selection,
                     const shell::FailureForm& form, Change change) {
        db::Table<Record>& table = ctx.table<Record>();
        shell::Progress progress = begin_step(status, table);
        for (auto& row : shell::select(ctx, table, selection + FNSQLFMT(emp.EMPLEADO), form)) {
            progress.advance();
            change(row.record());
            row.put();
        }
    }

    // Whether GLO:USAAGRUPCPT singles out the concepts of the grouping GLO:AGRUPA, or the others.
    enum class ConceptRule { none, included, excluded };
    ConceptRule concept_rule() const;

    // ---- Payrolls and days

    // Type and class joined, as payrolls are compared and logged.
    std::string old_payroll() const { return glo.TIPO_NOM + glo.CLASE_NOM; }
    std::string new_payroll() const { return glo.TIPO_NOM_H + glo.CLASE_NOM_H; }
    template <class Record>
    static bool is_in(const Record& row, std::string_view payroll) {
        return compare_text(row.TIPO_NOM + row.CLASE_NOM, payroll) == 0;
    }
    template <class Record>
    void give_new_payroll(Record& row) const {
        row.TIPO_NOM = glo.TIPO_NOM_H;
        row.CLASE_NOM = glo.CLASE_NOM_H;
    }

    // The days of a period: the employee's as stored, and the new ones without their fraction.
    double old_days() const { return old_days_; }
    int new_days() const;
    // False too when both types store the same days, fraction and all.
    bool days_differ() const;
    // Leaves the amount exactly as it is unless the days differ.
    void rescale(double& amount) const;

    // Lines of the run log about the period in a row of CPR or ACU.
    template <class Record>
    static std::string calendar_line(const Record& row, std::string_view payroll) {
        return words(" CPR para ", row.ANO, " MES ", row.MES, " PERIODO ", row.PERIODO, " Nomina ",
                     payroll);
    }
    std::string period_created_line(const dat::CPR& period) const;

    Context& ctx;
    Glo& glo;
    shell::RunLog log;
    db::Table<dat::EMP>& emp = ctx.table<dat::EMP>();
    db::Table<dat::CPR>& cpr = ctx.table<dat::CPR>();

private:
    bool may_start();
    void CAMBIO_INDIVIDUAL();
    void CAMBIO_POR_AGRUPACION();
    void CAMBIO_GLOBAL();
    void CAMBIAR_NOMINA_EMPLEADO();
    bool is_to_move() const;
    bool take_old_days();
    std::optional<double> days_of(std::string_view payroll_type);

    shell::TableSizes& sizes_;
    db::Table<dat::TNM> type_{ctx.session()};  // the payroll type read last
    double old_days_ = 0;
    double stored_new_days_ = 0;
};

}  // namespace rqau::reassign
