// Builds the rows that a test starts from. Each call writes at once, and leaves the session's table
// buffers alone. A misspelt table or column throws.
//
//     company.payroll("01", "01").calendar(2025).closed_through(2);
//     company.earning("001");
//     company.hire("100").with_salary(1'500'000).with({{"CCOSTO", "10"}});
//     company.employee("100").accumulated("001", {2025, 1, 1}, 750'000);
//     company.add("AXE", {{"EMPLEADO", "100"}, {"MONTO", 5.0}});
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/db/session.h"
#include "suite/tables/tables.h"

namespace rqau::test {

// Values by column name; Value{} is NULL. Of a column named twice, the last counts.
using Fields = std::vector<std::pair<std::string, Value>>;

struct PayPeriod {
    int year = 0;
    int month = 0;
    int number = 1;

    // ANO, MES and PERIODO, coded "2025", "03", "01".
    Fields fields() const;
};

class Company {
public:
    class Employee;
    class Payroll;

    // When everybody is hired, unless the test says otherwise.
    static Date hiring_date() { return Date::from(2020, 1, 1); }

    explicit Company(db::Session& session) : session_(session) {}

    // A row of any table; the declared columns that are not named are blank or 0. Gives the number
    // that the database gave the row, or 0.
    int add(std::string_view table, const Fields& fields);
    // Changes the rows whose columns have the values in `which`; throws if there is none.
    void change(std::string_view table, const Fields& which, const Fields& fields);

    // An active employee of payroll "01" "01" in company "01", with no salary yet. For code "100":
    // surname "Apellido100", name "Nombre100", document "9100".
    Employee hire(std::string_view code, const Fields& fields = {});
    // One who was hired before.
    Employee employee(std::string_view code);

    // The payroll, with its type (240 hours a month, 8 a day) and its class unless they exist.
    Payroll payroll(std::string_view type = "01", std::string_view payroll_class = "01",
                    int days_a_period = 15);

    // Concepts. Without a description, "Concepto 001".
    void earning(std::string_view code, std::string_view description = {});
    void deduction(std::string_view code, std::string_view description = {});
    // A grouping (AGC) in which each of these concepts adds in full (CAD).
    void concept_grouping(std::string_view code, const std::vector<std::string>& concepts);
    // These employees (OGR) under one value (AGD) of a grouping (AGR).
    void employee_grouping(std::string_view code, std::string_view value,
                           const std::vector<std::string>& employees);
    // A level of the structure (DTR, TRC) with values that all companies share (DTS).
    void level(std::string_view name, const std::vector<std::string>& values = {});

private:
    // Adds the row unless one has the values in `key`.
    void ensure(std::string_view table, const Fields& key, const Fields& rest);
    db::Row find(std::string_view table, const Fields& which);

    db::Session& session_;
};

class Company::Employee {
public:
    // Changes columns of EMP.
    Employee& with(const Fields& fields);
    Employee& named(std::string_view surname, std::string_view name);
    Employee& in_payroll(std::string_view type, std::string_view payroll_class);
    // Adds a row to the salary history and makes it the current one. The amount is that of one pay
    // period, as HSL keeps it. Without a date, it holds since the employee was hired.
    Employee& with_salary(double salary, Date since = {}, const Fields& fields = {});
    // Marks the employee as retired, and adds the EMR row.
    Employee& retired(Date date);

    // A row of any table, which takes from EMP the columns that both have: code, document, payroll,
    // structure, bank account...
    Employee& has(std::string_view table, const Fields& fields = {});
    // An ACU row, paid on the 15th in period 1 and on the month's last day in any other.
    Employee& accumulated(std::string_view concept_code, PayPeriod period, double value,
                          double hours = 0, const Fields& fields = {});

private:
    friend class Company;
    Employee(Company& company, std::string_view code) : company_(company), code_(code) {}
    db::Row row() const;
    int add_own(std::string_view table, const Fields& fields);

    Company& company_;
    std::string code_;
};

class Company::Payroll {
public:
    // One open period.
    Payroll& period(PayPeriod period, Date from, Date to, const Fields& fields = {});
    // A whole year of open periods: one a month for a type of 30 days, otherwise two.
    Payroll& calendar(int year);
    // Closes the periods of the latest calendar() up to the end of that month.
    Payroll& closed_through(int month);

private:
    friend class Company;
    Payroll(Company& company, Fields key, int days)
        : company_(company), key_(std::move(key)), days_(days) {}

    Company& company_;
    Fields key_;
    int days_;
    int year_ = 0;
};

}  // namespace rqau::test
