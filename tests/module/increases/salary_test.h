// The fixture of the increases: one payroll of 15 days (120 of 240 hours) and the motive "01".
#pragma once

#include "support/procedure_test.h"

namespace rqau::test {

class SalaryTest : public ProcedureTest {
protected:
    SalaryTest() {
        company.payroll();
        company.add("TMT", {{"COD_MOTIVO", "01"}, {"MOTIVO", "Aumento general"}});
    }

    // The current salary of each employee who has one.
    RowList salaries() {
        return query(
            "SELECT EMP.EMPLEADO, HSL.SALARIO FROM EMP, HSL WHERE HSL.CNSHSL = EMP.CNSHSL AND "
            "HSL.F_AUMENTO = EMP.F_ULT_SALAR ORDER BY EMP.EMPLEADO");
    }
};

}  // namespace rqau::test
