/*
 * Holds one atomic integer in the process's state, under a private type; once that state is freed,
 * it reads 0 again.
 */
#include "suite/substitution_flag.h"

#include <atomic>

#include "suite/process.h"

namespace rqau {
namespace {

struct Flag {
    std::atomic<int> value{0};
};

}  // namespace

int SubstitutionErrorFlag(Process& process) {
    return process.state<Flag>().value;
}

void set_substitution_error_flag(Process& process, int flag) {
    process.state<Flag>().value = flag;
}

}  // namespace rqau
