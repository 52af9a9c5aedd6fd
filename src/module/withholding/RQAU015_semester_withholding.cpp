// Pau020: prepares the semester withholding of one concept, and hands it to the engine of the
// formats library, which finds all but the policy in the globals and table buffers.
#include <algorithm>
#include <tuple>

#include "module/withholding/parameters.h"
#include "module/withholding/withholding_window.h"
#include "platform/values/number.h"
#include "platform/values/words.h"
#include "suite/framework/calendar.h"
#include "suite/liquidation/parameters.h"
#include "suite/liquidation/sql_text.h"
#include "suite/process.h"
#include "suite/siblings.h"
#include "suite/unattended_usage.h"

namespace rqau {
namespace withholding {
namespace {

// Collects a concept, a group of employees and either dates or payroll periods, checks them and
// starts the semester calculation. In the window, CALCULAR_FECHAS_PERIODOS turns periods into
// glo.F_I and glo.F_F, and VALIDAR_VENTANA leads to REALIZAR_CALCULO. An unattended run gets there
// through CARGAR_CONCEPTO_WEB, with its dates and filter as passed. REALIZAR_CALCULO fills the VSY
// buffer and the remaining globals before the engine starts. Since glo, kev, cpt and vsy are
// shared with the engine, the order of these steps matters.
constexpr std::string_view kNoPolicy = "Politica de Calculo semestral no definada en concepto";

std::string year_of(Date date) {
    return format_trimmed(date.year(), "@n04b");
}

// Controls reached from more than one place, spelt as their rights are stored.
constexpr std::string_view kBetweenDates = "?LOC:ENTREFECHAS";
constexpr std::string_view kFirstDate = "?GLO:F_I";

class SemesterWindow : public WithholdingWindow {
public:
    explicit SemesterWindow(Context& context) : WithholdingWindow(context, "pau020") {
        // The engine counts on these being open.
        uses<dat::TIM, dat::ARE, dat::DPT, dat::APE, dat::TNM, dat::APT, dat::CVR, dat::OFI,
             dat::CCO, dat::WAD, dat::HSL, dat::EMV>();
    }

private:
    void before_window() override { log_filter(" **KEV:PROCESO_WEB " + kev.PROCESO_WEB); }
    ui::Window definition() override;
    ui::Node dates_field();
    void prepare() override;
    void MOSTRAR_OCULTAR_CAMPOS() override;
    // False while the user gives dates by hand, even under a policy that works by periods.
    // VALIDAR_VENTANA then asks for neither payroll nor periods, and does not turn periods into
    // dates.
    bool by_periods() const override { return WithholdingWindow::by_periods() && !ENTREFECHAS; }

    bool CALCULAR_FECHAS_PERIODOS();
    std::string periods_and_dates() const;
    bool date_the_periods_shown();

    void run_unattended() override;
    bool PARAMETROS_INICIALES();
    void CARGAR_CONCEPTO_WEB();
    void VALIDAR_VENTANA();
    void REALIZAR_CALCULO();
    void load_minimum_salary();
    void EJECUTAR_CALCULO_SEMESTRAL() { ctx.process().siblings().INISRFRFTE(ctx, cpt.POL_FNOM); }
    void log_filter(std::string_view lead);

