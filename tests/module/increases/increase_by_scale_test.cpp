// The increases by oficio, by union relation and by category.
#include "module/increases/salary_test.h"

namespace rqau {
namespace {

// The same day is written three other ways below, which must change with it: 01.04.2025 typed,
// 2025-04-01 in the settings and 20250401 in the queries.
const Date kDate = Date::from(2025, 4, 1);
constexpr std::string_view kHeadings =
    "EMPLEADO,NOMBRES,SALARIO ANTERIRO,SALARIO ACTUAL,OBSERVACIONES,";

// Oficio A has a scale row for each union relation, B a single one, and C none.
class ScaleTest : public test::SalaryTest {
protected:
    ScaleTest() {
        for (const char* relation : {"NS", "SI"}) company.add("RSI", {{"REL_SINDICAL", relation}});
        add_oficio("A", "rel_sindical", "1");
        add_oficio("B", "Oficio", "2");
        add_oficio("C", "", "3");
        add_scale("A", "NS", "P", 10);
        add_scale("A", "SI", "V", 20'000);
        // This row has no relation, yet it serves 300, whose relation is SI. Its type is blank
        // too, and the 5 counts as a percentage: 1,000,000 becomes 1,050,000.
        add_scale("B", "", "", 5);
        hire("100", "A", "NS").with_salary(400'000);
        hire("200", "A", "SI").with_salary(600'000, {}, {{"TPSALARIO", "H"}, {"CNSEMD", "77"}});
        hire("300", "B", "SI").with_salary(1'000'000);
    }

    // The rank fills CATEGORIA and NIVEL alike, so an oficio uses the row of the same number in
    // the category table and in the increase table.
    void add_oficio(const char* code, const char* salary_class, const char* rank) {
        company.add("OFI", {{"OFICIO", code},
                            {"CLASE_SALARIO", salary_class},
                            {"CATEGORIA", rank},
                            {"NIVEL", rank}});
    }
    // The rows start from the same limits, so a query for a SALARIO other than 1500000 finds those
    // that a run rewrote. The limits count against twice the stored salary: the minimum of
    // 1,000,000 stands for a salary of 500,000.
    void add_scale(const char* oficio, const char* relation, const char* type, double amount) {
        company.add("OSA", {{"OFICIO", oficio},
                            {"REL_SINDICAL", relation},
                            {"SALARIO", 1'500'000},
                            {"MINIMO", 1'000'000},
                            {"MAXIMO", 2'000'000},
                            {"TIPO_AUMENTO", type},
                            {"AUMENTO", amount}});
    }
    test::Company::Employee hire(const char* code, const char* oficio, const char* relation) {
        return company.hire(code, {{"OFICIO", oficio}, {"REL_SINDICAL", relation}});
    }

    test::ScriptedDesktop& open_for_all(std::string_view window) {
        open(window).type("?GLO:F_D", "01.04.2025").type("?TMT:COD_MOTIVO", "01");
        desktop.type("?GLO:REL_SND_D", "NS").type("?GLO:REL_SND_H", "SI");
        return desktop.type("?GLO:OFI_D", "A").type("?GLO:OFI_H", "C");
    }
    // Sends the report to the screen.
    void confirm() { desktop.press("?Button4").press("?Ok"); }

    // Keeps the report lines that show both a name and a point. Amounts have one, as in
    // 400,000.00, so a heading without amounts drops out.
    Lines details() {
        Lines lines = desktop.print_output().lines();
        std::erase_if(lines, [](const std::string& line) {
            return !contains(line, "| Apellido") || !contains(line, ".");
        });
        return lines;
    }
    test::RowList scale() {
        return query(
            "SELECT OFICIO, REL_SINDICAL, MINIMO, SALARIO, MAXIMO, TIPO_AUMENTO, AUMENTO FROM OSA "
            "ORDER BY OFICIO, REL_SINDICAL");
    }
};

// ---- By oficio

using OficioIncreaseTest = ScaleTest;

// The retired 300 is still raised here. 400's oficio has no scale row and 500 has no salary, so
// both are listed with a remark; 600's oficio D lies outside the range, so he is not listed at
// all. The raises are 400,000 + 10 percent, 600,000 + 20,000 and 1,000,000 + 5 percent.
TEST_F(OficioIncreaseTest, RaisesEachEmployeeByHisScaleRow) {
    company.employee("300").retired(kDate - 90);
    hire("400", "C", "NS").with_salary(700'000);
    hire("500", "B", "NS");
    hire("600", "D", "NS").with_salary(800'000);
    open_for_all("Pau030a");
    confirm();

    EXPECT_THAT(salaries(), Rows({{"100", 440'000},
                                  {"200", 620'000},
                                  {"300", 1'050'000},
                                  {"400", 700'000},
                                  {"600", 800'000}}));
    // The new row copies CNSEMD from the old one but is written with type N, although the old row
    // has H.
    EXPECT_THAT(
        query("SELECT F_AUMENTO, COD_MOTIVO, TPSALARIO, CNSEMD FROM HSL WHERE SALARIO = 620000"),
        Rows({{kDate, "01", "N", "77"}}));
    EXPECT_THAT(
        details(),
        ElementsAre(
            "100 | Apellido100 Nombre100 | 400,000.00 | 440,000.00",
            "500 | Apellido500 Nombre500 | 0.00 | 0.00 |  Sin Salario Calculado",
            "400 | Apellido400 Nombre400 | 700,000.00 | 0.00 | Revise salarios de Relacion Sindica",
            "200 | Apellido200 Nombre200 | 600,000.00 | 620,000.00",
            "300 | Apellido300 Nombre300 | 1,000,000.00 | 1,050,000.00"));
    EXPECT_FALSE(desktop.is_open());
}

// "Confirma " sends the user back to a motive whose check the database refused, and raises nobody.
TEST_F(OficioIncreaseTest, AMotiveWhoseCheckFailedRaisesNobody) {
    open_for_all("Pau030a");
    // Armed after 01 was typed, so it is the check of 99 that fails. The single window counted
    // below means that Button4 opened neither the report nor a lookup.
    database.fail_statement("FROM TMT");
    desktop.type("?TMT:COD_MOTIVO", "99");
    EXPECT_THAT(halts(), ElementsAre(HasSubstr(test::TestDatabase::kInjected)));
    const auto before = snapshot();
    EXPECT_EQ(desktop.press("?Button4").focused(), "?TMT:COD_MOTIVO");
    EXPECT_EQ(desktop.windows(), 1);
    EXPECT_THAT(changes_since(before), IsEmpty());
}

// Twice 300's salary already equals the maximum of 2,000,000, so his 5 percent is cut to nothing.
// He still gets his line in the file, while HSL keeps its three rows of hiring. The name typed
// without an extension gets .tqx.
TEST_F(OficioIncreaseTest, TheMaximumHoldsASalaryWhichIsThenListedButNotWritten) {
    open_for_all("Pau030a")
        .choose("?GLO:TIPO_AJUSTE", "Maximo")
        .type("?GLO:OFI_D", "B")
        .press("?Button4");
    desktop.choose("?Destino", "Archivo (separado por comas)")
        .type("?Archivo", home.file("oficios"))
        .press("?Ok");

    EXPECT_THAT(
        read_lines("oficios.tqx"),
        ElementsAre(kHeadings, "300,Apellido300 Nombre300,000001000000.00,000001000000.00,,"));
    EXPECT_EQ(count("HSL"), 3);
}

// With Antes the minimum comes first and the percentage is still taken from the old salary:
// 400,000 is lifted to 500,000 and gains 40,000, which makes 540,000. 200's payroll is entered
// with 0 cycles and 300's is not entered, so the limit cannot be applied to them and each is
// skipped with a message.
TEST_F(OficioIncreaseTest, SkipsWhoeverLacksACycleThatHisLimitNeeds) {
    company.payroll("02", "01", 0);
    company.employee("200").in_payroll("02", "01");
    company.employee("300").in_payroll("09", "01");
    open_for_all("Pau030a").choose("?GLO:TIPO_AJUSTE", "Minimo").choose("?GLO:VRF_TOP", "Antes");
    confirm();

    EXPECT_THAT(messages(), AllOf(SizeIs(2), Each("No existe ciclo de nomina definido")));
    EXPECT_THAT(salaries(), Rows({{"100", 540'000}, {"200", 600'000}, {"300", 1'000'000}}));
}

TEST_F(OficioIncreaseTest, RefusesMissingFieldsAndAnEmptyScale) {
    open_for_all("Pau030a").type("?GLO:REL_SND_H", "").press("?Button4");
    execute("DELETE FROM OSA");
    desktop.type("?GLO:REL_SND_H", "SI");
    confirm();
    EXPECT_THAT(messages(), ElementsAre("Diligencie Campos de la Pantalla",
                                        "No hay Salarios x Oficio Disponibles"));
    EXPECT_THAT(desktop.print_output().previewed, IsEmpty());
}

TEST_F(OficioIncreaseTest, AFailedSearchNeverMakesTheValueTheSalary) {
    open_for_all("Pau030a");
    // 200 is raised by a value, so a failed search taken for no salary would leave him with
    // 20,000. He must be absent from the report and named in the log, while the others are raised.
    database.fail_statement("HSL.EMPLEADO = '200'");
    confirm();
    EXPECT_THAT(halts(), ElementsAre(EndsWith(" HSL fallo provocado")));
    EXPECT_THAT(salaries(), Rows({{"100", 440'000}, {"200", 600'000}, {"300", 1'050'000}}));
    EXPECT_THAT(details(), Not(Contains(StartsWith("200"))));
    EXPECT_THAT(log(), ElementsAre(" Errores: Empleado 200 no actualizado por un error"));
}

TEST_F(OficioIncreaseTest, FindsAScaleRowWhoseBlankRelationIsNull) {
    // In SQL a comparison with NULL is not true, so a search for an equal blank would miss this
    // row and leave 300 at 1,000,000.
    execute("UPDATE OSA SET REL_SINDICAL = NULL WHERE OFICIO = 'B'");
    open_for_all("Pau030a");
    confirm();
    EXPECT_THAT(salaries(), Rows({{"100", 440'000}, {"200", 620'000}, {"300", 1'050'000}}));
}

// ---- By union relation

class UnionIncreaseTest : public ScaleTest {
protected:
    // Each Select takes the row on which its lookup opens, which settles the payroll range. An
    // employee of another class, such as 500 in 01 02 below, stays outside it.
    test::ScriptedDesktop& open_with(std::string_view amount) {
        open_for_all("Pau030d").type("?GLO:AUMENTO", amount);
        desktop.press("?CallLookup").press("?Select");
        return desktop.press("?CallLookup:5").press("?Select");
    }
};

TEST_F(UnionIncreaseTest, APercentageRaisesTheActiveEmployeesOfTheRangesAndTheScale) {
    hire("400", "A", "NS").with_salary(700'000).retired(kDate - 90);
    hire("500", "A", "NS").with_salary(800'000).in_payroll("01", "02");
    hire("600", "A", "NS");
    open_with("10").tick("?GLO:ACT_OFICIOS");
    confirm();

    EXPECT_THAT(messages(), ElementsAre("Empleado 600 sin salario definido"));
    EXPECT_THAT(salaries(), Rows({{"100", 440'000},
                                  {"200", 660'000},
                                  {"300", 1'100'000},
                                  {"400", 700'000},
                                  {"500", 800'000}}));
    EXPECT_THAT(
        details(),
        AllOf(SizeIs(3), Contains("300 | Apellido300 Nombre300 | 1,000,000.00 | 1,100,000.00")));
    // The scale follows the ranges and not the employees: B's row has no relation and stays as it
    // was, although 300 was raised. Both rows of A grow by a tenth, and A SI changes from a value
    // of 20,000 to P 10.
    EXPECT_THAT(scale(), Rows({{"A", "NS", 1'100'000, 1'650'000, 2'200'000, "P", 10},
                               {"A", "SI", 1'100'000, 1'650'000, 2'200'000, "P", 10},
                               {"B", "", 1'000'000, 1'500'000, 2'000'000, "", 5}}));
}

TEST_F(UnionIncreaseTest, AValueIsAddedAsTypedAndIsRecordedInTheScaleAsAValue) {
    // A percentage leaves an employee without a salary as he is, but a value becomes his salary:
    // 600 ends with 50,000.
    hire("600", "A", "NS");
    add_scale("B", "NS", "P", 1);
    open_with("50000").choose("?GLO:TP_AUMENTO", "Valor").tick("?GLO:ACT_OFICIOS");
    desktop.type("?GLO:REL_SND_H", "NS").type("?GLO:OFI_H", "A");
    confirm();

    EXPECT_THAT(salaries(),
                Rows({{"100", 450'000}, {"200", 600'000}, {"300", 1'000'000}, {"600", 50'000}}));
    EXPECT_THAT(query("SELECT OFICIO, REL_SINDICAL, MINIMO, TIPO_AUMENTO, AUMENTO FROM OSA WHERE "
                      "SALARIO <> 1500000"),
                Rows({{"A", "NS", 1'050'000, "V", 50'000}}));
}

TEST_F(UnionIncreaseTest, ABlankFirstRelationTakesInTheScaleRowsWithoutOne) {
    add_scale("A", "", "P", 1);
    execute("UPDATE OSA SET REL_SINDICAL = NULL WHERE OFICIO = 'A' AND REL_SINDICAL = ''");
    open_with("10").type("?GLO:REL_SND_D", "").type("?GLO:REL_SND_H", "NS");
    desktop.tick("?GLO:ACT_OFICIOS");
    confirm();
    EXPECT_THAT(query("SELECT OFICIO, COALESCE(REL_SINDICAL, '') FROM OSA WHERE SALARIO > 1500000 "
                      "ORDER BY 1, 2"),
                Rows({{"A", ""}, {"A", "NS"}, {"B", ""}}));
}

TEST_F(UnionIncreaseTest, WritesAnUnchangedSalaryAndLetsTheFirstOficioDecideForTheScale) {
    // The range below starts at B, whose CLASE_SALARIO is Oficio, and the scale must stay as it
    // is. A rewrite would show even at 0 percent, because AUMENTO of this row would go from 1 to
    // 0.
    add_scale("B", "SI", "P", 1);
    const auto before = snapshot();
    open_with("0").type("?GLO:OFI_D", "B").tick("?GLO:ACT_OFICIOS");
    confirm();
    EXPECT_THAT(tables_changed_since(before), ElementsAre("EMP", "HSL"));
    EXPECT_THAT(query("SELECT EMPLEADO, SALARIO FROM HSL WHERE F_AUMENTO = '20250401'"),
                Rows({{"300", 1'000'000}}));
}

TEST_F(UnionIncreaseTest, AFailedScaleIsToldAndTakesNoEmployeeBack) {
    const auto untouched = scale();
    open_with("10").tick("?GLO:ACT_OFICIOS");
    // The second UPDATE fails after one row was written. That first write must be taken back as
    // well, while the raises of the employees stay.
    database.fail_statement("UPDATE OSA", 2);
    confirm();
    EXPECT_THAT(halts(), ElementsAre(HasSubstr("fallo provocado")));
    EXPECT_THAT(log(), ElementsAre("Escala salarial no actualizada por un error"));
    EXPECT_THAT(salaries(), Rows({{"100", 440'000}, {"200", 660'000}, {"300", 1'100'000}}));
    EXPECT_EQ(scale(), untouched);
}

TEST_F(UnionIncreaseTest, ChangesNothingWithoutARelationOrAfterARefusedSelection) {
    const auto before = snapshot();
    open_with("10").type("?GLO:REL_SND_D", "").type("?GLO:REL_SND_H", "");
    confirm();
    EXPECT_THAT(messages(), ElementsAre("Indique alguna Condición"));
    EXPECT_FALSE(desktop.is_open());

    open_with("10").tick("?GLO:ACT_OFICIOS");
    // When the employees cannot be selected, the ticked scale must stay untouched too. The one
    // snapshot covers both runs, so neither may write.
    database.fail_statement("ORDER BY EMP.APELLIDO");
    confirm();
    EXPECT_THAT(halts(), ElementsAre(HasSubstr(" EMP fallo provocado SELECT")));
    EXPECT_THAT(changes_since(before), IsEmpty());
}

TEST_F(UnionIncreaseTest, ACancelledPayrollSelectorKeepsTheClass) {
    open_with("10").type("?GLO:CLASE_NOM_H", "09").press("?CallLookup:5").close();
    EXPECT_EQ(desktop.text("?GLO:CLASE_NOM_H"), "09");
}

// ---- By category

class CategoryIncreaseTest : public ScaleTest {
protected:
    CategoryIncreaseTest() {
        // Rows are numbered from 1 to meet the ranks of oficios A, B and C. In the increase table
        // the first row works as 10 percent; the second adds 2,000 fifteen times over, so
        // 1,000,000 becomes 1,030,000.
        add_table("CAT", "Minimo", "Maximo", {{"1000000", "1500000"}, {"", "2100000"}, {"", ""}});
        add_table("NIV", "Prc_Aumento", "Tipo_Aumento",
                  {{"10", "Variable"}, {"2000", "valor"}, {"1", "P"}});
        set_variable("Tge:OfiTabla1", "CAT");
        set_variable("tnau:AuCatAumentos", "NIV");
    }

    // Its rows are "1", "2"...
    void add_table(const char* table, const char* first, const char* second,
                   const std::vector<std::pair<const char*, const char*>>& rows) {
        company.add("PLT", {{"TABLA", table}, {"TIPO", "Tabla Generica"}});
        for (const char* variable : {first, second})
            company.add("PLX", {{"TABLA", table}, {"VARIABLE_", variable}});
        for (int number = 0; const auto& [one, other] : rows) {
            const std::string row = std::to_string(++number);
            company.add("WAD", {{"TABLA", table}, {"VALOR", row}});
            company.add("WADV",
                        {{"TABLA", table}, {"VALOR", row}, {"VARIABLE_", first}, {"DATO", one}});
            company.add("WADV",
                        {{"TABLA", table}, {"VALOR", row}, {"VARIABLE_", second}, {"DATO", other}});
        }
    }

    Outcome run_unattended_increase(Settings settings = {}) {
        // The caller's settings come after these, so a repeated name must count with its later
        // value. Oficios run to Z, which brings in D, but the categories end at 2, which leaves C
        // without a raise.
        settings.insert(settings.begin(), {{"F_D", "2025-04-01"},
                                           {"COD_MOTIVO", "01"},
                                           {"DESDE", "1"},
                                           {"HASTA", "2"},
                                           {"OFI_D", "A"},
                                           {"OFI_H", "Z"},
                                           {"TBGENCAT", "CAT"},
                                           {"TBGENNIV", "NIV"},
                                           {"GENVARMAX", "Maximo"},
                                           {"GENVARMIN", "Minimo"},
                                           {"GENVARPRC", "Prc_Aumento"},
                                           {"GENVARTPPRC", "Tipo_Aumento"},
                                           {"GLO:REL_SND_H", "SI"}});
        return run_unattended_with("Tnau:WinAuCAT", settings);
    }
};

TEST_F(CategoryIncreaseTest, RaisesByLevelWithinTheCategoryAndRewritesTheScale) {
    // With this row gone, the run has to insert A SI itself. The rows of add_scale set no
    // CLASE_SALARIO, so the count of one at the end finds the inserted row.
    execute("DELETE FROM OSA WHERE REL_SINDICAL = 'SI'");
    hire("400", "A", "NS").with_salary(700'000).retired(kDate - 90);
    open_for_all("Tnau:WinAuCAT").type("?GLO:DESDE", "1").press("?Button12").pick("?Browse:1", "2");
    desktop.choose("?GLO:TIPO_AJUSTE", "Minimo").tick("?GLO:ACT_OFICIOS");
    confirm();

    // 100 would reach 440,000 and is lifted to 500,000, half the minimum of 1,000,000. 200 and 300
    // are past their minimum, and 400 is retired.
    EXPECT_THAT(salaries(),
                Rows({{"100", 500'000}, {"200", 660'000}, {"300", 1'030'000}, {"400", 700'000}}));
    EXPECT_THAT(
        details(),
        AllOf(SizeIs(3), Contains("100 | Apellido100 Nombre100 | 400,000.00 | 500,000.00")));
    // The limits come from the category table, and SALARIO is their middle: (1,000,000 +
    // 1,500,000) / 2 = 1,250,000 for A and (0 + 2,100,000) / 2 = 1,050,000 for B.
    EXPECT_THAT(scale(), Rows({{"A", "NS", 1'000'000, 1'250'000, 1'500'000, "P", 10},
                               {"A", "SI", 1'000'000, 1'250'000, 1'500'000, "P", 10},
                               {"B", "", 0, 1'050'000, 2'100'000, "V", 2'000}}));
    EXPECT_EQ(count("OSA WHERE CLASE_SALARIO = 'rel_sindical'"), 1);
}

TEST_F(CategoryIncreaseTest, UnattendedItsFileTellsWhyEachEmployeeWasLeft) {
    company.payroll("02", "01", 0);
    company.employee("200").in_payroll("09", "01");
    company.employee("300").in_payroll("02", "01");
    hire("400", "C", "NS").with_salary(700'000);
    hire("500", "A", "NS").with({{"F_ULT_SALAR", Date(81'000)}});
    hire("600", "D", "NS");
    hire("700", "A", "").with_salary(1'000'000'000);

    EXPECT_EQ(run_unattended_increase(), Outcome::done);
    // Lines come by payroll, so 300 in 02 and 200 in 09 are last. 500 has a date of last salary
    // but no salary row, and the raw number of that date is printed. 100 and 700 are the two who
    // get a new HSL row.
    EXPECT_THAT(
        read_lines("Oaum_Catana.txt"),
        ElementsAre(
            kHeadings, "100,Apellido100 Nombre100,000000400000.00,000000440000.00,,",
            "400,Apellido400 Nombre400,000000700000.00,000000000000.00,,",
            "500,Apellido500 Nombre500,000000000000.00,000000000000.00,Revise salarios 81000,",
            "600,Apellido600 Nombre600,000000000000.00,000000000000.00,Revise Oficios D,",
            "700,Apellido700 Nombre700,001000000000.00,001100000000.00,,",
            "300,Apellido300 Nombre300,000001000000.00,000000000000.00,Revise ciclos de nomina 02,",
            "200,Apellido200 Nombre200,000000600000.00,000000000000.00,Revise ciclos de nomina "
            "09,"));
    EXPECT_EQ(count("HSL WHERE F_AUMENTO = '20250401'"), 2);
    EXPECT_THAT(log(), ElementsAre(StartsWith("  iniciandoTns:ogen_nov_SM kev:tmpfile ")));
    EXPECT_THAT(desktop.titles(), IsEmpty());
}

TEST_F(CategoryIncreaseTest, AddsNoSecondScaleRowBesideOneWithANullRelation) {
    // A search that misses the NULL would insert a second row for B. One row at 2,100,000 shows
    // that the existing one was found and updated.
    execute("UPDATE OSA SET REL_SINDICAL = NULL WHERE OFICIO = 'B'");
    run_unattended_increase({{"GLO:ACT_OFICIOS", "1"}});
    EXPECT_THAT(query("SELECT MAXIMO FROM OSA WHERE OFICIO = 'B'"), Rows({{2'100'000}}));
}

TEST_F(CategoryIncreaseTest, ATypedCategoryTakesItsStoredSpellingWhereCaseIsIgnored) {
    if (test::TestDatabase::server_configured()) GTEST_SKIP() << "the collation is SQLite's";
    // The table is made anew with a column that ignores case. This also drops the rows of the
    // constructor, so B is the one category left.
    execute("DROP TABLE WAD");
    execute(
        "CREATE TABLE WAD (TABLA VARCHAR(8), VALOR VARCHAR(40) COLLATE NOCASE, DESCRIPCION "
        "VARCHAR(60))");
    execute("INSERT INTO WAD (TABLA, VALOR) VALUES ('CAT', 'B')");
    open("Tnau:WinAuCAT").type("?GLO:HASTA", "b");
    EXPECT_EQ(desktop.text("?GLO:HASTA"), "B");
}

TEST_F(CategoryIncreaseTest, AFailedScaleWriteTakesTheSalaryBackToo) {
    // Here the scale belongs to the employee's own write, unlike in the increase by relation: the
    // failure takes back 100's salary and keeps him out of the file, while 200 and 300 are raised.
    database.fail_statement("UPDATE OSA");
    EXPECT_EQ(run_unattended_increase({{"GLO:ACT_OFICIOS", "1"}}), Outcome::failed);
    EXPECT_THAT(salaries(), Rows({{"100", 400'000}, {"200", 660'000}, {"300", 1'030'000}}));
    EXPECT_THAT(log(), Contains(EndsWith(" OSA fallo provocado")));
    EXPECT_THAT(log(), Contains(" Errores: Empleado 100 no actualizado por un error"));
    EXPECT_THAT(read_lines("Oaum_Catana.txt"), Not(Contains(StartsWith("100,"))));
}

TEST_F(CategoryIncreaseTest, TellsTheWeightiestFaultOfItsParameters) {
    // Cases with two faults fix which one is told: a missing DESDE yields to equal variables, and
    // a wrong increase variable, told by itself in the fourth case, yields to a wrong category
    // variable in the fifth.
    const std::pair<Settings, const char*> cases[] = {
        {{{"COD_MOTIVO", "99"}}, "Diligencie Campos de la Pantalla"},
        {{{"F_D", "0"}}, "Diligencie Campos de la Pantalla"},
        {{{"DESDE", ""}, {"GENVARMIN", "Maximo"}},
         "Tablas de categorias y Aumentos no pueden ser Iguales"},
        {{{"GENVARPRC", "Tipo_Aumento"}}, "Revise Variables de Aumentos"},
        {{{"GENVARPRC", "Tipo_Aumento"}, {"GENVARMAX", "Otra"}}, "Revise Variables de categorias"},
        {{{"TBGENCAT", ""}, {"TBGENNIV", ""}}, "Revise Variables de Aumentos"},
    };
    const auto before = snapshot();
    for (const auto& [settings, text] : cases) {
        EXPECT_EQ(run_unattended_increase(settings), Outcome::refused);
        EXPECT_EQ(log().back(), text);
    }
    EXPECT_THAT(changes_since(before), IsEmpty());
}

TEST_F(CategoryIncreaseTest, OnlyTheLookupOfATablesFirstVariableChoosesTheTable) {
    // Button10 can show the variables of NIV too, but a choice there does not move the table: CAT
    // stays.
    open("Tnau:WinAuCAT").press("?Button10").select("?Browse:1", "NIV").press("?Select");
    EXPECT_EQ(desktop.text("?GLO:TBGENCAT"), "CAT");
    EXPECT_THAT(desktop.focused(), testing::StrCaseEq("?GLO:GENVARMIN"));

    // Button9 serves the first variable, so its choice sets the table and the variable together.
    // The category table is now NIV, the same as the increase table, and Button4 refuses with one
    // message.
    desktop.press("?Button9").select("?Browse:1", "NIV").pick("?Browse:2", "Tipo_Aumento");
    EXPECT_EQ(desktop.text("?GLO:TBGENCAT"), "NIV");
    EXPECT_EQ(desktop.text("?GLO:GENVARMAX"), "Tipo_Aumento");

    desktop.press("?Button4");
    EXPECT_THAT(messages(), SizeIs(1));
    EXPECT_FALSE(desktop.is_open()) << "a refusal closes the window";
}

}  // namespace
}  // namespace rqau
