/*
 * Drives the import of salary increases from a text file of fixed columns, both through its window
 * and unattended. One kind of file gives a monthly salary per employee; the other gives subjects,
 * which are gathered into vectors before they are written. Helpers build the lines, open the
 * window and press its button, and the tests then compare the tables, the messages and the log. A
 * bad line costs only itself, and a failing statement leaves its employee as before.
 */
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "module/increases/salary_test.h"
#include "support/company_aliases.h"

namespace rqau {
namespace {

const Date kStart = Date::from(2026, 1, 15);

// The most memory that the process has held so far.
long peak_kilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives this in kilobytes. It is a high-water mark that does not go down, so only the
    // growth between two calls says anything.
    return usage.ru_maxrss;
}

// After the employee come eight digits of date, twelve of monthly salary and twelve of the worker
// variable, the last two of each amount being decimals: 000300000050 is 3,000,000.50.
std::string normal(std::string_view employee, std::string_view rest) {
    return pad(employee, 12) + std::string(rest);
}

std::string subjects(std::string_view employee, std::string_view slots,
                     std::string_view start = "15/01/2026") {
    // The two dates are separated differently, so both forms are read. A slot is 30 wide: four for
    // the concept, ten for the value, one for the mark and a rest that is ignored.
    return pad(employee, 20) + std::string(start) + "30-06-2026H2026" + std::string(slots);
}

class TextFileIncreaseTest : public test::SalaryTest {
protected:
    TextFileIncreaseTest() {
        // The factor of 1.5 lets the tests see whether a new salary row inherits it.
        company.hire("100").with_salary(1'000'000, {}, {{"FACT_PREST", 1.5}});
        company.hire("200").with_salary(2'000'000);
        for (const char* code : {"A", "B", "C"}) company.earning(code);
    }

    // Stops short of the import button, so that a test can still tick options or type another
    // name.
    test::ScriptedDesktop& open_with(const Lines& lines, std::string_view type = "Normal") {
        open("Pau0302").choose("?GLO:TIP_AUMENTO", type).type("?TMT:COD_MOTIVO", "01");
        return desktop.answer_file(write_lines("plano.txt", lines)).press("?LookupFile");
    }
    void import(const Lines& lines, std::string_view type = "Normal") {
        open_with(lines, type).press("?Button4");
    }
    // Each name, typed as the file of both kinds of increase, is refused with a message that ends
    // so, and the run writes nothing.
    void each_is_refused(const std::vector<std::string>& names, const std::string& ending) {
        const auto before = snapshot();
        for (const char* type : {"Normal", "Asignaturas"}) {
            for (const std::string& name : names) {
                open_with({}, type).type("?GLO:PTH_AUM", name).press("?Button4");
                EXPECT_THAT(messages(), ElementsAre(AllOf(StartsWith("No se pudo leer el archivo "),
                                                          EndsWith(ending))))
                    << name;
                // Forgetting the messages lets the next name be checked for exactly one.
                desktop.forget();
            }
        }
        EXPECT_THAT(changes_since(before), IsEmpty());
    }

