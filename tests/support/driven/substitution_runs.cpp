/*
 * Builds the runs that move employees or their totals to company "02". Three of them use
 * Rqau:WinSustPtr and a second company with its own database, whose tables are listed with the
 * prefix "2:". The fourth keeps both companies in one database and uses another window. The
 * furnisher and the list of changes therefore have to be altered together.
 */
#include "support/driven/driven_runs.h"

namespace rqau::test {
namespace {

// Shared by the three runs of Rqau:WinSustPtr; CompanyChange waits for another text.
constexpr const char* kFinished = "Proceso de sustitucio Finalizado";
// The error exit, which ends the run at the employee in hand.
constexpr const char* kErrorExit = "Se Presentaron Errores al Hacer la sustitucion";

// Enters employees 0 and 1 as the range, which leaves the third outside it. The desktop is
// returned so that a caller can go on with the same chain, as CompanyChange does.
ScriptedDesktop& fill_range(Stage& s, std::string_view window) {
    s.open(window).type("?LOC:CIAHASTA", "02").type("?GLO:E_D", s.cast.employees[0]);
    return s.desktop.type("?GLO:E_H", s.cast.employees[1]).tick("?LOC:GENNVS");
}

void share_the_database(Stage& s) {
    // Emptied first, so that "01" and "02" are the only companies listed. Both are in the working
    // database, so the changes of CompanyChange have no "2:" prefix.
    s.execute("DELETE FROM EPR");
    for (const char* code : {"01", "02"}) {
        s.company.add("EPR", {{"CDGCIA", code}, {"DESCRIPCION", s.cast.name}});
    }
}

}  // namespace

// Between two databases, a unit is one transaction in each: the destination's comes first.
DrivenRuns substitution_runs() {
    return {
        {.name = "Substitution",
         .procedures = "Rqau:WinSustPtr RQAU:MUEVEREGISTRO Rqau:WinTabSust Rqau:WinCompSust",
         .changes = "EMP EMSP ESE NVS 2:ACU 2:EMP 2:EMPV 2:ESE 2:HSL 2:MLQ 2:NVS",
         .success = {kFinished},
         .furnish = &Stage::add_second_company,
         .fill = [](Stage& s) { fill_range(s, "Rqau:WinSustPtr"); },
         .start = presses({"?Button4"})},
        {.name = "TotalsToAnotherCompany",
         .procedures = "Rqau:WinSustPtr",
         .changes = "2:ACU",
         .success = {"Proceso de copiad de Acumulados Terminado", kFinished},
         .furnish = &Stage::add_second_company,
         .fill =
             [](Stage& s) {
                 // Enters the range itself, since fill_range would also tick ?LOC:GENNVS, and this
                 // run ticks ?GLO:SOLACU instead.
                 s.open("Rqau:WinSustPtr").type("?LOC:CIAHASTA", "02").tick("?GLO:SOLACU");
                 s.desktop.type("?GLO:E_D", s.cast.employees[0]);
                 s.desktop.type("?GLO:E_H", s.cast.employees[1]);
             },
         .start = presses({"?Button4"})},
        {.name = "PurgeIntoDatabase",
         .procedures = "Rqau:WinSustPtr",
         .changes = "ACU EMP EMPV EMR ESE HSL MLQ 2:ACU 2:EMP 2:EMPV 2:EMR 2:ESE 2:HSL 2:MLQ",
         .unit = each_employee(),
         .success = {"Proceso de depuración Terminado", kFinished},
         .stops = {kErrorExit},
         .furnish =
             [](Stage& s) {
                 s.add_second_company();
                 // 30 June 2024 lies before the 31 December 2024 that the window is given below.
                 // Employee 2 is not retired here.
                 for (const int index : {0, 1}) s.employee(index).retired(Date::from(2024, 6, 30));
             },
         .fill =
             [](Stage& s) {
                 s.open("Rqau:WinSustPtr").tick("?GLO:INDDEPURA");
                 s.desktop.type("?GLO:FRETIRO", "31.12.2024").type("?LOC:CIAHASTA", "02");
             },
         .start = presses({"?Button4"})},
        {.name = "CompanyChange",
         .procedures = "Rqau:WinSustPtrTRC OCMBNMN",
         .changes = "ACU DTRV EMP EMR EMSP ESE HSL MLQ NVS",
         .unit = each_employee(),
         .success = {"fin proceso"},
         .stops = {kErrorExit},
         .furnish = share_the_database,
         .fill =
             [](Stage& s) {
                 fill_range(s, "Rqau:WinSustPtrTRC").tick("?LOC:CHGNOMINA");
                 // The employees are hired into the first type, so picking the second, the payroll
                 // of 30 days, gives them one that they do not have yet.
                 s.desktop.press("?CallLookup:4").pick("?Browse:1", s.cast.types[1]);
             },
         .start = presses({"?Button4"})},
    };
}

}  // namespace rqau::test
