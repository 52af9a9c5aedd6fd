// The rules that tell which rows of a table lie inside a labour contract.
#pragma once

#include <string>
#include <string_view>

#include "platform/values/date.h"
#include "suite/liquidation/sql_text.h"

namespace rqau::special {

struct ContractPeriod {
    Date start;
    Date end = Date::last();  // the first day outside; the current contract stays open

    // yyyymmdd of its start.
    std::string number() const;
};

// How this company's statements are written.
struct SqlStyle {
    DateLiteral date_literal;
    std::string DRIVERPEGAR;
};

struct DateRule {
    enum class Shape {
        date,
        date_a_year_later,  // holidays are taken the year after they are earned
        employee_change,    // the table holds changes of other entities too
        year_and_month,
        period,   // one column with year and month
        no_date,  // every row, and so only for the current contract
    };

    std::string_view table;
    Shape shape;
    std::string_view column;
    std::string_view month_column = {};
    std::string_view number_column = "NROCONTRATO";

    // The SQL condition, with a leading blank. Where it goes by months, that of the period's end
    // lies outside.
    std::string condition(const ContractPeriod& period, const SqlStyle& style) const;
};

// By the table's name in any case; null for a table whose rows cannot be dated.
const DateRule* find_date_rule(std::string_view table);

}  // namespace rqau::special
