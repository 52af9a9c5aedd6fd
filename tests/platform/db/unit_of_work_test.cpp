/*
 * Runs units of work against a database and compares the rows that survive with those that were
 * committed. Most tests write through the fixture's connection, let a unit end by commit, scope
 * exit or an injected failure, then read the table back. Failures are armed on the shared database
 * object before the step meant to meet them, so the order of arming and writing matters. Further
 * connections, and a process that gets killed, show what others see of an unfinished unit.
 */
#include <csignal>

#include "db_test.h"
#include "support/other_process.h"

namespace rqau::db_test {
namespace {

using UnitOfWorkTest = DbTest;

TEST_F(UnitOfWorkTest, NestsAndRollsBackWhatIsNotCommitted) {
    {
        db::UnitOfWork outer(connection);
        hire("1");
        // Unit "2" ends uncommitted and is undone alone; "3" commits into the outer unit, so
        // another connection still counts 0 rows until the outer one commits.
        for (const char* code : {"2", "3"}) {
            db::UnitOfWork inner(connection);
            hire(code);
            if (*code == '3') inner.commit();
        }
        EXPECT_TRUE(session.in_unit());
        EXPECT_EQ(database.connection().count("SELECT COUNT(*) FROM EMP"), 0);
        outer.commit();
    }
    {
        // An inner commit is only as good as the outer one: "4" goes when the outer unit ends
        // uncommitted.
        db::UnitOfWork outer(connection);
        db::UnitOfWork inner(connection);
        hire("4");
        inner.commit();
    }
    EXPECT_FALSE(session.in_unit());
    EXPECT_EQ(employees(), "1|3");
}

TEST_F(UnitOfWorkTest, AFailedStatementDoesNotSpoilIt) {
    db::UnitOfWork work(connection);
    hire("1");
    EXPECT_FALSE(emp.try_add());
    hire("2");
    // The record now stands on "2": renaming it to the taken "1" fails, renaming it to "3" works,
    // hence "1|3" below.
    emp.EMPLEADO = "1";
    EXPECT_FALSE(emp.try_put());
    emp.EMPLEADO = "3";
    EXPECT_TRUE(emp.try_put());
    error_of([&] { connection.execute("UPDATE EMP SET NADA = 1"); });

    auto& acu = session.table<ACU>();
    acu.add();
    EXPECT_FALSE(acu.try_add()) << "two blank dates are equal";
    EXPECT_EQ(error_of([&] { acu.add(); }).table(), "ACU");
    work.commit();
    EXPECT_EQ(employees(), "1|3");
    EXPECT_EQ(acu.count(), 1);
}

TEST_F(UnitOfWorkTest, IsAllOrNothingWhicheverWriteFails) {
    int failures = 0;
    // Each pass arms the next write to fail: 1, 2 and 3 each abort the unit, and with the fourth
    // armed the unit completes, leaving failures at 3.
    for (;; ++failures) {
        database.fail_write(failures + 1);
        try {
            db::UnitOfWork work(connection);
            hire("1");
            hire("2");
            work.commit();
            break;
        } catch (const db::Error&) {
            EXPECT_TRUE(database.failed());
            // ASSERT leaves the test here, since rows left behind would upset the next pass.
            ASSERT_EQ(employees(), "");
        }
    }
    EXPECT_EQ(failures, 3);
    EXPECT_EQ(employees(), "1|2");
}

TEST_F(UnitOfWorkTest, SyncsOnlyWhatIsNewAndTellsAFailure) {
    session.sync();
    db::UnitOfWork work(connection);
    hire("1");
    work.commit_durably();
    session.sync();
    EXPECT_EQ(database.counts().syncs, 1);
    // Gives the next sync something new to do; with nothing new it would skip the statement that
    // is armed to fail.
    hire("2");
    database.fail_statement("SYNC");
    error_of([&] { session.sync(); });
}

// Were the connection kept after a refused rollback, the unit would stay open in the database, and
// the next commit there would keep its half.
TEST_F(UnitOfWorkTest, ARefusedRollbackLeavesNothingForALaterCommit) {
    {
        database.fail_action(db::Action::rollback, 1);
        db::UnitOfWork work(connection);
        hire("1");
    }
    ASSERT_TRUE(database.failed());
    const int usual = db::set_lock_timeout(50);
    db::Connection other(database.owner());
    db::set_lock_timeout(usual);
    other.execute("INSERT INTO EMP (EMPLEADO) VALUES ('1')");  // neither held nor there

    {
        db::UnitOfWork outer(connection);
        hire("2");
        {
            database.fail_action(db::Action::rollback, 1);
            db::UnitOfWork inner(connection);
            hire("3");
        }
        ASSERT_TRUE(database.failed());
        // Hanging up undid the outer unit too, which is then beyond saving.
        EXPECT_EQ(error_of([&] { hire("4"); }).cause(), Cause::refused);
        error_of([&] { outer.commit(); });
    }
    db::UnitOfWork work(connection);
    hire("5");
    work.commit();
    // "1" came from the other connection and "5" from the last unit; "2" and "3" were undone, and
    // "4" was refused.
    EXPECT_EQ(rows("SELECT EMPLEADO FROM EMP ORDER BY EMPLEADO"), "1|5");
}

TEST_F(UnitOfWorkTest, AKilledProcessLeavesNoneOfIt) {
    const int status = test::status_of(test::in_other_process([&] {
        db::Connection own(database.owner());
        own.execute("INSERT INTO EMP (EMPLEADO) VALUES ('antes')");
        if (!db::is_server(own.owner())) own.execute("PRAGMA cache_size = 5");  // so it spills
        db::UnitOfWork work(own);
        own.execute("DELETE FROM EMP");
        for (int i = 0; i < 2'000; ++i) own.execute("INSERT INTO EMP (EMPLEADO) VALUES (?)", {i});
        // SIGKILL can't be caught, so no destructor runs and the process itself rolls nothing
        // back.
        raise(SIGKILL);
    }));
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(employees(), "antes");
}

TEST_F(UnitOfWorkTest, GivesUpOnALockThatAnotherClientHolds) {
    hire("1");
    db::UnitOfWork holder(database.connection());
    database.connection().execute("UPDATE EMP SET SALARIO = 1");

    const int usual = db::set_lock_timeout(50);
    db::Connection waiter(database.owner());
    // Opened before the usual timeout is restored, so that this connection gets the short wait.
    waiter.open();
    db::set_lock_timeout(usual);
    const auto write = [&] {
        db::UnitOfWork work(waiter);
        waiter.execute("INSERT INTO HSL (EMPLEADO) VALUES ('1')");
        waiter.execute("UPDATE EMP SET SALARIO = 2");
        work.commit();
    };
    EXPECT_EQ(error_of(write).cause(), Cause::locked);
    holder.commit();
    write();
    // A count of 2 would mean that the refused attempt had left its HSL row behind.
    EXPECT_EQ(hsl.count(), 1);
}

}  // namespace
}  // namespace rqau::db_test
