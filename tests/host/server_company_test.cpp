// The `rqau` program with a company on the server, as a user of its own whose password has every
// character that a connection text gives a meaning to.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/db/owner.h"
#include "platform/os/account.h"
#include "platform/os/file.h"
#include "program_test.h"
#include "support/database_copy.h"
#include "support/test_database.h"

namespace rqau::test {
namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

// "secreta", the part before the first ";", is what a careless split would leave, and it is also
// the mark that the tests look for in outputs and files. Decoded as in a web address, "%41" would
// turn into "A" and "+" into a space. It has no single quote, which would end the literal in
// CREATE USER.
const std::string kPassword = "secreta; {ñ}=+%41 x";

class ServerCompanyTest : public ProgramTest {
protected:
    void SetUp() override {
        // The skip leaves SetUp at once, but TearDown still runs, so it has to ask whether there
        // is anything to drop.
        if (!TestDatabase::server_configured()) GTEST_SKIP() << "needs scripts/postgres";
        server.execute("CREATE USER " + name + " PASSWORD '" + kPassword + "'");
        server.execute("CREATE DATABASE " + name + " OWNER " + name);
    }
    void TearDown() override {
        if (IsSkipped()) return;
        // `company` is still connected at this point, as members go only after TearDown, and
        // PostgreSQL refuses to drop a database in use unless forced. The user goes second,
        // because it cannot be dropped while it owns the database.
        server.execute("DROP DATABASE " + name + " WITH (FORCE)");
        server.execute("DROP USER " + name);
    }

    // Runs a command that ends in the connection text, typing the password.
    Ended with_password(const std::string& command, const std::string& password = kPassword) {
        // The connection text without any password, so the program has to take it from its
        // standard input.
        std::string owner;
        for (const std::string& attribute : split(db::with_attribute(place, "UID", name), ';')) {
            if (!attribute.starts_with("PWD=")) owner += attribute + ";";
        }
        Ended ended = rqau(command + " '" + owner + "'", password + "\n");
        EXPECT_THAT(ended.output, Not(HasSubstr("secreta")));
        return ended;
    }

