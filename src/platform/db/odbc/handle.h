// An ODBC handle, and its diagnostics as an Error.
#pragma once

#include <sql.h>
#include <sqlext.h>

#include "platform/db/error.h"

namespace rqau::db::odbc {

class Handle {
public:
    explicit Handle(SQLSMALLINT type, const Handle* parent = nullptr);
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { SQLFreeHandle(type_, handle_); }

    operator SQLHANDLE() const { return handle_; }
    // Throws if the call on this handle failed; false if it had no (more) data.
    bool check(SQLRETURN code) const;
    // The same for a call that runs statements. SQL Server's driver may answer "success with
    // information" when one of a batch, or of a trigger or procedure, failed and a later one ran.
    bool check_statements(SQLRETURN code) const;

private:
    Error error() const;

    SQLSMALLINT type_;
    SQLHANDLE handle_ = SQL_NULL_HANDLE;
};

// ODBC asks for texts that it could write to, and does not.
inline SQLCHAR* characters(const std::string& text) {
    return reinterpret_cast<SQLCHAR*>(const_cast<char*>(text.c_str()));
}

}  // namespace rqau::db::odbc
