// The parts of a demonstration company, one source file a subject, and what they share.
// For this folder only.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/table.h"
#include "suite/demo/demo.h"
#include "suite/tables/tables.h"

namespace rqau::demo {

// The company stands in the second half of this month: every period up to the 15th is closed.
inline constexpr int kYear = 2026;
inline constexpr int kMonth = 12;
inline Date last_pay_day() {
    return Date::from(kYear, kMonth, 15);
}

// A third company of the group, which has no database of its own: its employees are in the others',
// told apart by DIVISION.
inline constexpr Identity kSisterCompany{"03", "Hilos y Tintes Guadual S.A.S."};

inline constexpr std::string_view kFortnightly = "01";  // payroll types
inline constexpr std::string_view kMonthly = "02";
inline constexpr std::string_view kPlant = "01";  // payroll classes
inline constexpr std::string_view kOffice = "02";

// The deductions start at kHealth.
namespace concepts {
inline constexpr std::string_view kSalary = "001";
inline constexpr std::string_view kTransport = "010";
inline constexpr std::string_view kOvertime = "020";
inline constexpr std::string_view kBonus = "030";
inline constexpr std::string_view kOldOvertime = "090";  // waits to be replaced by kOvertime
inline constexpr std::string_view kHealth = "501";
inline constexpr std::string_view kPension = "502";
inline constexpr std::string_view kWithholding = "510";
inline constexpr std::string_view kLoan = "520";
inline constexpr std::string_view kSavings = "530";
inline constexpr std::string_view kUnionDues = "540";
inline constexpr std::string_view kGarnishment = "550";
}  // namespace concepts

struct Job {
    std::string_view code, name;
    std::string_view category, level;  // rows of the two generic tables
    std::string_view area, cost_centre;
    double salary;  // monthly
    int share;      // of a hundred employees

    bool in_plant() const { return area == "PRO"; }
};
std::span<const Job> jobs();

struct Period {
    int year, month, number;
    Date from, to;

    bool closed() const { return to <= last_pay_day(); }
};
// From the year before kYear to the year after it.
const std::vector<Period>& calendar(std::string_view payroll_type);
int days_a_period(std::string_view payroll_type);

struct Person {
    int index = 0;  // within the company, from 0
    dat::EMP emp;
    double monthly_salary = 0;  // in kYear

    bool active() const { return emp.F_RETIRO.blank(); }
    // True for one person in every `n`; different remainders pick different people.
    bool one_in(int n, int remainder) const { return index % n == remainder; }
    double monthly_salary_in(int year) const;
    double period_salary_in(int year) const;
    // A row of another table, with the columns that it shares with EMP filled in.
    template <class Record>
    Record row() const {
        Record record;
        db::assign_same_named(record, emp);
        return record;
    }
};
using People = std::vector<Person>;

// A person depends only on the company and the index, so a larger company extends a smaller one.
People invent_people(const Identity& company, int count);

void add_essentials(db::Connection& database, const Identity& company);
void add_organisation(db::Connection& database, const Identity& company);
void add_payroll_setup(db::Connection& database, const Identity& company);
// Leaves in each person the number of the current salary row.
void add_employees(db::Connection& database, People& people);
void add_pay(db::Connection& database, const People& people, int months);
double net_pay(const Person& person, const Period& period);
void add_deductions_and_leave(db::Connection& database, const People& people);
void add_social_security(db::Connection& database, const People& people);
void add_banking(db::Connection& database, const People& people);

// ---- Helpers

template <class Record>
void add_rows(db::Connection& database, std::initializer_list<Record> rows) {
    db::Table<Record> table(database);
    for (const Record& row : rows) (table = row).add();
}

struct Variable {
    std::string_view name, value, description;
};
void add_variables(db::Connection& database, std::initializer_list<Variable> variables);

// With leading zeros, as years, months and periods are coded.
std::string coded(int number, int digits = 2);

template <class Record>
void set_month(Record& record, int year, int month) {
    record.ANO = coded(year, 4);
    record.MES = coded(month);
}
template <class Record>
void set_period(Record& record, const Period& period) {
    set_month(record, period.year, period.month);
    record.PERIODO = coded(period.number);
}

}  // namespace rqau::demo
