/*
 * Hands out databases that already hold their tables, copying a template wherever it can instead
 * of creating the tables again. A template is named by a hash of the table definitions, so a
 * changed definition leads to another template. SQLite templates are files in the test program's
 * folder and PostgreSQL ones are databases on the server; on any other server the tables are
 * created afresh. A template is built under a unique name and renamed once it is complete, so that
 * nobody copies a half-made one.
 */
#include "support/database_copy.h"

#include <fmt/core.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>

#include "platform/db/channel.h"
#include "platform/db/connection.h"
#include "platform/db/owner.h"
#include "platform/os/file.h"

namespace rqau::test {
namespace {

namespace fs = std::filesystem;

std::string template_name(const db::Dialect& dialect, const db::Schemas& tables) {
    std::string definition;
    for (const db::Schema* table : tables) definition += join(dialect.definition(*table), ";");
    return fmt::format("rqau_template_{:x}", std::hash<std::string>()(definition));
}

// The process id keeps parallel processes apart and the counter keeps the calls within one apart:
// process 812 gets rqau_test_812_1, then rqau_test_812_2.
std::string unique_name() {
    static std::atomic<int> made = 0;
    return fmt::format("rqau_test_{}_{}", getpid(), ++made);
}

class FileCopy final : public DatabaseCopy {
public:
    explicit FileCopy(const fs::path& model) {
        owner_ = folder_.file("company.db");
        fs::copy_file(model, owner_);
    }

private:
    os::TemporaryFolder folder_;
};

class ServerCopy final : public DatabaseCopy {
public:
    explicit ServerCopy(const db::Schemas& tables) {
        owner_ = owner_of(name_);
        if (is_postgres()) {
            server_.execute("CREATE DATABASE " + name_ + " STRATEGY FILE_COPY TEMPLATE " +
                            postgres_template(tables));
        } else {
            server_.execute("CREATE DATABASE " + name_);
            db::create_database(owner_, tables);
        }
    }

    ~ServerCopy() override {
        // An exception that left a destructor would end the test program, so a failed drop is
        // reported by name instead.
        try {
            server_.execute("DROP DATABASE " + name_ + (is_postgres() ? " WITH (FORCE)" : ""));
        } catch (const db::Error& error) {
            fmt::print(stderr, "{} is left on the server: {}\n", name_, error.what());
        }
    }

private:
    static std::string owner_of(const std::string& database) {
        return db::with_attribute(test_server(), "Database", database);
    }

    bool is_postgres() { return server_.channel().dialect().phrases() != nullptr; }

    std::string postgres_template(const db::Schemas& tables) {
        db::Channel& channel = server_.channel();
        std::string model = template_name(channel.dialect(), tables);
        const auto exists = [&] {
            return !channel.ask("SELECT 1 FROM pg_database WHERE datname = ?", {model}).empty();
        };
        if (exists()) return model;
        channel.ask("SET lock_timeout = 0");
        channel.ask("SELECT pg_advisory_lock(1)");  // so that one process makes it
        // Asked again under the lock, as another process may have made the template during the
        // wait.
        if (!exists()) {
            server_.execute("CREATE DATABASE " + name_);
            db::create_database(owner_, tables);
            // The rename frees name_ again, and the constructor then creates the copy itself under
            // it.
            server_.execute("ALTER DATABASE " + name_ + " RENAME TO " + model);
        }
        channel.ask("SELECT pg_advisory_unlock(1)");
        return model;
    }

    std::string name_ = unique_name();
    db::Connection server_{test_server()};
};

}  // namespace

std::string test_server() {
    const char* text = std::getenv("RQAU_TEST_SERVER");
    return text ? text : "";
}

std::unique_ptr<DatabaseCopy> copy_in_file(const db::Schemas& tables) {
    // Beside the test programs, so that it goes with the build folder.
    const fs::path folder = fs::read_symlink("/proc/self/exe").parent_path();
    const fs::path model = folder / (template_name(db::sqlite_dialect(), tables) + ".db");
    if (!fs::exists(model)) {
        const fs::path draft = folder / unique_name();
        db::create_database(draft, tables);
        // Two processes may both get here; the later rename replaces the first model with an equal
        // one.
        fs::rename(draft, model);
    }
    return std::make_unique<FileCopy>(model);
}

std::unique_ptr<DatabaseCopy> copy_of_file(const std::string& model) {
    return std::make_unique<FileCopy>(model);
}

std::unique_ptr<DatabaseCopy> copy_on_server(const db::Schemas& tables) {
    return std::make_unique<ServerCopy>(tables);
}

}  // namespace rqau::test
