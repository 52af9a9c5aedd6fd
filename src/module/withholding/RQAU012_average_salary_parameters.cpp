// Pau010: gathers the groupings, employees and periods of an average-salary run.

#include "module/shell/procedure_frame.h"
#include "module/withholding/averages.h"
#include "platform/values/words.h"
#include "suite/liquidation/salaries.h"
#include "suite/liquidation/worker_variables.h"
#include "suite/lookups/lookups.h"
#include "suite/tables/employee_name.h"
#include "suite/unattended_usage.h"

namespace rqau {
namespace withholding {
namespace {

// The 139 characters of an unattended run, laid over the globals that the window edits.
PackedRecord parameter_record(Glo& glo) {
    using namespace packed;
    // The order here is the layout of the text: inserting, moving or resizing a field shifts those
    // after it, and callers must then change what they send. GRBVTR takes one character, so an
    // unattended run sends "S" where the window stores "Si".
    return {text("IN:AGRUPA", glo.AGRUPA),
            text("IN:AGRUPA_HR", glo.AGRUPA_HR),
            digits("IN:DENOMINA", glo.DENOMINA, 10),
            text("IN:INDIVI", glo.INDIVI),
            digits("IN:CALRET", glo.CALRET, 1),
            text("IN:E_D", glo.E_D),
            text("IN:TIPO_NOM", glo.TIPO_NOM),
            text("IN:CLASE_NOM", glo.CLASE_NOM),
            text("IN:AGRUPA_TRA", glo.AGRUPA_TRA),
            text("IN:DATO_AGR", glo.DATO_AGR),
            text("IN:ANO", glo.ANO),
            text("IN:MES", glo.MES),
            text("IN:PRD", glo.PRD),
            text("IN:ANO_H", glo.ANO_H),
            text("IN:MES_H", glo.MES_H),
            text("IN:PRD_H", glo.PRD_H),
            text("IN:GRBVTR", glo.GRBVTR, 1),
            digits("IN:NROVTR", glo.NROVTR, 2)};
}

// Controls reached from more than one place, spelt as their rights are stored.
constexpr std::string_view kVariableNumber = "?GLO:NROVTR";
constexpr std::string_view kDenominator = "?glo:denomina";
constexpr std::string_view kEmployee = "?GLO:E_D";

// Serves both the window and the unattended run, which meet in VALIDAR_Y_CALCULAR. Each loads the
// calendars first and stops if there are no periods. The window then lets the user edit the
// globals, while the unattended run unpacks its parameter over the same globals, so the checks and
// the engine see no difference between them.
class AveragesWindow : public shell::Procedure {
public:
    AveragesWindow(Context& context, std::string_view parameter)
        : Procedure(context, "pau010"), parameter_(parameter) {
        uses<dat::ACU, dat::AGC, dat::AGR, dat::CAD, dat::OGR, dat::SPRE>();
    }

private:
    ui::Window definition() override;
    ui::Node grouping_fields();
    ui::Node employee_fields();
    ui::Node period_field(std::string_view prompt, std::string_view button, shell::Bound bound);
    ui::Node variable_fields();
    void prepare() override;
    void closed() override;

    void take_hours_grouping();
    void take_employee();
    bool check_variable_number();
    void show_employee_fields();
    void show_variable_number() { window().field(kVariableNumber).show(glo.GRBVTR == "Si"); }
    void follow_employees_payroll();

    void run_unattended() override;
    bool CARGAR_CALENDARIOS();
    void CARGAR_PARAMETROS_WEB();
    void VALIDAR_Y_CALCULAR();
    bool read_employee();

