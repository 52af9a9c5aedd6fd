// Which employees, concepts and payrolls the user may see. Everything is visible unless
// GLO:FILTRO_SELF holds a condition, or one of these user variables restricts the user's group
// (KEV:GRUPO, here G):
//
//   Self:G:Empleados   a condition over EMP, which then becomes GLO:FILTRO_SELF
//   Self:G:Conceptos   the hidden concepts, separated by commas
//   Self:G:Nominas     the hidden payrolls, each as its type and class joined
//
// A failure to read them is thrown as db::Error: nothing becomes visible by default.
#pragma once

#include <string>
#include <string_view>

namespace rqau {

class Context;

// Tests the one field of KEV:SELFSV that the caller filled. With `second` 9, CODIGO names a table,
// and 0 means that GLO:FILTRO_SELF, which is then not blank, applies to it. With `second` 0, an
// answer of 0 hides the employee (CODIGO), concept or payroll; a condition that the database
// refuses hides every employee. `first` does not change the answer.
[[nodiscard]] int O_VERSELFSV(Context& ctx, int first, int second);

// Each of these fills KEV:SELFSV and asks O_VERSELFSV.

// The condition over EMP that limits the rows of the table; blank when the user sees them all.
std::string employee_restriction(Context& ctx, std::string_view table);
// The same as a condition on the table's own column EMPLEADO.
std::string visible_employees(Context& ctx, std::string_view table);
bool sees_employee(Context& ctx, std::string_view employee);
bool sees_concept(Context& ctx, std::string_view code);
bool sees_payroll(Context& ctx, std::string_view type_and_class);

}  // namespace rqau
