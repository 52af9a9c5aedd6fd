// The file layer opens no company's database nor its side files, however a user names them.
#include "platform/os/company_files.h"

#include <fmt/core.h>
#include <gmock/gmock.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <set>
#include <utility>

#include "platform/os/file.h"
#include "platform/os/file_lock.h"
#include "platform/os/path.h"
#include "platform/os/secret_box.h"
#include "platform/os/settings.h"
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

TEST_F(CompanyFilesTest, TheSettingsAndTheKeyAreReadButWrittenOnlyByTheirOwnWriters) {
    const Settings settings(folder_.file("RQAU.INI"));
    settings.set("General", "Empresa", "01");
    const std::string key = folder_.file("rqau.key");
    const SecretBox box(key);
    for (const std::string& own : {settings.path(), key}) {
        const std::string before = read_file(own);
        for (const auto& [opening, open] : kOpenings) {
            if (std::string_view(opening) == "read_file" ||
                std::string_view(opening) == "LineReader") {
                EXPECT_NO_THROW(open(own)) << opening;
                continue;
            }
            EXPECT_THROW(open(own), GuardedFile) << opening << " " << own;
        }
        EXPECT_EQ(read_file(own), before);
    }
    settings.set("General", "Empresa", "02");
    EXPECT_EQ(settings.get("General", "Empresa"), "02");
    EXPECT_TRUE(box.open(box.seal("texto")).has_value());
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
