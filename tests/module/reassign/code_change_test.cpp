/*
 * Exercises the change of an employee's code, one at a time through Pau0603 and for the whole
 * company through Pau0605, where the new code is the identity document or comes from a file of
 * pairs. The helpers fill in the window and press its button, so a test prepares rows, calls one
 * of them and then reads tables, messages, halts and log. The variable Tnau:ChgCodigo selects how
 * rows are recoded, and EveryModeTest repeats its cases under three of its values. Failures are
 * injected before the button is pressed and compared with a snapshot taken earlier.
 */
#include <sys/stat.h>

#include "employee_file.h"
#include "support/company_aliases.h"

namespace rqau {
namespace {

class CodeChangeTest : public EmployeeFileTest {
protected:
    void change(std::string_view from, std::string_view to) {
        open("Pau0603").type("?GLO:E_D", from).type("?GLO:E_H", to).press("?Button4");
    }
    void change_by_file(std::string_view bytes) {
        os::write_file(home.file("pares.txt"), bytes);
        change_by_path("pares.txt");
    }
    void change_by_path(std::string_view path) {
        open("Pau0605").tick("?GLO:CHEMPTAB").type("?GLO:ARCH", path).press("?Button4");
    }
    static std::string pair(std::string_view from, std::string_view to,
                            std::string_view end = "\r\n") {
        // The old code fills columns 1 to 20 and the new one starts at column 21, so pair("1",
        // "7") is "1", 19 blanks, "7" and the line end.
        return pad(from, 20).append(to).append(end);
    }
    test::RowList employees() { return query("SELECT DOCTO_IDENT, EMPLEADO FROM EMP ORDER BY 1"); }
};

class EveryModeTest : public CodeChangeTest, public testing::WithParamInterface<const char*> {
protected:
    // The lower-case "q" stands beside the "Q" used further down, so that the case of the setting
    // is covered too.
    EveryModeTest() { set_variable("Tnau:ChgCodigo", GetParam()); }
};
INSTANTIATE_TEST_SUITE_P(CodeChange, EveryModeTest, testing::Values("S", "q", "N"));

TEST_P(EveryModeTest, MovesEveryRowAndNobodyElses) {
    hire_with_everything("100");
    hire_with_everything("101");
    change("100", "O'200");

    // The code goes into a quoted SQL literal as it is, which is why its apostrophe is doubled
    // here and single in the rows compared below.
    EXPECT_EQ(tables_holding("O''200"), kTables);
    EXPECT_EQ(tables_holding("101"), kTables);
    EXPECT_THAT(tables_holding("100"), IsEmpty());
    EXPECT_THAT(employees(), Rows({{"9100", "O'200"}, {"9101", "101"}}));
    EXPECT_EQ(count("ECNC WHERE DOCTO_IDENT = 'O''200'"), 1);
    EXPECT_EQ(count("MCN WHERE EMPLEADO = 'O''200'"), 1);
    // NVS and EMPV keep the old code: one row in each makes 2.
    EXPECT_EQ(count("NVS WHERE EMPLEADO = '100'") + count("EMPV WHERE EMPLEADO = '100'"), 2);
    EXPECT_FALSE(log_shown());
    EXPECT_FALSE(desktop.is_open());
}

TEST_P(EveryModeTest, AFailureAtAnyWriteLeavesTheEmployeeAsHeWas) {
    company.hire("100").has("ACU").has("HSL").has("MCN", {{"IDTERCERO", "100"}});
    const auto before = snapshot();
    // Fails the first write, then the second, and so on until the failure lands on the PRO record.
    // The loop needs no other bound: a pass in which nothing failed would have no halt, and the
    // ASSERT would end the test.
    for (int nth = 1;; ++nth) {
        database.fail_write(nth);
        change("100", "200");
        ASSERT_THAT(halts(), SizeIs(1));
        if (halts()[0].starts_with("ERROR CREANDO PRO 9100 ")) break;
        ASSERT_THAT(changes_since(before), IsEmpty()) << nth;
        EXPECT_THAT(halts()[0], EndsWith("  fallo provocado"));
        EXPECT_THAT(logged(), ElementsAre(StartsWith("Empleado 100 No Actualizado, ")));
        desktop.forget();
    }
    // The counterpart comes after the change, and undoes nothing.
    EXPECT_THAT(tables_changed_since(before), ElementsAre("ACU", "EMP", "HSL", "MCN"));
}

TEST_P(EveryModeTest, ABlankDocumentReachesNobodyElse) {
    company.hire("100", {{"DOCTO_IDENT", ""}}).has("AMA");
    company.hire("101", {{"DOCTO_IDENT", ""}}).has("AMA");
    // Both employees share the blank document, so recoding AMA by document alone would take the
    // row of 101 as well.
    change("100", "200");
    EXPECT_THAT(query("SELECT EMPLEADO FROM AMA ORDER BY 1"), Rows({{"101"}, {"200"}}));
    // Without a document there is nothing to file a counterpart under, and none is written.
    EXPECT_EQ(count("PRO"), 0);
}

TEST_P(EveryModeTest, ContributionsWithoutADocumentFollowHimEvenWhenItIsNull) {
    company.hire("100").has("AMA", {{"MES", "01"}}).has("AMA", {{"MES", "02"}});
    // NULL equals nothing in SQL, so a plain comparison of the two documents would miss the
    // February row.
    execute("UPDATE EMP SET DOCTO_IDENT = NULL");
    execute("UPDATE AMA SET DOCTO_IDENT = NULL WHERE MES = '02'");
    change("100", "200");
    // January's is under a document, which is not his.
    EXPECT_THAT(query("SELECT EMPLEADO FROM AMA ORDER BY MES"), Rows({{"100"}, {"200"}}));
}

TEST_P(EveryModeTest, GoesByTheStoredCodeWhereTheDatabaseIgnoresCase) {
    if (database.server_configured()) GTEST_SKIP();
    for (const char* table : {"EMP", "ACU"}) database.ignore_case_in(table);
    company.hire("AB1").has("ACU");
    const auto codes = [&] { return query("SELECT EMP.EMPLEADO, ACU.EMPLEADO FROM EMP, ACU"); };
    // Typed in lower case, the code still finds AB1. The ACU row must follow, although it is
    // stored as "AB1" and not as typed.
    change("ab1", "cd2");
    EXPECT_THAT(codes(), Rows({{"cd2", "cd2"}}));

    // The only one who holds the new code is himself.
    change_by_file(pair("cd2", "CD2"));
    EXPECT_THAT(codes(), Rows({{"CD2", "CD2"}}));
}

TEST_P(EveryModeTest, NeverCutsACodeToFitPHE) {
    company.hire("100").has("ACU").has("PHE");
    company.hire("101");
    // Both new codes have 13 characters. The length matters for 100, who has a row in PHE, and not
    // for 101, who has none.
    change("101", "1234567890124");
    change("100", "1234567890123");
    EXPECT_THAT(employees(), Rows({{"9100", "100"}, {"9101", "1234567890124"}}));
    EXPECT_THAT(logged(),
                ElementsAre("Empleado 100 No Actualizado, Codigo 1234567890123 no cabe en PHE"));
}

TEST_F(CodeChangeTest, BySqlRecodesTheWholeDocumentInAMAAndEachColumnOfMCNApart) {
    company.hire("100").has("AMA", {{"EMPLEADO", "7"}}).has("MCN", {{"IDTERCERO", "8"}});
    const auto codes = [&] {
        return query("SELECT AMA.EMPLEADO, MCN.EMPLEADO, IDTERCERO FROM AMA, MCN");
    };
    // There and back, so that the second mode starts from code 100 again. The AMA row, under his
    // document but with code 7, is left alone by this mode.
    change("100", "200");
    change("200", "100");
    EXPECT_THAT(codes(), Rows({{"7", "100", "8"}}));
    set_variable("Tnau:ChgCodigo", "Q");
    change("100", "200");
    // Under Q the AMA row is found by document, so its 7 becomes 200. IDTERCERO holds 8, which was
    // never his code, and stays while EMPLEADO beside it moves.
    EXPECT_THAT(codes(), Rows({{"200", "200", "8"}}));
}

TEST_F(CodeChangeTest, MergesIntoAnExistingCodeOnlyWhenTheUserAgrees) {
    company.hire("100").has("ACU", {{"CONCEPTO", "1"}}).has("ACU", {{"CONCEPTO", "2"}});
    company.hire("200").has("ACU", {{"CONCEPTO", "1"}});
    const auto before = snapshot();
    desktop.answer(ui::Answer::no);
    change("100", "200");
    EXPECT_THAT(messages(), ElementsAre("Empleado Existe - Continua?"));
    // The question names the employee who already holds the new code, not the one being changed.
    EXPECT_EQ(desktop.message_boxes()[0].caption, "Apellido200 Nombre200");
    EXPECT_THAT(changes_since(before), IsEmpty());

    set_variable("Tnau:ChgCodigo", "Q");
    desktop.answer(ui::Answer::ok);
    change("100", "200");
    // Both employees have concept 1, so a single UPDATE over all the ACU rows collides and the
    // change is given up whole, concept 2 included. The failed statement is left on the clipboard.
    EXPECT_THAT(halts(), ElementsAre(HasSubstr(" ACU  ")));
    EXPECT_EQ(desktop.clipboard(),
              " UPDATE ACU SET ACU.EMPLEADO = '200' WHERE  ACU.EMPLEADO = '100'");
    EXPECT_THAT(tables_changed_since(before), ElementsAre("VSV"));

    set_variable("Tnau:ChgCodigo", "S");
    desktop.answer(ui::Answer::ok);
    change("100", "200");
    // Under S the rows are taken one by one: concept 2 moves to 200, while concept 1 stays with
    // 100 because 200 already has it. Employee 100 stays too, and both collisions are logged
    // instead of halting.
    EXPECT_THAT(query("SELECT EMPLEADO, CONCEPTO FROM ACU ORDER BY 1, 2"),
                Rows({{"100", "1"}, {"200", "1"}, {"200", "2"}}));
    EXPECT_THAT(employees(), Rows({{"9100", "100"}, {"9200", "200"}}));
    EXPECT_THAT(logged(),
                ElementsAre("Acumulado para el empleado 200 Ya existe", "Empleado 200 Ya existe"));
    EXPECT_TRUE(log_shown());
}

TEST_F(CodeChangeTest, RefusesBlankCodesAndLogsAMissingEmployee) {
    // The old code comes from the shared globals and the new one is still blank. The refusal must
    // leave the window open, since the test goes on typing in it.
    glo.E_D = "404";
    open("Pau0603").press("?Button4");
    EXPECT_THAT(messages(), ElementsAre("Diligencie Campos de la Pantalla"));
    EXPECT_TRUE(desktop.hidden("?LOC:STOREPROC"));
    desktop.type("?GLO:E_H", "200").press("?Button4");
    EXPECT_THAT(log(), ElementsAre("Para el Proceso de Cambios de Codigo - ochgcodi 07.03.2025",
                                   "        El Usuario ana De la Empresa Empresa de Prueba",
                                   "Empleado ya no existe 404"));
}

TEST_F(CodeChangeTest, PickingAnEmployeeTakesHisPayroll) {
    company.payroll("02", "03");
    company.hire("100").in_payroll("02", "03");
    open("Pau0603").press("?CallLookup:6").pick("?Browse:1", "100");
    EXPECT_EQ(desktop.text("?GLO:E_D"), "100");
    // Type 02 and class 03, joined to check both at once.
    EXPECT_EQ(published_glo().TIPO_NOM + published_glo().CLASE_NOM, "0203");
}

TEST_F(CodeChangeTest, AStoredProcedureIsCheckedAndNeverReplacedByTheEngine) {
    company.hire("100");
    // The name becomes part of an EXECUTE statement, so it is checked first: extra text, two names
    // side by side and an empty last part are refused. Brackets around a name with a blank, a
    // letter such as ñ and digits are accepted, and the apostrophe in the argument is doubled.
    const std::pair<std::string, std::string> cases[] = {
        {"x; DELETE FROM EMP --", "Procedimiento no valido x; DELETE FROM EMP --"},
        {"[a] [b]", "Procedimiento no valido [a] [b]"},
        {"dbo.", "Procedimiento no valido dbo."},
        {"[mi base].dbo.Cambio_Año2", " EXECUTE [mi base].dbo.Cambio_Año2 '100','O''1'"},
    };
    for (const auto& [name, halt] : cases) {
        set_variable("Rqau:StChCdg", name);
        change("100", "O'1");
        EXPECT_THAT(halts(), ElementsAre(EndsWith(halt)));
        EXPECT_EQ(desktop.text("?LOC:STOREPROC"), name);
        desktop.close().forget();
    }
    // The accepted name fails as well when it is executed, and the change must not then be carried
    // out by other means.
    EXPECT_THAT(employees(), Rows({{"9100", "100"}}));
}

TEST_F(CodeChangeTest, WritesTheCounterpart) {
    company
        .hire("100", {{"DOCTO_IDENT", "800249704"}, {"TIPO_CTA", "A"}, {"TELE_OFC", "60155512345"}})
        .named("De la Peña", "Ana");
    change("100", "200");
    // The surname splits at its first blank into "De" and "la Peña", account type A becomes S, and
    // the 11 digits of the telephone are cut to 10.
    EXPECT_THAT(query("SELECT IDTERCERO, DIGITO, NOMBRE, APELLIDO1, APELLIDO2, NOMBRE1, NOMBRE2, "
                      "TIPO_CTA, TELEFONO2, CTA_PAGAR, CTA_COBRAR, CLASES, USR_MDF FROM PRO"),
                Rows({{"800249704", "9", "De la Peña Ana", "De", "la Peña", "Ana", "", "S",
                       "6015551234", "220501", "130505", "(Empleado,Cliente,Proveedor)", "ana"}}));

    // A column added here and a changed TIPO_PERSONA show what a second change does to an existing
    // record: it is updated in place, so NOTA survives, while TIPO_PERSONA is written again.
    execute("ALTER TABLE PRO ADD NOTA VARCHAR(10)");
    execute("UPDATE PRO SET NOTA = 'queda', TIPO_PERSONA = 'Juridica'");
    // A blank account type must come out as D, and the configured account must replace 220501.
    company.employee("200").with({{"TIPO_CTA", ""}});
    set_variable("Emp:CuentaCXP", "2335");
    change("200", "300");
    EXPECT_THAT(query("SELECT NOTA, TIPO_PERSONA, TIPO_CTA, CTA_PAGAR FROM PRO"),
                Rows({{"queda", "Natural", "D", "2335"}}));
}

TEST_F(CodeChangeTest, GivesEverybodyHisDocumentUnlessItIsBlankOrTaken) {
    company.hire("1", {{"DOCTO_IDENT", "77"}}).has("HSL").has("ACU");
    company.hire("2", {{"DOCTO_IDENT", "77"}}).has("HSL");  // rehired
    company.hire("3", {{"DOCTO_IDENT", ""}});
    company.hire("4", {{"DOCTO_IDENT", "4"}});
    company.add("ACU", {{"EMPLEADO", "77"}, {"TIPO_NOM", "01"}, {"CLASE_NOM", "01"}});
    open("Pau0605");
    EXPECT_EQ(desktop.title(), "Cambiar Codigo por Documento de Identidad");
    EXPECT_TRUE(desktop.hidden("?GLO:ARCH"));
    desktop.press("?Button4");

    // Employee 1 is handled first and takes 77, so 2, who has the same document, finds it in use
    // and keeps his code.
    EXPECT_THAT(query("SELECT EMPLEADO FROM HSL ORDER BY CNSHSL"), Rows({{"77"}, {"2"}}));
    EXPECT_THAT(logged(), ElementsAre("Empleado 2 No Actualizado, Codigo 77 Ya existe",
                                      "Empleado 3 No Actualizado, Codigo Nuevo en Blanco",
                                      "4 Tabla EMP Registro 4 No Actualizado Empleado Igual"));
    // The ACU row stored beforehand under 77 collides with that of employee 1. This does not stop
    // his change, and it is reported through MSAGE, not among the logged lines.
    EXPECT_EQ(published_glo().MSAGE, "Acumulado para el empleado 77 Ya existe");
    EXPECT_FALSE(desktop.is_open());
}

TEST_F(CodeChangeTest, AGlobalChangeGoesOnAfterTheEmployeeThatFailed) {
    for (const char* code : {"1", "2", "3"}) company.hire(code).has("ACU").has("HSL");
    // The second UPDATE of HSL is that of employee 2.
    database.fail_statement("UPDATE HSL", 2);
    open("Pau0605").press("?Button4");
    EXPECT_THAT(halts(), ElementsAre(EndsWith(" HSL  fallo provocado")));
    // The ACU row of employee 2 is back at "2", so his change is undone as a unit, while those of
    // 1 and 3 stand.
    EXPECT_THAT(query("SELECT EMPLEADO FROM ACU ORDER BY CNSACU"), Rows({{"91"}, {"2"}, {"93"}}));
    EXPECT_THAT(employees(), Rows({{"91", "91"}, {"92", "2"}, {"93", "93"}}));
}

TEST_F(CodeChangeTest, TakesTheNewCodesFromAFile) {
    for (const char* code : {"A", "B", "C", "D", "E", "F", "G"}) company.hire(code);
    // For employee A the exact line wins over "a", and the code Z he receives is not looked up
    // again. B has just the line "b", which serves him, and he may take A because its holder has
    // already left it. Text after the second 20 columns is dropped, and lines may end in CR LF, LF
    // or nothing.
    change_by_file(pair("a", "no") + pair("A", "Z", "\n") + pair("Z", "again") +
                   pair("b", pad("A", 20) + "ignored") + pair("C", "D") + pair("D", "C") + "E\n" +
                   pair("G", "G", ""));
    EXPECT_THAT(employees(), Rows({{"9A", "Z"},
                                   {"9B", "A"},
                                   {"9C", "C"},
                                   {"9D", "D"},
                                   {"9E", "E"},
                                   {"9F", "F"},
                                   {"9G", "G"}}));
    // C and D cannot swap, because each finds the other's code still in use. F has no line in the
    // file and is reported at the end.
    EXPECT_THAT(logged(), ElementsAre("Empleado C No Actualizado, Codigo D Ya existe",
                                      "Empleado D No Actualizado, Codigo C Ya existe",
                                      "Empleado E No Actualizado, Codigo Nuevo en Blanco",
                                      "Empleado No Encontrado F Revise  0"));
    // G keeps his code without a logged line, yet he gets a counterpart like A and B, whose codes
    // changed.
    EXPECT_THAT(query("SELECT IDTERCERO FROM PRO ORDER BY 1"), Rows({{"9A"}, {"9B"}, {"9G"}}));
}

TEST_F(CodeChangeTest, AnUnusableFileChangesNothing) {
    company.hire("1");
    const std::string not_loaded = "Archivo ASCII NO CARGADO ";
    const std::string repeated = "Revise Archivo existen Codigos Duplicados ";
    // One old code with two new ones is refused, and so is one new code for two old ones, even
    // though no employee 2 exists.
    change_by_file(pair("1", "7") + pair("1", "8"));
    change_by_file(pair("1", "7") + pair("2", "7"));
    change_by_file("");
    change_by_path("C:\\falta.txt");
    change_by_path("");
    // The first two files give two messages each, the empty file one, the missing file two and the
    // blank path one.
    EXPECT_THAT(messages(), ElementsAre(repeated, not_loaded, repeated, not_loaded, not_loaded,
                                        "Archivo no encontrado C:\\falta.txt", not_loaded,
                                        "Indique nombre y Ubicacion del Archivo"));
    EXPECT_THAT(desktop.focused(), testing::StrCaseEq("?GLO:ARCH"));
    EXPECT_THAT(employees(), Rows({{"91", "1"}}));
    EXPECT_FALSE(log_shown());
}

TEST_F(CodeChangeTest, RefusesWhatIsNoFileAndReadsOnlyTheTwoCodesOfALine) {
    company.hire("1");
    company.hire("2");
    const std::string pipe = home.file("tubo");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // Reading a pipe that nobody writes to would wait forever, and /dev/zero has no end, so these
    // must be refused before they are read.
    for (const std::string& other : {home.path(), pipe, std::string("/dev/zero")}) {
        change_by_path(other);
        EXPECT_THAT(messages(),
                    ElementsAre(EndsWith(", no un archivo"), "Archivo ASCII NO CARGADO "))
            << other;
        desktop.forget();
    }
    EXPECT_THAT(employees(), Rows({{"91", "1"}, {"92", "2"}}));

    // Two million blanks and a word follow the first code. They must be skipped up to the line
    // end, so that the second pair is still read from its own first column.
    change_by_file(pair("1", "7" + std::string(2'000'000, ' ') + "sobra") + pair("2", "8"));
    EXPECT_THAT(employees(), Rows({{"91", "7"}, {"92", "8"}}));
}

TEST_F(CodeChangeTest, RefusesTheCompanysFilesByAnyName) {
    if (test::TestDatabase::server_configured()) GTEST_SKIP() << "a server's company has no file";
    company.hire("1");
    const test::CompanyAliases aliases(database.owner(), home.path(), "");
    // Taken before the attempts, so that the last check can tell that none of them altered the
    // file.
    const std::string bytes = test::bytes_seen_by_another_program(database.owner());
    for (const std::string& alias : aliases.paths) {
        change_by_path(alias);
        EXPECT_THAT(messages(), ElementsAre(EndsWith("solo su base de datos abre"),
                                            "Archivo ASCII NO CARGADO "))
            << alias;
        desktop.forget();
    }
    EXPECT_THAT(employees(), Rows({{"91", "1"}}));
    // Refusing is not enough: the file itself must read the same from outside this process.
    EXPECT_EQ(test::bytes_seen_by_another_program(database.owner()), bytes);
}

}  // namespace
}  // namespace rqau
