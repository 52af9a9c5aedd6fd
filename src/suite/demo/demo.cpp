/*
 * Fills a new database in one unit of work, whose rows become durable together at the commit. The
 * people are invented once and passed to every step that needs them. add_employees also updates
 * them, so it runs before the steps that only read them.
 */
#include "suite/demo/demo.h"

#include <algorithm>

#include "suite/demo/subjects.h"

namespace rqau::demo {
namespace {

void fill_with_employees(db::Connection& database, const Identity& company, int employees,
                         int months_of_totals = 0) {
    People people = invent_people(company, employees);
    db::UnitOfWork work(database);
    add_essentials(database, company);
    add_organisation(database, company);
    add_payroll_setup(database, company);
    add_employees(database, people);
    add_pay(database, people, months_of_totals);
    add_deductions_and_leave(database, people);
    add_social_security(database, people);
    add_banking(database, people);
    work.commit_durably();
}

}  // namespace

std::string coded(int number, int digits) {
    // The number is padded with zeros on the left: 5 in 8 digits gives 00000005.
    return pad_left(std::to_string(number), digits, '0');
}

void fill_empty_company(db::Connection& database, const Identity& company) {
    db::UnitOfWork work(database);
    add_essentials(database, company);
    work.commit_durably();
}

void fill_main_company(db::Connection& database, int employees, int months_of_totals) {
    fill_with_employees(database, kMainCompany, employees, months_of_totals);
}

void fill_second_company(db::Connection& database, int main_employees) {
    // Whole division: 120 employees give 12, and fewer than 10 would give none, hence the minimum
    // of one.
    fill_with_employees(database, kSecondCompany, std::max(1, main_employees / 10));
}

}  // namespace rqau::demo
