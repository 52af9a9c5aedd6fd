// Databases that cannot be used: each failure says which and why, and shows no password.
#include <cstdlib>

#include "db_test.h"
#include "platform/db/channel.h"
#include "platform/os/file.h"
#include "support/by_hand.h"

namespace rqau::db_test {
namespace {

using testing::Not;

// Uses the embedded database whatever is configured, because these tests change the bytes of its
// file.
class FileFailuresTest : public DbTest {
protected:
    FileFailuresTest() : DbTest(test::TestDatabase::Kind::embedded) {}

    // Replaces bytes in place, so the file keeps its length as long as they lie within it.
    void overwrite(std::size_t at, const std::string& bytes) {
        test::write_by_hand(path, test::read_by_hand(path).replace(at, bytes.size(), bytes));
    }
    // The text of the error must name the file as well as having the right cause.
    void expect_hiring_fails(Cause cause) {
        const db::Error error = error_of([&] { hire("1"); });
        EXPECT_EQ(error.cause(), cause) << error.what();
        EXPECT_THAT(error.what(), HasSubstr(path));
    }

    // For the embedded database the owner is the path of its file. The base class, and with it the
    // database, is built before this member.
    const std::string path = database.owner();
};

// SQLite by default creates a file that is not there, and an empty database would then hide the
// loss.
TEST_F(FileFailuresTest, AMissingFileIsNotCreated) {
    os::remove_file(path);
    expect_hiring_fails(Cause::missing);
    EXPECT_FALSE(os::file_exists(path));
}

TEST_F(FileFailuresTest, AnotherKindOfFileIsLeftAlone) {
    const std::string letter(4096, 'x');
    test::write_by_hand(path, letter);
    expect_hiring_fails(Cause::damaged);
    EXPECT_EQ(test::read_by_hand(path), letter);
}

TEST_F(FileFailuresTest, ADamagedTableIsNotAnEmptyOne) {
    // The first page, with the header and the schema, stays whole. The file still passes for a
    // database, and the damage shows when the table is read.
    overwrite(4096, std::string(8192, '\xFF'));  // EMP and its key
    EXPECT_EQ(error_of([&] { emp.walk(); }).cause(), Cause::damaged);
    expect_hiring_fails(Cause::damaged);
}

TEST_F(FileFailuresTest, AReadOnlyFileCanBeRead) {
    overwrite(18, "\3");  // its format forbids writing; permissions would not stop root
    EXPECT_EQ(employees(), "");
    expect_hiring_fails(Cause::read_only);
}

TEST_F(FileFailuresTest, AFullFileNeverKeepsPartOfAUnit) {
    // SQLite does not go below the present size, so this forbids any growth: rows fit until the
    // existing pages are full.
    connection.execute("PRAGMA max_page_count = 1");
    {
        db::UnitOfWork work(connection);
        const db::Error error = error_of([&] {
            for (int i = 0; i < 10'000; ++i) hire(std::to_string(i));
        });
        EXPECT_EQ(error.cause(), Cause::full);
        EXPECT_THAT(error.what(), HasSubstr(path));
        // SQLite has rolled the unit back by itself; what follows must not commit on its own.
        error_of([&] { hire("x"); });
        error_of([&] { work.commit(); });
    }
    EXPECT_EQ(employees(), "");
}

TEST_F(FileFailuresTest, OpeningAndCreatingNeverAlterAFile) {
    const std::string before = test::read_by_hand(path);
    db::Connection(path).catalog().require(EMP::schema());
    // Creating over an existing database must fail and leave its bytes as they were.
    error_of([&] { db::create_database(path, schemas()); });
    EXPECT_EQ(test::read_by_hand(path), before);
}

TEST_F(FileFailuresTest, TheStockProgramReadsAndWritesIt) {
    hire("1");
    const std::string command = "test \"$(sqlite3 '" + path +
                                "' \"UPDATE EMP SET APELLIDO = 'Zea' WHERE EMPLEADO = '1 '; PRAGMA "
                                "integrity_check\")\" = ok";
    // The status is 0 only if sqlite3 prints just the ok of the integrity check. The update uses
    // '1 ' with a trailing space and must still find the employee hired as 1, which the next line
    // confirms.
    EXPECT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(rows("SELECT APELLIDO FROM EMP"), "Zea");
}

using OpeningTest = DbTest;

// Whichever statement of its opening fails, a connection stays closed and opens whole at its next
// use, settings and all.
TEST_F(OpeningTest, AnyStatementOfItCanFail) {
    hire("1");
    database.reset_counts();
    // One undisturbed opening gives the number of statements to fail in turn; without any, the
    // loop would pass without testing anything.
    db::Connection(database.owner()).open();
    const int openings = database.counts().openings;
    ASSERT_GT(openings, 0) << "the watch sees no opening";
    for (int nth = 1; nth <= openings; ++nth) {
        SCOPED_TRACE(nth);
        db::Connection fresh(database.owner());
        database.fail_action(db::Action::opening, nth);
        EXPECT_THAT(error_of([&] { fresh.open(); }).what(),
                    HasSubstr(test::TestDatabase::kInjected));
        // The same connection opens by itself here. The cache size checked below, -16000, means
        // 16,000 KiB to SQLite and shows that the settings were applied too and not skipped after
        // the failure.
        EXPECT_EQ(fresh.count("SELECT COUNT(*) FROM EMP"), 1);
        if (!db::is_server(fresh.owner())) {
            EXPECT_EQ(fresh.count("PRAGMA cache_size"), -16'000);
        }
    }
}

// A question that could not be asked answers neither yes nor no.
TEST_F(OpeningTest, ARefusedIdentityTellsNoDatabaseFromAnother) {
    // The same database under another text, with a semicolon added or /./ at the start of the
    // path, so comparing the texts is not enough.
    db::Connection alias(db::is_server(database.owner()) ? database.owner() + ";"
                                                         : "/." + database.owner());
    test::TestDatabase other(schemas());
    database.fail_action(db::Action::identity, 1);
    error_of([&] { connection.same_database(alias); });
    other.fail_action(db::Action::identity, 1);
    error_of([&] { connection.same_database(other.connection()); });
    // The failed questions must not be remembered as answers: asked again, they give a yes and a
    // no.
    EXPECT_TRUE(connection.same_database(alias));
    EXPECT_FALSE(connection.same_database(other.connection()));
}

class ServerFailuresTest : public DbTest {
protected:
    void SetUp() override {
        if (!test::TestDatabase::server_configured()) GTEST_SKIP() << "needs scripts/postgres";
    }
};

TEST_F(ServerFailuresTest, SaysWhyItCannotConnect) {
    // The semicolon and the brace have to be quoted in a connection text, and masking must hide
    // the whole password and not stop at either of them.
    const std::string owner = db::with_attribute(database.owner(), "PWD", "se;cre}to");
    const std::pair<std::string, Cause> cases[] = {
        {owner, Cause::denied},
        {db::with_attribute(owner, "Port", "1"), Cause::unreachable},
        {db::with_attribute(database.owner(), "Database", "ninguna"), Cause::missing},
        {"DSN=ninguna;PWD=secreto", Cause::missing}};
    for (const auto& [text, cause] : cases) {
        const db::Error error = error_of([&text = text] { db::Connection(text).open(); });
        EXPECT_EQ(error.cause(), cause) << error.what();
        EXPECT_THAT(error.what(),
                    testing::AllOf(HasSubstr("PWD=****"), Not(testing::ContainsRegex("cre.*to"))));
    }
}

TEST_F(ServerFailuresTest, ALostConnectionUndoesTheUnitAndComesBackAfterIt) {
    hire("1");
    {
        db::UnitOfWork work(connection);
        hire("2");
        const Value process = connection.scalar("SELECT pg_backend_pid()");
        // Another connection ends the server process of this one and waits up to 5,000 ms, so that
        // it is gone before the next statement.
        database.connection().channel().ask("SELECT pg_terminate_backend(" + process.text() +
                                            ", 5000)");
        const db::Error error = error_of([&] { hire("3"); });
        EXPECT_EQ(error.cause(), Cause::unreachable) << error.what();
        // The connection must not come back while the unit is open, or 4 would be stored outside
        // it. After the unit, 5 is stored normally and 2 is gone.
        error_of([&] { hire("4"); });
        error_of([&] { work.commit(); });
    }
    hire("5");
    EXPECT_EQ(employees(), "1|5");
}

// Its rows arrive a thousand at a time.
TEST_F(ServerFailuresTest, ALongResultIsWholeOrFails) {
    const auto read = [&](const std::string& cell) {
        return connection.channel().ask("SELECT " + cell + " FROM generate_series(1, 3000) n");
    };
    // Division by zero at row 1 fails in the first thousand, at row 2500 in the third, when two
    // thousand rows have already arrived.
    const std::string fails_early = "1 / (n - 1)", fails_late = "1 / (n - 2500)";
    for (const std::string& cell : {fails_early, fails_late}) error_of([&] { read(cell); });
    EXPECT_EQ(read("n").size(), 3000);
    hire("1");
    // Counted through another connection, which sees the row only if it was committed.
    EXPECT_EQ(database.connection().count("SELECT COUNT(*) FROM EMP"), 1) << "no unit is left open";
    {
        db::UnitOfWork work(connection);
        hire("2");
        // PostgreSQL refuses further statements in a transaction after an error, so 2 can be
        // committed only if the failed statement was undone by itself.
        error_of([&] { read(fails_early); });
        EXPECT_EQ(read("n").size(), 3000);
        work.commit();
    }
    {
        db::UnitOfWork work(connection);
        hire("3");
        EXPECT_EQ(read("n").size(), 3000);
        error_of([&] { read(fails_late); });  // the driver drops the unit
        error_of([&] { hire("4"); });
        error_of([&] { work.commit(); });
    }
    // The process ends itself at row 2500: the rows received must not pass for a whole result, and
    // the next query must connect again.
    error_of([&] { read("CASE WHEN n = 2500 THEN pg_terminate_backend(pg_backend_pid()) END"); });
    EXPECT_EQ(employees(), "1|2");
}

TEST_F(ServerFailuresTest, AShortWaitEndsWithItsUnit) {
    const auto wait = [&] { return text_of(connection.channel().ask("SHOW lock_timeout")); };
    // The unit asks for a wait of 1,000 ms; once it ends, the connection must be back at ten
    // seconds.
    db::UnitOfWork(connection, 1'000).rollback();
    EXPECT_EQ(wait(), "10s");
}

TEST_F(ServerFailuresTest, AUnitThatTheDriverDropsCannotCommit) {
    for (const char* on_error : {"7.4-0", "7.4-1"}) {  // it spoils, or rolls back, the whole unit
        db::Connection own(db::with_attribute(database.owner(), "Protocol", on_error));
        db::Table<EMP> table(own);
        db::UnitOfWork work(own);
        table.add();
        // The record is unchanged since add(), so its key is a duplicate. That is an ordinary
        // false, but here it costs the whole unit, and commit() must say so.
        EXPECT_FALSE(table.try_add());
        error_of([&] { work.commit(); });
    }
}

TEST(OwnerTest, MasksEveryPassword) {
    // In a braced value }} stands for one brace, so {a;}};b} is a single password. A brace left
    // open masks the rest of the text, and a path that merely contains pwd stays as it is.
    const std::pair<const char*, const char*> cases[] = {
        {"DSN=a;UID=b;PWD=c d;X=1", "DSN=a;UID=b;PWD=****;X=1"},
        {"Password = {a;}};b};pwd=c", "Password =****;pwd=****"},
        {"fallo en DSN=a;Pwd={sin;cerrar", "fallo en DSN=a;Pwd=****"},
        {"/datos/pwd/a=b.db", "/datos/pwd/a=b.db"}};
    for (const auto& [text, masked] : cases) EXPECT_EQ(db::mask_password(text), masked);
}

TEST(OwnerTest, TellsAndEditsConnectionTexts) {
    EXPECT_TRUE(db::is_server("Server=a; driver = {b}"));
    EXPECT_FALSE(db::is_server("/datos/dsn=a.db"));
    // The old attribute goes, whatever its case and place, and the new one is put at the end. Its
    // value x;} is wrapped in braces with its own brace doubled: {x;}}}.
    EXPECT_EQ(db::with_attribute("pwd={a;b};DSN=c;", "PWD", "x;}"), "DSN=c;PWD={x;}}}");
}

}  // namespace
}  // namespace rqau::db_test
