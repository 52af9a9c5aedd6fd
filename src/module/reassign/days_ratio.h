// Restating an amount of one pay period for a period of another length.
#pragma once

namespace rqau::reassign {

// The old days must be above 0. Nothing is rounded, and dividing first is part of the result.
constexpr double days_ratio(double amount, double old_days, double new_days) {
    return amount / old_days * new_days;
}

}  // namespace rqau::reassign
