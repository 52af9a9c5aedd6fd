/*
 * Supplies the run table's rows for windows that replace concepts, correct or purge ACU and MLQ
 * rows, edit totals and counters through forms, and open or close periods. In a row, furnish adds
 * data where it is needed, fill opens a window and sets its controls, and start presses the button
 * that does the writing. No row here sets record, so all of them go through windows. A row that
 * names no unit keeps the default, by which the whole run succeeds or fails as one.
 */
#include "support/driven/driven_runs.h"

namespace rqau::test {
namespace {

// The general purge's last line, once it has purged all that was asked.
constexpr const char* kPurged = "Finaliza Depuracion";

// Pairs the two concepts in CEQ and puts both in one grouping. The total of 7 for March 2025,
// period 1, makes sure that a run meets a row that already carries the equivalent code. The
// binding compiles only while the cast has exactly two concepts.
void add_equivalence(Stage& s) {
    const auto& [current, equivalent] = s.cast.concepts;
    s.company.add("CEQ", {{"CONCEPTO", current}, {"CPTO_EQ", equivalent}});
    s.company.concept_grouping(s.cast.groupings[0], {current, equivalent});
    s.employee(0).accumulated(equivalent, {2025, 3, 1}, 7);
}

// The boxes decide which tables the purge touches, so a row's changes must match them: the ACU and
// MLQ boxes go with "ACU MLQ", the NVS box with "NVS".
void fill_purge(Stage& s, std::initializer_list<const char*> boxes) {
    s.open("Tnau:DepAcu");
    for (const char* box : boxes) s.desktop.tick(box);
}

// Leaves a counter at 7 for the first concept, and has its form keep a history of changes.
void add_counter(Stage& s) {
    s.company.add("CNS", {{"MODULO_", s.cast.concepts[0]}, {"CONSECUTIVO", 7}});
    audit(s, "CNS");
}

// Each agreement gets the same period, 01 of March 2025, in CPV. Without a CPV row of its own, an
// agreement would give CloseByAgreement nothing to close.
void add_agreements(Stage& s) {
    for (const std::string& code : s.cast.agreements) {
        s.company.add("CNV", {{"CONVENIO", code}, {"DESCRIPCION", s.cast.name}});
        s.company.add("CPV",
                      {{"CONVENIO", code}, {"ANO", "2025"}, {"MES", "03"}, {"PERIODO", "01"}});
    }
    s.leave_payroll_and_periods();
}

void fill_structure_change(Stage& s) {
    s.open("Rqau:WinChgMLQ").choose("?LOC:TPMV", "Liquidado").type("?GLO:E_D", s.cast.employees[0]);
    s.desktop.type("?GLO:ANO", "2025").type("?GLO:MES", "03").type("?GLO:PRD", "01");
    // The condition is built in order: Ccosto is selected, ?Button5 pressed, the second cost
    // centre typed into ?QCL:DESDE, and ?Button2 ends it.
    s.desktop.select("?List1", "Ccosto").press("?Button5");
    s.desktop.type("?QCL:DESDE", s.cast.cost_centres[1]).press("?Button2");
}

}  // namespace

// The initializers must follow the order in which DrivenRun declares its fields, so furnish stands
// before fill, and fill before start. Names must differ from those of the other tools too, because
// driven_run returns the first match in the joined table.
DrivenRuns accumulated_runs() {
    return {
        {.name = "GenerateEquivalences",
         .procedures = "Tnau:CptGlo",
         .changes = "CEQ",
         .furnish = add_equivalence,
         .fill =
             [](Stage& s) {
                 // The range takes in both concepts that add_equivalence has put in CEQ.
                 s.open("Tnau:CptGlo").type("?GLO:DESDE", s.cast.concepts[0]);
                 s.desktop.type("?GLO:HASTA", s.cast.concepts[1]);
             },
         .start = presses({"?Button2"})},
        {.name = "ReplaceConcepts",
         .procedures = "Pau220",
         .changes = "ACU CAD MLQ",
         .furnish = add_equivalence,
         .fill = [](Stage& s) { s.open("Pau220"); },
         .start = confirms(ui::Answer::ok, {"?Button2"})},
        {.name = "ReplaceConceptsAndTheirTable",
         .procedures = "Pau220",
         .changes = "ACU CAD CPT MLQ",
         .furnish = add_equivalence,
         .fill = [](Stage& s) { s.open("Pau220").tick("?LOC:CHGCPTACT"); },
         .start = presses({"?Button2"})},

        {.name = "CorrectPeriodCodes",
         .procedures = "Pau104",
         .changes = "ACU",
         // By what a failure shows of the row; the run recodes its month and period.
         .unit = each({"EMPLEADO", "CONCEPTO", "ANO"}),
         .fill =
             [](Stage& s) { s.open("Pau104").type("?GLO:ANO", "2025").type("?GLO:ANO_H", "2025"); },
         .start = presses({"?Button4"})},
        {.name = "CorrectPayrollsOfTotals",
         .procedures = "Tnau:WinAcuNom",
         .changes = "ACU",
         .unit = each_employee(),
         .furnish = [](Stage& s) { s.execute("UPDATE ACU SET TIPO_NOM = '99'"); },
         .fill =
             [](Stage& s) {
                 // By now furnish has put '99' in TIPO_NOM of every ACU row, which gives the run
                 // rows to correct.
                 s.open("Tnau:WinAcuNom").tick("?LOC:VALIDA_CPT").tick("?LOC:VALIDA_CPR");
             },
         .start = presses({"?Button4"})},
        {.name = "CorrectBanks",
         .procedures = "Tnau:CrrMlqBCO",
         .changes = "MLQ",
         .unit = each_employee(),
         .furnish =
             [](Stage& s) {
                 s.employee(0).has("MLQ", PayPeriod{2025, 3, 1}.fields());
                 // Both employees share one bank, yet each_employee counts their rows as separate
                 // units.
                 for (const int index : {0, 1}) s.employee(index).with({{"BANCO", s.cast.bank}});
                 s.leave_payroll_and_periods();
             },
         .fill = [](Stage& s) { s.open("Tnau:CrrMlqBCO"); },
         .start = presses({"?Button4"})},
        {.name = "PurgePeriods",
         .procedures = "Tnau:DepAcu",
         .changes = "ACU MLQ",
         .unit = each({"ANO", "MES", "PERIODO"}),
         .success = {kPurged},
         .furnish = &Stage::leave_payroll_and_periods,
         .fill =
             [](Stage& s) {
                 // Because each() starts a unit with the table's name, one period makes two units
                 // here: its ACU rows may be purged while its MLQ rows are not.
                 fill_purge(s, {"?LOC:ACU", "?LOC:MLQ"});
             },
         .start = presses({"?Button4"})},
        {.name = "PurgePeriodsWithHistory",
         .procedures = "Tnau:DepAcu",
         .changes = "NVS",
         .unit = each({"CNSNVS"}),
         .success = {kPurged},
         .furnish = &Stage::leave_payroll_and_periods,
         .fill = [](Stage& s) { fill_purge(s, {"?LOC:NVS"}); },
         .start = presses({"?Button4"})},

        {.name = "AddTotal",
         .procedures = "Tnau:BrwAcuEmp Tnau:FrmACUEMP",
         .changes = "ACU",
         .furnish = [](Stage& s) { audit(s, "ACU"); },
         .fill =
             [](Stage& s) {
                 s.open("Tnau:BrwAcuEmp")
                     .press("?Insert")
                     .type("?ACU:CONCEPTO", s.cast.concepts[0]);
                 s.desktop.type("?ACU:ANO", "2025").pick("?Browse:1", 1).type("?ACU:VALOR", "70");
             },
         .start = presses({"?OK"})},
        {.name = "ChangeTotal",
         .procedures = "Tnau:BrwAcuEmp Tnau:FrmACUEMP",
         .changes = "ACU",
         .fill =
             [](Stage& s) { s.open("Tnau:BrwAcuEmp").press("?Change").type("?ACU:VALOR", "70"); },
         .start = presses({"?OK"})},
        {.name = "DeleteTotal",
         .procedures = "Tnau:BrwAcuEmp Tnau:FrmACUEMP",
         .changes = "ACU",
         .furnish = [](Stage& s) { audit(s, "ACU"); },
         .fill = [](Stage& s) { s.open("Tnau:BrwAcuEmp"); },
         .start = confirms(ui::Answer::yes, {"?Delete"})},
        {.name = "AddCounter",
         .procedures = "Tnau:BrwCNS Tnau:FrmCNS",
         .changes = "CNS",
         .fill =
             [](Stage& s) {
                 // The second concept's code, so that it differs from the one that add_counter
                 // stores.
                 s.open("Tnau:BrwCNS").press("?Insert:3").type("?CNS:MODULO_", s.cast.concepts[1]);
             },
         .start = presses({"?OK"})},
        {.name = "ChangeCounter",
         .procedures = "Tnau:BrwCNS Tnau:FrmCNS",
         .changes = "CNS",
         .furnish = add_counter,
         .fill =
             [](Stage& s) {
                 // The counter stands at 7, so typing 9 makes a real change; typing 7 would leave
                 // CNS as it was.
                 s.open("Tnau:BrwCNS").press("?Change:3").type("?CNS:CONSECUTIVO", "9");
             },
         .start = presses({"?OK"})},

        {.name = "ClosePeriod",
         .procedures = "Tnau:SlcCPR",
         .changes = "CPR",
         .fill = [](Stage& s) { s.open("Tnau:SlcCPR").select("?Browse:1", 1); },
         .start = confirms(ui::Answer::yes, {"?Button5"})},
        {.name = "OpenPeriod",
         .procedures = "Tnau:SlcCPR",
         .changes = "CPR",
         .fill = [](Stage& s) { s.open("Tnau:SlcCPR").select("?Browse:1", 0); },
         .start = confirms(ui::Answer::yes, {"?Button4"})},
        {.name = "CloseByAgreement",
         .procedures = "Rqau:WinCierreCPV",
         .changes = "CPV",
         .unit = each({"CONVENIO"}),
         .furnish = add_agreements,
         .fill =
             [](Stage& s) {
                 s.open("Rqau:WinCierreCPV").press("?CallLookup:2").pick("?Browse:1", 0);
                 // The range runs from the first agreement to the second, the two that
                 // add_agreements has furnished. With CONVENIO as the unit, each is closed or left
                 // open on its own.
                 s.desktop.type("?GLO:CONVENIO_D", s.cast.agreements[0]);
                 s.desktop.type("?GLO:CONVENIO_H", s.cast.agreements[1]);
             },
         .start = presses({"?OkButton"})},
        {.name = "ChangeMovementStructure",
         .procedures = "Rqau:WinChgMLQ",
         .changes = "MLQ",
         .success = {" Se actualizo ", " Proceso REALIZADO "},
         .fill = fill_structure_change,
         .start = confirms(ui::Answer::yes, {"?Button4"})},
    };
}

}  // namespace rqau::test