    test::RowList vectors() {
        return query(
            "SELECT EMPLEADO, CNSEMPH, CONCEPTO, TIPO, VALOR, INDSAL FROM EMPM ORDER BY CNSEMPH, "
            "CONCEPTO");
    }
};

TEST_F(TextFileIncreaseTest, ImportsMonthlySalariesAndTheWorkerVariable) {
    // Both starting values matter: the import clears the state "P", and a variable of zero in the
    // file leaves the 7 alone.
    company.employee("100").with({{"ESTADO", "P"}});
    company.employee("200").with({{"VAR_TRA_03", 7}});
    const Lines file{normal("100", "20260115000300000050000000001250"),
                     normal("200", "20190101000000048000000000000000")};
    open_with(file).tick("?GLO:MNJVARTRAB").type("?GLO:N_VAR_TRAB", "3").press("?Button4");

    // 3,000,000.50 a month is 1,500,000.25 a fortnight. The salary of 2019 becomes the current one
    // as well, unlike a vector with an earlier date.
    EXPECT_THAT(salaries(), Rows({{"100", 1'500'000.25}, {"200", 240}}));
    EXPECT_THAT(query("SELECT ESTADO, VAR_TRA_03, F_ULT_SALAR FROM EMP ORDER BY EMPLEADO"),
                Rows({{"", 12.5, kStart}, {"", 7, Date::from(2019, 1, 1)}}));
    EXPECT_THAT(
        query("SELECT COD_MOTIVO, TPSALARIO, FACT_PREST FROM HSL WHERE F_AUMENTO = '20260115'"),
        Rows({{"01", "N", 1.5}}));
    EXPECT_THAT(messages(), ElementsAre("Proceso Terminado"));
    EXPECT_FALSE(log_shown());
    EXPECT_FALSE(desktop.is_open());

    // Importing the same file again must change nothing, so a run can be repeated.
    const auto before = snapshot();
    import(file);
    EXPECT_THAT(changes_since(before), IsEmpty());
}

TEST_F(TextFileIncreaseTest, EachBadLineIsLoggedAndTheGoodOnesApplied) {
    // Employee 500 belongs to this payroll, whose 0 leaves no way to calculate a salary; 400
    // belongs to one that does not exist.
    company.payroll("02", "01", 0);
    company.hire("300").with_salary(3'000'000);
    company.hire("400").in_payroll("09", "01");
    company.hire("500").in_payroll("02", "01");
    company.hire("600");
    // A short line is read as far as it goes: "3000000" fills the whole-peso columns and means
    // 3,000,000. A blank salary is refused, but one of zeros is a valid 0, as for employee 600.
    // Letters, signs and commas make an amount invalid, and text after the last column is ignored.
    open_with({normal("100", "202601153000000"), "", normal("999", "20260115000300000000"),
               normal("200", "20260230000300000000000000000500"), "200",
               normal("200", "20260115            000000000500"),
               normal("200", "2026011500030O000000000000000500"),
               normal("200", "20260115-00300000000"), normal("200", "2026011500030000000012,5"),
               normal("400", "20260115000300000000"), normal("500", "20260115000300000000"),
               normal("300", "20260115000700000000000000000000 y lo que sobra"),
               normal("600", "20260115000000000000")});
    // 10 is the highest variable allowed; 11 is turned down in another test.
    desktop.tick("?GLO:MNJVARTRAB").type("?GLO:N_VAR_TRAB", "10").press("?Button4");

    EXPECT_THAT(logged(), ElementsAre("Empleado  No existe", "Empleado 999 No existe",
                                      " Errores: Empleado 200 fecha no valida",
                                      " Errores: Empleado 200 fecha no valida",
                                      " Errores: Empleado 200 sin salario Calculado",
                                      " Errores: Empleado 200 valor no valido",
                                      " Errores: Empleado 200 valor no valido",
                                      " Errores: Empleado 200 valor no valido",
                                      "Empleado sin Tipo de Nomina 400",
                                      " Errores: Empleado 500 sin salario Calculado"));
    EXPECT_THAT(salaries(),
                Rows({{"100", 1'500'000}, {"200", 2'000'000}, {"300", 3'500'000}, {"600", 0}}));
    // Some refused lines carry a good variable of 5.00, which must not be written without its
    // salary.
    EXPECT_EQ(count("EMP WHERE VAR_TRA_10 <> 0"), 0);
    EXPECT_THAT(messages(), ElementsAre("Proceso Terminado"));
    EXPECT_TRUE(log_shown());
}

TEST_F(TextFileIncreaseTest, TellsOfAMissingFileAndReadsAReadOnlyOne) {
    open_with({}).type("?GLO:PTH_AUM", "otro.txt").press("?Button4");
    EXPECT_THAT(messages(), ElementsAre("No Existe el Archivo otro.txt"));

    open_with({normal("100", "20260115000300000000")}).forget();
    ASSERT_EQ(chmod(home.file("plano.txt").c_str(), 0444), 0);
    // Permissions do not stop the superuser, so watch how the file is opened too.
    const int watch = inotify_init1(IN_NONBLOCK);
    // The event comes when a file that was opened for writing is closed, even if nothing was
    // written. The watch is added after the test's own writing, which would otherwise set it off.
    ASSERT_GE(inotify_add_watch(watch, home.file("plano.txt").c_str(), IN_CLOSE_WRITE), 0);
    desktop.press("?Button4");
    inotify_event event;
    // The descriptor does not block, so -1 means that no event is waiting; a blocking read would
    // hang here.
    EXPECT_EQ(read(watch, &event, sizeof event), -1) << "it was opened for writing";
    close(watch);
    EXPECT_THAT(salaries(), Rows({{"100", 1'500'000}, {"200", 2'000'000}}));
}

// Reading a company's database, or a side file of it, would drop this process's locks on it.
TEST_F(TextFileIncreaseTest, RefusesTheCompanysFilesByAnyName) {
    if (test::TestDatabase::server_configured()) GTEST_SKIP() << "a server's company has no file";
    const test::CompanyAliases aliases(database.owner(), home.path(), "");
    // Another program reads the bytes, since opening and closing the file here would itself drop
    // the locks that are being protected.
    const std::string bytes = test::bytes_seen_by_another_program(database.owner());
    each_is_refused(aliases.paths, "solo su base de datos abre");
    EXPECT_EQ(test::bytes_seen_by_another_program(database.owner()), bytes);
}

TEST_F(TextFileIncreaseTest, RefusesWhatIsNoFileAndReadsALongLineOnlyAsFarAsItsLayout) {
    const std::string pipe = home.file("tubo");
    // Opening a pipe that nobody writes to would wait for ever and /dev/zero has no end, so both
    // must be refused before they are read.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    each_is_refused({home.path(), pipe, "/dev/zero"}, ", no un archivo");

    // The rest of the first line, 256 MiB of zeros that take no room on the disk, is read past
    // without being held, and the second line is whole.
    constexpr long kZeros = 256L << 20;
    const std::string path = home.file("plano.txt");
    os::write_file(path, normal("100", "20260115000300000000"));
    // The first line has no line end yet, so the zeros added here continue it until the appended
    // "\r\n" closes it.
    std::filesystem::resize_file(path, kZeros);
    os::FileWriter(path, os::FileWriter::Mode::append)
        .write("\r\n" + normal("200", "20260115000500000000") + "\r\n");
    const long held = peak_kilobytes();
    // The window is driven by hand because open_with would write plano.txt anew.
    open("Pau0302").choose("?GLO:TIP_AUMENTO", "Normal").type("?TMT:COD_MOTIVO", "01");
    desktop.answer_file(path).press("?LookupFile").press("?Button4");
    // The limit is a quarter of the zeros, 65,536 kilobytes or 64 MiB, which holding the line
    // would exceed.
    EXPECT_LT(peak_kilobytes() - held, kZeros / 4 / 1024);
    EXPECT_THAT(salaries(), Rows({{"100", 1'500'000}, {"200", 2'500'000}}));
}

TEST_F(TextFileIncreaseTest, ShowsTheFieldsOfItsTypeAndChecksThem) {
    open("Pau0302").tick("?GLO:MNJVARTRAB").type("?GLO:N_VAR_TRAB", "11").press("?Button4");
    EXPECT_EQ(desktop.message_boxes().back().caption,
              "Atencion LA VARIABLE del trabajador Mayor de 10");
    EXPECT_EQ(desktop.text("?GLO:N_VAR_TRAB"), "0");
    desktop.type("?TMT:COD_MOTIVO", "01").type("?GLO:PTH_AUM", "plano.txt").press("?Button4");
    EXPECT_EQ(desktop.message_boxes().back().caption, "Atencion");
    EXPECT_TRUE(desktop.hidden("?GLO:VECTORIZADO"));

    desktop.choose("?GLO:TIP_AUMENTO", "Asignaturas");
    EXPECT_FALSE(desktop.hidden("?GLO:VECTORIZADO"));
    EXPECT_TRUE(desktop.hidden("?GLO:N_VAR_TRAB"));
    // Going to the other type and back clears the tick made at the start.
    EXPECT_FALSE(desktop.choose("?GLO:TIP_AUMENTO", "Normal").ticked("?GLO:MNJVARTRAB"));
}

TEST_F(TextFileIncreaseTest, UnattendedItTracesEveryLine) {
    glo.INPUT = write_lines("plano.txt", {normal("100", "20260115000000048000"),
                                          normal("100", "20260115000000050000")});
    // The type takes 20 columns of the argument, in either case of letters, and the motive
    // follows.
    EXPECT_EQ(run_unattended("Pau0302", pad("normal", 20) + "01"), Outcome::done);

    const std::string who = "100 EMP:F_Ult_Salar 15.01.2026 ";
    // The two hired employees hold salary rows 1 and 2, so the first row imported is 3.
    const std::string found = " EN buscarhsl " + who + "cnshsl$ 3 loc:HSLFACT_PREST 1.5";
    const std::string last = " FINAL EMP " + who + "cnshsl$ 3 LOC:F_ULT_SALAR 15.01.2026";
    EXPECT_THAT(logged(),
                ElementsAre(" EN EMP " + who + "Salario$ en el Plano 480",
                            " EN buscarhsl " + who + "cnshsl$ 0 loc:HSLFACT_PREST 1.5",
                            " DESPUES DE buscarhsl " + who + "cnshsl$ 0 Salario$ 240", found, last,
                            " EN EMP " + who + "Salario$ en el Plano 500", found,
                            " DESPUES DE buscarhsl " + who + "cnshsl$ 3 Salario$ 250", last,
                            "Proceso Terminado Ok"));
    EXPECT_THAT(desktop.titles(), IsEmpty());
}

TEST_F(TextFileIncreaseTest, UnattendedAnUnknownMotiveIsItsOnlyLine) {
    EXPECT_EQ(run_unattended_with("Pau0302", {{"COD_MOTIVO", "99"}, {"GLO:INPUT", "plano.txt"}}),
              Outcome::refused);
    // The file named was not written in this test, yet nothing is said of it: the motive is
    // checked first.
    EXPECT_THAT(log(), ElementsAre("Diligencie Campos de la Pantalla  Atencion"));
}

TEST_F(TextFileIncreaseTest, GathersTheConceptsOfOneVectorWhereverItsLinesStand) {
    import({subjects("200", "A   10.5      S"), subjects("100", "A   1         NB   9"),
            subjects("200", "B   20"), subjects("200", "ZZ  1"), subjects("200", ""),
            subjects("100", "B   1,5"), subjects("100", "C   1", "31/02/2026"),
            subjects("200", "C"), subjects("200", "A   60")},
           "Asignaturas");

    // Numbers follow the order of employees, not of lines, because writing waits until the file
    // has been gathered. Of 100's first line only A counts: "B   9" stands in the ignored rest of
    // the slot. A concept without a value is stored as 0.
    EXPECT_THAT(vectors(), Rows({{"100", "202500000001", "A", "V", 1, "N"},
                                 {"200", "202500000002", "A", "V", 10.5, "S"},
                                 {"200", "202500000002", "B", "V", 20, ""},
                                 {"200", "202500000002", "C", "V", 0, ""}}));
    EXPECT_THAT(query("SELECT CNSEMPH, DESCRIPCION, F_INI, F_FIN FROM EMPH WHERE EMPLEADO = '100'"),
                Rows({{"202500000001", "Aumento Global oimptxt Motivo 01", kStart,
                       Date::from(2026, 6, 30)}}));
    // A vector's salary row holds 1 as its salary and does not inherit the factor of 1.5; the real
    // values are in EMPM.
    EXPECT_THAT(
        query("SELECT TPSALARIO, CNSEMD, FACT_PREST FROM HSL WHERE SALARIO = 1 ORDER BY EMPLEADO"),
        Rows({{"H", "202500000001", 0}, {"H", "202500000002", 0}}));
    EXPECT_THAT(salaries(), Rows({{"100", 1}, {"200", 1}}));
    // The unknown ZZ and the blank line take up places too, so 200's last A is the sixth and is
    // dropped, leaving A at 10.5. Concepts are looked up after gathering, which puts ZZ last in
    // the log.
    EXPECT_THAT(logged(), ElementsAre(" Errores: Empleado 100 valor no valido",
                                      " Errores: Empleado 100 fecha no valida",
                                      " Empleado 200 mas de 5 asignaturas A",
                                      EndsWith(" LEYENDO CPT para  ZZ EN la posicion X# 3")));
}

TEST_F(TextFileIncreaseTest, AWholeVectorTakesOverAPlainRowButNeverAnotherVector) {
    company.employee("100").with_salary(1'200'000, kStart);
    const std::string slots = pad("A   1", 30) + pad("B   2", 30) + "C   3";
    // The second line has the same employee and start as the first, so its 99 must not replace the
    // vector just read.
    open_with(
        {subjects("100", slots), subjects("100", "A   99"), subjects("200", "", "01/01/2019")},
        "Asignaturas");
    desktop.tick("?GLO:VECTORIZADO").press("?Button4");

    EXPECT_THAT(query("SELECT EMPM.CONCEPTO, EMPM.VALOR FROM EMPM, HSL WHERE EMPM.CNSEMPH = "
                      "HSL.CNSEMD ORDER BY EMPM.CONCEPTO"),
                Rows({{"A", 1}, {"B", 2}, {"C", 3}}));
    // The plain row of that date was taken over, not joined by a third.
    EXPECT_EQ(count("HSL WHERE EMPLEADO = '100'"), 2);
    // Employee 200's vector has no subjects, which is logged, but its header is written all the
    // same.
    EXPECT_EQ(count("EMPH"), 2);
    // An earlier vector does not become the current salary.
    EXPECT_THAT(salaries(), Rows({{"100", 1}, {"200", 2'000'000}}));
    EXPECT_THAT(logged(), ElementsAre(StartsWith(" Empleado 200 SIN ASIGNATURAS")));
}

TEST_F(TextFileIncreaseTest, AFailureLeavesThatEmployeeUntouchedAndIsNoSuccess) {
    const struct {
        const char* type;
        const char* statement;
        const char* report;
    } cases[] = {
        {"Normal", "FROM HSL WHERE", " HSL fallo"},
        {"Normal", "INSERT INTO HSL", " hsl fallo"},
        {"Normal", "UPDATE EMP SET", " EMP fallo"},
        {"Asignaturas", "FROM TNM", " TNM fallo"},
        {"Asignaturas", "INSERT INTO EMPH", " ERROR EMPH "},
        {"Asignaturas", "INSERT INTO EMPM",
         " ADD EMPM fallo provocado QEMPM:ANO 2026 EMPH:CNSEMPH 2025"},
    };
    write_lines("Normal", {normal("100", "20260115000300000000")});
    write_lines("Asignaturas", {subjects("100", "A   1"), subjects("100", "B   2")});
    // One snapshot serves all the cases, since each must leave the database as it found it.
    const auto before = snapshot();
    for (const auto& c : cases) {
        // The log grows from run to run, so its length is kept to look only at this case's lines.
        const auto logged = log().size();
        database.fail_statement(c.statement);
        run_unattended_with("Pau0302",
                            {{"TIP_AUMENTO", c.type}, {"COD_MOTIVO", "01"}, {"GLO:INPUT", c.type}});
        Lines lines = log();
        lines.erase(lines.begin(), lines.begin() + static_cast<long>(logged));
        EXPECT_THAT(lines, Contains(HasSubstr(c.report)));
        EXPECT_THAT(lines, Contains(" Errores: Empleado 100 no importado por un error"))
            << c.statement;
        // Some of these statements come after others have written, as the update of EMP does after
        // the new row of HSL. Those earlier writes must be undone with it.
        EXPECT_THAT(changes_since(before), IsEmpty()) << c.statement;
    }
    EXPECT_THAT(log(), Not(Contains("Proceso Terminado Ok")));
}

// The motive's check fails as it is typed: "Confirma " sends the user back to it, and imports once
// it has been accepted again, but the run is no success.
TEST_F(TextFileIncreaseTest, AMotiveWhoseCheckFailedIsNotImportedUntilAcceptedAgain) {
    for (const char* type : {"Normal", "Asignaturas"}) {
        // Taken anew on each pass, because the first one ends with a real import.
        const auto before = snapshot();
        database.fail_statement("FROM TMT");
        import({type == std::string("Normal") ? normal("100", "20260115000300000000")
                                              : subjects("100", "A   1")},
               type);
        EXPECT_THAT(halts(), ElementsAre(HasSubstr(test::TestDatabase::kInjected))) << type;
        EXPECT_EQ(desktop.focused(), "?TMT:COD_MOTIVO") << type;
        EXPECT_THAT(changes_since(before), IsEmpty()) << type;
        EXPECT_THAT(log(), IsEmpty()) << type;

        // Accepting the motive again repeats its check, which now succeeds, and the second press
        // imports.
        desktop.press("?TMT:COD_MOTIVO").press("?Button4");
        EXPECT_THAT(messages(), Not(Contains("Proceso Terminado"))) << type;
        EXPECT_THAT(query("SELECT EMPLEADO, COD_MOTIVO FROM HSL WHERE F_AUMENTO = '20260115'"),
                    Rows({{"100", "01"}}))
            << type;
        desktop.forget();
    }
}

// A motive that is not there is written only if the user leaves the browse without a choice, as
// when the check never failed.
TEST_F(TextFileIncreaseTest, AMotiveWhoseCheckFailedAndIsNotThereOpensTheBrowseOnceAccepted) {
    open("Pau0302").answer_file(write_lines("plano.txt", {normal("100", "20260115000300000000")}));
    desktop.press("?LookupFile");
    // Set just before the motive is typed, so that its check is the statement that fails.
    database.fail_statement("FROM TMT");
    desktop.type("?TMT:COD_MOTIVO", "99").press("?Button4");
    EXPECT_THAT(halts(), ElementsAre(HasSubstr(test::TestDatabase::kInjected)));
    EXPECT_EQ(desktop.title(), "Aumento Salarial desde Archivo Texto");
    EXPECT_EQ(count("HSL WHERE F_AUMENTO = '20260115'"), 0);

    // The repeated check works and finds no motive 99, so the browse opens in place of the import.
    EXPECT_EQ(desktop.press("?TMT:COD_MOTIVO").title(), "Motivos de Aumento");
    desktop.pick("?Browse:1", "01");
    desktop.press("?Button4");
    // The row carries the motive picked in the browse, not the 99 that was typed.
    EXPECT_THAT(query("SELECT EMPLEADO, COD_MOTIVO FROM HSL WHERE F_AUMENTO = '20260115'"),
                Rows({{"100", "01"}}));
}

}  // namespace
}  // namespace rqau
