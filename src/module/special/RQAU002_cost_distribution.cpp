// Rqau:WinGenDNOM: loads the cost distribution of one payroll period, from a batch of novelties or
// from the transfer history.
#include <tuple>

#include "module/shell/procedure_frame.h"
#include "module/special/distribution_loads.h"
#include "platform/values/number.h"
#include "suite/lookups/lookups.h"
#include "suite/tables/tables.h"

namespace rqau {
namespace special {
namespace {

// Opens a window on a payroll, a period and a batch, and from its button starts one of two loads.
// Before the window appears, the user variables and the keys already in glo are read, the payroll
// first, since the period's key contains the payroll's. generate() looks the period up again, puts
// its dates, the batch and the start time in glo, and calls the load that mode_ selects. The call
// passes just ctx and the log, so glo is how the window's choices travel. The closing message
// comes last, and only if no failure was reported.
constexpr UserVariable kBatch{"NOM:CODENVIO", "Codigo envio para cargar distribucion",
                              "Alfanumerica", ""};
constexpr UserVariable kDebug{"Rqau:WinGenDNOM", "Debug generacion distribucion", "Numerica", "0"};
constexpr UserVariable kMode{"Rqau:TipGenDNOM", "Tipo de generacion distribucion", "Alfanumerica",
                             "N"};
constexpr UserVariable kVariables[] = {kBatch, kDebug, kMode, kDistributionIndex};

class CostDistribution : public shell::Procedure {
public:
    explicit CostDistribution(Context& context) : Procedure(context, "Rqau:WinGenDNOM") {
        uses<dat::APE, dat::DNOM, dat::DTRV, dat::NVN, dat::EMP, dat::DNOX, dat::INE, dat::VAC,
             dat::TNM>();
    }

private:
    void before_window() override;
    ui::Window definition() override;
    void read_switches();
    void show_variables();
    bool find_payroll();
    bool find_period();
    void take_dates();
    void generate();

