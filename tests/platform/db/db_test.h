// The fixture of the database tests, which run on whichever database TestDatabase provides.
#pragma once

#include <gmock/gmock.h>

#include <functional>
#include <string>

#include "platform/db/owner.h"
#include "platform/db/record.h"
#include "platform/db/session.h"
#include "support/test_database.h"

namespace rqau::db_test {

#include "platform/db/declare_records.h"

#include "tables.def"

#include "platform/db/declare_end.h"

using db::Cause;
using testing::HasSubstr;

const db::Schemas& schemas();

// The rows as "a,b|c,NULL".
std::string text_of(db::Result rows);
// The error that the action throws; the test fails if there is none.
db::Error error_of(const std::function<void()>& action);

class DbTest : public testing::Test {
protected:
    explicit DbTest(test::TestDatabase::Kind kind = test::TestDatabase::Kind::as_configured)
        : database(schemas(), kind) {}

    std::string rows(std::string_view sql) { return text_of(connection.query(sql)); }
    void hire(std::string_view code);
    std::string employees() { return rows("SELECT EMPLEADO FROM EMP"); }

    test::TestDatabase database;
    db::Session session{database.owner()};
    db::Connection& connection = session.connection();
    db::Table<EMP>& emp = session.table<EMP>();
    db::Table<HSL>& hsl = session.table<HSL>();
};

}  // namespace rqau::db_test
