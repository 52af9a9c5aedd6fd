// Tnau:CrrMlqBCO: copies each employee's present bank account into the movements of one period.
#include "module/shell/procedure_frame.h"
#include "platform/values/words.h"
#include "suite/lookups/lookups.h"
#include "suite/tables/tables.h"

namespace rqau {
namespace accumulated {
namespace {

// Brings the bank, branch and account in the movements of one payroll period into line with the
// employee's own record. accept demands a complete period, CORREGIR_BANCOS finds the employees who
// have movements in it, and correct_employee rewrites the rows that differ. bank_account joins the
// three columns of either record type, so that one comparison covers them all.
template <class Record>
std::string bank_account(const Record& row) {
    return row.BANCO + row.SUCURSAL + row.CTA_BCO;
}

class CorrectBanks : public shell::Procedure {
public:
    explicit CorrectBanks(Context& context) : Procedure(context, "Tnau:CrrMlqBCO") {
        uses<dat::CPR, dat::NOM>();
    }

private:
    ui::Window definition() override;
    void accept();
    void CORREGIR_BANCOS();
    void correct_employee(std::string_view code, db::Values period, shell::Progress& progress);

    db::Table<dat::MLQ>& mlq = use<dat::MLQ>();
    db::Table<dat::EMP>& emp = use<dat::EMP>();
};

ui::Window CorrectBanks::definition() {
    using namespace ui;
    return {"Correcion de Bancos en Liquidacion",
            payroll_entry(*this, "Nómina :", "?CallLookup").configurable(),
            period_entry(*this, "Período :", "?CallLookup:2", NOM::SLCCPR).configurable(),
            Progress{"?GLO:TREG", glo.TREG},
            Buttons{Button{"?Button4", "Aceptar", [this] { accept(); }}.configurable(),
                    Cancel{"?Close", "Cancelar"}.configurable()}};
}

void CorrectBanks::accept() {
    // All five fields are needed because the query and the key prefix match each of them exactly.
    if (any_blank({glo.TIPO_NOM, glo.CLASE_NOM, glo.ANO, glo.MES, glo.PRD})) {
        return shell::refuse(ctx, shell::kFillTheFields);
    }
    CORREGIR_BANCOS();
    FINALIZAR_PROCESO();
}

// An employee is one unit of work, so that no pay slip is left with two accounts.
void CorrectBanks::CORREGIR_BANCOS() {
    // The order counts twice: these values fill the question marks of the query and then begin the
    // prefix for MLQLLAVE.
    const db::Values period{glo.TIPO_NOM, glo.CLASE_NOM, glo.ANO, glo.MES, glo.PRD};
    shell::Progress progress(ctx, mlq.count());
    for (const db::Row& row : ctx.database().query(
             "SELECT DISTINCT EMPLEADO FROM MLQ WHERE TIPO_NOM = ? AND CLASE_NOM = ? AND ANO = ? "
             "AND MES = ? AND PERIODO = ? ORDER BY EMPLEADO",
             period)) {
        // Passed on as read, since it becomes part of a key; it is clipped only for the message.
        const std::string code = row[0].text();
        shell::unit(ctx, shell::forms::plain(words(" MLQ Empleado ", clip(code), " ")),
                    [&] { correct_employee(code, period, progress); });
    }
}

// The period is taken by value because the employee's code is appended to it, and the caller uses
// its own list again for the next employee.
void CorrectBanks::correct_employee(std::string_view code, db::Values period,
                                    shell::Progress& progress) {
    // Movements of an employee who is not on file are still walked, so progress advances, but they
    // keep their account.
    const bool known = emp.fetch(emp.EMPLLAVE, code);
    period.emplace_back(code);
    for (auto& row : mlq.walk(db::Range{.order = mlq.MLQLLAVE, .prefix = std::move(period)})) {
        progress.advance();
        // The test for a known employee comes first, so the emp buffer is compared only after a
        // successful fetch. Rows that already agree are not written.
        if (!known || compare_text(bank_account(row), bank_account(emp)) == 0) continue;
        row.BANCO = emp.BANCO;
        row.SUCURSAL = emp.SUCURSAL;
        row.CTA_BCO = emp.CTA_BCO;
        row.put();
    }
}

}  // namespace
}  // namespace accumulated

namespace Tnau {
void CrrMlqBCO(Context& ctx) {
    accumulated::CorrectBanks(ctx).run();
}
}  // namespace Tnau
}  // namespace rqau
