/*
 * Counts an employee's days or hours away within a period. O_VACACI reads the vacations of the
 * employee in the EMP buffer and leaves a summary in GLO that O_RSTVAC depends on, so it must run
 * first; O_RSTAUS and O_RSTINC query for themselves. The counting rests on Days, which cuts a span
 * to the period.
 */
#include "suite/liquidation/time_away.h"

#include <algorithm>

#include "suite/context.h"
#include "suite/tables/tables.h"

namespace rqau {
namespace {

constexpr double kHoursOfADay = 8;

struct Days {
    Date first;
    Date last;

    // Both ends count, so the 10th to the 12th is 3 days; a span that ends before it starts gives
    // 0, which is how within() reports no overlap.
    int count() const { return std::max(last - first + 1, 0); }
    int within(Date from, Date to) const {
        return Days{std::max(first, from), std::min(last, to)}.count();
    }
};

// Of a row that begins with F_INI and F_FIN.
Days days_of(const db::Row& leave) {
    const Date first = leave[0].date();
    // An end before the start is taken as the start, so a leave lasts at least one day and
    // O_RSTAUS can divide by its count.
    return {first, std::max(first, leave[1].date())};
}

}  // namespace

void O_VACACI(Context& ctx, std::vector<Vacation>& vacations) {
    vacations.clear();
    for (const db::Row& row : ctx.database().query(
             "SELECT F_SAL_R, F_REG_R FROM VAC WHERE EMPLEADO = ? AND F_REG_R > F_SAL_R "
             "ORDER BY F_SAL_R",
             {ctx.table<dat::EMP>().EMPLEADO})) {
        vacations.push_back({row[0].date(), row[1].date(), kOneVacation});
    }
    // The globals have room for one vacation. With several, the dates are those of an empty
    // Vacation, W_VAC is kSeveralVacations, and the full list is in `vacations`.
    const Vacation sole = vacations.size() == 1 ? vacations.front() : Vacation{};
    ctx.glo.F_SAL_R = sole.F_SAL_R;
    ctx.glo.F_REG_R = sole.F_REG_R;
    ctx.glo.W_VAC = vacations.size() > 1 ? kSeveralVacations : sole.W_VAC;
}

int O_RSTVAC(Context& ctx, Date from, Date to) {
    const Glo& glo = ctx.glo;
    // F_REG_R is the day of return, so the last day away is the one before: out on the 10th and
    // back on the 15th is 5 days.
    return glo.W_VAC == kNoVacation ? 0 : Days{glo.F_SAL_R, glo.F_REG_R - 1}.within(from, to);
}

double O_RSTAUS(Context& ctx, std::string_view employee, Date from, Date to) {
    double hours = 0;
    for (const db::Row& absence : ctx.database().query(
             "SELECT F_INI, F_FIN, HORAS FROM APE WHERE EMPLEADO = ? AND F_INI IS NOT NULL",
             {employee})) {
        const Days days = days_of(absence);
        const double stated = absence[2].number();
        // Stated hours are spread evenly over the whole absence: 20 hours in 5 days, 2 of them in
        // the period, give 8. Without stated hours the same 2 days give 16.
        hours += days.within(from, to) * (stated > 0 ? stated / days.count() : kHoursOfADay);
    }
    return hours;
}

double O_RSTINC(Context& ctx, std::string_view employee, Date from, Date to) {
    int days = 0;
    for (const db::Row& leave : ctx.database().query(
             "SELECT F_INI, F_FIN FROM INE WHERE EMPLEADO = ? AND F_INI IS NOT NULL", {employee})) {
        days += days_of(leave).within(from, to);
    }
    return days;
}

}  // namespace rqau
