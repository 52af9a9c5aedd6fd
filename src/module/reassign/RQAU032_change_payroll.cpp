// Pau090: moves one employee, the members of a grouping or a whole payroll to another payroll.
#include "module/reassign/engines.h"
#include "module/reassign/payroll_change.h"
#include "module/shell/procedure_frame.h"
#include "platform/values/words.h"
#include "suite/lookups/lookups.h"
#include "suite/tables/tables.h"

namespace rqau {
namespace reassign {
namespace {

// Controls reached from more than one place, spelt as their rights are stored.
constexpr std::string_view kGrouping = "?glo:agrupa";
constexpr std::string_view kScope = "?GLO:INDIVI";
constexpr std::string_view kEmployee = "?GLO:E_D";
constexpr std::string_view kFromPayrollLookup = "?CallLookup:3";

// The window gathers its choices in glo, where the engine finds them: TIPO_NOM and CLASE_NOM are
// the payroll to leave, and the same names with _H the payroll to enter. MOSTRAR_CONTROLES fits
// the controls to the chosen scope, and REALIZAR_CAMBIO checks the fields and starts OCMBNMN_N.
class ChangePayroll : public shell::Procedure {
public:
    explicit ChangePayroll(Context& context) : Procedure(context, "pau090") {
        using namespace dat;
        // Tables that the window does not handle itself. The engine started from here changes
        // several of them, among them ACU, EMR, AXE and AHE.
        uses<ACU, AGC, AGD, AGR, AHE, ASE, AXE, CAD, CMP, CPR, EMR, HSL, MLQ, MSP, NVN, OGR, PCD,
             TNM, VSV>();
    }

private:
    ui::Window definition() override;
    ui::Node who_moves();
    ui::Node what_moves();
    void prepare() override;
    void MOSTRAR_CONTROLES();
    void TRAER_NOMINA_EMPLEADO();
    bool fields_are_filled() const;
    void REALIZAR_CAMBIO();

