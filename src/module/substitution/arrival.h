// The rules by which rows arrive in the destination, shared by the substitution and the purge.
// Everything here throws a Failure when it cannot do its work.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "module/substitution/carriers.h"
#include "platform/db/any_table.h"

namespace rqau::substitution {

// Fails when the destination has somebody else under the employee's code.
void require_same_person(db::Connection& destination, const MovedEmployee& employee);

// The codes, clipped, of a database's employees that have this identity document.
std::vector<std::string> employees_with(db::Connection& database, std::string_view document);

// Of the rows with that value in that column, removes those that an arriving row replaces: leaving
// aside what the database numbers, they share a unique key or are equal in every column.
void remove_replaced(const db::AnyTable& table, std::string_view column, std::string_view value,
                     const std::vector<db::Row>& arriving);

// The columns of the origin's row that the table lacks, whose values an add would drop.
std::vector<std::string> columns_lacking(const db::AnyTable& table, const db::Row& row);
// Throws db::Error when the row has a value in one of those columns, which a purge would lose.
void require_no_value_in(const std::vector<std::string>& lacking, const db::Row& row,
                         std::string_view table);

// Loans get new numbers in the destination, and their LIB and PCD rows must follow.
class LoanNumbers {
public:
    void note(std::string_view previous, std::string_view employee, std::string number);
    // The numbers under which the employee's row of that loan arrives; none without a loan. Two
    // employees' loans may share a number, and each keeps his own rows. A row that names only
    // another's loan follows that one.
    const std::vector<std::string>& of(std::string_view previous, std::string_view employee) const;

private:
    // By previous number, then by employee.
    std::map<std::string, std::map<std::string, std::vector<std::string>>, std::less<>> numbers_;
};

// Salary rows get new numbers in the destination, and EMP:CNSHSL must follow the current one.
class SalaryPointer {
public:
    explicit SalaryPointer(const MovedEmployee& employee) : employee_(employee) {}

    const MovedEmployee& employee() const { return employee_; }
    // One of the employee's rows was added; `number` is what AnyTable::add answered.
    void note(const db::Row& salary, int number);
    // Leaves the pointer as it arrived when no row has the date of the last salary.
    void write(db::Connection& destination) const;

private:
    const MovedEmployee& employee_;
    int number_ = 0;
};

}  // namespace rqau::substitution
