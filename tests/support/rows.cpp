/*
 * Turns query results into plain values and compares them, either with rows that a test spells out
 * or between two moments of a whole database. The matcher compares cell by cell in row order, with
 * the expected value choosing the rule. A snapshot instead writes each row as a line of exact text
 * and sorts the lines, so that two snapshots can be subtracted from each other whatever order the
 * rows came in.
 */
#include "support/rows.h"

#include <fmt/core.h>

#include <algorithm>
#include <iterator>
#include <set>

#include "platform/values/number.h"

namespace rqau::test {
namespace {

// The expected cell's type decides: an expected 5 never matches the text "5", and an expected
// plain date leaves the actual time of day out of account.
bool same_cell(const Value& actual, const Value& expected) {
    if (expected.is_number()) {
        return actual.is_number() && compare_amounts(actual.number(), expected.number()) == 0;
    }
    if (expected.kind() == Value::Kind::date) return actual.date() == expected.date();
    if (expected.is_date()) return actual.date_time() == expected.date_time();
    return actual == expected;
}

class RowsMatcher {
public:
    using is_gtest_matcher = void;

    explicit RowsMatcher(RowList expected) : expected_(std::move(expected)) {}

    bool MatchAndExplain(const RowList& actual, testing::MatchResultListener* why) const {
        // Checked first, as the loop below indexes both lists by the same position.
        if (actual.size() != expected_.size()) {
            *why << "which has " << actual.size() << " rows, not " << expected_.size();
            return false;
        }
        for (std::size_t i = 0; i < actual.size(); ++i) {
            // Rows of different lengths are unequal too. Only the first differing row is reported,
            // counted from 1.
            if (!std::ranges::equal(actual[i], expected_[i], same_cell)) {
                *why << "whose row " << i + 1 << " is " << testing::PrintToString(actual[i]);
                return false;
            }
        }
        return true;
    }
    void DescribeTo(std::ostream* out) const { *out << testing::PrintToString(expected_); }
    void DescribeNegationTo(std::ostream* out) const {
        *out << "not " << testing::PrintToString(expected_);
    }

private:
    // A copy of its own, because the list given to Rows() lives only as long as the expression.
    RowList expected_;
};

// Tells apart what Value::text() does not: NULL from blank, and the last bits of a double.
std::string exact_text(const Value& value) {
    if (value.is_null()) return "NULL";
    // The shortest digits that read back as the same double: 0.1 + 0.2 gives 0.30000000000000004,
    // not 0.3.
    if (value.is_number()) return fmt::format("{}", value.number());
    // The quotes keep the text NULL apart from a null.
    return '\'' + value.text() + '\'';
}

}  // namespace

RowList query(db::Connection& connection, std::string_view sql) {
    RowList rows;
    for (const db::Row& row : connection.query(sql)) {
        Cells& cells = rows.emplace_back();
        for (std::size_t i = 0; i < row.size(); ++i) cells.push_back(row[i]);
    }
    return rows;
}

testing::Matcher<const RowList&> Rows(std::initializer_list<Cells> expected) {
    return RowsMatcher(expected);
}

Snapshot::Snapshot(db::Connection& connection) {
    for (const std::string& table : connection.catalog().tables()) {
        for (const Cells& row : query(connection, "SELECT * FROM [" + table + "]")) {
            // A row becomes, for example, "HSL: '100' 1500000".
            std::string& line = lines_.emplace_back(table + ':');
            for (const Value& cell : row) line += ' ' + exact_text(cell);
        }
    }
    // set_difference in changes_since() needs both sides sorted.
    std::ranges::sort(lines_);
}

std::vector<std::string> Snapshot::changes_since(const Snapshot& before) const {
    std::vector<std::string> changes;
    const auto add_missing = [&](char sign, const Snapshot& from, const Snapshot& in) {
        std::vector<std::string> missing;
        // Duplicates count: of three equal rows before and two now, one is missing. An updated row
        // appears twice, its old form under '-' and its new one under '+'.
        std::ranges::set_difference(from.lines_, in.lines_, std::back_inserter(missing));
        for (const std::string& line : missing) changes.push_back(sign + line);
    };
    add_missing('-', before, *this);
    add_missing('+', *this, before);
    return changes;
}

std::vector<std::string> Snapshot::tables_changed_since(const Snapshot& before) const {
    std::set<std::string> tables;
    for (const std::string& change : changes_since(before)) {
        // In "-HSL: '100'" the colon is at 4, so three characters from position 1 give "HSL". The
        // set keeps each name once, in order.
        tables.insert(change.substr(1, change.find(':') - 1));
    }
    return {tables.begin(), tables.end()};
}

}  // namespace rqau::test
