// What carries a substitution through its three threads: the window reads the origin, the second
// thread writes the destination, and the third retires the employees in the origin.
//
// A run owns its carriers and hands them on. The process keeps those of the latest run for the
// exported entries, so two runs never mix their rows.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "module/substitution/carried_tables.h"
#include "platform/db/row_queue.h"

namespace rqau {
class Context;
class Process;
}  // namespace rqau

namespace rqau::substitution {

inline constexpr int kOwnerWidth = 255;
// How long the two transactions wait to begin, in milliseconds.
inline constexpr int kBeginTimeout = 1000;

// VEC: the parameters of a run.
struct Parameters {
    VarText<20> E_D;
    VarText<20> E_H;
    Text<kOwnerWidth> OWNERD;
    Text<kOwnerWidth> OWNERH;
    Text<100> BD;
    Text<100> DH;
    int INDDEPURA = 0;
    int GENNVS = 0;
    int SOLACU = 0;
    Date FECHA;
    Date F_RETIRO;
    int RETIRADOS = 0;
    Text<10> CD;
    Text<10> CH;

    // From the 784 bytes that a caller from outside passes.
    static Parameters unpack(std::string_view record);

    bool purge() const { return INDDEPURA == 1; }
    // Neither a purge nor a copy of the accumulated totals alone.
    bool full() const { return !purge() && SOLACU != 1; }
};

// An employee as he stood in the origin. Texts are clipped.
struct MovedEmployee {
    std::string code;
    std::string document;
    int CNSHSL = 0;
    Date F_ULT_SALAR;

    // The value by which his rows of that table are found.
    const std::string& key_in(std::string_view table) const {
        return kept_by_person(table) ? document : code;
    }
};

using Codes = std::set<std::string, std::less<>>;

struct Carriers {
    // Held while the rest is used, and never while a message waits.
    std::mutex mutex;

    std::string DestinationOwner;
    std::vector<MovedEmployee> employees;
    // By table: the carried ones, NVS (whose rows also name their employee in EMP_PROC) and EMSP.
    std::map<std::string, db::RowQueue, std::less<>> queues;
    // The tables and persons whose rows are queued: two employees may be one person.
    std::set<std::pair<std::string, std::string>> persons;
    // A reading failed half way, so these rows must not be written.
    bool incomplete = false;

    db::RowQueue& queue(std::string_view table) { return queues[std::string(table)]; }
};

// What the process keeps. Before any run the list and the queues are empty.
void keep(Process& process, TableList QTB);
void keep(Process& process, std::shared_ptr<Carriers> carriers);
TableList kept_table_list(Process& process);
std::shared_ptr<Carriers> kept_carriers(Process& process);

// The user variable that switches the origin pass's trace on.
bool read_debug_switch(Context& ctx);

// Each runs the next stage on a new thread. After a failure in an earlier stage, `after_failure`,
// the run goes on but no stage speaks of success.
void start_destination_write(Context& ctx, const Parameters& VEC, std::shared_ptr<Carriers> rows,
                             bool after_failure);
void start_origin_completion(Context& ctx, const Parameters& VEC, Codes copied, bool after_failure);

// Tells the user, and the log, that the destination is written and the origin is not.
void ask_to_repeat(Context& ctx);

}  // namespace rqau::substitution
