/*
 * Builds the runs for averages, taxable income and the parameters kept in PRF. The first three
 * share add_grouping, which groups the two concepts and leaves the payroll and periods in the
 * globals, and each adds what its own window needs. The averages are run twice, once through the
 * window and once from a record of settings, so the two sets of values have to be kept in step.
 */
#include "support/driven/driven_runs.h"

namespace rqau::test {
namespace {

void add_grouping(Stage& s) {
    // hire gives each employee a total in both concepts, the first in period 01 and the second in
    // period 02, so the group has amounts in both periods of the range.
    s.company.concept_grouping(s.cast.groupings[0], {s.cast.concepts[0], s.cast.concepts[1]});
    s.leave_payroll_and_periods();
}

void add_earlier_averages(Stage& s) {
    add_grouping(s);
    // A result for an employee who is not in the cast, so the run finds something in SPRE to
    // delete, and the row cannot be taken for a new result.
    s.company.add("SPRE", {{"EMPLEADO", "anterior"}});
}

void prepare_taxable_income(Stage& s) {
    add_grouping(s);
    s.company.add("PRF", {});
    s.set_variable("Rqau:Agrupacion", s.cast.groupings[0]);
    // Set straight in the globals, as the fill step of this run enters neither value in the
    // window.
    s.glo.CONCEPTO = s.cast.concepts[0];
    s.glo.N_VAR_TRAB = 10;
}

}  // namespace

DrivenRuns withholding_runs() {
    return {
        {.name = "Averages",
         .procedures = "Pau010 OCALPROM",
         .changes = "EMP SPRE",
         .unit = each_employee(),
         // The earlier results are deleted first, and a failure there ends the run; so does one
         // of the selection of the payroll's people, which says so.
         .stops = {"Delete from SPRE", "Cálculo detenido"},
         .furnish = add_earlier_averages,
         .fill =
             [](Stage& s) {
                 // The grouping must be the one that add_grouping made. No payroll or period is
                 // typed here: add_grouping has left them in the globals.
                 s.open("Pau010").type("?GLO:AGRUPA", s.cast.groupings[0]);
                 s.desktop.type("?GLO:DENOMINA", "2").choose("?GLO:INDIVI", "Colectivo");
                 s.desktop.choose("?GLO:GRBVTR", "Si").type("?GLO:NROVTR", "3");
             },
         .start = presses({"?Button4", "?Close"})},
        {.name = "AveragesUnattended",
         .procedures = "Pau010 OCALPROM",
         .changes = "SPRE",
         .unit = each_employee(),
         .stops = {"Delete from SPRE", "Cálculo detenido"},
         .furnish = add_earlier_averages,
         .record =
             [](Stage& s) {
                 // Payroll and periods repeat what leave_payroll_and_periods sets, from 01 to 02
                 // of March 2025, and "C" stands where the window chooses "Colectivo". There is no
                 // GRBVTR or NROVTR here, and EMP is not among this run's changes.
                 return Stage::Settings{{"AGRUPA", s.cast.groupings[0]},
                                        {"DENOMINA", "2"},
                                        {"INDIVI", "C"},
                                        {"TIPO_NOM", s.cast.types[0]},
                                        {"CLASE_NOM", s.cast.classes[0]},
                                        {"ANO", "2025"},
                                        {"MES", "03"},
                                        {"PRD", "01"},
                                        {"ANO_H", "2025"},
                                        {"MES_H", "03"},
                                        {"PRD_H", "02"}};
             }},
        {.name = "TaxableIncome",
         .procedures = "Rqau:WinIngGrav Rqau:RptIngGrav",
         .changes = "EMP",
         .unit = each_employee(),
         .lists_employees = true,
         .furnish = prepare_taxable_income,
         .fill =
             [](Stage& s) {
                 s.open("Rqau:WinIngGrav").choose("?LOC:TIPOCLA", "Estructura");
                 s.desktop.type("?GLO:CLASIFICA", "CCosto")
                     .type("?GLO:DESDE", s.cast.cost_centres[0]);
                 // The same cost centre at both ends selects employees 0 and 1; the third is in
                 // the other one.
                 s.desktop.type("?GLO:HASTA", s.cast.cost_centres[0]);
             },
         .start = [](Stage& s) { report_to_file(s, "?Button4"); }},
        {.name = "AddPeriodicParameters",
         .procedures = "Tnau:FrmPRF",
         .changes = "PRF",
         .furnish =
             [](Stage& s) {
                 // The form is given this same code below, so the CTI row has to be there first.
                 s.company.add("CTI", {{"CLASE_TIMP", s.cast.motive}});
             },
         .fill = [](Stage& s) { s.open("Tnau:FrmPRF").type("?PRF:CLASE_TIMP", s.cast.motive); },
         .start = presses({"?OK"})},
        {.name = "ChangeSemesterParameters",
         .procedures = "Tnau:FrmPRFs",
         .changes = "PRF",
         .furnish =
             [](Stage& s) {
                 // This run works on a row that is there already, while AddPeriodicParameters
                 // furnishes none because it adds its own.
                 s.company.add("PRF", {});
                 audit(s, "PRF");
             },
         .fill = [](Stage& s) { s.open("Tnau:FrmPRFs").type("?PRF:EXN_SEM", "25"); },
         .start = presses({"?OK"})},
    };
}

}  // namespace rqau::test
