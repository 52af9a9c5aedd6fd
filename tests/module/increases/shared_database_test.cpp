// A real procedure on a database that is not as our dictionary says, or that goes away under it.
#include "module/increases/salary_test.h"
#include "platform/db/channel.h"
#include "platform/db/watch.h"
#include "support/database_copy.h"

namespace rqau {
namespace {

class SharedDatabaseTest : public test::SalaryTest {
protected:
    // Three employees make the order visible: one handled before the trouble, one during it and
    // one after.
    SharedDatabaseTest() {
        company.hire("100").with_salary(1'000'000);
        company.hire("200").with_salary(2'000'000).has("EMPV");
        company.hire("300").with_salary(3'000'000);
    }

    Outcome raise_ten_percent() {
        return run_unattended_with("Pau0301", {{"AUMENTO", "10"},
                                               {"TP_AUMENTO", "P"},
                                               {"F_D", "2025-03-07"},
                                               {"COD_MOTIVO", "01"},
                                               {"ANTIGUEDAD", "Normal"},
                                               {"GLO:FILTRADO", "EMP.ESTADO <> 'R'"}});
    }
};

// Only the second employee has a row of EMPV.
TEST_F(SharedDatabaseTest, SaysWhichTableOrColumnIsLackingAndRaisesNobody) {
    const struct {
        const char* spoil;
        const char* restore;
        const char* says;
    } cases[] = {
        {"EMPV RENAME TO OTRA", "OTRA RENAME TO EMPV", "No existe la tabla EMPV"},
        {"TNM RENAME TO OTRA", "OTRA RENAME TO TNM", "No existe la tabla TNM"},
        {"EMPV RENAME SALARIO TO X", "EMPV RENAME X TO SALARIO",
         "EMPV no tiene la columna SALARIO"},
        {"HSL RENAME MONEDA TO X", "HSL RENAME X TO MONEDA", "HSL no tiene la columna MONEDA"}};
    // Employee 100 has no row of EMPV, yet must not be raised either when that table is lacking. A
    // fault that concerns one employee therefore has to stop the whole run.
    for (const auto& [spoil, restore, says] : cases) {
        const auto before = snapshot();
        execute(std::string("ALTER TABLE ") + spoil);
        EXPECT_EQ(raise_ten_percent(), Outcome::failed);
        // The schema is put back before the comparison, so that only changed rows could show, and
        // so that the next case starts from a whole database.
        execute(std::string("ALTER TABLE ") + restore);
        EXPECT_THAT(log(), Contains(HasSubstr(says)));
        EXPECT_THAT(changes_since(before), IsEmpty()) << spoil;
    }
}

class LostServerTest : public SharedDatabaseTest {
protected:
    void SetUp() override {
        // Skipping in SetUp keeps the test body from running, so name_ is filled whenever a test
        // uses it.
        if (!test::TestDatabase::server_configured()) GTEST_SKIP() << "needs scripts/postgres";
        name_ = database.connection().channel().ask("SELECT current_database()").all()[0][0].text();
    }

    // Cuts every connection but the test's own, just before the second employee's commit.
    db::Watch cut_at_second_commit(bool for_good) {
        // The lambda outlives this call, so it copies for_good and keeps its own count, which
        // mutable lets it change.
        return {database.owner(), [=, this, commits = 0](db::Action action, auto) mutable {
                    // The count moves only on commits, and the cut happens once: later commits no
                    // longer equal 2.
                    if (action != db::Action::commit || ++commits != 2) return;
                    // New connections must be barred before the old ones are ended, or the run
                    // could reconnect in between.
                    if (for_good) admit("false");
                    database.connection().channel().ask(
                        "SELECT pg_terminate_backend(pid, 5000) FROM pg_stat_activity "
                        "WHERE datname = current_database() AND pid <> pg_backend_pid()");
                }};
    }

    // This goes through a connection of its own to the server. Barring connections does not end
    // those already open, which is why the cut also terminates them.
    void admit(const std::string& whether) {
        db::Connection(test::test_server())
            .execute("ALTER DATABASE " + name_ + " ALLOW_CONNECTIONS " + whether);
    }

    void expect_loss_told_without_password() {
        EXPECT_THAT(log(), Contains(HasSubstr("No hay conexión con el servidor")));
        // Takes "PWD=" and the next eight characters, then drops the label, so even the start of
        // the password in a line is caught. The connection string must contain "PWD=", or substr
        // throws.
        const std::string password = database.owner().substr(database.owner().find("PWD="), 12);
        EXPECT_THAT(log(), Each(Not(HasSubstr(password.substr(4)))));
        // Only the original row may remain: the raise that was cut off leaves nothing behind.
        EXPECT_EQ(count("HSL WHERE EMPLEADO = '200'"), 1);
    }

private:
    std::string name_;
};

TEST_F(LostServerTest, ALostConnectionCostsOnlyTheEmployeeInHand) {
    const db::Watch watch = cut_at_second_commit(false);
    EXPECT_EQ(raise_ten_percent(), Outcome::failed);
    // Employee 300 is raised over a new connection, but the run still reports failure because 200
    // was not.
    EXPECT_THAT(salaries(), Rows({{"100", 1'100'000}, {"200", 2'000'000}, {"300", 3'300'000}}));
    expect_loss_told_without_password();
}

TEST_F(LostServerTest, ARunEndsWhenTheServerStaysAway) {
    const db::Watch watch = cut_at_second_commit(true);
    EXPECT_EQ(raise_ten_percent(), Outcome::failed);
    EXPECT_THAT(salaries(), Rows({{"100", 1'100'000}, {"200", 2'000'000}, {"300", 3'000'000}}));
    expect_loss_told_without_password();
}

}  // namespace
}  // namespace rqau
