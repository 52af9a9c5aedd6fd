// What both loads of the cost distribution end in: the removal of the period's earlier load, and
// for each employee a header (DNOM) whose lines (DNOX) add up to exactly 100.
#pragma once

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "module/shell/run_log.h"
#include "platform/db/table.h"
#include "platform/values/decimal.h"
#include "platform/values/words.h"
#include "suite/tables/tables.h"

namespace rqau {
struct Glo;
}

namespace rqau::special {

// The percentage of each quantity, to two decimals; 0 for one that gets no line. The last line
// takes what is left of 100, and gives way to the one before while nothing is left. A sole quantity
// gets 100; of several whose total is not above 0, none gets anything.
std::vector<double> percentages_of(std::span<const Decimal> quantities);

// Values of the structure, by the name of their column.
using Placement = std::map<std::string_view, std::string>;

// The hours or days that an employee spent in one place.
struct CandidateLine {
    Decimal quantity;
    Placement overrides;  // each replaces the employee's own value
};

enum class DistributionSource { novelties, history };

// Works on the payroll and period of the globals. Use it inside one unit of work, so that a failure
// leaves the earlier load as it was.
class DistributionWriter {
public:
    DistributionWriter(Context& context, shell::RunLog& run_log, DistributionSource source);

    // Removes what the same source wrote for this payroll and period.
    void BORRADO_DNOM();
    // Writes nothing for an employee who is not in EMP, nor, with a line in the log, for one who
    // has no time to share out.
    void distribute(std::string_view employee, std::span<const CandidateLine> lines);

private:
    // The employee in hand, as far as his lines are written.
    struct Tally {
        int candidates = 0;
        double total = 0;
        int number = 0;
        Decimal written;
    };

    void CREADNOM(const Tally& tally);
    void CREADNOX(const CandidateLine& line, double percentage, Tally& tally);
    void add_header();
    bool from_history() const { return source_ == DistributionSource::history; }

    Context& ctx;
    const Glo& glo;
    shell::RunLog& log;
    const DistributionSource source_;
    const std::string prefix_;
    int last_tick_ = 0;
    db::Table<dat::EMP>& emp;
    db::Table<dat::DNOM>& dnom;
    db::Table<dat::DNOX>& dnox;
};

}  // namespace rqau::special