    VarText<2> batch_;
    int shows_variables_ = 0;
    Text<4> mode_;
    db::Table<dat::NOM>& nom = use<dat::NOM>();
    db::Table<dat::CPR>& cpr = use<dat::CPR>();
    db::Table<dat::ENV>& env = use<dat::ENV>();
};

// The window opens on the payroll and period in hand, as far as they exist.
void CostDistribution::before_window() {
    batch_ = kBatch.read(ctx);
    read_switches();
    // The result is dropped on purpose: a batch that is not found does not keep the window from
    // opening.
    std::ignore = env.fetch(env.ENVLLAVE, batch_);

    if (!find_payroll()) nom.clear();
    glo.TIPO_NOM = nom.TIPO_NOM;
    glo.CLASE_NOM = nom.CLASE_NOM;

    // This must follow the payroll step: if no payroll was found, glo has just received the
    // emptied type and class, so find_period() stops at its blank test and the period is emptied
    // as well.
    if (!find_period()) cpr.clear();
    glo.ANO = cpr.ANO;
    glo.MES = cpr.MES;
    glo.PRD = cpr.PERIODO;
    take_dates();
}

ui::Window CostDistribution::definition() {
    using namespace ui;
    return {"Generación de Distribución por periodos",
            payroll_entry(*this, "Nómina :", "?CallLookup:3")
                .beside(Display{"?NOM:DESCRIPCION", nom.DESCRIPCION, "@s30"})
                .configurable(),
            period_entry(*this, "Periodo :", "?CallLookup", NOM::SLCCPRNP)
                .beside(Display{"?CPR:DESCRIPCION", cpr.DESCRIPCION, "@s15"})
                .then([this] { take_dates(); })
                .configurable({2, 1, 0, 1}),  // year, month, period and button
            coded_entry(*this, "Envio :", {"?loc:envio", batch_, "@s2"}, "?CallLookup:2",
                        {env, env.ENVLLAVE, NOM::SLCENV})
                .tip("Envio ")
                .beside(Display{"?ENV:DESCRIPCION", env.DESCRIPCION, "@s30"})
                .configurable(2),
            Check{"?LOC:VER_VARIABLE", shows_variables_, "Ve las Variables por Proceso?"}.on_accept(
                [this] { show_variables(); }),
            Row{Field{"Inicio :", Display{"?GLO:HRAINI", glo.HRAINI, "@T6"}},
                Field{"Fin :", Display{"?GLO:HRAFNL", glo.HRAFNL, "@T6"}},
                Field{"Duración :", Display{"?GLO:HRATTL", glo.HRATTL, "@T4b"}}},
            Progress{"?GLO:TREG", glo.TREG},
            Buttons{Button{"?Button3", "Generación", [this] { generate(); }}.configurable(2).icon(
                        "system-run"),
                    Cancel{"?Cancel", "Salir"}.configurable(2)}};
}

void CostDistribution::read_switches() {
    log.debug = to_long(kDebug.read(ctx)) != 0;
    mode_ = kMode.read(ctx);
}

void CostDistribution::show_variables() {
    // The check box calls this when it is cleared too, and then nothing is shown or read again.
    if (!shows_variables_) return;
    RQGEN::VER_VSV(ctx, key(), kVariables);
    read_switches();  // the next run must be the one that the user has just set up
}

bool CostDistribution::find_payroll() {
    return !glo.TIPO_NOM.blank() && !glo.CLASE_NOM.blank() &&
           nom.fetch(nom.NOMLLAVE, glo.TIPO_NOM, glo.CLASE_NOM);
}

bool CostDistribution::find_period() {
    // With one of the five keys blank the fetch is skipped and cpr stays as it was, so a caller
    // that goes on after false has to clear it, as before_window() does.
    return !any_blank({glo.TIPO_NOM, glo.CLASE_NOM, glo.ANO, glo.MES, glo.PRD}) &&
           cpr.fetch(cpr.CPRLLAVE, glo.TIPO_NOM, glo.CLASE_NOM, glo.ANO, glo.MES, glo.PRD);
}

void CostDistribution::take_dates() {
    glo.F_INICIAL = cpr.F_INI;
    glo.F_FINAL = cpr.F_FIN;
}

void CostDistribution::generate() {
    glo.TREG = 0;
    // A typed class, month or period was not checked, so the dates may still be another period's.
    if (!find_period()) return shell::refuse(ctx, shell::kFillTheFields, "Revise ");
    take_dates();
    find_payroll();  // for its description

    // Taken before the load, because show_elapsed_time() subtracts it from the time at the end.
    glo.HRAINI = ctx.clock().time();
    shell::redraw(ctx);
    glo.ENVIO = batch_;
    log.reset();
    // Mode "D" loads from the history and every other value from the novelties. The log and the
    // times are shown even after a failure; the watch holds back just the closing message.
    const shell::FailureWatch failures;
    (same_text(mode_, "D") ? distribute_from_history : distribute_from_novelties)(ctx, log);
    log.show();
    show_elapsed_time(ctx);
    if (!failures.any()) {
        shell::message(ctx, "Proceso terminado", "Atencion", ui::Icon::stop);
    }
}

}  // namespace

void show_elapsed_time(Context& ctx) {
    Glo& glo = ctx.glo;
    glo.HRAFNL = ctx.clock().time();
    // Adding a day before the remainder keeps a run past midnight positive: from 23:59 (8,634,000
    // hundredths) to 00:01 (6,000) the difference is -8,628,000, and with 8,640,000 added it is
    // 12,000, two minutes. Whole days drop out of the result.
    glo.HRATTL = (glo.HRAFNL - glo.HRAINI + kHundredthsPerDay) % kHundredthsPerDay;
    shell::redraw(ctx);
}

}  // namespace special

namespace Rqau {
void WinGenDNOM(Context& ctx) {
    special::CostDistribution(ctx).run();
}
}  // namespace Rqau
}  // namespace rqau
