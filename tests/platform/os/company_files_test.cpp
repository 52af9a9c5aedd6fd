// The file layer opens no company's database nor its side files, however a user names them.
#include "platform/os/company_files.h"

#include <fmt/core.h>
#include <gmock/gmock.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "platform/os/file.h"
#include "platform/os/file_lock.h"
#include "platform/os/path.h"
#include "platform/os/secret_box.h"
#include "platform/os/settings.h"
#include "support/by_hand.h"
#include "support/other_program.h"
#include "support/process_locks.h"

namespace rqau::os {
namespace {

using namespace testing;

// A company's database open in WAL mode, in the middle of a read, as the menu holds it.
class CompanyFilesTest : public Test {
protected:
    CompanyFilesTest() {
        create_folder(folder_.file("otra"));
        run({"PRAGMA journal_mode = WAL", "CREATE TABLE EMP (EMPLEADO TEXT)",
             "INSERT INTO EMP VALUES ('100')"});
        sqlite3_close(std::exchange(database_, nullptr));
        bytes_ = read_file(company_);  // before it is guarded
        run({"BEGIN", "SELECT COUNT(*) FROM EMP"});
        guard_database(company_);
    }
    ~CompanyFilesTest() override {
        sqlite3_exec(database_, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(database_);
    }

    void run(std::initializer_list<const char*> statements) {
        if (!database_) {
            EXPECT_EQ(sqlite3_open(company_.c_str(), &database_), SQLITE_OK);
        }
        for (const char* statement : statements) {
            EXPECT_EQ(sqlite3_exec(database_, statement, nullptr, nullptr, nullptr), SQLITE_OK);
        }
    }

    // The company's files as the system knows them, without opening them: any write, truncation
    // or replacement shows. And what the process locks of them.
    std::string state() const {
        std::string all;
        for (const char* side : {"", "-wal", "-shm", "-journal"}) {
            const std::string path = company_ + side;
            struct stat status {};
            all += path;
            all += ::stat(path.c_str(), &status) != 0
                       ? " none\n"
                       : fmt::format(" {} {} {}.{} {}.{}\n", status.st_ino, status.st_size,
                                     status.st_mtim.tv_sec, status.st_mtim.tv_nsec,
                                     status.st_ctim.tv_sec, status.st_ctim.tv_nsec);
        }
        return all + read_locks();
    }

    // Byte for byte, once the company's connection has let it go: the test reads it itself,
    // since the file layer refuses it.
    void expect_company_as_it_was() {
        sqlite3_exec(database_, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(std::exchange(database_, nullptr));
        std::ifstream file(company_, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), bytes_);
    }

    static std::string read_locks() {
        std::string held;
        for (const std::string& lock : test::process_locks()) held += lock + "\n";
        return held;
    }

    TemporaryFolder folder_;
    const std::string company_ = folder_.file("empresa-01.db");
    sqlite3* database_ = nullptr;
    std::string bytes_;
};

// Every way of the file layer to open a file that a user named.
const std::pair<const char*, std::function<void(const std::string&)>> kOpenings[] = {
    {"read_file", [](const std::string& path) { (void)read_file(path, 1'000); }},
    {"LineReader", [](const std::string& path) { LineReader(path, 80); }},
    {"FileWriter create",
     [](const std::string& path) { FileWriter(path, FileWriter::Mode::create); }},
    {"FileWriter append",
     [](const std::string& path) { FileWriter(path, FileWriter::Mode::append); }},
    {"FileWriter replace",
     [](const std::string& path) {
         FileWriter file(path, FileWriter::Mode::replace);
         file.write("x");
         file.close();
     }},
    {"write_file", [](const std::string& path) { write_file(path, "x"); }},
    {"FileLock", [](const std::string& path) { FileLock(path, FileLock::IfMissing::beside); }},
};

TEST_F(CompanyFilesTest, EveryOpeningRefusesTheCompanyAndItsSideFilesHoweverNamed) {
    ::link(company_.c_str(), folder_.file("enlace-duro").c_str());
    ::symlink(company_.c_str(), folder_.file("enlace").c_str());
    ::symlink((company_ + "-journal").c_str(), folder_.file("enlace-a-nada").c_str());
    ::symlink(folder_.path().c_str(), folder_.file("otra/carpeta").c_str());
    // Relative names are taken from the working folder, as the system takes them.
    const std::string working = absolute_path(".");
    ASSERT_EQ(::chdir(folder_.file("otra").c_str()), 0);
    const std::string names[] = {
        company_,
        company_ + "-wal",
        company_ + "-shm",
        company_ + "-journal",  // not there: known by its folder and name
        folder_.file("otra/../empresa-01.db"),
        folder_.file("otra/..\\empresa-01.db-wal"),
        folder_.file("enlace"),
        folder_.file("enlace-duro"),
        folder_.file("enlace-a-nada"),
        // A link in the middle of the path, to the folder.
        folder_.file("otra/carpeta/empresa-01.db"),
        folder_.file("otra/carpeta/empresa-01.db-journal"),
        "../empresa-01.db",
        // The system goes up from where the link leads, not from where it stands.
        "carpeta/../" + file_name(folder_.path()) + "/empresa-01.db-shm",
        "carpeta/empresa-01.db-journal",
    };
    const std::string before = state();
    ASSERT_THAT(read_locks(), Not(IsEmpty()));
    for (const auto& [opening, open] : kOpenings) {
        for (const std::string& name : names) {
            try {
                open(name);
                ADD_FAILURE() << opening << " opened " << name;
            } catch (const GuardedFile& refused) {
                EXPECT_THAT(refused.what(), HasSubstr("es un archivo de una empresa"));
            }
            EXPECT_EQ(state(), before) << opening << " " << name;
        }
        // Beside the company, anything else may be read and written.
        EXPECT_NO_THROW({
            write_file(folder_.file("otra/aumentos.txt"), "100\r\n");
            open(folder_.file("otra/aumentos.txt"));
        }) << opening;
    }
    ASSERT_EQ(::chdir(working.c_str()), 0);
    expect_company_as_it_was();
}

TEST_F(CompanyFilesTest, TheSettingsAndTheKeyAreOpenedOnlyByTheirOwnReadersAndWriters) {
    const Settings settings(folder_.file("RQAU.INI"));
    settings.set("General", "Empresa", "01");
    const std::string key = folder_.file("rqau.key");
    const SecretBox box(key);
    ::symlink(key.c_str(), folder_.file("otra/enlace").c_str());
    ::link(settings.path().c_str(), folder_.file("otra/duro").c_str());
    for (const std::string& own : {settings.path(), key, folder_.file("otra/enlace"),
                                   folder_.file("otra/duro"), folder_.file("otra/../rqau.key")}) {
        const std::string before = test::read_by_hand(own);
        for (const auto& [opening, open] : kOpenings) {
            try {
                open(own);
                ADD_FAILURE() << opening << " opened " << own;
            } catch (const GuardedFile& refused) {
                EXPECT_THAT(refused.what(), HasSubstr("es un archivo del propio programa"));
            }
        }
        EXPECT_EQ(test::read_by_hand(own), before);
    }
    settings.set("General", "Empresa", "02");
    EXPECT_EQ(settings.get("General", "Empresa"), "02");
    EXPECT_TRUE(box.open(box.seal("texto")).has_value());
    EXPECT_TRUE(SecretBox(key, SecretBox::Missing::fail).open(box.seal("texto")).has_value());
}

// A second company, in a file of its own that nothing in this process opens, and the register
// that names it once the process has begun: one path a line, as the office's settings name their
// companies.
class RegisteredCompanyTest : public CompanyFilesTest {
protected:
    RegisteredCompanyTest() {
        write_file(register_, "");
        guard_databases_named_in(register_, [this] {
            ++readings_;
            if (fails_) throw Error("leer el registro", register_, EIO);
            return read_lines(register_);  // through the file layer, which checks it again
        });
        test::output_of(fmt::format("sqlite3 '{}' 'CREATE TABLE EMP (EMPLEADO TEXT)'", other_));
        bytes_ = test::read_by_hand(other_);
    }
    // Its reader reads this fixture, which the tests that follow in the process outlive.
    ~RegisteredCompanyTest() override {
        guard_databases_named_in(register_, [] { return std::vector<std::string>(); });
    }

    void expect_refused(const std::string& name, const char* opening,
                        const std::function<void(const std::string&)>& open) {
        try {
            open(name);
            ADD_FAILURE() << opening << " opened " << name;
        } catch (const GuardedFile& refused) {
            EXPECT_THAT(refused.what(), HasSubstr("es un archivo de una empresa")) << name;
        }
    }

    const std::string register_ = folder_.file("registro");
    const std::string other_ = folder_.file("otra/otra.db");
    std::string bytes_;
    int readings_ = 0;
    bool fails_ = false;
};

TEST_F(RegisteredCompanyTest,
       IsRefusedFromTheMomentThatItIsNamedAndTheRegisterIsReadOnlyWhenChanged) {
    EXPECT_EQ(readings_, 1);
    EXPECT_EQ(read_file(other_), bytes_);  // not yet a company, nor open in this process
    EXPECT_EQ(readings_, 1) << "read again unchanged";

    write_file(register_, other_ + "\r\n");
    for (const auto& [opening, open] : kOpenings) {
        for (const std::string& name : {other_, other_ + "-journal", folder_.file("otra.db")}) {
            if (name == folder_.file("otra.db")) {
                ::symlink(other_.c_str(), name.c_str());
            }
            expect_refused(name, opening, open);
        }
    }
    EXPECT_EQ(readings_, 2);
    EXPECT_EQ(test::read_by_hand(other_), bytes_);
    EXPECT_FALSE(file_exists(other_ + "-journal"));

    // Changed where it stands: a third company in place of the second, which stays guarded. A
    // reading that fails is tried again at the next check.
    const std::string third = folder_.file("otra/tercera.db");
    fails_ = true;
    test::write_by_hand(register_, third + "\r\n");
    expect_refused(other_, "read_file", [](const std::string& path) { (void)read_file(path); });
    EXPECT_NO_THROW(write_file(third + "-wal", "x"));
    ::unlink((third + "-wal").c_str());
    fails_ = false;
    expect_refused(third + "-wal", "write_file",
                   [](const std::string& path) { write_file(path, "x"); });
    expect_refused(other_, "read_file", [](const std::string& path) { (void)read_file(path); });
    EXPECT_EQ(readings_, 5);
    expect_company_as_it_was();
}

// Checks on several threads while the register changes: every check that begins after a change
// knows the company that it names, and the register is read once for each change, or twice when it
// changes again while it is read, but not at each check.
TEST_F(RegisteredCompanyTest, IsReadOnlyOnceChangedWhateverTheThreadsThatCheck) {
    constexpr int kChanges = 20;
    std::atomic<int> changes = 0;
    std::atomic<int> checks = 0;
    std::atomic<bool> done = false;
    std::vector<std::jthread> checkers;
    for (int thread = 0; thread < 4; ++thread) {
        checkers.emplace_back([&] {
            while (!done) {
                const int seen = changes;
                ++checks;
                try {
                    write_file(folder_.file(fmt::format("otra/{}.db-wal", seen)), "x");
                    if (seen > 0) ADD_FAILURE() << "wrote beside company " << seen;
                } catch (const GuardedFile&) {
                    if (seen == 0) ADD_FAILURE() << "refused before any company";
                }
            }
        });
    }
    std::string listed;
    for (int change = 1; change <= kChanges; ++change) {
        listed += folder_.file(fmt::format("otra/{}.db", change)) + "\n";
        write_file(register_, listed);
        changes = change;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    done = true;
    checkers.clear();
    EXPECT_LE(readings_, 2 * kChanges + 1);
    EXPECT_GT(checks, 4 * readings_);
}

// A database that another program made, with the log and shared memory that its connection keeps
// beside it; and the company under another name, whose first bytes are not to be read either.
TEST_F(CompanyFilesTest, NoWriterWritesOverAnSqliteDatabaseThatTheProcessDoesNotKnow) {
    const std::string other = folder_.file("otra/ajena.db");
    test::output_of(fmt::format("sqlite3 '{}' 'CREATE TABLE EMP (EMPLEADO TEXT)'", other));
    test::write_by_hand(other + "-wal", "registro");
    test::write_by_hand(other + "-shm", "memoria");
    ::symlink(other.c_str(), folder_.file("otra/enlace.txt").c_str());
    ::link(other.c_str(), folder_.file("otra/duro.txt").c_str());
    ::symlink((other + "-shm").c_str(), folder_.file("otra/memoria.txt").c_str());
    ::link(company_.c_str(), folder_.file("otra/copia.db").c_str());
    test::write_by_hand(folder_.file("otra/copia.db-wal"), "registro");
    const auto files = [&] {
        std::string all = state();
        for (const char* side : {"", "-wal", "-shm", "-journal"}) {
            all += test::read_by_hand(other + side) + "|" + (file_exists(other + side) ? "" : "-");
        }
        return all + test::read_by_hand(folder_.file("otra/copia.db-wal"));
    };
    const std::string before = files();
    const std::string refused[] = {
        other,
        other + "-wal",
        other + "-shm",
        folder_.file("otra/enlace.txt"),
        folder_.file("otra/duro.txt"),
        folder_.file("otra/memoria.txt"),
        folder_.file("otra/../otra/ajena.db"),
        folder_.file("otra/copia.db-wal"),
    };
    // A name that merely ends in .db, a file that only begins like one, and a new file, even one
    // named as a log that the database does not have yet.
    test::write_by_hand(folder_.file("notas.db"), "100\r\n");
    test::write_by_hand(folder_.file("casi.db"), "SQLite format 3");
    const std::string written[] = {folder_.file("notas.db"), folder_.file("casi.db"),
                                   folder_.file("nuevo.db"), other + "-journal"};
    for (const auto& [opening, open] : kOpenings) {
        const std::string_view kind = opening;
        if (kind == "read_file" || kind == "LineReader") continue;
        for (const std::string& name : refused) {
            try {
                open(name);
                ADD_FAILURE() << opening << " opened " << name;
            } catch (const GuardedFile& refusal) {
                EXPECT_THAT(refusal.what(), HasSubstr("base de datos SQLite")) << name;
            }
            EXPECT_EQ(files(), before) << opening << " " << name;
        }
        for (const std::string& name : written) {
            EXPECT_NO_THROW(open(name)) << opening << " " << name;
            ::unlink((other + "-journal").c_str());
        }
    }
    // Reading it drops no lock of this process's.
    EXPECT_EQ(read_file(other), test::read_by_hand(other));
    EXPECT_EQ(files(), before);
    expect_company_as_it_was();
}

TEST_F(CompanyFilesTest, ChoosersAreShownNeitherSideFilesNorTheKey) {
    create_folder(folder_.file("llaves"));
    const SecretBox box(folder_.file("llaves/oficina.key"));
    EXPECT_TRUE(hidden_from_choosers(company_ + "-wal"));
    EXPECT_TRUE(hidden_from_choosers(company_ + "-journal"));
    EXPECT_TRUE(hidden_from_choosers(folder_.file("llaves/oficina.key")));
    EXPECT_FALSE(hidden_from_choosers(company_));
    EXPECT_FALSE(hidden_from_choosers(folder_.file("otra.key")));
}

}  // namespace
}  // namespace rqau::os