    db::Table<dat::EMP>& emp = use<dat::EMP>();
    db::Table<dat::NOM>& nom = use<dat::NOM>();
};

ui::Window ChangePayroll::definition() {
    using namespace ui;
    return {
        "Cambiar Nómina a Empleados",
        Group{"Proceso ", Radios{kScope, glo.INDIVI, "Individual|#I|Colectivo|#C|Global|#G"}
                              .tip("Proceso :")
                              .on_accept([this] { MOSTRAR_CONTROLES(); })},
        who_moves(),
        what_moves(),
        Row{Display{"?GLO:STRING", glo.STRING, "@s40"}, Display{"?GLO:DSCPRC", glo.DSCPRC, "@s40"}},
        Progress{"?GLO:TREG", glo.TREG},
        Buttons{
            Label{"Visualizar con Variable de Usuario ==> Pau090"}, Stretch{},
            Button{"?Button4", "Realizar cambio", [this] { REALIZAR_CAMBIO(); }}.configurable(2),
            Cancel{"?Close", "Salir"}.configurable(1)}};
}

ui::Node ChangePayroll::who_moves() {
    using namespace ui;
    return Group{"",
                 employee_entry(*this, "Empleado :", {kEmployee, glo.E_D, "@s20"}, "?CallLookup:6")
                     .beside(Display{"?GLO:NMBEMP", glo.NMBEMP, "@s30"})
                     .then([this] { MOSTRAR_CONTROLES(); })
                     .configurable(),
                 employee_grouping_entry(*this, "Agrupación de Empleados :", "?CallLookup:7",
                                         CO2::BRWAGR_EMP)
                     .configurable(1),
                 payroll_entry(*this, "De la Nomina :", kFromPayrollLookup).configurable(1),
                 payroll_entry(*this, "Pasar a la Nomina :", "?CallLookup", shell::Bound::last)
                     .tip("Nomina")
                     .configurable(1)};
}

ui::Node ChangePayroll::what_moves() {
    using namespace ui;
    // USAAGRUPCPT and AGRUPA together limit the change of the accumulated totals to some concepts.
    // The drop calls MOSTRAR_CONTROLES because the entry of the grouping is visible only while the
    // choice is not "No". ACTCPR holds "1" or "0", which the engine turns into a number before
    // testing it.
    return Group{"",
                 Field{"Agrupacion de Conceptos :",
                       Drop{"?GLO:USAAGRUPCPT", glo.USAAGRUPCPT, "No|Incluidos|Excluidos"}
                           .tip("Usar agrupacion de Conceptos para Acumul\n"
                                "No - No utiliza,Incluidos - Divide los Matriculados,"
                                "Excluidos divide los NO Matriculados")
                           .on_accept([this] { MOSTRAR_CONTROLES(); }),
                       Label{"Dividie Acumulados Segun agrupacion"}},
                 concept_grouping_entry(*this, "Agrupacion de Conceptos :",
                                        {kGrouping, glo.AGRUPA, "@s20"}, "?CallLookup:2")
                     .configurable(),
                 Check{"?GLO:SOLOACU", glo.SOLOACU, "Actualizar solo Acumulados ?"}.tip(
                     "Actualizar solo Acumulados ?"),
                 Check{"?GLO:ACTCPR", glo.ACTCPR, "Actualizar calendarios de Proceso ?"}
                     .values("1", "0")
                     .tip("Actualizar calendarios de Proceso ?")};
}

// The values are set before MOSTRAR_CONTROLES, which reads INDIVI and USAAGRUPCPT to decide what
// is visible and required. The window thus opens for a single employee, with the concept grouping
// hidden.
void ChangePayroll::prepare() {
    glo.INDIVI = "I";
    glo.STRING.clear();
    glo.DSCPRC.clear();
    glo.USAAGRUPCPT = "No";
    glo.SOLOACU = 0;
    log.debug = read_trace_switch(ctx);
    MOSTRAR_CONTROLES();
}

// Runs when the window opens and again after a change of scope, of the concept choice or of the
// employee, so it must give the right state from any earlier one.
void ChangePayroll::MOSTRAR_CONTROLES() {
    const bool one = glo.INDIVI == "I";
    const bool grouping = glo.INDIVI == "C";
    // Whatever is neither "I" nor "C" counts as a whole payroll.
    const bool payroll = !one && !grouping;
    window().field(kGrouping).show(!same_text(glo.USAAGRUPCPT, "No"));
    window().field(kEmployee).show(one);
    window().field(shell::kEmployeeGrouping).show(grouping);
    // For a single employee the payroll type is shown as information but not required. Only a
    // whole payroll needs it entered, and a grouping does without it.
    window().field(shell::kPayrollType).show(!grouping);
    control(kFromPayrollLookup).show(payroll);
    control(kEmployee).require(one);
    control(shell::kEmployeeGrouping).require(grouping);
    control(shell::kPayrollType).require(payroll);
    control(kScope).focus();

    glo.NMBEMP.clear();
    nom.clear();
    if (one) {
        glo.AGRUPA_TRA.clear();
        glo.DATO_AGR.clear();
        // For good: a whole payroll is chosen with its button.
        control(shell::kPayrollType).disable();
        control(shell::kPayrollClass).disable();
        // Comes after the clearing of NMBEMP and NOM above, since it fills both again from the
        // employee in the EMP buffer.
        TRAER_NOMINA_EMPLEADO();
    } else if (grouping) {
        // An employee or payroll chosen under another scope must not stay behind a grouping, whose
        // fields do not show them.
        glo.TIPO_NOM.clear();
        glo.CLASE_NOM.clear();
        glo.E_D.clear();
        emp.clear();
    }
}

// Relies on the EMP buffer, which the employee entry fills. When NOM lacks his payroll, the name
// stays blank, as the caller has just cleared it, and the payroll fields keep what they had.
void ChangePayroll::TRAER_NOMINA_EMPLEADO() {
    if (!nom.fetch(nom.NOMLLAVE, emp.TIPO_NOM, emp.CLASE_NOM)) return;
    glo.NMBEMP = words(clip(emp.APELLIDO), " ", emp.NOMBRE);
    glo.TIPO_NOM = nom.TIPO_NOM;
    glo.CLASE_NOM = nom.CLASE_NOM;
}

// The new payroll is needed in every scope. Beyond it, "C" asks for the grouping and its value and
// ignores the old payroll, "I" asks for the employee and the old payroll, and "G" for the old
// payroll alone. For example, "G" with a blank E_D passes, while "I" with a blank E_D does not.
bool ChangePayroll::fields_are_filled() const {
    if (glo.TIPO_NOM_H.blank() || glo.CLASE_NOM_H.blank()) return false;
    if (glo.INDIVI == "C") return !glo.AGRUPA_TRA.blank() && !glo.DATO_AGR.blank();
    if (glo.INDIVI == "I" && glo.E_D.blank()) return false;
    return !glo.TIPO_NOM.blank() && !glo.CLASE_NOM.blank();
}

void ChangePayroll::REALIZAR_CAMBIO() {
    if (!fields_are_filled()) return shell::refuse(ctx, shell::kFillTheFields, "REVISE");
    // The payroll on the screen may be one left by earlier work.
    if (glo.INDIVI == "I" && emp.fetch(emp.EMPLLAVE, glo.E_D)) {
        glo.TIPO_NOM = emp.TIPO_NOM;
        glo.CLASE_NOM = emp.CLASE_NOM;
    }

    // The log is begun before the engine runs, so that the engine's lines follow this heading.
    log.begin(words("Proceso de Cambio de Nomina PAU090 - Cambio de Nomina ", glo.INDIVI, " ",
                    log.today()));
    OCMBNMN_N(ctx);
    glo.TREG = 0;
    log.show();
    // The window stays open when the log was lost, and otherwise closes after the run.
    if (!log.is_lost()) close();
}

}  // namespace
}  // namespace reassign

void Pau090(Context& ctx) {
    reassign::ChangePayroll(ctx).run();
}

}  // namespace rqau
