// What a kind of database must provide. Drivers take SQL of their own dialect and throw Error.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/dialect.h"
#include "platform/db/result.h"

namespace rqau::db {

struct Outcome {
    Result rows;
    int affected = 0;
    // After an INSERT, the new row's number, from a driver that knows it without being asked.
    std::int64_t generated = 0;
};

class Statement {
public:
    virtual ~Statement() = default;
    // Runs to the end: no cursor stays open. Fixed-width text comes without its padding.
    virtual Outcome run(const Values& parameters) = 0;
};

class Driver {
public:
    virtual ~Driver() = default;

    virtual const Dialect& dialect() const = 0;
    // `result_types` is what is known of the result's columns, for a database that forgets the
    // type of an expression. The statement must not outlive the driver.
    virtual std::unique_ptr<Statement> prepare(const std::string& sql,
                                               const std::vector<Type>& result_types) = 0;
    virtual void set_lock_timeout(int milliseconds) = 0;
    // Asked after a failure in a unit of work: whether the database has kept the unit.
    virtual bool in_transaction() = 0;
    // Asked after a failure: whether it left the connection unable to go on, so that only closing
    // it and opening it again can mend it.
    virtual bool spent() const { return false; }
    // Puts every commit on disk. Not asked of a server.
    virtual void sync() {}
    // Equal for two drivers exactly when they reach one database.
    virtual std::string identity() = 0;
};

// The value of a text or date column that a database gives as text. Midnight is no time of day.
Value from_text(std::string_view text, Type type);
// Such an ISO moment travels as text, so that copying it loses nothing.
bool finer_than_hundredths(std::string_view moment);

// Told of each statement that a driver sends as it opens, before it is sent, in the database's own
// SQL; and on a server of the login, as "CONNECT". If it throws, the opening fails with that.
using Opening = std::function<void(std::string_view sql)>;

std::unique_ptr<Driver> open_sqlite(const std::string& path, int lock_timeout_ms,
                                    const Opening& opening);
std::unique_ptr<Driver> open_odbc(const std::string& connection_text, int lock_timeout_ms,
                                  const Opening& opening);
// Has the ODBC drivers read their settings without the logs that a driver list may ask for (see
// odbc_driver.cpp). It sets the environment for a moment, so a program calls it before it starts
// a thread; open_odbc calls it too, once, for one that has not.
void prepare_odbc_drivers();

}  // namespace rqau::db