    bool ENTREFECHAS = false;
    std::string dated_;  // periods_and_dates() as CALCULAR_FECHAS_PERIODOS last left them
    db::Table<dat::VSY>& vsy = use<dat::VSY>();
    db::Table<dat::ESSO>& esso = use<dat::ESSO>();
};

// ---- The window

ui::Window SemesterWindow::definition() {
    using namespace ui;
    const auto date_the_periods = [this] { CALCULAR_FECHAS_PERIODOS(); };
    const Tab parameters{
        "?Tab:1",
        "Parametros",
        concept_field(),
        Field{"", Check{kBetweenDates, ENTREFECHAS, "Entre Fechas ?"}.on_accept(
                      [this] { MOSTRAR_OCULTAR_CAMPOS(); })},
        Alternatives{dates_field(),  // MOSTRAR_OCULTAR_CAMPOS() shows one, or neither
                     Form{payroll_field(), first_period_field().then(date_the_periods),
                          last_period_field().then(date_the_periods)}},
        Field{"UVT del Año  :", Entry{"?KEV:ANO", kev.ANO, "@s4"}.configurable()},
        classification_field(),
        structure_field(),
        range_field(),
        Field{"Politica Semestral :", Display{"?CPT:POL_FNOM", cpt.POL_FNOM, "@s5"}}};
    return {kWindowTitle, debug_hint(), Tabs{"?CurrentTab", parameters},
            Progress{"?GLO:TREG", glo.TREG}, buttons([this] {
                shell::last_resort(ctx, [this] { VALIDAR_VENTANA(); });
                close();
            })};
}

ui::Node SemesterWindow::dates_field() {
    using namespace ui;
    // Choosing the last day also moves kev.ANO, the year the minimum salary is looked up by: a day
    // in June 2024 sets 2024.
    const auto choose_last = [this] {
        glo.F_F = O_CALENDAR(ctx, glo.F_F);
        kev.ANO = year_of(glo.F_F);
    };
    return Field{
        "Fechas :", Entry{kFirstDate, glo.F_I, "@d6."}.configurable(),
        Calendar{"?Button10", [this] { glo.F_I = O_CALENDAR(ctx, glo.F_I); }}.configurable(),
        Entry{"?GLO:F_F", glo.F_F, "@d6."}.configurable(),
        Calendar{"?Button11", choose_last}.configurable()};
}

void SemesterWindow::prepare() {
    // Without parameters the window is cancelled before any global is touched. Otherwise the
    // filter and order of an earlier run are emptied, and both dates start as today, a range of
    // one day.
    if (!PARAMETROS_INICIALES()) return cancel();
    glo.FILTRADO.clear();
    glo.ORDEN.clear();
    glo.F_I = glo.F_F = ctx.clock().today();
    MOSTRAR_OCULTAR_CAMPOS();
}

void SemesterWindow::MOSTRAR_OCULTAR_CAMPOS() {
    // The base version is asked by name. The override also tests ENTREFECHAS, so with the box
    // ticked it would answer false, and the next line would untick the box at once.
    const bool policy_has_range = WithholdingWindow::by_periods();
    if (!policy_has_range) ENTREFECHAS = false;
    control(kBetweenDates).show(policy_has_range);
    window().field(kFirstDate).show(ENTREFECHAS);
    // Called last: ENTREFECHAS must be settled by then, because by_periods() depends on it.
    WithholdingWindow::MOSTRAR_OCULTAR_CAMPOS();
}

// ---- From periods to dates

// False when the range has no closed period, or they could not be read: the dates then stay.
bool SemesterWindow::CALCULAR_FECHAS_PERIODOS() {
    // The query bounds the range only from below, and only by year. The exact first and last
    // period are applied in the loop.
    auto periods =
        shell::select(ctx, ctx.table<dat::CPR>(),
                      words(" SELECT * FROM CPR  WHERE  CPR.TIPO_NOM = ", FNSQLFMT(glo.TIPO_NOM),
                            " AND  CPR.CLASE_NOM = ", FNSQLFMT(glo.CLASE_NOM),
                            " AND  CPR.ANO >= ", FNSQLFMT(glo.ANO), " AND  CPR.ESTADO <> ",
                            FNSQLFMT(" "), " ORDER BY CPR.ANO,CPR.MES,CPR.PERIODO"),
                      shell::forms::error_code());
    if (periods.failed) return false;

    // Year, month and number are joined into one code that sorts as text in time order: 2024, 03
    // and 01 give 20240301. This holds while each part keeps its full width.
    const std::string first = glo.ANO + glo.MES + glo.PRD;
    const std::string last = glo.ANO_H + glo.MES_H + glo.PRD_H;
    bool found = false;
    // Opposite extremes, so that the first period found replaces both. Start and end are then
    // widened separately, because a later period code need not have the earliest F_INI or the
    // latest F_FIN.
    Date start = Date::last();
    Date end;
    for (const auto& period : periods) {
        const std::string code = period.ANO + period.MES + period.PERIODO;
        if (compare_text(code, first) < 0) continue;
        // Leaving the loop here relies on the ORDER BY. With a range from 20240301 to 20240602, a
        // row 20240202 is skipped, 20240301 counts, and 20240701 ends the loop.
        if (compare_text(code, last) > 0) break;
        found = true;
        start = std::min(start, period.F_INI);
        end = std::max(end, period.F_FIN);
    }

    if (found) {
        glo.F_I = start;
        glo.F_F = end;
        // The year comes from the day the last period ends, not from its code; the code's year
        // serves only when no valid end date was read.
        kev.ANO = end.valid() ? year_of(end) : glo.ANO_H.str();
    } else {
        shell::message(
            ctx,
            words("Periodos no encontrados - Revise periodos indicados DEL ", first, " AL ", last),
            "ATENCION Revise periodos", ui::Icon::stop);
    }
    dated_ = periods_and_dates();
    return found;
}

// Each value is padded to its full width so that different choices cannot run together into the
// same text: type 1 with a blank class must differ from a blank type with class 1.
std::string SemesterWindow::periods_and_dates() const {
    return words(glo.TIPO_NOM.padded(), glo.CLASE_NOM.padded(), glo.ANO.padded(), glo.MES.padded(),
                 glo.PRD.padded(), glo.ANO_H.padded(), glo.MES_H.padded(), glo.PRD_H.padded(),
                 glo.F_I, glo.F_F);
}

// The last period reaches the engine only as GLO:F_F, and periods that were typed, or left from the
// last opening, have not been turned into dates yet. The year of the tax unit is the user's.
bool SemesterWindow::date_the_periods_shown() {
    // Same payroll, periods and dates as after the last conversion: the calendar is not read
    // again. kev.ANO is not part of the comparison, so changing the year alone does not bring on a
    // new conversion.
    if (dated_ == periods_and_dates()) return true;
    // CALCULAR_FECHAS_PERIODOS overwrites kev.ANO. If the user typed 2023 and the periods end in
    // 2024, the run would otherwise take the minimum salary of 2024.
    const auto year_shown = kev.ANO;
    const bool found = CALCULAR_FECHAS_PERIODOS();
    kev.ANO = year_shown;
    return found;
}

// ---- The run

void SemesterWindow::run_unattended() {
    // Nothing on this path clears glo.FILTRADO or turns periods into dates: the filter, the order,
    // the dates and kev.ANO are used as the caller passed them.
    log_filter("iniciando pau020 con");
    log.line("INICIO ROUTINE PARAMETROS_INICIALES Parametros semestrales ");
    if (!PARAMETROS_INICIALES()) return;
    log.line(words("**YA ENTRO PAU020** con glo:filtrado ", clip(glo.FILTRADO)));
    CARGAR_CONCEPTO_WEB();
}

void SemesterWindow::log_filter(std::string_view lead) {
    log.line(words(lead, " glo:filtrado ", clip(glo.FILTRADO), " LOC:FILTRADOVSY "));
}

bool SemesterWindow::PARAMETROS_INICIALES() {
    if (read_parameters(ctx)) return true;
    constexpr std::string_view kCaption = "ATENCION REVISE PARAMETROS PRF";
    shell::refuse(ctx, kNoParameters, kCaption, ui::Icon::stop, words(kNoParameters, kCaption));
    return false;
}

void SemesterWindow::CARGAR_CONCEPTO_WEB() {
    glo.CONCEPTO = glo.CPTHASTA;
    // By the whole code: one cut to the width of a concept's could be another concept.
    if (!cpt.fetch(cpt.CPTLLAVE, glo.CPTHASTA)) return shell::refuse(ctx, kNoPolicy);
    log.line("CARGO EL CONCEPTO " + glo.CONCEPTO);
    REALIZAR_CALCULO();
}

void SemesterWindow::VALIDAR_VENTANA() {
    // A blank policy gets its own message first, and then also fails the completeness check below.
    if (cpt.POL_FNOM.blank()) shell::message(ctx, kNoPolicy, "aTENCION", ui::Icon::stop);
    bool complete = !glo.CONCEPTO.blank() && !cpt.POL_FNOM.blank() && has_classification();
    // At most one of these two checks applies, since by_periods() is false while ENTREFECHAS is
    // set. Under a policy without a range neither does, and the concept, its policy and the
    // classification are enough.
    if (ENTREFECHAS) complete &= glo.F_I.valid() && glo.F_F.valid();
    if (by_periods()) complete &= has_payroll_and_periods() && !kev.ANO.blank();
    if (!complete) {
        return shell::refuse(ctx, kMissingFields,
                             words("Atencion para la politica ", clip(cpt.POL_FNOM)));
    }
    // Dates given by hand go on unchanged. Periods are converted first, and a failed conversion
    // stops the calculation.
    if (!by_periods() || date_the_periods_shown()) REALIZAR_CALCULO();
}

void SemesterWindow::REALIZAR_CALCULO() {
    // Without a row, the buffer still carries the minimum salary. A refused read would hand the
    // calculation whatever the buffer held before, so it ends the run.
    auto settings = shell::select(ctx, vsy, "SELECT * FROM VSY", shell::forms::plain());
    if (settings.failed) return;
    std::ignore = settings.next();
    log.line("ABRIO VSY ANO " + kev.ANO);
    // Unattended, the condition on EMP arrives ready in glo.FILTRADO, so it must not be built
    // again from window fields nobody filled in.
    if (!ctx.unattended()) {
        ARMAR_FILTRO_EMPLEADOS(
            ctx, classified_by(),
            ENTREFECHAS ? FilterFor::semester_by_dates : FilterFor::semester_by_periods);
    }
    // Must follow settings.next(): reading the VSY row later would overwrite the salary placed in
    // the same buffer.
    load_minimum_salary();
    glo.VARIABLEALFA.clear();
    glo.STRING.clear();
    EJECUTAR_CALCULO_SEMESTRAL();
}

// Into the VSY buffer only. A year without one is told, and the run goes on with 0.
void SemesterWindow::load_minimum_salary() {
    // The value is stored as text in a table kept by year, so kev.ANO must be final before this
    // call.
    vsy.SAL_MIN_LEGA = to_number(LEERESSO_P(ctx, kev.ANO, "SALARIOS"));
    log.line(words(" VSY:SAL_MIN_LEGA ", vsy.SAL_MIN_LEGA, " ANO ", kev.ANO));
    // Zero and negative values both count as missing and end up as 0.
    if (vsy.SAL_MIN_LEGA > 0) return;

    const std::string text = "Tabla ESSO SAL_MIN_LEGA = 0  ";
    const std::string caption = "Atencion NO ENCONTRADO PARA ANO " + kev.ANO;
    shell::message(ctx, text, caption, ui::Icon::stop, text + caption);
    esso.clear();
    vsy.SAL_MIN_LEGA = 0;
}

}  // namespace
}  // namespace withholding

void Pau020(Context& ctx) {
    withholding::SemesterWindow(ctx).run();
}

// The last period is not among the names: an unattended run does not derive dates from periods, so
// GLO:F_F has to state where the sum ends.
UnattendedUsage Pau020_usage() {
    return {"Cálculo semestral de retención en la fuente",
            {{"GLO:CPTHASTA", "el concepto de retención"},
             {"GLO:FILTRADO", "condición SQL sobre EMP que elige a los empleados"},
             {"GLO:ORDEN", "columnas de EMP por las que se ordenan"},
             {"KEV:ANO", "año de la UVT y del salario mínimo"},
             {"GLO:F_I", "primer día que se suma"},
             {"GLO:F_F", "último día que se suma"},
             {"GLO:TIPO_NOM", "tipo de nómina"},
             {"GLO:CLASE_NOM", "clase de nómina"},
             {"GLO:ANO", "año del primer período"},
             {"GLO:MES", "mes del primer período"},
             {"GLO:PRD", "número del primer período"}}};
}

}  // namespace rqau
