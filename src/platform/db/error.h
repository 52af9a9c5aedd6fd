// How a database operation fails.
#pragma once

#include <string>

#include "platform/values/failure.h"

namespace rqau::db {

// Why an operation failed. The number is the error code that failure reports show.
enum class Cause {
    missing = 2,  // no such database file
    denied = 5,   // wrong user or password, or no right to it
    read_only = 6,
    full = 8,
    locked = 32,    // another client held a lock for longer than the time-out
    row_gone = 33,  // the row to put or remove is no longer there
    damaged = 36,
    unreachable = 37,  // the server is down, or the connection was lost
    duplicate_key = 40,
    structure = 47,  // the database lacks a table or a column
    refused = 90,    // any other statement that the database did not take
};

// Thrown by every operation of this folder. No text in it holds a password.
// what() is a whole sentence for the user: text, table and driver text.
class Error : public Failure {
public:
    Error(Cause cause, const std::string& driver_text, std::string table = {},
          std::string statement = {});

    Cause cause() const { return cause_; }
    // The error code; never 0.
    int code() const { return static_cast<int>(cause_); }
    // The error text: a few words in Spanish for the cause.
    std::string text() const;
    // The driver's own words; they name the database when it is the database that failed.
    const std::string& driver_text() const { return driver_text_; }
    // The table that carried the operation; blank for a statement sent on the connection.
    const std::string& table() const { return table_; }
    // The statement as it was given, before any translation; blank if there was none.
    const std::string& statement() const { return statement_; }

private:
    Cause cause_;
    std::string driver_text_;
    std::string table_;
    std::string statement_;
};

// Runs a write, and tells a duplicate key by false.
template <class Write>
bool unless_duplicate(Write write) {
    try {
        write();
        return true;
    } catch (const Error& error) {
        if (error.cause() != Cause::duplicate_key) throw;
        return false;
    }
}

}  // namespace rqau::db
