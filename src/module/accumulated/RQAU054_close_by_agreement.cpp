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

constexpr std::string_view kClosed = "1";

// Controls reached from more than one place, spelt as their rights are stored.
constexpr std::string_view kAgreementFrom = "?GLO:CONVENIO_D";
constexpr std::string_view kAgreementFromLookup = "?CallLookup:4";
constexpr std::string_view kAgreementTo = "?GLO:CONVENIO_H";
constexpr std::string_view kAgreementToLookup = "?CallLookup:5";
constexpr std::string_view kPayroll = "?GLO:TIPO_NOM";
constexpr std::string_view kPayrollLookup = "?CallLookup";
constexpr std::string_view kYear = "?GLO:ANO";
constexpr std::string_view kPeriodLookup = "?CallLookup:2";
constexpr std::string_view kAccountingYear = "?GLO:ANO_M";
constexpr std::string_view kAccountingPeriodLookup = "?CallLookup:3";

class CloseByAgreement : public shell::Procedure {
public:
    explicit CloseByAgreement(Context& context) : Procedure(context, "Rqau:WinCierreCPV") {}

private:
    ui::Window definition() override {
        using namespace ui;
        const shell::CodeSource agreements{cnv, cnv.CNVLLAVE, Rqau::SlcCNV_CPV};
        return {"Cierre de Nómina",
                payroll_field(),
                period_field(),
                accounting_period_field(),
                coded_entry(*this, "Convenio Desde: ", {kAgreementFrom, glo.CONVENIO_D, "@s20"},
                            kAgreementFromLookup, agreements)
                    .tip("Desde")
                    .configurable(kAgreementFrom)
                    .configurable(kAgreementFromLookup),
                coded_entry(*this, "Convenio Hasta: ", {kAgreementTo, glo.CONVENIO_H, "@s20"},
                            kAgreementToLookup, agreements)
                    .tip("Hasta")
                    .configurable(kAgreementTo)
                    .configurable(kAgreementToLookup),
                Buttons{Button{"?OkButton", "Cerrar Convenios", [this] { close_agreements(); }}
                            .configurable(),
                        Cancel{"?Cancel", "Salir"}.configurable()}};
    }

    ui::Node payroll_field() {
        return coded_entry(*this, "Nómina :", {kPayroll, glo.TIPO_NOM, "@s2"}, kPayrollLookup,
                           {nom, nom.NOMLLAVE, NOM::SLCNOM, "TIPO_NOM"})
            .with(ui::Entry{"?GLO:CLASE_NOM", glo.CLASE_NOM, "@s2"}.configurable().read_only(),
                  "CLASE_NOM")
            .configurable(kPayroll)
            .configurable(kPayrollLookup);
    }

    ui::Node period_field() {
        return coded_entry(*this, "Período :", {kYear, glo.ANO, "@s4"}, kPeriodLookup,
                           {cpr, cpr.CPRLLAVE, NOM::SLCCPR, "ANO"})
            .with(ui::Entry{"?GLO:MES", glo.MES, "@s2"}.configurable().read_only(), "MES")
            .with(ui::Entry{"?GLO:PRD", glo.PRD, "@s2"}.configurable().read_only(), "PERIODO")
            .then([this] {  // the accounting period follows
                glo.ANO_M = glo.ANO;
                glo.MES_M = glo.MES;
            })
            .configurable(kYear)
            .configurable(kPeriodLookup);
    }

    ui::Node accounting_period_field() {
        return coded_entry(*this, "Periodo Contable :", {kAccountingYear, glo.ANO_M, "@s4"},
                           kAccountingPeriodLookup, {cpc, cpc.CPCLLAVE, CO2::BRWCPC, "ANO"})
            .with(ui::Entry{"?GLO:MES_M", glo.MES_M, "@s2"}.configurable().read_only())
            .before([this] {
                cpc.CDGCIA = glo.CIAUSR;
                cpc.MES = glo.MES_M;
            })
            .then([this] {
                if (!glo.ANO_M.blank()) glo.MES_M = cpc.MES;
            })
            .configurable(kAccountingYear)
            .configurable(kAccountingPeriodLookup);
    }

    void close_agreements() {
        log.begin("Para el cierre de periodos por convenios Rqau:WinCierre " + log.today());
        const std::string sql =
            " SELECT * FROM CPV  WHERE CPV.CONVENIO >= " + FNSQLFMT(glo.CONVENIO_D) +
            " AND  CPV.CONVENIO <= " + FNSQLFMT(glo.CONVENIO_H) +
            " AND  CPV.ANO = " + FNSQLFMT(glo.ANO) + " AND  CPV.MES = " + FNSQLFMT(glo.MES) +
            " AND  CPV.PERIODO = " + FNSQLFMT(glo.PRD);
        log.line(" CPV " + sql);

        auto periods = shell::select(ctx, cpv, sql, shell::forms::standard(" CPV "));
        if (periods.failed) return;
        for (auto& period : periods) {
            const std::string subject = " CONVENIO " + std::string(clip(period.CONVENIO)) +
                                        " PARA PERIODO " + period.ANO + period.MES + period.PERIODO;
            log.line(subject + close_period());
        }
        log.show();
    }

    // Closes the row in the buffer, and gives the end of its line in the log.
    const char* close_period() {
        if (cpv.ESTADO == kClosed) return " YA CERRADO";
        cpv.ESTADO = kClosed;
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
