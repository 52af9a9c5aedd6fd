// An SQLite connection whose locks on the shared memory fail for as long as it stays open, as
// they do once the kernel has refused to release one of them.
#include <sqlite3.h>

#include <cstdio>

#include "db_test.h"
#include "platform/db/connection.h"
#include "platform/db/watch.h"
#include "platform/os/file.h"
#include "support/spoiled_locks.h"

namespace rqau::db_test {
namespace {

// Gives each test a fresh WAL database, reached through a lock layer that can be made to fail. The
// members are built in their order of declaration: path needs folder, and the constructor body
// calls make when layer already stands.
class ReopeningTest : public testing::Test {
protected:
    ReopeningTest() { make(path); }

    // Goes to SQLite directly, so no db::Connection has held the file before the test begins. WAL
    // mode is recorded in the database itself, so later connections use the shared memory whose
    // locks are spoiled.
    static void make(const std::string& at) {
        sqlite3* made = nullptr;
        sqlite3_open(at.c_str(), &made);
        sqlite3_exec(made, "PRAGMA journal_mode = WAL; CREATE TABLE T (N INTEGER)", nullptr,
                     nullptr, nullptr);
        sqlite3_close(made);
    }
    // If the insert throws, commit is never reached, so a failed add must leave no row behind:
    // hence the missing 2 in "1|3|4|5".
    void add(db::Connection& to, int n) {
        db::UnitOfWork unit(to);
        to.execute("INSERT INTO T (N) VALUES (?)", {n});
        unit.commit();
    }
    // As another process would read them.
    static std::string numbers(const std::string& at) {
        db::Connection other(at);
        return text_of(other.query("SELECT N FROM T ORDER BY N"));
    }

    os::TemporaryFolder folder;
    const std::string path = folder.file("empresa.db");
    test::SpoiledLocks layer;
};

TEST_F(ReopeningTest, AConnectionThatCannotGoOnIsOpenedAgainBeforeTheNextUnit) {
    db::Connection connection(path);
    add(connection, 1);
    layer.spoil();
    EXPECT_THAT(error_of([&] { add(connection, 2); }).driver_text(), HasSubstr(path));
    // Counted after the failure, so an equal count at the end shows that no lock was refused once
    // the add of 3 had opened the database again.
    const int refused = layer.refused();
    for (int n = 3; n <= 5; ++n) add(connection, n);
    EXPECT_FALSE(connection.given_up());
    EXPECT_EQ(layer.refused(), refused);
    EXPECT_EQ(numbers(path), "1|3|4|5");
}

TEST_F(ReopeningTest, WhereOpeningAgainIsNotSafeEveryLaterUseFailsAtOnceAndSaysWhy) {
    const std::string elsewhere = folder.file("otra.db");
    make(elsewhere);
    // Each name also names the database file of its case, so the two cases do not share one. The
    // function runs between the lock failure and the next use, which is when opening again is
    // tried.
    const struct {
        const char* name;
        std::function<void(const std::string&)> meanwhile;
        const char* says;
    } cases[] = {
        {"the opening fails too", [&](const std::string&) { layer.spoil(true); },
         "No se pudo abrir de nuevo la base de datos tras un fallo de sus bloqueos"},
        {"another file has its name",
         [&](const std::string& at) { ASSERT_EQ(std::rename(elsewhere.c_str(), at.c_str()), 0); },
         "ya no es la base de datos que estaba abierta"},
    };
    for (const auto& [name, meanwhile, says] : cases) {
        SCOPED_TRACE(name);
        const std::string at = folder.file(std::string(name) + ".db");
        make(at);
        {
            db::Connection connection(at);
            add(connection, 1);
            layer.spoil();
            error_of([&] { add(connection, 2); });
            meanwhile(at);
            EXPECT_THAT(error_of([&] { add(connection, 3); }).driver_text(), HasSubstr(says));
            EXPECT_TRUE(connection.given_up());
            // The locks work from here on, so the errors that follow come from the connection
            // having given up.
            layer.mend();
            const int refused = layer.refused();
            EXPECT_THAT(error_of([&] { add(connection, 4); }).driver_text(), HasSubstr(says));
            EXPECT_THAT(error_of([&] { connection.open(); }).driver_text(), HasSubstr(says));
            EXPECT_EQ(layer.refused(), refused) << "the database was not touched";
        }
    }
    // The rename put another file in the place of the second case's, so the first is the one read
    // here. Its adds of 2, 3 and 4 left nothing.
    EXPECT_EQ(numbers(folder.file(std::string(cases[0].name) + ".db")), "1");
}

TEST_F(ReopeningTest, AConnectionOpenedAgainThatFailsAtOnceIsGivenUp) {
    db::Connection connection(path);
    {
        // Spoils each opening, once its settings are made.
        const db::Watch spoil_when_open(path, [&](db::Action action, std::string_view sql) {
            // Waits for a late step of the opening, so the opening itself succeeds and the first
            // real use meets the bad locks.
            if (action == db::Action::opening && sql.starts_with("PRAGMA cache_size")) {
                layer.spoil();
            }
        });
        error_of([&] { add(connection, 1); });
        EXPECT_FALSE(connection.given_up());
        // The failure that gives it up says why, as each later one does.
        for (int n : {2, 3}) {
            EXPECT_THAT(error_of([&] { add(connection, n); }).driver_text(),
                        HasSubstr("volvió a fallar en sus bloqueos tras abrirla de nuevo"));
            EXPECT_TRUE(connection.given_up());
        }
    }
    // The watch has ended with its block and the locks are mended, so this reading opens normally
    // and finds none of the three numbers.
    layer.mend();
    EXPECT_EQ(numbers(path), "");
}

}  // namespace
}  // namespace rqau::db_test
