// Deleting the rows of some periods from a history or movement table. The payroll, the bounds and
// the name of the history are the globals that the window of the general purges edits.
#pragma once

#include <array>
#include <string_view>

#include "platform/db/table.h"

namespace rqau {
class Context;
}

namespace rqau::accumulated {

// How much of a period is compared. The number is that of its parts.
enum class PurgeLevel { year = 1, month = 2, period = 3 };

struct Purge {
    enum class Reach { first_bound, whole_range };
    enum class Payrolls { all, chosen };

    std::string_view table;
    std::string_view label;   // of its check box
    std::string_view status;  // followed by the period in hand
    Reach reach;
    Payrolls payrolls;
    // Year, month and, where the table has one, period.
    std::array<std::string_view, 3> columns;
    // The thread's buffer of a table whose rows go to the history; null for any other.
    db::TableBase& (*buffer)(Context&) = nullptr;
    bool status_counts_rows = false;
};

// In the order in which they run.
extern const std::array<Purge, 9> kPurges;

// Reports its own failures; what was deleted before one stays deleted. False when the history could
// not be written, and then no further table may be purged.
[[nodiscard]] bool DEPURAR(Context& ctx, const Purge& purge, PurgeLevel level, TextBase& status);

}  // namespace rqau::accumulated
