// The payroll change that shares each month's accumulated totals out over the new payroll's
// periods: OCMBNMN, for callers inside the module.
#pragma once

#include <string_view>

#include "module/shell/progress.h"

namespace rqau::reassign {

// With process type "S" it moves the employee GLO:E_D from the payroll GLO:TIPO_NOM, GLO:CLASE_NOM
// to GLO:TIPO_NOM_H, GLO:CLASE_NOM_H, and leaves his row in the EMP buffer. With any other, it
// moves those that GLO:INDIVI selects, and takes neither flag. `sizes` lasts for the caller's whole
// run, so that no table is counted again for each employee.
//
// False when a read or a write failed; that employee is then as he was. Inside a shell::unit of the
// caller's the failure ends that unit instead, which reports it once it is rolled back. A refusal
// (a message) and an employee passed over (lines of the run log) are not failures.
//
// It works on TNM, CPR, EMP, OGR, CAD, CMP, ACU, EMR, HSL, ASE, MSP, PCD, NVN and MLQ.
[[nodiscard]] bool change_payroll_with_split(Context& ctx, std::string_view process_type,
                                             bool debug, bool only_accumulated,
                                             shell::TableSizes& sizes);

}  // namespace rqau::reassign