    // The process number keeps test programs that run at once apart. The name is all lower case
    // because PostgreSQL folds unquoted names, while the connection text must match exactly.
    const std::string name = "rqau_test_" + std::to_string(getpid()) + "_ana";
    // Order matters: `place` needs `name`, and `company` needs `place`. The database itself
    // appears only in SetUp, so `company` can be used only after it.
    const std::string place = db::with_attribute(test_server(), "Database", name);
    db::Connection server{test_server()};
    db::Connection company{place};
};

TEST_F(ServerCompanyTest, IsCreatedRegisteredAndWorkedOn) {
    // The complaint is about a missing table, so the password has already been accepted.
    EXPECT_THAT(with_password("company add 07 Otra").output, HasSubstr("No existe la tabla EMP"));
    const Ended made = with_password("init --demo --employees 5 --owner");
    ASSERT_EQ(made.code, 0) << made.output;
    // A second `init` on the same database fails, and the five employees of the first are still
    // there.
    EXPECT_EQ(with_password("init --code 08 --owner").code, 1);
    EXPECT_EQ(company.count("SELECT COUNT(*) FROM EMP"), 5);

    const Ended refused = with_password("company add 07 Otra", "secreta");
    EXPECT_EQ(refused.code, 3);
    EXPECT_THAT(refused.output, HasSubstr("Acceso denegado"));
    EXPECT_EQ(with_password("company add 07 Otra").code, 0);
    // From here on the commands get an empty input, so the password has to come from what `company
    // add` kept.
    succeeds("company use 07");
    EXPECT_THAT(succeeds("company"), AllOf(HasSubstr("PWD=****"), Not(HasSubstr("secreta"))));

    // The demo's salary is read before the run, since the raise is checked as this amount plus
    // 1000.
    const double salary = company
                              .scalar(
                                  "SELECT HSL.SALARIO FROM HSL, EMP WHERE HSL.CNSHSL = EMP.CNSHSL "
                                  "AND EMP.EMPLEADO = '100001'")
                              .number();
    company.execute("INSERT INTO TMT (COD_MOTIVO) VALUES ('77')");
    succeeds(
        "run Pau0301 --set AUMENTO=1000 --set TP_AUMENTO=V --set F_D=2027-01-01 --set COD_MOTIVO=77"
        " --set ANTIGUEDAD=Normal --set \"GLO:FILTRADO=EMP.EMPLEADO = '100001'\"");
    EXPECT_THAT(test::query(company, "SELECT EMPLEADO, SALARIO FROM HSL WHERE COD_MOTIVO = '77'"),
                Rows({{"100001", salary + 1000}}));
    for (const char* file : {"/RQAU.INI", "/bitacora.txt"}) {
        EXPECT_THAT(os::read_file(home + file), Not(HasSubstr("secreta")));
    }
    EXPECT_EQ(company.count("SELECT COUNT(*) FROM CIA WHERE OWNER LIKE '%secreta%'"), 0);
}

// With the machine's own driver list, as Debian installs it (with CommLog=1), and with one that
// ODBCSYSINI names and that asks for both of the driver's logs. The driver names its logs after the
// program, the user and the process.
TEST_F(ServerCompanyTest, LeavesNoLogOfTheDriverBehind) {
    ASSERT_TRUE(std::filesystem::exists("/etc/odbcinst.ini"));
    const Ended made = with_password("init --code 08 --owner");
    ASSERT_EQ(made.code, 0) << made.output;
    const std::string drivers = home + "/drivers";
    std::filesystem::create_directory(drivers);
    // The keys vary in spaces and letter case, so the test also covers a list that is not written
    // in the usual form.
    os::write_file(drivers + "/odbcinst.ini",
                   "[PostgreSQL Unicode]\nDriver=psqlodbcw.so\n Debug = 1\ncommlog=1\n");
    for (const std::string& list : {std::string(), "ODBCSYSINI=" + drivers}) {
        SCOPED_TRACE(list);
        // Started directly and not with rqau(), which goes through a shell and would not give the
        // program's own process number, needed below for the name of the log.
        std::vector<std::string> arguments{RQAU_PROGRAM, "--home", home, "company", "use", "08"};
        std::vector<char*> pointers;
        // The pointers are taken once the list is complete, as a vector that grows moves its
        // strings.
        for (std::string& argument : arguments) pointers.push_back(argument.data());
        pointers.push_back(nullptr);
        std::vector<char*> settings;
        // Neither variable is inherited, so the round with an empty `list` really uses the
        // machine's own drivers.
        for (char** setting = environ; *setting; ++setting) {
            const std::string_view text = *setting;
            if (!text.starts_with("ODBCSYSINI=") && !text.starts_with("ODBCINSTINI=")) {
                settings.push_back(*setting);
            }
        }
        // A copy that can be written to, declared here because `settings` keeps a pointer into it
        // until the program is started.
        std::string named = list;
        if (!named.empty()) settings.push_back(named.data());
        settings.push_back(nullptr);
        pid_t program = 0;
        ASSERT_EQ(
            posix_spawn(&program, RQAU_PROGRAM, nullptr, nullptr, pointers.data(), settings.data()),
            0);
        int status = 0;
        ASSERT_EQ(waitpid(program, &status, 0), program);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

        const std::string own = "_rqau_" + os::user_name() + std::to_string(program) + ".log";
        for (const auto& entry : std::filesystem::directory_iterator("/tmp")) {
            EXPECT_THAT(entry.path().filename().string(), Not(HasSubstr(own)));
        }
    }
    // This process has connected too, and what it starts still sees the driver list it was given.
    const char* list = std::getenv("ODBCINSTINI");
    // Such a path means the descriptors of whoever opens it, so a child that inherited it would
    // look among its own.
    EXPECT_THAT(list ? list : "", Not(HasSubstr("/proc/self/fd/")));
}

}  // namespace
}  // namespace rqau::test
