/*
 * Drives the window that purges an employee and checks what is left in the tables, the history
 * file, the messages and the log. A test types a code, sets the options and presses the button,
 * then compares the database with a snapshot. What must survive is hired before the snapshot and
 * the victim often after it, so a complete purge shows as no change. A purge that fails at any
 * step has to leave both the database and the history as they were.
 */
#include "employee_file.h"
#include "suite/framework/history.h"
#include "support/company_aliases.h"

namespace rqau {
namespace {

// An employee in this state is purged without a question; another one brings up "Empleado Activo -
// Continua?" first.
const test::Fields kRetired{{"ESTADO", "R"}};

class PurgeEmployeeTest : public EmployeeFileTest {
protected:
    // Leaves the window open with the code accepted and the button not pressed, so that options
    // can still be set.
    test::ScriptedDesktop& open_on(std::string_view code) {
        return open("Tnau:WinDepEmp").type("?GLO:E_D", code);
    }
    // One prefix for each recorded row, in the order written. It reads HISEMP, so entries under
    // another history name would not appear.
    Lines history() {
        Lines prefixes;
        for (const HistoryEntry& entry : read_history(ctx, "HISEMP"))
            prefixes.push_back(entry.prefix);
        return prefixes;
    }
};

// Employee 101 and the PRO row are in the snapshot and have to survive. Employee 100 comes after
// it, so once he is purged the one difference is the row added to EMPV.
TEST_F(PurgeEmployeeTest, RemovesEveryRowAndRecordsIt) {
    hire_with_everything("101");
    company.add("PRO", {{"IDTERCERO", "9100"}});
    const auto before = snapshot();
    // The second AMA row carries another code in EMPLEADO and must go all the same, so that table
    // is not purged by the code alone.
    hire_with_everything("100").with(kRetired).has("AMA", {{"EMPLEADO", "his other code"}});
    open_on("100").tick("?GLO:HIS").press("?Button4");

    EXPECT_THAT(changes_since(before), ElementsAre(StartsWith("+EMPV")));
    Lines expected = kTables;
    // Two AMA rows were removed, so the table appears twice in a row in the history.
    expected.insert(std::ranges::find(expected, "ama"), "ama");
    // EMP comes last, after the rows that depend on the employee.
    expected.insert(expected.end(), {"ese", "nvs", "emp"});
    EXPECT_EQ(history(), expected);
    const HistoryEntry last = read_history(ctx, "HISEMP").back();
    // The recorded image of the EMP row has a fixed length of 750, whatever the fields hold.
    EXPECT_THAT(last.image, AllOf(SizeIs(750), StartsWith("100"), HasSubstr("Apellido100")));
    EXPECT_EQ(last.action, kLogDeleted);
    EXPECT_EQ(last.user, kUser);
    EXPECT_THAT(messages(), ElementsAre("Depuracion de Empleado Finalizada"));
    EXPECT_EQ(desktop.text("?GLO:E_D"), "");
    EXPECT_FALSE(log_shown());
}

TEST_F(PurgeEmployeeTest, CanKeepTheSelectionProcessAndNoHistory) {
    hire_with_everything("100").with(kRetired);
    // Without this option four tables keep their rows, and as the history was not ticked nothing
    // is recorded either.
    open_on("100").tick("?GLO:DEPURASELEC", false).press("?Button4");
    EXPECT_THAT(tables_holding("100"), ElementsAre("dee", "emv", "eha", "sol"));
    EXPECT_THAT(history(), IsEmpty());
}

// The two codes share their first twelve characters and both documents are blank. A code cut to a
// shorter field, or a match on the empty document, would take the rows of the first employee along
// with the second.
TEST_F(PurgeEmployeeTest, NeitherALongCodeNorABlankDocumentReachesSomebodyElse) {
    const test::Fields undocumented{{"DOCTO_IDENT", ""}, {"ESTADO", "R"}};
    company.hire("123456789012", undocumented)
        .has("ESE")
        .has("NVS")
        .has("AMA")
        .has("SOL")
        .has("EHA");
    // Taken between the two hires: the first must remain whole and the second must vanish.
    const auto before = snapshot();
    company.hire("12345678901234567890", undocumented).has("ACU");
    open_on("12345678901234567890").press("?Button4");
    EXPECT_THAT(changes_since(before), IsEmpty());
}

TEST_F(PurgeEmployeeTest, GoesByTheStoredCodeWhereTheDatabaseIgnoresCase) {
    if (database.server_configured()) GTEST_SKIP();
    for (const char* table : {"EMP", "ACU", "NVN", "HSL"}) database.ignore_case_in(table);
    auto employee = company.hire("AB1", kRetired).has("HSL", {{"EMPLEADO", "ab1"}});
    // The row spelled "ab1" sits between two spelled "AB1", so the result shows whether the purge
    // stops at it or steps over it.
    for (const char* table : {"ACU", "NVN"}) {
        employee.has(table, {{"CONCEPTO", "1"}})
            .has(table, {{"CONCEPTO", "2"}, {"EMPLEADO", "ab1"}})
            .has(table, {{"CONCEPTO", "3"}});
    }
    // The typed spelling finds the employee, and from there on his rows are compared with the
    // stored "AB1".
    open_on("ab1").press("?Button4");

    // A row of another spelling ends ACU, is passed over in NVN, and goes with the rest in HSL.
    EXPECT_THAT(query("SELECT CONCEPTO FROM ACU ORDER BY 1"), Rows({{"2"}, {"3"}}));
    EXPECT_THAT(query("SELECT CONCEPTO FROM NVN"), Rows({{"2"}}));
    EXPECT_EQ(count("EMP") + count("HSL"), 0);
}

// One press can give two messages: after the answer "no" the same press also asks to fill in the
// fields. The code stays in the window, so the next press asks again and purges, and the last one
// finds the code cleared.
TEST_F(PurgeEmployeeTest, AsksForAnActiveEmployeeAndRefusesAnUnknownOne) {
    company.hire("100");
    glo.E_D = "404";
    open("Tnau:WinDepEmp").press("?Button4");
    desktop.type("?GLO:E_D", "100").answer(ui::Answer::no).press("?Button4");
    EXPECT_EQ(count("EMP"), 1);
    desktop.answer(ui::Answer::ok).press("?Button4").press("?Button4");
    EXPECT_EQ(count("EMP"), 0);
    EXPECT_THAT(
        messages(),
        ElementsAre("Empleado no existe 404", "Empleado Activo - Continua?",
                    "Diligencie Campos de la Pantalla", "Empleado Activo - Continua?",
                    "Depuracion de Empleado Finalizada", "Diligencie Campos de la Pantalla"));
}

// The failure strikes while the code is being typed. The first press then returns to the field
// without purging; once the code is accepted again the purge works but stays silent, and with the
// next employee the closing message is back.
TEST_F(PurgeEmployeeTest, AfterALookupRefusedInTheWindowPurgesButSaysNoFinish) {
    company.hire("100", kRetired);
    company.hire("200", kRetired);
    database.fail_statement("SELECT TOP 1 * FROM EMP WHERE EMPLEADO");
    open_on("100");
    ASSERT_THAT(halts(), SizeIs(1));
    // Not before the code has been accepted again.
    EXPECT_EQ(desktop.press("?Button4").focused(), "?GLO:E_D");
    EXPECT_EQ(count("EMP WHERE EMPLEADO = '100'"), 1);
    desktop.press("?GLO:E_D").press("?Button4");
    EXPECT_EQ(count("EMP WHERE EMPLEADO = '100'"), 0);
    EXPECT_THAT(messages(), IsEmpty());

    desktop.type("?GLO:E_D", "200").press("?Button4");
    EXPECT_THAT(messages(), ElementsAre("Depuracion de Empleado Finalizada"));
}

// The window stays open with the code in place after a failure, so the button is simply pressed
// again for each case.
TEST_F(PurgeEmployeeTest, AnyFailureUndoesItAndSaysSo) {
    company.hire("100", kRetired).has("ACU").has("HSL").has("NVS");
    const auto before = snapshot();
    open_on("100").tick("?GLO:HIS");
    const std::pair<std::string, std::string> cases[] = {
        {"DELETE FROM HSL", "HSL"}, {"DELETE FROM EMP", "EMP"}, {"SELECT * FROM NVS", "NVS"}};
    for (const auto& [statement, table] : cases) {
        database.fail_statement(statement);
        desktop.press("?Button4");
        EXPECT_THAT(logged(), ElementsAre("No se pudo depurar " + table +
                                          " del empleado 100 fallo provocado"));
    }
    // Three statements failed but a single halt is expected: the failed reading of NVS halts,
    // while the two failed deletions are just logged.
    EXPECT_THAT(halts(), ElementsAre(EndsWith(" NVS  fallo provocado")));
    EXPECT_THAT(history(), IsEmpty());

    // A folder under the history's name makes writing the history fail after the database work has
    // gone well. It comes after the check above, which still reads that name as a file.
    os::create_folder(home.file("HISEMP.HIS"));
    desktop.press("?Button4");
    EXPECT_THAT(logged(),
                ElementsAre(StartsWith("No se pudo depurar HISEMP.HIS del empleado 100 ")));
    EXPECT_TRUE(log_shown());
    EXPECT_THAT(messages(), IsEmpty());
    EXPECT_THAT(changes_since(before), IsEmpty());
}

// Appending to a company's database, or a side file of it, would drop this process's locks on it.
TEST_F(PurgeEmployeeTest, AHistoryThatLeadsToTheCompanysFilesUndoesThePurge) {
    if (test::TestDatabase::server_configured()) GTEST_SKIP() << "a server's company has no file";
    company.hire("100", kRetired).has("ACU").has("HSL").has("NVS");
    const test::CompanyAliases aliases(database.owner(), home.path(), ".HIS");
    for (const std::string& name : aliases.names) {
        // The variable decides the name of the history, so each alias is tried through it.
        set_variable("HISDEPURAEMP", name);
        // Read as another program would see the file, so that a change made past the database is
        // noticed too.
        const std::string bytes = test::bytes_seen_by_another_program(database.owner());
        const auto before = snapshot();
        open_on("100").tick("?GLO:HIS").press("?Button4");
        EXPECT_THAT(
            logged(),
            ElementsAre(AllOf(StartsWith("No se pudo depurar " + name + ".HIS del empleado 100 "),
                              EndsWith("solo su base de datos abre"))));
        EXPECT_THAT(messages(), IsEmpty());
        EXPECT_THAT(changes_since(before), IsEmpty());
        EXPECT_EQ(test::bytes_seen_by_another_program(database.owner()), bytes);
        // Messages and log lines of one name must not count for the next.
        desktop.forget();
    }
}

TEST_F(PurgeEmployeeTest, TheHistoryNameIsTheVariablesAndStaysInTheDataFolder) {
    company.hire("100", kRetired);
    glo.PATH = "/datos/";
    // The typed name is discarded and the one in force comes back, with folder and extension added
    // beside it.
    open_on("100").tick("?GLO:HIS").type("?GLO:HISTORICO", "OTRO");
    EXPECT_EQ(desktop.text("?GLO:HISTORICO"), "HISEMP");
    EXPECT_EQ(desktop.text("?LOC:HISTORICO"), "/datos/HISEMP.HIS");
    // A separator and a dot each give their message, while an empty name switches the history off
    // and hides its field.
    desktop.type("?GLO:HISTORICO", "a\\b").type("?GLO:HISTORICO", "a.b").type("?GLO:HISTORICO", "");
    EXPECT_FALSE(desktop.ticked("?GLO:HIS"));
    EXPECT_TRUE(desktop.hidden("?GLO:HISTORICO"));

    // A name set through the variable is checked as well, but on pressing the button; it stops the
    // purge and the employee stays.
    set_variable("HISDEPURAEMP", "../fuera");
    desktop.tick("?GLO:HIS").press("?Button4");
    EXPECT_THAT(messages(),
                ElementsAre("No Indique Path ", "No Indique Extension ", "No Indique Path "));
    EXPECT_EQ(count("EMP"), 1);
}

// Both windows have an entry ?GLO:E_D and a ?Button4. After the purge window has been opened and
// closed, the button of the first one must still rename the rows to 200 and not delete them.
TEST_F(PurgeEmployeeTest, OpeningThePurgeNeverTurnsAnOpenCodeChangeIntoOne) {
    company.hire("100").has("ACU");
    open("Pau0603").type("?GLO:E_D", "100").type("?GLO:E_H", "200");
    open("Tnau:WinDepEmp").close();
    desktop.press("?Button4");
    EXPECT_THAT(query("SELECT EMPLEADO FROM ACU"), Rows({{"200"}}));
}

}  // namespace
}  // namespace rqau
