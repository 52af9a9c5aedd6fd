// The driver for a shared database: SQL Server, or PostgreSQL, through ODBC.
#include <odbcinst.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>

#include "platform/db/odbc/odbc_statement.h"
#include "platform/db/owner.h"

namespace rqau::db {
namespace {

using odbc::Handle;
using odbc::OdbcStatement;

constexpr std::uintptr_t kLoginSeconds = 10;

struct Server {
    std::string_view product;  // as its driver names it
    const Dialect& (*dialect)();
    std::string_view settings;
    std::string_view lock_timeout;
    // Fails, or answers 0, unless a transaction is open and can still commit.
    std::string_view transaction_probe;
    std::string_view identity;
};

constexpr Server kServers[] = {
    {.product = "Microsoft SQL Server",
     .dialect = sql_server_dialect,
     // Whatever the server's or the data source's defaults: rows are counted, a COMMIT commits,
     // a failed statement is undone alone, and a value that is too long is not cut.
     .settings = "SET NOCOUNT OFF; SET IMPLICIT_TRANSACTIONS OFF; SET XACT_ABORT OFF; "
                 "SET ANSI_WARNINGS ON; SET CONCAT_NULL_YIELDS_NULL ON; SET DATEFORMAT ymd",
     .lock_timeout = "SET LOCK_TIMEOUT {}",
     .transaction_probe = "SELECT CASE XACT_STATE() WHEN 1 THEN @@TRANCOUNT ELSE 0 END",
     .identity = "SELECT CAST(SERVERPROPERTY('ServerName') AS varchar(128)) + ' ' + DB_NAME()"},
    {.product = "PostgreSQL",
     .dialect = postgres_dialect,
     .settings = "SET jit = off; SET cursor_tuple_fraction = 1",
     .lock_timeout = "SET lock_timeout = {}",
     .transaction_probe = "SAVEPOINT probe; RELEASE probe",
     .identity = "SELECT concat_ws(' ', extract(epoch FROM pg_postmaster_start_time()), "
                 "current_database(), current_schema())"},
};

// Left to itself, PostgreSQL's driver waits for hours on a network that has gone silent, and holds
// each result whole in memory. CommLog=0 keeps the statements, salaries and all, out of its log
// while connected; read_drivers_without_logs keeps it from making a log at all.
std::string with_sound_defaults(std::string text) {
    const std::string words = upper(mask_password(text));
    if (!contains(words, "POSTGRES")) return text;
    for (const auto& [name, value] : {std::pair{"KEEPALIVETIME", "30"},
                                      {"KEEPALIVEINTERVAL", "3"},
                                      {"USEDECLAREFETCH", "1"},
                                      {"FETCH", "1000"},
                                      {"COMMLOG", "0"}}) {
        if (!contains(words, name)) text = with_attribute(text, name, value);
    }
    return text;
}

// The driver list as it is, but with every CommLog and Debug at 0.
std::string without_driver_logs(std::istream& list) {
    std::string text;
    for (std::string line; std::getline(list, line);) {
        const std::size_t start = line.find_first_not_of(" \t");
        const std::size_t equals = line.find('=');
        if (start != std::string::npos && equals != std::string::npos && start < equals) {
            const std::string key =
                line.substr(start, line.find_last_not_of(" \t", equals - 1) + 1 - start);
            if (upper(key) == "COMMLOG" || upper(key) == "DEBUG") line = key + "=0";
        }
        text += line + "\n";
    }
    return text;
}

// As Debian registers it, PostgreSQL's driver has CommLog=1, and it then leaves in /tmp, readable
// by anyone, a log of each process that connects. The driver reads that setting from its own
// section of the driver list when it is loaded, whichever section or library the connection text
// names. A CommLog=0 in the connection text holds only while connected: the driver goes back to
// the list's setting before it logs the disconnection, and so creates the file all the same.
//
// So the driver reads the list, through the driver manager's library of settings, from a copy in
// memory that has every CommLog and Debug at 0. That library looks for the list in a folder and
// under a name, which it keeps once it has read them; the name given here climbs from the folder
// to the root and goes down to the copy in /proc/self/fd. Then the environment is put back, so
// that the programs this one starts see the real list. The driver manager itself still reads the
// real one, and a connection text or a data source that sets CommLog or Debug is obeyed while
// connected.
void read_drivers_without_logs() {
    const auto setting = [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    // /etc is where Debian's driver manager looks when nothing says otherwise.
    const std::string folder = setting("ODBCSYSINI").value_or("/etc");
    const std::optional<std::string> name = setting("ODBCINSTINI");
    std::ifstream list(folder + "/" + name.value_or("odbcinst.ini"));
    std::error_code error;
    const std::filesystem::path real = std::filesystem::canonical(folder, error);
    if (!list || error) return;
    const std::string copy = without_driver_logs(list);
    const int file = memfd_create("odbcinst.ini", MFD_CLOEXEC);
    if (file < 0) return;
    for (std::size_t written = 0; written < copy.size();) {
        const ssize_t count = ::write(file, copy.data() + written, copy.size() - written);
        if (count <= 0) {
            ::close(file);
            return;
        }
        written += static_cast<std::size_t>(count);
    }
    std::string climb;
    for (const auto& part : real.relative_path()) {
        if (!part.empty()) climb += "../";
    }
    ::setenv("ODBCINSTINI", (climb + "proc/self/fd/" + std::to_string(file)).c_str(), 1);
    char value[8];
    SQLGetPrivateProfileString("ODBC", "Trace", "", value, sizeof value, "odbcinst.ini");
    if (name) {
        ::setenv("ODBCINSTINI", name->c_str(), 1);
    } else {
        ::unsetenv("ODBCINSTINI");
    }
}

// Connected for as long as it lives.
class Link {
public:
    explicit Link(const std::string& text) {
        connection_.check(SQLSetConnectAttr(connection_, SQL_ATTR_LOGIN_TIMEOUT,
                                            reinterpret_cast<SQLPOINTER>(kLoginSeconds), 0));
        connection_.check(SQLDriverConnect(connection_, nullptr, odbc::characters(text), SQL_NTS,
                                           nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT));
    }
    ~Link() { SQLDisconnect(connection_); }

    const Handle& handle() const { return connection_; }

private:
    struct Environment : Handle {
        Environment() : Handle(SQL_HANDLE_ENV) {
            check(SQLSetEnvAttr(*this, SQL_ATTR_ODBC_VERSION,
                                reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0));
        }
    };
    Environment environment_;
    Handle connection_{SQL_HANDLE_DBC, &environment_};
};

// Units of work are begun and ended by statements, so ODBC's autocommit stays on. Both servers then
// undo a failed statement alone: PostgreSQL because its driver sets a savepoint before each.
class OdbcDriver final : public Driver {
public:
    OdbcDriver(const std::string& text, int lock_timeout_ms, const Opening& opening)
        : link_(with_sound_defaults(text)), server_(recognise(link_.handle())) {
        opening(server_.settings);
        ask(server_.settings);
        opening(lock_timeout_phrase(lock_timeout_ms));
        set_lock_timeout(lock_timeout_ms);
    }

    const Dialect& dialect() const override { return server_.dialect(); }

    std::unique_ptr<Statement> prepare(const std::string& sql,
                                       const std::vector<Type>& result_types) override {
        return std::make_unique<OdbcStatement>(link_.handle(), sql, result_types);
    }

    void set_lock_timeout(int milliseconds) override { ask(lock_timeout_phrase(milliseconds)); }

    bool in_transaction() override {
        try {
            return ask(server_.transaction_probe) != Value(0);
        } catch (const Error&) {
            return false;
        }
    }

    std::string identity() override { return ask(server_.identity).text(); }

private:
    static const Server& recognise(const Handle& connection) {
        char product[128] = {};
        connection.check(SQLGetInfo(connection, SQL_DBMS_NAME, product, sizeof product, nullptr));
        for (const Server& server : kServers) {
            if (server.product == product) return server;
        }
        throw Error(Cause::refused,
                    std::string("El servidor debe ser SQL Server o PostgreSQL, y es ") + product);
    }

    std::string lock_timeout_phrase(int milliseconds) const {
        return phrase(server_.lock_timeout, std::to_string(milliseconds));
    }

    Value ask(std::string_view sql) {
        Result rows = OdbcStatement(link_.handle(), std::string(sql)).run({}).rows;
        return rows.next() ? rows.row()[0] : Value();
    }

    Link link_;
    const Server& server_;
};

}  // namespace

void prepare_odbc_drivers() {
    static std::once_flag drivers_read;
    std::call_once(drivers_read, read_drivers_without_logs);
}

std::unique_ptr<Driver> open_odbc(const std::string& connection_text, int lock_timeout_ms,
                                  const Opening& opening) {
    prepare_odbc_drivers();
    try {
        opening("CONNECT");
        return std::make_unique<OdbcDriver>(connection_text, lock_timeout_ms, opening);
    } catch (const Error& error) {
        throw Error(error.cause(),
                    error.driver_text() + " (" + mask_password(connection_text) + ")");
    }
}

}  // namespace rqau::db
