// The EMSP record of an employee's move, and what the process remembers of the last one for the
// exported entries.
#pragma once

#include "suite/tables/tables.h"

namespace rqau {
class Process;
}

namespace rqau::substitution {

// The substitution globals. A company's code is cut to two characters.
struct Substitution {
    Text<20> SubstitutionEmployee;
    Text<2> SubstitutionFromCompany;
    Text<2> SubstitutionToCompany;
    Date SubstitutionDate;
};

// With the employee's payroll and structure, but neither cost centre nor contract.
dat::EMSP make_substitution_record(const dat::EMP& emp, const Substitution& move);

// Any thread may call these two.
void remember_substitution(Process& process, const Substitution& move);
Substitution last_substitution(Process& process);

}  // namespace rqau::substitution
