// One statement on an ODBC connection.
#pragma once

#include <string>
#include <vector>

#include "platform/db/driver.h"
#include "platform/db/odbc/handle.h"

namespace rqau::db::odbc {

// Its rows are fetched before run() returns, so the connection is free for the next statement
// whether or not the server can keep several results open.
class OdbcStatement final : public Statement {
public:
    OdbcStatement(const Handle& connection, std::string sql, std::vector<Type> result_types = {});

    Outcome run(const Values& parameters) override;

private:
    // What the driver reads while the statement runs.
    struct Parameter {
        std::string text;
        long long integer = 0;
        double real = 0;
        SQLLEN size = 0;
    };

    Outcome execute(const Values& parameters);
    void bind(SQLUSMALLINT position, const Value& value, Parameter& parameter);
    void describe_columns(SQLSMALLINT count);
    Result read_rows();
    Value read(SQLUSMALLINT position, Type type);

    const Handle& connection_;
    Handle handle_;
    std::string sql_;
    bool prepared_ = false;
    std::vector<Type> known_types_;
    std::vector<Type> types_;
    Names names_;
    std::string text_;
};

}  // namespace rqau::db::odbc
