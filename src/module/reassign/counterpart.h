// The employee as the accounts know him: his row of PRO, under his identity document.
#pragma once

#include "suite/tables/tables.h"

namespace rqau {
class Context;
}

namespace rqau::reassign {

class Counterparts {
public:
    // Reads the two accounts from their user variables.
    explicit Counterparts(Context& context);

    // Adds the row, or rewrites in it all that comes from the employee, with its classes, person
    // type and accounts. A failure halts. One who has no document gets no row.
    void ActualizaTercero(const dat::EMP& emp);

private:
    void LlenaTercero(dat::PRO& pro, const dat::EMP& emp) const;

    Context& ctx;
    Text<20> payable_;
    Text<20> receivable_;
};

}  // namespace rqau::reassign
