// Pau0301: gathers the parameters of a salary increase over employees chosen by criteria, and runs
// the increase or reverses an earlier one.
#include <algorithm>
#include <utility>

#include "module/increases/criteria.h"
#include "module/increases/engine_window.h"
#include "module/increases/increase_by_parameters.h"
#include "module/increases/parameters_record.h"
#include "module/increases/reversal.h"
#include "module/shell/procedure_frame.h"
#include "platform/values/words.h"
#include "suite/liquidation/sql_text.h"
#include "suite/tables/tables.h"

namespace rqau {
namespace increases {
namespace {

constexpr std::string_view kTypeHelp =
    "Tipo de Salario\n Normal \n Antiguedad - Referenciado a la Antiguedad del Empleado\n"
    " Salario         - Se Aumenta a los empleados cuyo salario \n"
    "                       sea Menor o igual AL Indicado";

constexpr std::string_view kAskForParameters = "Indique Parametros";

// Controls reached from more than one place, spelt as their rights are stored.
constexpr std::string_view kAmount = "?glo:aumento";
constexpr std::string_view kMotive = "?LOC:Cod_Motivo";
constexpr std::string_view kDays = "?glo:ndias";
constexpr std::string_view kIncreaseDate = "?GLO:F_D";
constexpr std::string_view kIncreaseDateButton = "?Button7";
constexpr std::string_view kMonthly = "?GLO:SALMES";
constexpr std::string_view kFixedValue = "?GLO:VALORFIJO";
constexpr std::string_view kSecondSalary = "?GLO:SALARIO2";
constexpr std::string_view kMixedDays = "?GLO:DIAS";
constexpr std::string_view kCalendar = "?GLO:TPCALENDAR";
constexpr std::string_view kWithPrevious = "?GLO:CONAUMENTO";
constexpr std::string_view kEqualSalaries = "?GLO:SALARIOIGU";
constexpr std::string_view kCriteria = "?List:QCL";
constexpr std::string_view kCriteriaButton = "?Button5";
constexpr std::string_view kExcludedTab = "?Excluidos";
constexpr std::string_view kBirthdayFrom = "?GLO:F_ID";
constexpr std::string_view kBirthdayTo = "?GLO:F_FD";
constexpr std::string_view kJanuaryIncrease = "?GLO:AUMENTOENERO";
constexpr std::string_view kExcluded = "?List:EQCL";
constexpr std::string_view kExcludedButton = "?Button6";

// A parameter without which the run does not start.
struct Requirement {
    // Evaluated while the list is built, so the conditions of one list must not depend on each
    // other's outcome.
    bool met;
    std::string_view field;
    std::string_view control;
    // Makes the log line end with the caption too: "Diligencie Fecha Indique Parametros" instead
    // of "Diligencie Fecha".
    bool log_has_caption = false;
};

// Holds one run from its parameters to its end. The controls edit the globals directly, and the
// engine is called with the context alone, so what it is to use must be there first. The button
// and the unattended entry meet in VALIDAR_Y_AUMENTAR, which checks the parameters and then raises
// or reverses.
class IncreaseWindow : public shell::Procedure {
public:
    IncreaseWindow(Context& context, std::string_view parameter)
        : Procedure(context, "pau0301"), parameter_(parameter) {}

private:
    ui::Window definition() override;
    ui::Node amount_fields();
    ui::Node type_fields();
    ui::Node criteria_tabs();
    void prepare() override;
    void AJUSTAR_CAMPOS_POR_TIPO();
    void MOSTRAR_VALOR_FIJO() { window().field(kFixedValue).show(glo.FIJO); }

    void run_unattended() override { RECIBIR_PARAMETROS_WEB(); }
    void RECIBIR_PARAMETROS_WEB();
    void VALIDAR_Y_AUMENTAR();
    bool require(std::initializer_list<Requirement> requirements);
    bool require_amounts();
    bool ARMAR_EXCLUSIONES();
    void select_active_employees();
    bool confirm_selection();
    void increase();
    void reverse();

    // Worked out from the text at each use, so it follows the drop list and the unpacked record
    // without a copy to keep in step.
    IncreaseType type() const { return increase_type(glo.ANTIGUEDAD); }
    // The check box stores "1" or "0" as text; whatever is not "1", blank included, means the run
    // with cycles.
    bool without_cycles() const { return loc_.SINCICLOS == "1"; }
    shell::FailureForm sql_errors() const {
        return shell::forms::ERROR_SQL_PROCESO(shell::kCalculationErrors, debug_ != 0);
    }

