// Where a driven run (driven_runs.h) is played: a ProcedureTest of its own, which a test may make
// as often as it needs a fresh one, on a small company that has a little of everything.
#pragma once

#include <array>
#include <string>

#include "support/procedure_test.h"

namespace rqau::test {

// The codes and names of the small company. Each kind is in the order of its first character.
struct Cast {
    using Two = std::array<std::string, 2>;
    using Three = std::array<std::string, 3>;

    // Letters and digits only.
    static Cast plain();
    // Every code full of quotes, wildcards, separators and control characters, and every name
    // too long. Documents and names also have letters that Windows-1252 lacks; the codes that
    // files and records carry keep to it, and have no line end.
    static Cast hostile();
    // With a letter for each of those signs. This is all that tells the two casts apart.
    static std::string tamed(std::string text);

    // The first two are in the first type and class of payroll, and in the first of everything
    // else; the third is in the second class, and in the second of everything else.
    Three employees, documents, new_codes;
    Two types;  // of 15 and of 30 days
    Two classes, concepts, oficios, relations, cost_centres, groupings, agreements;
    std::string motive, entity, bank;
    std::string name;  // of people and things
};

// Today is 7 March 2025.
class Stage final : public ProcedureTest {
public:
    explicit Stage(Cast its_cast = Cast::plain());

    // Company "02", in a database of its own.
    void add_second_company();
    // The working company's, then the second's if there is one.
    std::vector<TestDatabase*> databases();
    Company::Employee employee(int index) { return company.employee(cast.employees.at(index)); }
    // As a window that was open before would have left them: the first payroll, and the two
    // periods of March.
    void leave_payroll_and_periods();

    using ProcedureTest::company, ProcedureTest::ctx, ProcedureTest::database,
        ProcedureTest::desktop, ProcedureTest::glo, ProcedureTest::home, ProcedureTest::process;
    using ProcedureTest::execute, ProcedureTest::log, ProcedureTest::log_shown, ProcedureTest::open,
        ProcedureTest::run_unattended, ProcedureTest::run_unattended_with,
        ProcedureTest::set_variable, ProcedureTest::write_lines;

    const Cast cast;

private:
    void TestBody() override {}
    void set_up_payrolls();
    void set_up_social_security();
    void hire(int index);

    OtherCompany* second_ = nullptr;
};

}  // namespace rqau::test
