/*
 * Supplies the run table's rows for salary increases: by typed parameters, from a text file, and
 * by a salary scale, some through windows and some unattended. The fill functions open a window
 * and leave it ready for the start step, while the add and write functions serve as furnish and
 * prepare tables or the input file. Windowed runs choose their motive through one shared helper;
 * unattended ones pass it as a setting. Work is counted by employee in every row, and the category
 * runs extend that to the scale rows in OSA.
 */
#include "support/driven/driven_runs.h"

namespace rqau::test {
namespace {

// Shared by the rows that open Pau0301.
constexpr const char* kSalaryTables = "EMP EMPV HSL";

// The motive is typed wrong and chosen in the browse, as a user may: a play that went on with a
// code whose check was refused would write other rows than the run without failures.
ScriptedDesktop& choose_motive(Stage& s, std::string_view entry) {
    s.desktop.type(entry, "ZZ");
    // The browse is recognised by its title, because the pick would otherwise go to whatever
    // window is in front. If it does not come up, nothing here replaces the ZZ.
    if (s.desktop.title() == "Motivos de Aumento") s.desktop.pick("?Browse:1", s.cast.motive);
    return s.desktop;
}

// Ten percent, narrowed by one condition to the first cost centre. ?Button5 comes before the
// condition's fields are typed and ?Button2 after them. IncreaseReversal fills the window through
// this function too, so a change here alters both runs.
void fill_ten_percent(Stage& s) {
    s.open("Pau0301").type("?GLO:AUMENTO", "10");
    choose_motive(s, "?LOC:COD_MOTIVO")
        .select("?List:QCL", "CCosto")
        .press("?Button5")
        .type("?QCL:CNS", "1");
    s.desktop.type("?QCL:DESDE", s.cast.cost_centres[0]).press("?Button2");
}

// The first payroll, but for its second employee.
void fill_birthdays(Stage& s) {
    s.open("Pau0301").type("?GLO:AUMENTO", "10");
    choose_motive(s, "?LOC:COD_MOTIVO")
        .choose("?GLO:ANTIGUEDAD", "Cumpleaños")
        .type("?GLO:F_ID", "01.01.2025");
    s.desktop.type("?GLO:AUMENTOENERO", "40000");
    s.desktop.select("?List:QCL", "Nomina").press("?Button5").type("?QCL:CNS", "1");
    // Type and class go in as one text with nothing between them: type "01" and class "A" would be
    // typed as "01A".
    s.desktop.type("?QCL:DESDE", s.cast.types[0] + s.cast.classes[0]).press("?Button2");
    // The exclusion has a list, a button and fields of its own, all under EQCL. Typed into the QCL
    // fields, the employee would narrow the choice instead of being left out of it.
    s.desktop.select("?List:EQCL", "Empleado").press("?Button6").type("?EQCL:CNS", "1");
    s.desktop.type("?EQCL:DESDE", s.cast.employees[1]).press("?Button2");
}

// Unlike fill_ten_percent, this is not held to one cost centre: its filter lets through everyone
// whose ESTADO is not R. It returns the settings by value, so that a row can add its own to them.
Stage::Settings ten_percent(Stage& s) {
    return {{"AUMENTO", "10"},        {"TP_AUMENTO", "P"},
            {"F_D", "2025-03-07"},    {"COD_MOTIVO", s.cast.motive},
            {"ANTIGUEDAD", "Normal"}, {"GLO:FILTRADO", "EMP.ESTADO <> 'R'"}};
}

// Gives the first two employees a salary of 2,500,000 dated 7 March 2025, the same day as F_D in
// ten_percent. The reversal so has an increase to take back, and the run without cycles meets one
// already made on its date.
void raise_today(Stage& s) {
    const Date today = Date::from(2025, 3, 7);
    for (const int index : {0, 1}) {
        s.employee(index).with_salary(2'500'000, today, {{"COD_MOTIVO", s.cast.motive}});
    }
    // With no WHERE clause, every row of EMPV takes the salary and the date, not only those of the
    // two employees above.
    s.execute("UPDATE EMPV SET SALARIO = 2500000, F_ULT_SALAR = '20250307'");
}

// ---- From a file

void write_salaries(Stage& s) {
    // The code is filled up to 12 characters and runs straight into 32 digits, which open with the
    // date 20260115. Nothing separates the two, so only the padding fixes where the digits start.
    s.write_lines(kInputFile, {pad(s.cast.employees[0], 12) + "20260115000300000050000000001250",
                               pad(s.cast.employees[1], 12) + "20260115000500000000000000000700"});
}

// Builds a line of fixed columns: the code in 1 to 20, a date in 21 to 30, another in 31 to 40,
// H2026 in 41 to 45, then 30 characters for each concept, its code followed at once by 10.5. One
// concept makes a line of 75 characters, two make 105.
std::string subjects(const Cast& cast, int employee, std::initializer_list<int> concepts) {
    std::string line = pad(cast.employees[employee], 20) + "15/01/202630-06-2026H2026";
    for (const int index : concepts) line += pad(cast.concepts[index] + "10.5", 30);
    return line;
}

// One concept to a line. The first employee comes twice, with the second employee between, so his
// lines are not neighbours.
void write_subjects(Stage& s) {
    s.write_lines(kInputFile,
                  {subjects(s.cast, 0, {0}), subjects(s.cast, 1, {0}), subjects(s.cast, 0, {1})});
}

// The same three assignments as in write_subjects, but the first employee's two concepts share one
// line.
void write_vectors(Stage& s) {
    s.write_lines(kInputFile, {subjects(s.cast, 0, {0, 1}), subjects(s.cast, 1, {0})});
}

// Expects the input file to have been written by the furnish step. It returns the desktop so that
// a row can go on with the boxes of its own type.
ScriptedDesktop& fill_file(Stage& s, std::string_view type) {
    s.open("Pau0302").choose("?GLO:TIP_AUMENTO", type);
    return choose_motive(s, "?TMT:COD_MOTIVO").type("?GLO:PTH_AUM", kInputFile);
}

// ---- By the salary scale

void add_scale(Stage& s) {
    // Every union relation gets its RSI row, but the scale rows in OSA below belong to the first
    // relation alone. That is why fill_scale gives the first relation as both ends of its range.
    for (const std::string& relation : s.cast.relations) {
        s.company.add("RSI", {{"REL_SINDICAL", relation}});
    }
    for (const std::string& oficio : s.cast.oficios) {
        s.company.add("OFI", {{"OFICIO", oficio},
                              {"CLASE_SALARIO", "rel_sindical"},
                              {"CATEGORIA", oficio},
                              {"NIVEL", oficio}});
        s.company.add("OSA", {{"OFICIO", oficio},
                              {"REL_SINDICAL", s.cast.relations[0]},
                              {"SALARIO", 1'500'000},
                              {"MINIMO", 1'000'000},
                              {"MAXIMO", 9'000'000},
                              {"TIPO_AUMENTO", "P"},
                              {"AUMENTO", 5}});
    }
}

// A generic table with the same cells for every oficio.
void add_generic_table(Stage& s, std::string_view table, const Fields& cells) {
    // Writes the table in four layers: itself in PLT, its rows in WAD, its variables in PLX and
    // its cells in WADV. With two cells and two oficios that makes one PLT row, two in WAD, two in
    // PLX and four in WADV.
    s.company.add("PLT", {{"TABLA", table}, {"TIPO", "Tabla Generica"}});
    for (const std::string& row : s.cast.oficios) {
        s.company.add("WAD", {{"TABLA", table}, {"VALOR", row}});
    }
    for (const auto& [variable, value] : cells) {
        s.company.add("PLX", {{"TABLA", table}, {"VARIABLE_", variable}});
        for (const std::string& row : s.cast.oficios) {
            s.company.add(
                "WADV",
                {{"TABLA", table}, {"VALOR", row}, {"VARIABLE_", variable}, {"DATO", value}});
        }
    }
}

void add_categories(Stage& s) {
    add_scale(s);
    // These figures differ from those of add_scale, where the maximum is 9,000,000 and the
    // increase 5, so a result shows which of the two sources it was worked out from.
    add_generic_table(s, s.cast.groupings[0], {{"Minimo", "1000000"}, {"Maximo", "8000000"}});
    add_generic_table(s, s.cast.groupings[1],
                      {{"Prc_Aumento", "10"}, {"Tipo_Aumento", "Variable"}});
    // The windowed run is told of the tables by these variables. The unattended one names the same
    // two as TBGENCAT and TBGENNIV, in the same order, limits first and increases second.
    s.set_variable("Tge:OfiTabla1", s.cast.groupings[0]);
    s.set_variable("tnau:AuCatAumentos", s.cast.groupings[1]);
}

ScriptedDesktop& fill_scale(Stage& s, std::string_view window) {
    const Cast& cast = s.cast;
    s.open(window).type("?GLO:F_D", "01.04.2025");
    choose_motive(s, "?TMT:COD_MOTIVO")
        .type("?GLO:REL_SND_D", cast.relations[0])
        .type("?GLO:REL_SND_H", cast.relations[0]);
    // Just the first two oficios, on which with_his_scale relies.
    return s.desktop.type("?GLO:OFI_D", cast.oficios[0]).type("?GLO:OFI_H", cast.oficios[1]);
}

// Each of the first two employees is alone in his oficio, so its scale row is his.
std::string with_his_scale(const Cast& cast, std::string_view table, const db::Row& row) {
    if (table != "OSA") return each_employee()(cast, table, row);
    // Any oficio but the first counts as the second employee's, which holds only while a run keeps
    // to the first two. An OSA row carries no employee code, so each_employee would answer "OSA"
    // for it.
    return row["OFICIO"] == Value(cast.oficios[0]) ? "employee 1" : "employee 2";
}

}  // namespace

DrivenRuns increase_runs() {
    return {
        {.name = "IncreaseByParameters",
         .procedures = "Pau0301 OAUMESAL",
         .changes = kSalaryTables,
         .unit = each_employee(),
         .lists_employees = true,
         .fill = fill_ten_percent,
         .start = confirms(ui::Answer::ok, {"?Button4", "?Ok"})},
        {.name = "IncreaseByBirthday",
         .procedures = "Pau0301 OAUMESAL",
         .changes = kSalaryTables,
         .unit = each_employee(),
         .lists_employees = true,
         .fill = fill_birthdays,
         .start = confirms(ui::Answer::ok, {"?Button4", "?Ok"})},
        {.name = "IncreaseByParametersUnattended",
         .procedures = "Pau0301 OAUMESAL",
         .changes = kSalaryTables,
         .unit = each_employee(),
         .record = ten_percent},
        {.name = "IncreaseWithoutCyclesUnattended",
         .procedures = "Pau0301 OAUMESAL1",
         .changes = kSalaryTables,
         .unit = each_employee(),
         .furnish = raise_today,
         .record =
             [](Stage& s) {
                 // Takes the settings of the plain unattended run and adds one, so the two runs
                 // differ in SINCICLOS and in the increase that raise_today has already made.
                 Stage::Settings settings = ten_percent(s);
                 settings.emplace_back("SINCICLOS", "1");
                 return settings;
             }},
        {.name = "IncreaseReversal",
         .procedures = "Pau0301",
         .changes = kSalaryTables,
         .unit = each_employee(),
         .success = {"Proceso de Reversión finalizado"},
         .furnish = raise_today,
         .fill =
             [](Stage& s) {
                 // The window is filled as for an increase, and the box then turns it into a
                 // reversal.
                 fill_ten_percent(s);
                 s.desktop.tick("?GLO:REVERSARAUM");
             },
         .start = presses({"?Button4"})},

        {.name = "IncreaseFromFile",
         .procedures = "Pau0302 OIMPTXT",
         .changes = "EMP HSL",
         .unit = each_employee(),
         .success = {"Proceso Terminado"},
         .furnish = write_salaries,
         .fill =
             [](Stage& s) {
                 fill_file(s, "Normal").tick("?GLO:MNJVARTRAB").type("?GLO:N_VAR_TRAB", "3");
             },
         .start = presses({"?Button4"})},
        {.name = "IncreaseFromFileUnattended",
         .procedures = "Pau0302 OIMPTXT",
         .changes = "EMP HSL",
         .unit = each_employee(),
         .success = {"Proceso Terminado Ok"},
         .furnish = write_salaries,
         .record =
             [](Stage& s) {
                 return Stage::Settings{{"TIP_AUMENTO", "Normal"},
                                        {"COD_MOTIVO", s.cast.motive},
                                        {"GLO:INPUT", kInputFile}};
             }},
        {.name = "SubjectsFromFile",
         .procedures = "Pau0302 OIMPTXT",
         .changes = "CNS EMP EMPH EMPM HSL",
         .unit = each_employee(),
         .success = {"Proceso Terminado"},
         .furnish = write_subjects,
         .fill = [](Stage& s) { fill_file(s, "Asignaturas"); },
         .start = presses({"?Button4"})},
        {.name = "WholeVectorsFromFile",
         .procedures = "Pau0302 OIMPTXT",
         .changes = "CNS EMP EMPH EMPM HSL",
         .unit = each_employee(),
         .success = {"Proceso Terminado"},
         .furnish = write_vectors,
         .fill = [](Stage& s) { fill_file(s, "Asignaturas").tick("?GLO:VECTORIZADO"); },
         .start = presses({"?Button4"})},

        {.name = "IncreaseByOficio",
         .procedures = "Pau030a OAUM_OFI",
         .changes = "EMP HSL",
         .unit = each_employee(),
         .lists_employees = true,
         .furnish = add_scale,
         .fill = [](Stage& s) { fill_scale(s, "Pau030a"); },
         .start = [](Stage& s) { report_to_file(s, "?Button4"); }},
        {.name = "IncreaseByUnionRelation",
         .procedures = "Pau030d OAUMRELS",
         .changes = "EMP HSL OSA",
         .unit = each_employee(),
         .stops = {"Escala salarial no actualizada"},
         .lists_employees = true,
         .furnish = add_scale,
         .fill =
             [](Stage& s) {
                 // The ticked box has the run write the scale as well, hence OSA among its
                 // changes. Under each_employee those rows form a unit of their own.
                 fill_scale(s, "Pau030d").type("?GLO:AUMENTO", "10").tick("?GLO:ACT_OFICIOS");
                 // presses only builds a step, so it is called on the stage at once.
                 presses({"?CallLookup", "?Select", "?CallLookup:5", "?Select"})(s);
             },
         .start = presses({"?Button4", "?Ok"})},
        {.name = "IncreaseByCategory",
         .procedures = "Tnau:WinAuCAT OAUM_CAT",
         .changes = "EMP HSL OSA",
         .unit = with_his_scale,
         .lists_employees = true,
         .furnish = add_categories,
         .fill =
             [](Stage& s) {
                 fill_scale(s, "Tnau:WinAuCAT").tick("?GLO:ACT_OFICIOS");
                 // The oficios are given twice: fill_scale has typed them into ?GLO:OFI_D and
                 // ?GLO:OFI_H, and this window has a second range.
                 s.desktop.type("?GLO:DESDE", s.cast.oficios[0]);
                 s.desktop.type("?GLO:HASTA", s.cast.oficios[1]);
             },
         .start = presses({"?Button4", "?Ok"})},
        {.name = "IncreaseByCategoryUnattended",
         .procedures = "Tnau:WinAuCAT OAUM_CAT",
         .changes = "EMP HSL",
         .unit = with_his_scale,
         .furnish = add_categories,
         .record =
             [](Stage& s) {
                 const Cast& cast = s.cast;
                 // The GENVAR settings must spell the variables just as add_categories stores
                 // them, such as Prc_Aumento. Nothing here stands for the ?GLO:ACT_OFICIOS box of
                 // the windowed run, and OSA is not among the changes.
                 return Stage::Settings{{"F_D", "2025-04-01"},
                                        {"COD_MOTIVO", cast.motive},
                                        {"DESDE", cast.oficios[0]},
                                        {"HASTA", cast.oficios[1]},
                                        {"OFI_D", cast.oficios[0]},
                                        {"OFI_H", cast.oficios[1]},
                                        {"TBGENCAT", cast.groupings[0]},
                                        {"TBGENNIV", cast.groupings[1]},
                                        {"GENVARMAX", "Maximo"},
                                        {"GENVARMIN", "Minimo"},
                                        {"GENVARPRC", "Prc_Aumento"},
                                        {"GENVARTPPRC", "Tipo_Aumento"},
                                        {"GLO:REL_SND_H", cast.relations[0]}};
             }},
    };
}

}  // namespace rqau::test