    // The packed record of an unattended call, which RECIBIR_PARAMETROS_WEB unpacks.
    std::string parameter_;
    WindowChoices loc_;
    int debug_ = 0;
    db::Table<dat::EMP>& emp = use<dat::EMP>();
    db::Table<dat::HSL>& hsl = use<dat::HSL>();
    db::Table<dat::TMT>& tmt = use<dat::TMT>();
};

// ---- The window

ui::Window IncreaseWindow::definition() {
    using namespace ui;
    return {
        "Aumento Salarial por Parámetros",
        Label{"Realice un Backup de Su Base de Datos Antes de Este Proceso"}.strong(),
        Field{"Debug del aumento salarial por parametros Rqau:AumSalParDebug",
              Display{"?LOC:DEBUG", debug_, "@n3"}},
        Row{amount_fields(), type_fields()},
        criteria_tabs(),
        Row{Check{"?LOC:SINCICLOS", loc_.SINCICLOS, "Reporte sin Ciclos?"}.values("1", "0"),
            Check{"?GLO:REVERSARAUM", glo.REVERSARAUM, " Reversar Aumento ?"}.tip(
                "REVERSAR AUMENTO SALARIAL"),
            Stretch{}, Display{"?GLO:NMBEMP", glo.NMBEMP, "@s30"}},
        Progress{"?GLO:TREG", glo.TREG},
        Buttons{Button{"?Button4", "Confirma ", [this] { VALIDAR_Y_AUMENTAR(); }}.configurable(1),
                Cancel{"?Close", "Salir"}.configurable(1)}};
}

// In the drop list the text after "#" is the code stored, so "Porcentaje" is kept as "P". The
// other methods test these codes, not the captions.
ui::Node IncreaseWindow::amount_fields() {
    using namespace ui;
    return Group{
        "",
        Field{"Aumento por :",
              Drop{"?GLO:TP_AUMENTO", glo.TP_AUMENTO, "Porcentaje|#P|Valor|#V|Fijo|#F"}
                  .tip("Aumento por")
                  .on_accept([this] { AJUSTAR_CAMPOS_POR_TIPO(); }),
              Check{kMonthly, glo.SALMES, "Es Mensual ?"}},
        Field{"Aumento Salarial :",
              Entry{kAmount, glo.AUMENTO, "@n18.6"}
                  .tip("Aumento Salarial\nSi es por Valor , se debe indicar el valor a Aumentar")
                  .configurable()},
        date_entry(*this, "Fecha Aumento :", Spin{kIncreaseDate, glo.F_D, "@d6."},
                   kIncreaseDateButton)
            .configurable(kIncreaseDateButton),
        motive_entry(*this, kMotive, loc_.COD_MOTIVO).configurable(),
        Check{"?GLO:FIJO", glo.FIJO, "Adiciona un Valor Fijo ?"}
            .tip("SALARIO FIJO")
            .on_accept([this] { MOSTRAR_VALOR_FIJO(); }),
        Field{"Valor Fijo :",
              Entry{kFixedValue, glo.VALORFIJO, "@n18.2"}.tip("VALOR FIJO").configurable()}};
}

// The type's drop list has no "#" codes, so its captions themselves are the stored values, and
// increase_type must recognise each of them. Changing a caption here means changing it there and
// in prepare, which sets "Normal".
ui::Node IncreaseWindow::type_fields() {
    using namespace ui;
    return Group{
        "",
        Field{"Tipo Salarial :", Drop{"?GLO:ANTIGUEDAD", glo.ANTIGUEDAD,
                                      "Normal|Antiguedad|Salario|Rango|Cumpleaños|Mixta"}
                                     .tip(kTypeHelp)
                                     .on_accept([this] { AJUSTAR_CAMPOS_POR_TIPO(); })},
        Field{"Nro Dias :", Entry{kDays, glo.NDIAS, "@n12.2"}.width(18).configurable()},
        Field{"Salario Referencia 2 :",
              Entry{kSecondSalary, glo.SALARIO2, "@n18.2"}.configurable()},
        Field{"Dias :", Entry{kMixedDays, glo.DIAS, "@n-14"}.width(18).configurable()},
        Field{"Tipo de Calendario :", Drop{kCalendar, glo.TPCALENDAR, "Juliano|#J|Cormercial|#C"}},
        // For seniority and mixed increases, or for those by salary: never both.
        Alternatives{Check{kWithPrevious, glo.CONAUMENTO, " Con Aumento Anterior?"},
                     Check{kEqualSalaries, glo.SALARIOIGU, "Evalua Salario Iguales ?"}.tip(
                         "EVALUA SALARIO IGUALES")},
        Field{"Redondeo :",
              Drop{"?GLO:REDONDEA", glo.REDONDEA,
                   "Sin Redondeo|#S|Unidad|#U|Diez|#D|Cien|#C|Mil|#M|Mil Superior|#X"}},
        Check{"?GLO:RED_SALMES", glo.RED_SALMES, "Rendondea Salario Mensual ?"}};
}

// The two lists work alike on separate queues: `glo.QCL` chooses who is raised, `glo.EQCL` who is
// left out. The second tab is shown for birthday increases, the one type whose checks build the
// exclusions.
ui::Node IncreaseWindow::criteria_tabs() {
    using namespace ui;
    return Tabs{
        "?Sheet",
        Tab{"?Incluidos", "Clasificacion Incluidos",
            criteria_list(*this, kCriteria, glo.QCL, kCriteriaButton),
            Buttons{Button{kCriteriaButton, "Indicar Clasificacion",
                           [this] { edit_criterion(*this, kCriteria, glo.QCL, Rqau::FrmQCLA); }}
                        .configurable(),
                    Stretch{}}},
        Tab{kExcludedTab, "Clasificacion Excluidos",
            Row{date_entry(*this, "Cumpleaños del :", Entry{kBirthdayFrom, glo.F_ID, "@d6."},
                           "?Button8")
                    .configurable(2),
                date_entry(*this, "Al :", Entry{kBirthdayTo, glo.F_FD, "@d6."}, "?Button9")
                    .configurable(2),
                Field{"Aumento de Enero :",
                      Entry{kJanuaryIncrease, glo.AUMENTOENERO, "@n10.2"}.configurable(2)}},
            criteria_list(*this, kExcluded, glo.EQCL, kExcludedButton),
            Buttons{Button{kExcludedButton, "Excluye",
                           [this] { edit_criterion(*this, kExcluded, glo.EQCL, Rqau::FrmEQCL); }}
                        .configurable(2),
                    Stretch{}}}};
}

void IncreaseWindow::prepare() {
    debug_ = read_debug_switch(ctx);
    // The employees are counted first, so an empty EMP is the reason given even when the salary
    // history is empty as well.
    const std::string_view lacking = emp.count() == 0   ? "No hay registros disponibles"
                                     : hsl.count() == 0 ? "NO hay historia salariaL"
                                                        : "";
    if (!lacking.empty()) {
        shell::refuse(ctx, lacking, "Revise enmpleados", ui::Icon::question);
        return cancel();
    }

    // These values must be set before the two calls at the end, which decide from them what the
    // window shows.
    glo.ANTIGUEDAD = "Normal";
    glo.TP_AUMENTO = "P";
    glo.TPCALENDAR = "C";
    glo.REDONDEA = "S";
    // The checks of a birthday increase ask for a value above 0 here and for valid dates, so these
    // defaults let it pass without further typing.
    glo.AUMENTOENERO = 1;
    glo.F_D = glo.F_ID = glo.F_FD = ctx.clock().today();
    glo.SALARIOIGU = glo.FIJO = glo.REVERSARAUM = 0;
    // Both queues are loaded anew, so criteria from an earlier run do not carry over.
    CARGAR_CLASIFICACIONES(glo.QCL);
    CARGAR_CLASIFICACIONES(glo.EQCL);
    AJUSTAR_CAMPOS_POR_TIPO();
    MOSTRAR_VALOR_FIJO();
}

// Shows the fields that the chosen type uses. Both drop lists call it, since one field depends on
// the kind of amount and the others on the type. "Mixta", for example, shows two reference
// salaries, the days and the calendar, while "Normal" hides them.
void IncreaseWindow::AJUSTAR_CAMPOS_POR_TIPO() {
    using enum IncreaseType;
    const bool counts_days = type() == seniority || type() == mixed;
    const bool has_range = type() == range || type() == mixed;
    window().field(kDays).show(type() != normal && type() != birthday);
    // One field and one global, `glo.NDIAS`, serve two purposes: a number of days for seniority, a
    // reference salary for the salary, range and mixed types. The caption is what tells the user
    // which of them is meant.
    control(kDays).prompt(has_range          ? "       Salario Referencia1 :"
                          : type() == salary ? "        Salario Referencia :"
                                             : "                  Nro Dias :");
    window().field(kSecondSalary).show(has_range);
    window().field(kMixedDays).show(type() == mixed);
    window().field(kCalendar).show(counts_days);
    control(kWithPrevious).show(counts_days);
    control(kEqualSalaries).show(type() == salary);
    control(kExcludedTab).show(type() == birthday);
    // Depends on the kind of amount alone: the monthly check box goes with a fixed amount, "F",
    // whatever the type.
    control(kMonthly).show(same_text(glo.TP_AUMENTO, "F"));
}

// ---- The run

void IncreaseWindow::RECIBIR_PARAMETROS_WEB() {
    // Must come first: it fills the globals and `loc_`, which the log lines and the checks then
    // read.
    parameter_record(glo, loc_).unpack(parameter_);
    log.line("Recibe parametros de rqweb");
    log.line(words("glo:filtrado ", clip(glo.FILTRADO)));
    log.line(words(" EXCLUSIONES kev:filtrado ", clip(kev.FILTRADO)));
    VALIDAR_Y_AUMENTAR();
}

// The order matters. The date and the motive are needed by both kinds of run, so they are checked
// before the reversal branches off; amounts and selection concern the increase alone.
void IncreaseWindow::VALIDAR_Y_AUMENTAR() {
    if (ctx.unattended()) log.line("iNICIA PORCESO rqweb - ");
    log.begin(words(without_cycles()
                        ? "Para la Proceso Oaumesal1 - Aumento Salarial por Parametro SIN CICLOS "
                        : "Para la Proceso Oaumesal - Aumento Salarial por Parametro ",
                    log.today()));

    if (!require({{glo.F_D.valid(), "Fecha", kIncreaseDate, true}})) return;
    // The engine takes the motive from the TMT buffer.
    if (!tmt.fetch(tmt.TMTLLAVE, loc_.COD_MOTIVO)) loc_.COD_MOTIVO.clear();
    // A motive that TMT does not hold was blanked just above, so this one check refuses both a
    // missing code and an unknown one.
    if (!require({{!loc_.COD_MOTIVO.blank(), "Motivo", kMotive, true}})) return;

    glo.TREG = 0;
    // A reversal leaves here, before the checks of amounts that it has no use for.
    if (glo.REVERSARAUM) return reverse();
    // The selection is put to the user only once the amounts have passed.
    if (require_amounts() && confirm_selection()) increase();
}

// Asks for the first that is not met.
bool IncreaseWindow::require(std::initializer_list<Requirement> requirements) {
    // The iterators of an initializer_list are plain pointers. As the parameter is a named object,
    // the algorithm returns the pointer itself, which stays valid until the method ends.
    const auto* missing = std::ranges::find(requirements, false, &Requirement::met);
    if (missing == requirements.end()) return true;

    const std::string text = words("Diligencie ", missing->field);
    shell::refuse(ctx, text, kAskForParameters, ui::Icon::question,
                  missing->log_has_caption ? words(text, " ", kAskForParameters) : text);
    // An unattended run has no window whose control could take the focus; the refusal alone ends
    // it.
    if (!ctx.unattended()) control(missing->control).focus();
    return false;
}

bool IncreaseWindow::require_amounts() {
    if (!require(
            {{glo.AUMENTO > 0, "Aumento", kAmount, true},
             {!glo.FIJO || glo.VALORFIJO > 0, "Valor Fijo para el Aumento", kFixedValue, true}})) {
        return false;
    }
    switch (type()) {
        case IncreaseType::normal:
            return true;
        case IncreaseType::seniority:
            // Here NDIAS really is a number of days, unlike in the salary and mixed types below.
            return require({{glo.NDIAS > 0, "Dias", kDays, true}});
        case IncreaseType::birthday:
            // The exclusions are built before the dates are checked, and a failed read ends the
            // check at once.
            return ARMAR_EXCLUSIONES() &&
                   require({{glo.F_ID.valid(), "Fecha Inicial de Cumpleaños", kBirthdayFrom},
                            {glo.F_FD.valid(), "Fecha Final de Cumpleaños", kBirthdayTo},
                            {glo.AUMENTOENERO > 0, "Aumento de Enero", kJanuaryIncrease}});
        case IncreaseType::mixed:
            // NDIAS holds the first reference salary and DIAS the days, which is why the names in
            // the messages differ from those of the globals.
            return require({{glo.NDIAS > 0, "Salario 1 Referencia", kDays},
                            {glo.SALARIO2 > 0, "Salario 2 Referencia", kSecondSalary},
                            {glo.DIAS > 0, "dias", kMixedDays}});
        default:
            return require({{glo.NDIAS > 0, "Salario de Referencia", kDays}});
    }
}

// False when the excluded employees could not be read: the run must not go on and raise them.
bool IncreaseWindow::ARMAR_EXCLUSIONES() {
    // Cleared before any return, so that employees excluded by an earlier run are not left out of
    // this one.
    glo.EQCLEMP.clear();
    // The filter builder writes its result to `glo.FILTRADO` and `glo.ORDEN`, which belong to the
    // employees included. Both are saved, the result is moved to `kev.FILTRADO`, and the old
    // values are put back. An unattended run skips this and uses the exclusion filter already in
    // `kev.FILTRADO`.
    if (!ctx.unattended()) {
        const std::string filter = glo.FILTRADO;
        const std::string order = glo.ORDEN;
        ARMAR_FILTRO_CLASIFICACION(ctx, glo.EQCL, " And ");
        kev.FILTRADO = std::exchange(glo.FILTRADO, filter);
        glo.ORDEN = order;
    }
    log.line(words(" ARMAR SQL EMP KEV:FILTRADO ", clip(kev.FILTRADO)));
    // No filter means nobody to exclude. Going on would send a SELECT whose WHERE has no
    // condition.
    if (is_blank(kev.FILTRADO)) return true;

    const std::string sql = words("SELECT * FROM EMP  WHERE ", clip(kev.FILTRADO));
    log.line(" FILTRO EMP por EXCLUSION " + sql);
    auto excluded = shell::select(ctx, emp, sql, sql_errors());
    for (const auto& row : excluded) glo.EQCLEMP.emplace_back(clip(row.EMPLEADO));
    // The query names no order, so this sort is what gives the list a defined one.
    std::ranges::sort(glo.EQCLEMP);
    // Rows read before a failure are already in the list, so it may be incomplete when this
    // returns false.
    return !excluded.failed;
}

// Builds the filter and the order in the globals from the criteria, and adds the condition that
// ESTADO sorts no higher than a blank. It must run before anything that reads `glo.FILTRADO` in an
// attended run.
void IncreaseWindow::select_active_employees() {
    ARMAR_FILTRO_CLASIFICACION(ctx, glo.QCL, " And ", "EMP.ESTADO <= " + FNSQLFMT(" "));
}

// An unattended run takes the filter that its caller left, and asks nothing.
bool IncreaseWindow::confirm_selection() {
    if (ctx.unattended()) {
        // A blank filter is noted in the log but does not stop the run.
        if (is_blank(glo.FILTRADO)) log.line("No Indico Clasificacion Para este Proceso");
        return true;
    }
    select_active_employees();
    // An empty order is taken as the sign that no criterion was chosen. The user is told, a
    // default order is set, and the question below still gives the chance to stop.
    if (glo.ORDEN.empty()) {
        shell::message(ctx, "No Indico Clasificacion", "Para este Proceso", ui::Icon::information);
        glo.ORDEN = kDefaultOrder;
    }
    // The question shows the filter itself, which is the text that the run will select by.
    if (shell::confirm(ctx, glo.FILTRADO, "Criterios de seleccion - Ok continua ",
                       ui::Icon::exclamation)) {
        return true;
    }
    shell::message(ctx, "Proceso No ejecutado", " Este Proceso", ui::Icon::question);
    control(kMotive).focus();
    return false;
}

// Both engines take their parameters from the globals, so every check and the filter must be done
// by now. The flag for cycles chooses between them.
void IncreaseWindow::increase() {
    if (ctx.unattended()) {
        log.line(without_cycles() ? "ANTES Oaumesal1 por RQWEB" : "ANTES Oaumesal por RQWEB");
    }
    (without_cycles() ? OAUMESAL1 : OAUMESAL)(ctx);
    // An unattended run ends with a log line; the closing steps and the display of the log are for
    // a user at the window.
    if (ctx.unattended()) return log.line("Fin Proceso RQWEB");
    FINALIZAR_PROCESO();
    log.show();
}

void IncreaseWindow::reverse() {
    // The reversal also selects by the filter in the globals, so it is built here from the
    // criteria, without the question that precedes an increase. An unattended run keeps the one it
    // was given.
    if (!ctx.unattended()) select_active_employees();
    use<dat::EMPV>();
    // A halt names a table: the log names each employee whom a failure left raised.
    if (!REVERSAR_AUMENTO(ctx, loc_.COD_MOTIVO, sql_errors())) return log.show();
    // Reached when the reversal reports success; a failure has already returned with the log on
    // display.
    shell::message(ctx, "Proceso de Reversión finalizado", " Este Proceso", ui::Icon::question);
    FINALIZAR_PROCESO();
}

}  // namespace
}  // namespace increases

// The window object lives for this one call and keeps its own copy of the parameter, so the
// caller's text need not outlast the constructor.
void Pau0301(Context& ctx, std::string_view parameter) {
    increases::IncreaseWindow(ctx, parameter).run();
}

}  // namespace rqau
