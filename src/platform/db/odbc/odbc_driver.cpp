// The driver for a shared database: SQL Server, or PostgreSQL, through ODBC.
#include <cstdint>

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

// Left to itself, PostgreSQL's driver waits for hours on a network that has gone silent, holds
// each result whole in memory and, as Debian installs it, copies every statement, salaries and
// all, to a file in /tmp.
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
    OdbcDriver(const std::string& text, int lock_timeout_ms)
        : link_(with_sound_defaults(text)), server_(recognise(link_.handle())) {
        ask(server_.settings);
        set_lock_timeout(lock_timeout_ms);
    }

    const Dialect& dialect() const override { return server_.dialect(); }

    std::unique_ptr<Statement> prepare(const std::string& sql,
                                       const std::vector<Type>& result_types) override {
        return std::make_unique<OdbcStatement>(link_.handle(), sql, result_types);
    }

    void set_lock_timeout(int milliseconds) override {
        ask(phrase(server_.lock_timeout, std::to_string(milliseconds)));
    }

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

    Value ask(std::string_view sql) {
        Result rows = OdbcStatement(link_.handle(), std::string(sql)).run({}).rows;
        return rows.next() ? rows.row()[0] : Value();
    }

    Link link_;
    const Server& server_;
};

}  // namespace

std::unique_ptr<Driver> open_odbc(const std::string& connection_text, int lock_timeout_ms) {
    try {
        return std::make_unique<OdbcDriver>(connection_text, lock_timeout_ms);
    } catch (const Error& error) {
        throw Error(error.cause(),
                    error.driver_text() + " (" + mask_password(connection_text) + ")");
    }
}

}  // namespace rqau::db
