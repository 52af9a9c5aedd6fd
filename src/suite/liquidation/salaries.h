// An employee's salary and accumulated pay. Whatever reads the database throws db::Error when it
// cannot, so a failure never passes for "nothing found".
#pragma once

#include <string_view>

#include "platform/values/date.h"

namespace rqau {

class Context;

// 0 when the current salary row of the employee in the EMP buffer, that of EMP:F_ULT_SALAR and
// EMP:CNSHSL, is now in the HSL buffer. Otherwise 1, and that buffer is cleared.
[[nodiscard]] int O_CNSHSL(Context& ctx);

// The share of a full salary that a working day (EMP:JORNADA) earns: 0.5 for half time, "M", and 1
// for any other.
double O_FACTOR(std::string_view working_day);

// What a sum of weighted amounts is rounded to. A percentage with two decimals of an amount in
// centavos needs six; beyond them lies only binary noise, which keeps amounts that cancel from 0.
inline constexpr int kSumDecimals = 6;

enum class Accumulated { amount = 0, hours = 1 };

// The sum of the employee's ACU rows paid (ACU:F_P) from one day to another, both included, over
// the concepts of a grouping: each by its CAD percentage, added when its sign is "+" and subtracted
// otherwise. What was paid under an earlier payroll counts too. No buffer changes.
double O_SALPRO(Context& ctx, std::string_view grouping, std::string_view employee,
                std::string_view payroll_type, std::string_view payroll_class, Date from, Date to,
                Accumulated kind);

// Fill GLO:QCAD with every concept grouping, and GLO:QCPR with every calendar period.
void O_CARGARCAD(Context& ctx);
void O_CARGARCPR(Context& ctx);

}  // namespace rqau
