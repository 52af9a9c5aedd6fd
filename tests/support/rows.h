// The rows of a query as plain values, and the matcher that compares them.
//
//     EXPECT_THAT(query("SELECT EMPLEADO, SALARIO FROM HSL"), Rows({{"200", 1'500'000}}));
#pragma once

#include <gmock/gmock.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/connection.h"
#include "platform/values/value.h"

namespace rqau::test {

using Cells = std::vector<Value>;
using RowList = std::vector<Cells>;

inline const Value kNull{};

RowList query(db::Connection& connection, std::string_view sql);

// Exactly these rows, in this order. Numbers agree to 15 significant digits, texts but for trailing
// blanks; NULL is kNull or the blank Date, and neither "" nor 0.
testing::Matcher<const RowList&> Rows(std::initializer_list<Cells> expected);

// All the rows of a database, a line of text each, to compare with an earlier or a later one.
class Snapshot {
public:
    explicit Snapshot(db::Connection& connection);

    // "-TABLE: row" for each row that only `before` has, "+TABLE: row" for each that only this has.
    std::vector<std::string> changes_since(const Snapshot& before) const;
    // The names of the tables that differ, in order.
    std::vector<std::string> tables_changed_since(const Snapshot& before) const;

private:
    std::vector<std::string> lines_;  // sorted
};

}  // namespace rqau::test
