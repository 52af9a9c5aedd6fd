// Rqau:WinCierreCPV closes one period for a range of billing agreements. The payroll and the
// accounting period on its window limit nothing.
#include "module/accumulated/called_windows.h"
#include "module/shell/procedure_frame.h"
#include "suite/liquidation/sql_text.h"
#include "suite/lookups/lookups.h"
#include "suite/tables/tables.h"

namespace rqau {
namespace accumulated {
namespace {

// Marks the CPV rows of one year, month and period as closed, for a range of agreement codes. The
// window's fields write into the shared `glo` values, and the button turns the agreement range and
// the period into one SELECT. Each row that it gives passes through the `cpv` buffer, where
// close_period() tests ESTADO, writes it and returns the ending of that row's log line. A row that
// cannot be written is logged as such and the loop goes on, so the log shown at the end has a line
// for each row.
constexpr std::string_view kClosed = "1";

class CloseByAgreement : public shell::Procedure {
public:
    explicit CloseByAgreement(Context& context) : Procedure(context, "Rqau:WinCierreCPV") {}

private:
    ui::Window definition() override {
        using namespace ui;
        // Shared by both ends of the range, so they are checked against the same key and open the
        // same selector.
        const shell::CodeSource agreements{cnv, cnv.CNVLLAVE, Rqau::SlcCNV_CPV};
        return {"Cierre de Nómina",
                payroll_field(),
                period_field(),
                accounting_period_field(),
                coded_entry(*this, "Convenio Desde: ", {"?GLO:CONVENIO_D", glo.CONVENIO_D, "@s20"},
                            "?CallLookup:4", agreements)
                    .tip("Desde")
                    .configurable(),
                coded_entry(*this, "Convenio Hasta: ", {"?GLO:CONVENIO_H", glo.CONVENIO_H, "@s20"},
                            "?CallLookup:5", agreements)
                    .tip("Hasta")
                    .configurable(),
                Buttons{Button{"?OkButton", "Cerrar Convenios", [this] { close_agreements(); }}
                            .configurable(),
                        Cancel{"?Cancel", "Salir"}.configurable()}};
    }

    ui::Node payroll_field() {
        return coded_entry(*this, "Nómina :", {"?GLO:TIPO_NOM", glo.TIPO_NOM, "@s2"}, "?CallLookup",
                           {nom, nom.NOMLLAVE, NOM::SLCNOM, "TIPO_NOM"})
            .with(ui::Entry{"?GLO:CLASE_NOM", glo.CLASE_NOM, "@s2"}.configurable().read_only(),
                  "CLASE_NOM")
            .configurable();
    }

    ui::Node period_field() {
        return coded_entry(*this, "Período :", {"?GLO:ANO", glo.ANO, "@s4"}, "?CallLookup:2",
                           {cpr, cpr.CPRLLAVE, NOM::SLCCPR, "ANO"})
            .with(ui::Entry{"?GLO:MES", glo.MES, "@s2"}.configurable().read_only(), "MES")
            .with(ui::Entry{"?GLO:PRD", glo.PRD, "@s2"}.configurable().read_only(), "PERIODO")
            .then([this] {  // the accounting period follows
                // Only a proposal: the accounting period has its own entry and lookup, and can be
                // changed afterwards.
                glo.ANO_M = glo.ANO;
                glo.MES_M = glo.MES;
            })
            .configurable();
    }

    ui::Node accounting_period_field() {
        return coded_entry(*this, "Periodo Contable :", {"?GLO:ANO_M", glo.ANO_M, "@s4"},
                           "?CallLookup:3", {cpc, cpc.CPCLLAVE, CO2::BRWCPC, "ANO"})
            .with(ui::Entry{"?GLO:MES_M", glo.MES_M, "@s2"}.configurable().read_only())
            .before([this] {
                // The entry itself holds only the year, so the company and the month are put in
                // the CPC buffer before the lookup uses it.
                cpc.CDGCIA = glo.CIAUSR;
                cpc.MES = glo.MES_M;
            })
            .then([this] {
                // With a blank year no row was chosen, and the month in the buffer must not
                // replace the one on the window.
                if (!glo.ANO_M.blank()) glo.MES_M = cpc.MES;
            })
            .configurable();
    }

    void close_agreements() {
        log.begin("Para el cierre de periodos por convenios Rqau:WinCierre " + log.today());
        // Both ends are included, so the same code in both fields closes a single agreement.
        // FNSQLFMT turns each value into SQL text.
        const std::string sql =
            " SELECT * FROM CPV  WHERE CPV.CONVENIO >= " + FNSQLFMT(glo.CONVENIO_D) +
            " AND  CPV.CONVENIO <= " + FNSQLFMT(glo.CONVENIO_H) +
            " AND  CPV.ANO = " + FNSQLFMT(glo.ANO) + " AND  CPV.MES = " + FNSQLFMT(glo.MES) +
            " AND  CPV.PERIODO = " + FNSQLFMT(glo.PRD);
        log.line(" CPV " + sql);

        auto periods = shell::select(ctx, cpv, sql, shell::forms::standard(" CPV "));
        // Leaves before log.show(), so the log opens only after a query that ran, even one that
        // gave no rows.
        if (periods.failed) return;
        for (auto& period : periods) {
            const std::string subject = " CONVENIO " + std::string(clip(period.CONVENIO)) +
                                        " PARA PERIODO " + period.ANO + period.MES + period.PERIODO;
            // close_period() takes no argument: it works on the row that this loop has just put in
            // `cpv`.
            log.line(subject + close_period());
        }
        log.show();
    }

    // Closes the row in the buffer, and gives the end of its line in the log.
    const char* close_period() {
        // Such a row is not written again, so a second run over the same range only reports it.
        if (cpv.ESTADO == kClosed) return " YA CERRADO";
        cpv.ESTADO = kClosed;
        // Each row is attempted by itself, so a failure here changes this row's log text and does
        // not end the loop.
        const bool written =
            shell::attempt(ctx, shell::forms::standard(" CPV "), [this] { cpv.put(); });
        return written ? " CERRADO SATISFACTORIAMENTE" : " NO CERRADO";
    }

    db::Table<dat::CPV>& cpv = use<dat::CPV>();
    db::Table<dat::NOM>& nom = use<dat::NOM>();
    db::Table<dat::CPR>& cpr = use<dat::CPR>();
    db::Table<dat::CPC>& cpc = use<dat::CPC>();
    db::Table<dat::CNV>& cnv = use<dat::CNV>();
};

}  // namespace
}  // namespace accumulated

namespace Rqau {
void WinCierreCPV(Context& ctx) {
    accumulated::CloseByAgreement(ctx).run();
}
}  // namespace Rqau
}  // namespace rqau
