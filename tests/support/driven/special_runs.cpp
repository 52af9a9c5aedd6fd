/*
 * Builds a table of scripted runs for windows that need their own preparation: mass retirement,
 * cost distribution, contract rebuild, web requests and bank transfers. Each row names its
 * procedures and mostly the tables they change, and carries callbacks that work on a Stage.
 * Furnish callbacks put in rows and variables, fill callbacks open a window and enter values, and
 * start callbacks press what sets the work going. Furnish and fill share values through the
 * stage's cast, so a code entered in a window is one that a furnisher or the Stage constructor has
 * stored.
 */
#include <algorithm>

#include "platform/values/words.h"
#include "support/driven/driven_runs.h"

namespace rqau::test {
namespace {

// Serves two windows that differ in the name of their date control and in the list entry for the
// cost centre; the other controls are the same.
void fill_retirement(Stage& s, std::string_view window, std::string_view date_entry,
                     std::string_view cost_centre) {
    s.open(window).type(date_entry, "30.03.2025").pick("?List1", cost_centre);
    // Employees 0 and 1 are hired into this cost centre, and employee 2 into the other one.
    s.desktop.type("?QCL:CNS", "1").type("?QCL:DESDE", s.cast.cost_centres[0]).press("?Button2");
}

// ---- Cost distribution

void add_novelties(Stage& s) {
    // The ENV row, the NOM:CODENVIO variable and the NVN rows below all carry the same motive, and
    // have to go on agreeing.
    s.company.add("ENV", {{"ENVIO", s.cast.motive}});
    s.set_variable("NOM:CODENVIO", s.cast.motive);
    s.set_variable("Liq:DistriDNOM_CPR", "proyecto");
    // Two employees by two cost centres make four rows. Each employee has 8 hours on each project,
    // 16 in all, split evenly.
    for (const int index : {0, 1}) {
        for (const std::string& project : s.cast.cost_centres) {
            // Made anew on each pass, because the insert below appends to it; one list shared by
            // the passes would gather the fields of the earlier rows.
            Fields fields = PayPeriod{2025, 3, 1}.fields();
            fields.insert(fields.end(), {{"ENVIO", s.cast.motive},
                                         {"PROYECTO", project},
                                         {"HORAS", 8},
                                         {"F_P_LIQ", Date::from(2025, 3, 5)}});
            s.employee(index).has("NVN", fields);
        }
    }
    s.leave_payroll_and_periods();
}

void add_transfers(Stage& s) {
    s.set_variable("Rqau:TipGenDNOM", "D");
    s.set_variable("Liq:DistriDNOM_CPR", "proyecto");
    for (const int index : {0, 1}) {
        // The index doubles as the row's number, "0" or "1", so the two rows differ in CNSDTRV.
        // DATOINDICEA has the cost centre that both employees were hired into, and DATOINDICE the
        // other one.
        s.company.add("DTRV", {{"CNSDTRV", std::to_string(index)},
                               {"ENTIDAD", "EMP"},
                               {"CODIGOENTIDAD", s.cast.employees[index]},
                               {"INDICE", "Proyecto"},
                               {"DATOINDICEA", s.cast.cost_centres[0]},
                               {"DATOINDICE", s.cast.cost_centres[1]},
                               {"FVIGENCIA", Date::from(2025, 3, 6)}});
    }
    s.leave_payroll_and_periods();
}

// So that the next load has one to replace.
DrivenRun::Step loaded_once(DrivenRun::Step furnish) {
    // The step owns its furnisher by moving it in, since it is called after loaded_once has
    // returned and the parameter is gone.
    return [furnish = std::move(furnish)](Stage& s) {
        furnish(s);
        // The first load goes through the same window and button as the run itself, so the rows to
        // be replaced are the program's own.
        s.open("Rqau:WinGenDNOM").press("?Button3").press("?Cancel").forget();
        // Neither update has a WHERE, so they mark all rows of the first load. Without the marks,
        // a second load that wrote equal rows would look like one that did nothing.
        s.execute("UPDATE DNOM SET CLASE = 'anterior'");
        s.execute("UPDATE DNOX SET PORCENTAJE = 0");
    };
}

// ---- Contracts

// The rebuild sends one statement to each table that has a contract number. Of the sixty that are
// empty here, any would tell the same as the others.
void drop_empty_histories(Stage& s) {
    // ACU, EMP, EMPV and HSL, which the rebuild runs list as changed, are among these. A table
    // that the stage begins to fill must be added here if it has a contract number, or its rows go
    // with it.
    const Stage::Lines kept{"ACU", "CNV", "EMP", "EMPV", "EMR", "ESE", "HSL", "MLQ", "NVS"};
    db::UnitOfWork dropping(s.database.connection());
    for (const db::Schema* table : dat::all_schemas()) {
        // Both counts are membership tests. A table is dropped when it has the column and is not
        // in the list; one without the column stays, whatever its name.
        if (std::ranges::count(table->columns(), "NROCONTRATO", &db::Column::name) > 0 &&
            std::ranges::count(kept, table->name()) == 0) {
            s.execute(words("DROP TABLE ", table->name()));
        }
    }
    dropping.commit();
}

// Gives employee 0 a past: a total for January 2011 and an HSL row of 1 January 2011, both between
// the EMR dates of 10 January 2010 and 30 June 2012. each_contract looks for the year "2011"
// itself, so a change of year here must be made there too.
void add_earlier_contract(Stage& s) {
    drop_empty_histories(s);
    s.employee(0)
        .accumulated(s.cast.concepts[0], {2011, 1}, 7)
        .has("HSL", {{"F_AUMENTO", Date::from(2011, 1, 1)}});
    s.company.add("EMR", {{"EMPLEADO", s.cast.employees[0]},
                          {"F_ANTIGUEDAD", Date::from(2010, 1, 10)},
                          {"F_RETIRO", Date::from(2012, 6, 30)}});
}

std::string each_contract(const Cast& cast, std::string_view table, const db::Row& row) {
    // The table is tested first, so ANO is read from ACU rows alone and F_AUMENTO from HSL rows
    // alone. An ACU row of 2011 is earlier and one of 2025 is not; rows of EMP and EMPV pass
    // neither test and go by the employee's name.
    const bool earlier = (table == "ACU" && row["ANO"] == Value("2011")) ||
                         (table == "HSL" && row["F_AUMENTO"].date() < Company::hiring_date());
    // Named by its employee, as the user is told of it.
    const std::string employee = each_employee()(cast, table, row);
    return earlier ? employee + ", earlier contract" : employee;
}

// ---- Bank transfer

void add_payments(Stage& s) {
    // One bank code serves as city and as bank in all four tables, and fill_transfer types it in
    // both places. The "1111" set here is likewise the entry that fill_transfer chooses.
    const Cast& cast = s.cast;
    s.set_variable("Rqbc:AgraGentOuput", "PAGOS.DAT");
    s.set_variable("Rqbc:AgraGentApelSol", cast.name);
    s.set_variable("Rqbc:NroGent", "1111");
    s.company.add("CIU", {{"CIUDAD", cast.bank}, {"DESCRIPCION", cast.name}});
    s.company.add("BCO", {{"BANCO", cast.bank}, {"OFICINA", "130077"}});
    s.company.add("BCT", {{"BANCO", cast.bank}, {"CODIGO", "01"}, {"CUENTA", "3130"}});
    for (const int index : {0, 1}) {
        s.employee(index).has("CHQT", {{"BANCO_G", cast.bank},
                                       {"N_TRANS", "11110305"},
                                       {"VALOR", 1'500'000},
                                       {"CTA_BCO", "400100200"}});
    }
}

void fill_transfer(Stage& s) {
    s.open("Rqau:ReconstGentiext").choose("?LOC:NROGENT", "1111").type("?GLO:CIUDAD", s.cast.bank);
    s.desktop.type("?GLO:BCO", s.cast.bank).type("?LOC:FECHA_GIRO", "05.03.2025");
}

}  // namespace

// Designated initialisers must follow the order in which DrivenRun declares its members, so a row
// may leave a member out but not move it. The unattended rebuild gives its settings in .record,
// where the others have .fill and .start.
DrivenRuns special_runs() {
    return {
        {.name = "MassRetirement",
         .procedures = "Rqau:WinRetMas",
         .changes = "EMP ESE NVS",
         .unit = each_employee(),
         .fill = [](Stage& s) { fill_retirement(s, "Rqau:WinRetMas", "?LOC:F_RETIRO", "CCosto"); },
         .start = confirms(ui::Answer::ok, {"?Button4"})},
        {.name = "MassRetirementWithEntities",
         .procedures = "Rqau:WinMatESEMas",
         .changes = "EMP ESE NVS",
         .unit = each_employee(),
         .fill =
             [](Stage& s) {
                 fill_retirement(s, "Rqau:WinMatESEMas", "?LOC:F_INGRESO", "Centro Costo");
             },
         .start = confirms(ui::Answer::ok, {"?Button4"})},

        {.name = "DistributionFromNovelties",
         .procedures = "Rqau:WinGenDNOM",
         .changes = "DNOM DNOX",
         .success = {"Proceso terminado"},
         .furnish = loaded_once(add_novelties),
         .fill = [](Stage& s) { s.open("Rqau:WinGenDNOM"); },
         .start = presses({"?Button3"})},
        {.name = "DistributionFromHistory",
         .procedures = "Rqau:WinGenDNOM",
         .changes = "DNOM DNOX",
         .success = {"Proceso terminado"},
         .furnish = loaded_once(add_transfers),
         .fill = [](Stage& s) { s.open("Rqau:WinGenDNOM"); },
         .start = presses({"?Button3"})},

        {.name = "RebuildContracts",
         .procedures = "Rqau:WinRContratos",
         .changes = "ACU EMP EMPV HSL",
         .unit = each_contract,
         .success = {"fin proceso"},
         .furnish = add_earlier_contract,
         .fill =
             [](Stage& s) { s.open("Rqau:WinRContratos").type("?GLO:E_D", s.cast.employees[0]); },
         .start = presses({"?Button4"})},
        {.name = "RebuildContractsUnattended",
         .procedures = "Rqau:WinRContratos",
         .changes = "ACU EMP EMPV HSL",
         .unit = each_contract,
         .furnish = add_earlier_contract,
         .record =
             [](Stage& s) {
                 // The same employee at both ends makes a range of one: the employee to whom
                 // add_earlier_contract gave a past.
                 return Stage::Settings{{"E_D", s.cast.employees[0]}, {"E_H", s.cast.employees[0]}};
             }},
        {.name = "AddWebRequest",
         .procedures = "Rqau:BrwRQWEB Rqau:FrmWEB",
         .changes = "RQWEB",
         .fill =
             [](Stage& s) {
                 // In the hostile cast this name has quotes, line ends and a zero byte, so the
                 // free text field is tried with them too.
                 s.open("Rqau:BrwRQWEB").press("?Insert").type("?RQWEB:PARAMETROS", s.cast.name);
             },
         .start = presses({"?OK"})},

        // These write files alone.
        {.name = "BankFile",
         .procedures = "Rqau:ReconstGentiext",
         .furnish = add_payments,
         .fill = fill_transfer,
         .start = presses({"?Button1"})},
        {.name = "DebitLetter",
         .procedures = "Rqau:ReconstGentiext Rqau:RptGentiex",
         .furnish = add_payments,
         .fill = fill_transfer,
         .start =
             [](Stage& s) {
                 s.desktop.press("?Button5").choose("?Destino", "MetaFile (páginas .wmf)");
                 s.desktop.type("?Archivo", s.home.file("carta")).press("?Ok");
             }},
        {.name = "ExportBeneficiaries",
         .procedures = "Rqau:ReconstGentiext Rqau:RptEstratGentiex",
         .success = {"Se exportaron"},
         .furnish = add_payments,
         .fill = fill_transfer,
         .start =
             [](Stage& s) {
                 s.desktop.print_output().press_extra = true;
                 // The first ?Ok comes before there is a file name to enter; the second follows
                 // the name.
                 s.desktop.press("?Button8").press("?Ok");
                 s.desktop.type("?Archivo", s.home.file("lista.xlsx")).press("?Ok");
             }},
    };
}

}  // namespace rqau::test
