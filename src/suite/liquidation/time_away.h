// The time that an employee spent away from work. Every range includes both its ends. These
// functions leave the thread's table buffers alone, and throw db::Error when the database fails.
#pragma once

#include <string_view>
#include <vector>

#include "platform/values/date.h"

namespace rqau {

class Context;

// The values of GLO:W_VAC.
inline constexpr int kNoVacation = 0;
inline constexpr int kOneVacation = 1;
inline constexpr int kSeveralVacations = 9;

// From the day of departure to the eve of the return.
struct Vacation {
    Date F_SAL_R;
    Date F_REG_R;
    int W_VAC = kNoVacation;
};

// Fills the queue, oldest first, with the vacations (VAC) of the employee in the EMP buffer that
// have both real dates. A sole one is left in GLO:F_SAL_R and GLO:F_REG_R; of several, the caller
// puts each there in turn.
void O_VACACI(Context& ctx, std::vector<Vacation>& vacations);

// The days in the range of the vacation that GLO:W_VAC, GLO:F_SAL_R and GLO:F_REG_R describe.
int O_RSTVAC(Context& ctx, Date from, Date to);

// The hours of absence (APE) in the range. An absence's hours are spread evenly over its days; one
// that states none takes whole days of eight hours, and one without an end lasts a day.
double O_RSTAUS(Context& ctx, std::string_view employee, Date from, Date to);

// The days of sick leave (INE) in the range. A leave without an end lasts a day.
double O_RSTINC(Context& ctx, std::string_view employee, Date from, Date to);

}  // namespace rqau
