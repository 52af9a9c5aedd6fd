/*
 * Supplies the run table's rows for changing, merging and purging employee codes, for moving
 * employees to another payroll, and for a few smaller runs that moderate employees or copy
 * groupings and non-working days. The helpers either furnish rows that the small company is given
 * for the run, or fill in the part of a window that several rows share. All of the runs go through
 * windows. Where the order of work matters to a failure, the unit says which tables stand or fall
 * together.
 */
#include "support/driven/driven_runs.h"

namespace rqau::test {
namespace {

// The counterpart is written after the change of code, and its failure undoes nothing.
UnitOf code_then_counterpart() {
    // Both arguments are the same on purpose: apart puts the table's name before the unit, so the
    // first employee's PRO rows answer to "PRO: employee 1" and his others to "employee 1". One
    // can then be done and the other not.
    return apart("PRO", each_employee(), each_employee());
}

void fill_one_code(Stage& s) {
    // The old code goes in ?GLO:E_D and the new one in ?GLO:E_H. The new one must belong to
    // nobody, or the run becomes the merge of MergeTwoCodes.
    s.open("Pau0603").type("?GLO:E_D", s.cast.employees[0]).type("?GLO:E_H", s.cast.new_codes[0]);
}

void write_equivalences(Stage& s) {
    Stage::Lines pairs;
    // The old code is filled up to 20 characters, so the new one starts at column 21 in every
    // line.
    for (const int i : {0, 1}) pairs.push_back(pad(s.cast.employees[i], 20) + s.cast.new_codes[i]);
    s.write_lines(kInputFile, pairs);
}

// Puts class LB in CMP and gives two employees an ASE row and an MSP row of that class. The rows
// furnished by this list ASE and MSP among their changes; ChangePayrollOfGrouping, furnished
// otherwise, does not.
void add_deductions(Stage& s) {
    s.company.add("CMP", {{"CLASE_PRE", "LB"}});
    for (const int index : {0, 1}) {
        s.employee(index)
            .has("ASE", {{"VR_FIJO", 6000}})
            .has("MSP", {{"CLASE_PRE", "LB"}, {"AMORTIZACION", 15}, {"CUOTA", 90'000}});
    }
}

// Expects a payroll window to be open already, and picks the cast's second type as the payroll to
// move to.
void fill_new_payroll(Stage& s) {
    s.desktop.press("?CallLookup").pick("?Browse:1", s.cast.types[1]);
}

// The first grouping holds two employees and the second holds a third one. They have no member in
// common, so a copy from one to the other always has somebody to add.
void add_groupings(Stage& s) {
    const Cast& cast = s.cast;
    s.company.employee_grouping(cast.groupings[0], cast.groupings[0],
                                {cast.employees[0], cast.employees[1]});
    s.company.employee_grouping(cast.groupings[1], cast.groupings[1], {cast.employees[2]});
}

}  // namespace

DrivenRuns reassign_runs() {
    return {
        {.name = "ChangeOneCode",
         .procedures = "Pau0603 OCHGCODI",
         .changes = "ACU EMP HSL MLQ PRO",
         .unit = code_then_counterpart(),
         .fill = fill_one_code,
         .start = presses({"?Button4"})},
        {.name = "ChangeOneCodeBySql",
         .procedures = "Pau0603 OCHGCODI",
         .changes = "ACU EMP HSL MLQ PRO",
         .unit = code_then_counterpart(),
         .furnish = [](Stage& s) { s.set_variable("Tnau:ChgCodigo", "Q"); },
         .fill = fill_one_code,
         .start = presses({"?Button4"})},
        {.name = "MergeTwoCodes",
         .procedures = "Pau0603 OCHGCODI",
         .changes = "ACU HSL MLQ PRO",
         .unit = apart("PRO", whole_run(), whole_run()),
         .furnish =
             [](Stage& s) {
                 // Gives the code that is merged into the other a total of its own, in 2024.
                 s.employee(0).accumulated(s.cast.concepts[0], {2024, 1}, 7);
             },
         .fill =
             [](Stage& s) {
                 s.open("Pau0603").type("?GLO:E_D", s.cast.employees[0]);
                 // This code belongs to another employee, which makes the run a merge. It is
                 // started with an answer ready, unlike the plain changes of code.
                 s.desktop.type("?GLO:E_H", s.cast.employees[1]);
             },
         .start = confirms(ui::Answer::ok, {"?Button4"})},
        {.name = "ChangeAllCodes",
         .procedures = "Pau0605 OCHGCODI",
         .changes = "ACU EMP HSL MLQ PRO",
         .unit = code_then_counterpart(),
         .fill = [](Stage& s) { s.open("Pau0605"); },
         .start = presses({"?Button4"})},
        {.name = "ChangeCodesFromFile",
         .procedures = "Pau0605 OCHGCODI",
         .changes = "ACU EMP HSL MLQ PRO",
         .unit = code_then_counterpart(),
         .furnish = write_equivalences,
         .fill =
             [](Stage& s) {
                 // The box sets this run apart from ChangeAllCodes: the codes come from the pairs
                 // in the file.
                 s.open("Pau0605").tick("?GLO:CHEMPTAB").type("?GLO:ARCH", kInputFile);
             },
         .start = presses({"?Button4"})},
        {.name = "PurgeEmployee",
         .procedures = "Tnau:WinDepEmp OCHGCODI",
         .changes = "ACU EMP ESE HSL MLQ NVS",
         .success = {"Depuracion de Empleado Finalizada"},
         .fill =
             [](Stage& s) {
                 // The row names no unit, so the employee's rows in all six tables go together or
                 // stay together.
                 s.open("Tnau:WinDepEmp").type("?GLO:E_D", s.cast.employees[0]).tick("?GLO:HIS");
             },
         .start = confirms(ui::Answer::ok, {"?Button4"})},

        {.name = "ChangeOnePayroll",
         .procedures = "Pau090 OCMBNMN_N",
         .changes = "ACU ASE CPR EMP HSL MLQ MSP",
         .unit = each_employee(),
         .furnish = add_deductions,
         .fill =
             [](Stage& s) {
                 // Of the payroll changes, only this one ticks ?GLO:ACTCPR, and only this one
                 // lists CPR among its changes.
                 s.open("Pau090").type("?GLO:E_D", s.cast.employees[0]).tick("?GLO:ACTCPR");
                 fill_new_payroll(s);
             },
         .start = presses({"?Button4"})},
        {.name = "ChangePayrollOfGrouping",
         .procedures = "Pau090 OCMBNMN_N",
         .changes = "ACU EMP HSL MLQ",
         .unit = each_employee(),
         .furnish = add_groupings,
         .fill =
             [](Stage& s) {
                 // The grouping chosen below has two employees, each a unit, so one may be moved
                 // while the other is not.
                 s.open("Pau090").choose("?GLO:INDIVI", "Colectivo");
                 s.desktop.press("?CallLookup:7").pick("?Browse:1", s.cast.groupings[0]);
                 fill_new_payroll(s);
             },
         .start = presses({"?Button4"})},
        {.name = "ChangePayrollOfSomeTotals",
         .procedures = "Pau090 OCMBNMN_N",
         .changes = "ACU",
         .unit = each_employee(),
         .furnish =
             [](Stage& s) {
                 // A grouping of the first concept alone. With Incluidos chosen below, it limits
                 // the run to that concept's totals.
                 s.company.concept_grouping(s.cast.groupings[0], {s.cast.concepts[0]});
             },
         .fill =
             [](Stage& s) {
                 // ?GLO:SOLOACU keeps the run to the totals, which is why ACU is the only table
                 // listed.
                 s.open("Pau090").choose("?GLO:INDIVI", "Global").tick("?GLO:SOLOACU");
                 s.desktop.press("?CallLookup:3").pick("?Browse:1", 0);
                 s.desktop.choose("?GLO:USAAGRUPCPT", "Incluidos");
                 s.desktop.type("?GLO:AGRUPA", s.cast.groupings[0]);
                 fill_new_payroll(s);
             },
         .start = presses({"?Button4"})},
        {.name = "ChangePeriodicity",
         .procedures = "Pau091",
         .changes = "ASE HSL MSP TNM",
         .furnish = add_deductions,
         .fill =
             [](Stage& s) {
                 // With the default unit, the payroll's row in TNM and the rows of its employees
                 // count as a single piece of work.
                 s.open("Pau091")
                     .press("?CallLookup")
                     .pick("?Browse:1", 0)
                     .type("?LOC:DIAS_P", "30");
             },
         .start = presses({"?OkButton"})},

        {.name = "ModerateOne",
         .procedures = "Pau0801 OPRIMLIQ",
         .changes = "EMP",
         .fill = [](Stage& s) { s.open("Pau0801").select("?Browse:1", 1); },
         .start = presses({"?Button4"})},
        {.name = "ModerateAll",
         .procedures = "Pau0802 OPRIMLIQ",
         .changes = "EMP",
         .fill = [](Stage& s) { s.open("Pau0802"); },
         .start = presses({"?Button4"})},
        {.name = "CopyGrouping",
         .procedures = "Pau110 OCOPIAGR",
         .changes = "OGR",
         .furnish = add_groupings,
         .fill =
             [](Stage& s) {
                 s.open("Pau110").press("?CallLookup").pick("?Browse:1", s.cast.groupings[1]);
                 s.desktop.press("?CallLookup:7").pick("?Browse:1", s.cast.groupings[0]);
             },
         .start = presses({"?Button4"})},
        {.name = "CopyNonWorkingDays",
         .procedures = "Rqau:WinDupDNH",
         .changes = "DNH",
         .furnish =
             [](Stage& s) {
                 // Two days for the first class, 1 May and 1 June 2025, so that a copy broken off
                 // halfway can be told from a whole one.
                 for (const int month : {5, 6}) {
                     s.company.add("DNH", {{"CLASE", s.cast.classes[0]},
                                           {"F_NOHABIL", Date::from(2025, month, 1)}});
                 }
             },
         .fill =
             [](Stage& s) {
                 s.open("Rqau:WinDupDNH").type("?LOC:CLASE_D", s.cast.classes[0]);
                 s.desktop.type("?LOC:CLASE_H", s.cast.classes[1]);
                 // The calendar's answer is set before ?Button5 is pressed, because the press is
                 // what asks for it. The date lies in 2025, the year of both furnished days.
                 s.desktop.answer_calendar(Date::from(2025, 1, 1)).press("?Button5");
             },
         .start = presses({"?Button4"})},
    };
}

}  // namespace rqau::test
