/*
 * Answers each question about visibility by putting one code in KEV:SELFSV and letting O_VERSELFSV
 * pick the rule from the field that is filled. Concepts and payrolls are looked up in a list kept
 * in a user variable; employees are tested by running the condition in GLO:FILTRO_SELF against
 * EMP. Both KEV:SELFSV and GLO:FILTRO_SELF are shared state that a question may overwrite.
 */
#include "suite/liquidation/visibility.h"

#include <fmt/core.h>

#include <algorithm>

#include "suite/context.h"
#include "suite/liquidation/user_variables.h"

namespace rqau {
namespace {

constexpr int kAboutRow = 0;
constexpr int kAboutTable = 9;

std::string group_rule(Context& ctx, std::string_view subject) {
    return user_variable(ctx, fmt::format("Self:{}:{}", clip(ctx.kev.GRUPO), subject));
}

bool is_hidden(Context& ctx, std::string_view subject, std::string_view code) {
    // Whole items are compared, without the blanks around them: "010, 020" hides 020 but not 02. A
    // variable that is not set hides nothing, since the callers pass no blank code.
    return std::ranges::any_of(split(group_rule(ctx, subject), ','), [&](const auto& hidden) {
        return same_text(trim(hidden), trim(code));
    });
}

// Brings GLO:FILTRO_SELF up to date.
bool employees_are_restricted(Context& ctx) {
    const std::string condition = group_rule(ctx, "Empleados");
    // A condition of the group replaces the one in force; without one, whatever GLO:FILTRO_SELF
    // already holds stays.
    if (!condition.empty()) ctx.glo.FILTRO_SELF = condition;
    return !is_blank(ctx.glo.FILTRO_SELF);
}

bool passes_restriction(Context& ctx, std::string_view employee) {
    try {
        // The parentheses keep an OR inside the condition from undoing the test on the employee.
        return ctx.database().count("SELECT COUNT(1) FROM EMP WHERE EMP.EMPLEADO = ? AND (" +
                                        ctx.glo.FILTRO_SELF + ")",
                                    {employee}) > 0;
    } catch (const db::Error& error) {
        // These two causes are taken as a condition that cannot be run, which matches nobody.
        // Other failures go on to the caller, so that they are not mistaken for a hidden employee.
        if (error.cause() != db::Cause::refused && error.cause() != db::Cause::structure) throw;
        return false;
    }
}

bool answer(Context& ctx, const RowToTest& row, int about) {
    // The whole record is replaced, so a concept left by an earlier question cannot win over the
    // payroll or employee asked about now.
    ctx.kev.SELFSV = row;
    return O_VERSELFSV(ctx, 0, about) != 0;
}

}  // namespace

int O_VERSELFSV(Context& ctx, int /*first*/, int second) {
    const RowToTest& row = ctx.kev.SELFSV;
    if (!row.CONCEPTO.blank()) return !is_hidden(ctx, "Conceptos", row.CONCEPTO);
    if (!row.NOMINA.blank()) return !is_hidden(ctx, "Nominas", row.NOMINA);
    if (row.CODIGO.blank() || !employees_are_restricted(ctx)) return 1;
    // For a table the answer is 0 without a query, because a restriction is known to exist by this
    // point.
    return second != kAboutTable && passes_restriction(ctx, row.CODIGO);
}

std::string employee_restriction(Context& ctx, std::string_view table) {
    // The question comes first because asking it refreshes GLO:FILTRO_SELF, which is read only
    // when the answer is 0.
    return answer(ctx, {.CODIGO = table}, kAboutTable) ? ""
                                                       : std::string(clip(ctx.glo.FILTRO_SELF));
}

std::string visible_employees(Context& ctx, std::string_view table) {
    const std::string restriction = employee_restriction(ctx, table);
    if (restriction.empty()) return "";
    // The subquery lets a table that has just the column EMPLEADO be limited by a condition on
    // other columns of EMP.
    return " EMPLEADO IN(SELECT EMP.EMPLEADO FROM EMP  WHERE " + restriction + ")";
}

bool sees_employee(Context& ctx, std::string_view employee) {
    return answer(ctx, {.CODIGO = employee}, kAboutRow);
}

bool sees_concept(Context& ctx, std::string_view code) {
    return answer(ctx, {.CONCEPTO = code}, kAboutRow);
}

bool sees_payroll(Context& ctx, std::string_view type_and_class) {
    return answer(ctx, {.NOMINA = type_and_class}, kAboutRow);
}

}  // namespace rqau