    std::string parameter_;
    db::Table<dat::EMP>& emp = use<dat::EMP>();
    db::Table<dat::NOM>& nom = use<dat::NOM>();
    db::Table<dat::CPR>& cpr = use<dat::CPR>();
};

// ---- The window

ui::Window AveragesWindow::definition() {
    using namespace ui;
    return {"Cálculo de Promedios",
            grouping_fields(),
            employee_fields(),
            Group{"Períodos :", period_field("Desde", "?CallLookup:2", shell::Bound::first),
                  period_field("Hasta", "?CallLookup", shell::Bound::last)},
            Check{"?GLO:CALRET", glo.CALRET, "Calcular a Retirados "}.tip("Calcular a Retirados"),
            variable_fields(),
            Progress{"?GLO:TREG", glo.TREG},
            Buttons{Button{"?Button4", "Calcular",
                           [this] {
                               // The employee or the payroll may have changed since a period was
                               // last looked up, so the payroll is set again before the checks. An
                               // unattended run skips this step and works with the payroll that it
                               // was sent.
                               follow_employees_payroll();
                               VALIDAR_Y_CALCULAR();
                           }}
                        .configurable(),
                    Cancel{"?Close", "Salir"}.configurable()}};
}

ui::Node AveragesWindow::grouping_fields() {
    using namespace ui;
    // The numbers beside the entries are those of the formulas: with 3000000 in (1) and 30 in (3),
    // formula B stands for 100000.
    const Form entries{
        concept_grouping_entry(*this, "Valores :", {"?glo:agrupa", glo.AGRUPA, "@s20"},
                               "?CallLookup:4")
            .beside(Label{"(1)"})
            .configurable(),
        concept_grouping_entry(*this, "Horas :", {"?glo:agrupa_hr", glo.AGRUPA_HR, "@s20"},
                               "?CallLookup:5")
            .tip("Acumulado en Horas :")
            .beside(Label{"(2)"})
            .then([this] { take_hours_grouping(); })
            .configurable(),
        Field{"Denominador :",
              Entry{kDenominator, glo.DENOMINA, "@n10.2"}.tip("Denominador").configurable(),
              Label{"(3)"}}};
    const Form formulas{Label{"Salario promedio Calculado como :"}.named("?STRING1"),
                        Label{"A : (1)/(2)"}.named("?STRING4"),
                        Label{"B: (1)/(3)"}.named("?STRING5")};
    return Group{"Agrupación para Acumulados", Row{entries, formulas}}.named("?GROUP1");
}

ui::Node AveragesWindow::employee_fields() {
    using namespace ui;
    return Group{
        "",
        Field{"Proceso ", Radios{"?GLO:INDIVI", glo.INDIVI, "Individual|#I|Colectivo|#C"}
                              .tip("Proceso :")
                              .on_accept([this] { show_employee_fields(); })},
        // One employee, or the payroll and grouping of many: show_employee_fields() shows one.
        Alternatives{
            employee_entry(*this, "Empleado :", {kEmployee, glo.E_D, "@s12"}, "?CallLookup:6")
                .then([this] { take_employee(); })
                .configurable(),
            Form{payroll_entry(*this, "Nómina :", "?CallLookup:3").configurable(),
                 employee_grouping_entry(*this, "Agrupacion de Trabajadores :", "?CallLookup:7")
                     .configurable()}},
        Field{"", Display{"?GLO:NMBEMP", glo.NMBEMP, "@s30"}}};
}

ui::Node AveragesWindow::period_field(std::string_view prompt, std::string_view button,
                                      shell::Bound bound) {
    return period_entry(*this, prompt, button, NOM::SLCCPR1, bound)
        .before([this] {
            follow_employees_payroll();
            cpr.TIPO_NOM = glo.TIPO_NOM;
            cpr.CLASE_NOM = glo.CLASE_NOM;
        })
        .configurable();
}

ui::Node AveragesWindow::variable_fields() {
    using namespace ui;
    return Group{"Variables de Trabajador",
                 Field{"Grabar Cálculos", Radios{"?GLO:GRBVTR", glo.GRBVTR, "No|Si"}
                                              .tip("Grabar Cálculo en Variable de Trabjador")
                                              .on_accept([this] { show_variable_number(); })},
                 Field{"Nro :", Spin{kVariableNumber, glo.NROVTR, "@n3"}
                                    .tip("Número de la Variable de Trabajador")
                                    .on_accept([this] { return check_variable_number(); })}}
        .named("?GRPGRBVTR");
}

void AveragesWindow::prepare() {
    glo.NMBEMP.clear();
    // Each opening starts as an individual run, whatever the last one was, while a GRBVTR already
    // chosen is kept. Both are set before the two calls below, which decide from them what to
    // show.
    glo.INDIVI = "I";
    if (glo.GRBVTR.blank()) glo.GRBVTR = "No";
    show_employee_fields();
    show_variable_number();
    control(shell::kPeriodYear).on_accept([this] { shell::fill_blank_last_period(glo); });
    // The user has already been told why by CARGAR_CALENDARIOS, so the window just cancels.
    if (!CARGAR_CALENDARIOS()) cancel();
}

void AveragesWindow::closed() {
    // The queues belong to the globals and would otherwise outlive the window.
    glo.QCAD.clear();
    glo.QCPR.clear();
}

void AveragesWindow::take_hours_grouping() {
    // The two divisors exclude each other. Choosing an hours grouping turns a denominator of 240
    // into 0 and hides it; blanking the grouping shows the field again, still at 0, and the run is
    // refused until it is positive.
    if (!glo.AGRUPA_HR.blank()) glo.DENOMINA = 0;
    window().field(kDenominator).show(glo.AGRUPA_HR.blank());
}

void AveragesWindow::take_employee() {
    // The name comes from the EMP buffer and not from E_D, so this must run after the entry has
    // left the chosen employee there.
    glo.NMBEMP = full_name(emp);
    shell::take_employees_payroll(ctx);
}

bool AveragesWindow::check_variable_number() {
    // A wrong number stays in the field after the message. VALIDAR_Y_CALCULAR tests it again,
    // since an unattended run never passes through this control.
    if (is_worker_variable(glo.NROVTR)) return true;
    shell::message(ctx, "Máximo Valor es 10", words("Error en Variable de Trabajador ", glo.NROVTR),
                   ui::Icon::stop);
    return false;
}

void AveragesWindow::show_employee_fields() {
    // The payroll and the grouping take the opposite condition to the employee, so one alternative
    // is visible at a time.
    window().field(kEmployee).show(is_individual(glo));
    window().field(shell::kPayrollType).show(!is_individual(glo));
    window().field(shell::kEmployeeGrouping).show(!is_individual(glo));
}

// The dates come from the calendar of the payroll fields. While those are hidden, they may still
// hold the payroll of another employee or of a collective run.
void AveragesWindow::follow_employees_payroll() {
    // A collective run keeps the payroll that was typed, and an unknown employee leaves it as it
    // was. A successful fetch also leaves the employee in the EMP buffer.
    if (!is_individual(glo) || !emp.fetch(emp.EMPLLAVE, glo.E_D)) return;
    glo.TIPO_NOM = emp.TIPO_NOM;
    glo.CLASE_NOM = emp.CLASE_NOM;
}

// ---- The run

void AveragesWindow::run_unattended() {
    if (CARGAR_CALENDARIOS()) CARGAR_PARAMETROS_WEB();
}

bool AveragesWindow::CARGAR_CALENDARIOS() {
    O_CARGARCAD(ctx);
    O_CARGARCPR(ctx);
    // The periods alone decide: an empty QCPR refuses the run, while QCAD is not tested here.
    if (!glo.QCPR.empty()) return true;
    shell::refuse(ctx, "Revise Calendarios ", "Atencion", ui::Icon::stop,
                  "Revise Calendarios Atencion");
    return false;
}

void AveragesWindow::CARGAR_PARAMETROS_WEB() {
    // Must come before the checks, which read the globals that this overwrites.
    parameter_record(glo).unpack(parameter_);
    VALIDAR_Y_CALCULAR();
}

void AveragesWindow::VALIDAR_Y_CALCULAR() {
    // With a values grouping but no hours grouping, a denominator of 0 counts as missing and 30
    // passes. With an hours grouping the denominator is not looked at.
    bool missing = glo.AGRUPA.blank() || (glo.AGRUPA_HR.blank() && glo.DENOMINA <= 0);
    glo.NMBEMP.clear();
    // `|=` calls read_employee() even when something is already missing, so the name is shown and
    // the buffer loaded in a refused run too; `||` would skip it.
    if (is_individual(glo)) missing |= !read_employee();
    if (glo.INDIVI == "C") missing |= glo.TIPO_NOM.blank() || glo.CLASE_NOM.blank();
    // The number matters only when averages are stored, so a stale one does not stop other runs. A
    // bad one is also reset to 0, which makes the user enter it anew.
    if (stores_averages(glo) && !is_worker_variable(glo.NROVTR)) {
        glo.NROVTR = 0;
        missing = true;
    }
    missing |= any_blank({glo.ANO, glo.MES, glo.PRD, glo.ANO_H, glo.MES_H, glo.PRD_H});
    if (missing) {
        return shell::refuse(ctx, shell::kFillTheFields, "Revise", ui::Icon::stop,
                             " Diligencie Campos ENVIADOS Revise");
    }

    shell::redraw(ctx);
    OCALPROM(ctx);
    // TREG drives the progress bar, which goes back to empty for the next calculation.
    glo.TREG = 0;
}

// Leaves the employee in the buffer, where the engine takes him from.
bool AveragesWindow::read_employee() {
    if (glo.E_D.blank()) return false;
    // An unknown number is blanked, so the return below gives false for it just as for an empty
    // field, and the caller counts it as missing.
    if (!emp.fetch(emp.EMPLLAVE, glo.E_D)) glo.E_D.clear();
    glo.NMBEMP = full_name(emp);
    return !glo.E_D.blank();
}

}  // namespace
}  // namespace withholding

void Pau010(Context& ctx, std::string_view parameter) {
    withholding::AveragesWindow(ctx, parameter).run();
}

UnattendedUsage Pau010_usage() {
    // The record refers to the fields of a Glo, so this one exists only to describe the layout
    // without a running context. The names listed below must match those in parameter_record().
    struct Parameters {
        Glo glo;
        PackedRecord record() { return withholding::parameter_record(glo); }
    };
    return UnattendedUsage::of<Parameters>(
        "Cálculo de salarios promedios", {},
        {{"IN:AGRUPA", "agrupación de conceptos cuyos valores se suman"},
         {"IN:AGRUPA_HR", "agrupación por cuyas horas se divide"},
         {"IN:DENOMINA", "divisor, cuando no hay agrupación de horas"},
         {"IN:INDIVI", "I un empleado, C los de la nómina"},
         {"IN:CALRET", "1: también los retirados"},
         {"IN:E_D", "el empleado de un cálculo individual"},
         {"IN:TIPO_NOM", "con CLASE_NOM, la nómina; da las fechas también al cálculo individual"},
         {"IN:AGRUPA_TRA", "solo los miembros de esta agrupación de trabajadores"},
         {"IN:DATO_AGR", "no interviene en el cálculo"},
         {"IN:ANO", "con MES y PRD, el primer período"},
         {"IN:ANO_H", "con MES_H y PRD_H, el último período"},
         {"IN:GRBVTR", "S: graba cada promedio en una variable del trabajador"},
         {"IN:NROVTR", "número de esa variable, de 1 a 10"}});
}

}  // namespace rqau
