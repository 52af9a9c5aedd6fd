/*
 * Runs the program with the arguments a user would type, and checks its exit code, what it prints
 * and what it leaves in the companies' databases, the settings and the folder. The codes are kept
 * apart throughout: 2 for arguments that make no sense, 3 for a request refused as things stand, 1
 * for work that failed. Most tests start with init, since the other commands need a company, and
 * after a refusal they look again at the data or the list of companies to see that nothing moved.
 */
#include <cstdlib>

#include "platform/os/settings.h"
#include "program_test.h"

namespace rqau::test {
namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

// Adds nothing to ProgramTest but a suite name of its own for these tests.
class CommandLineTest : public ProgramTest {};

TEST_F(CommandLineTest, InitDemoMakesTwoCompaniesThatKnowEachOther) {
    succeeds("init --demo --employees 12");
    EXPECT_THAT(query("01", "SELECT COUNT(*) FROM EMP"), Rows({{12}}));
    for (const char* code : {"01", "02"}) {
        EXPECT_THAT(query(code, "SELECT CODIGO FROM CIA"), Rows({{"01"}, {"02"}}));
        // The companies list each other, but no path ending in .db can be read in the table as it
        // stands.
        EXPECT_THAT(query(code, "SELECT COUNT(*) FROM CIA WHERE OWNER LIKE '%.db'"), Rows({{0}}));
    }
    // The asterisk marks the company in use: init leaves 01 so, and "company use" moves the mark.
    EXPECT_THAT(succeeds("company"), AllOf(HasSubstr("* 01"), HasSubstr("  02")));
    succeeds("company use 02");
    EXPECT_THAT(succeeds("company"), AllOf(HasSubstr("  01"), HasSubstr("* 02")));
}

TEST_F(CommandLineTest, InitNeverOverwritesACompanyNorAnyFile) {
    succeeds("init --code 02 --name 'Ya Existe'");
    // A row that a new company would not hold: if 02 were made again, the 7 would be gone.
    db::Connection(file_of("02")).execute("INSERT INTO CNS (MODULO_, CONSECUTIVO) VALUES ('X', 7)");
    // Not a database at all, and registered nowhere: init must spare any file that stands at its
    // path, not only a company's.
    os::write_file(file_of("03"), "ajeno");

    // Refused as they stand: nothing was run, and nothing failed.
    for (const char* command : {"init --code 02", "init --demo", "init --code 03",
                                "init --code 05 --owner 'DSN=ninguna;UID=ana'"}) {
        EXPECT_EQ(rqau(command).code, 3) << command;
    }
    EXPECT_THAT(query("02", "SELECT CONSECUTIVO FROM CNS WHERE MODULO_ = 'X'"), Rows({{7}}));
    EXPECT_EQ(os::read_file(file_of("03")), "ajeno");
    // The demo needs both 01 and 02. Since 02 is taken, it must be refused before 01 is made, not
    // halfway.
    EXPECT_FALSE(os::file_exists(file_of("01")));
    // The output ends in a line break, so split gives an empty last piece: exactly one company is
    // listed, under its first name.
    EXPECT_THAT(split(succeeds("company"), '\n'), testing::ElementsAre(HasSubstr("Ya Existe"), ""));
}

// Nothing to work on: refused before anything is done, whether no company was ever made or the one
// in use is no longer registered.
TEST_F(CommandLineTest, TheMenuAndARunAreRefusedWithoutACompanyInUse) {
    // The empty string is the program without arguments, which opens the menu.
    const char* const commands[] = {"", "run Pau0301"};
    for (const char* command : commands) {
        const Ended ended = rqau(command);
        EXPECT_EQ(ended.code, 3) << command;
        EXPECT_THAT(ended.output, HasSubstr("rqau init")) << command;
    }
    // Even the home folder is not created by a refusal.
    EXPECT_FALSE(os::folder_exists(home));

    succeeds("init");
    // Written straight into the settings, because "company use 09" would itself be refused.
    os::Settings(home + "/RQAU.INI").set("General", "Empresa", "09");
    for (const char* command : commands) {
        const Ended ended = rqau(command);
        EXPECT_EQ(ended.code, 3) << command;
        EXPECT_THAT(ended.output, HasSubstr("No existe la empresa 09")) << command;
    }
    EXPECT_FALSE(os::file_exists(home + "/bitacora.txt"));
}

// The settings that it could not write, or a stored connection that it could not read, leave the
// company in use as it was.
TEST_F(CommandLineTest, CompanyUseFailsWhenItCannotWriteTheSettingsOrReadTheConnection) {
    if (std::system("strace -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "needs strace";
    succeeds("init --demo --employees 3");
    // Kept so that each case can put the good key back before the list is read.
    const std::string key = os::read_file(home + "/rqau.key");
    // Each case breaks one thing only. The first keeps the good key and makes every rename fail
    // with EIO, with leak detection off because LeakSanitizer does not work under strace. The
    // second runs without strace, on a key of the right length but the wrong content.
    const struct {
        const char* fault;
        std::string environment;
        std::string key;
    } cases[] = {
        // The settings are written to a draft that is renamed over them.
        {"settings",
         "ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:detect_leaks=0\" strace -f -qq -o /dev/null "
         "-e inject=rename,renameat,renameat2:error=EIO",
         key},
        {"key", "", std::string(key.size(), 'x')},
    };
    for (const auto& [fault, faulty_environment, faulty_key] : cases) {
        os::write_file(home + "/rqau.key", faulty_key);
        environment = faulty_environment;
        EXPECT_EQ(rqau("company use 02").code, 1) << fault;
        // Both faults are undone before the check that follows; otherwise "company" would run
        // under them too, and could fail for a reason that is not being tested.
        environment.clear();
        os::write_file(home + "/rqau.key", key);
        EXPECT_THAT(succeeds("company"), AllOf(HasSubstr("* 01"), HasSubstr("  02"))) << fault;
    }
}

TEST_F(CommandLineTest, AddsOnlyACompanyThatCanBeReached) {
    succeeds("init");
    const std::string other = folder.file("otra.db");
    const Ended missing = rqau("company add 07 Otra " + other);
    EXPECT_EQ(missing.code, 3);
    EXPECT_THAT(missing.output, HasSubstr("otra.db"));
    // SQLite can create a file that it is asked to open, so a refusal must also leave none behind.
    EXPECT_FALSE(os::file_exists(other));
    const std::string stranger = folder.file("ajena.db");
    os::write_file(stranger, "");  // an empty database, with no payroll in it
    EXPECT_EQ(rqau("company add 07 Otra " + stranger).code, 3);

    // The same path that was refused above is accepted once a copy of a real company stands there.
    os::write_file(other, os::read_file(file_of("01")));
    succeeds("company add 07 Otra " + other);
    EXPECT_THAT(query("01", "SELECT CODIGO FROM CIA"), Rows({{"01"}, {"07"}}));
    EXPECT_THAT(succeeds("company"), HasSubstr(other));
    // The path is shown to the user on request, yet does not stand in plain text in the settings.
    EXPECT_THAT(os::read_file(home + "/RQAU.INI"), Not(HasSubstr("otra.db")));
}

TEST_F(CommandLineTest, NeverTakesAPasswordFromItsArgumentsNorShowsOne) {
    succeeds("init");
    const struct {
        const char* command;
        int code;
    } cases[] = {{"company add 07 Otra 'DSN=ninguna;UID=ana;PWD=secreta'", 2},
                 {"company add 07 Otra 'DSN=ninguna;UID=ana'", 3},
                 {"company add 07 Otra DSN=ninguna PWD=secreta", 2}};
    // A password among the arguments ends in 2, whether inside the connection or as a loose word
    // after it. Without one the arguments pass, and the command ends in 3 instead. In no case may
    // the word come back in the output.
    for (const auto& [command, code] : cases) {
        const Ended ended = rqau(command, "secreta\n");
        EXPECT_EQ(ended.code, code) << command;
        EXPECT_THAT(ended.output, Not(HasSubstr("secreta"))) << command;
    }
    EXPECT_THAT(succeeds("company"), Not(HasSubstr("Otra")));
}

TEST_F(CommandLineTest, SaysWhatIsWrongAndWhatToDo) {
    succeeds("init");

    // The cases share one home and run in order, so none may change it. The first, without
    // arguments, ends in 1 and points to "rqau run", where the same command without a company in
    // use ends in 3. The help alone ends in 0.
    const struct {
        const char* arguments;
        int code;
        const char* says;
    } cases[] = {
        {"", 1, "rqau run"},
        {"inicia", 2, "No se entiende «inicia»"},
        {"init --employees 5", 2, "--demo"},
        {"init --demo --employees muchos", 2, "no es válido"},
        {"init --code ../x", 2, "dígitos o letras"},
        {"init --code 123", 2, "dígitos o letras"},
        {"company add 1a Otra otra.db", 2, "dígitos o letras"},
        {"company use 09", 2, "No existe la empresa 09"},
        {"run", 2, "Falta el procedimiento"},
        {"run Ninguno", 2, "no es un procedimiento desatendido"},
        {"run Rqaum:TreeApp", 2, "no es un procedimiento desatendido"},
        {"run --help", 0, "--set NOMBRE=VALOR"},
    };
    for (const auto& [arguments, code, says] : cases) {
        const Ended ended = rqau(arguments);
        EXPECT_EQ(ended.code, code) << arguments;
        EXPECT_THAT(ended.output, HasSubstr(says)) << arguments;
    }
}

}  // namespace
}  // namespace rqau::test
