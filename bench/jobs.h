// What is measured: every tool whose work grows with the company, over all that it can reach.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "office.h"

namespace rqau::bench {

struct Job {
    using Step = std::function<void(Office&)>;
    using Count = std::function<int(Office&)>;

    std::string_view name;
    Step prepare;  // not timed
    Step run;      // from the opening of its window to the last page of its report
    // The rows that are still to be done: some before the run, and none after it.
    Count pending;
    // The same work by hand (floors.h). It must leave the same data.
    Step floor;
    int most_megabytes = 256;
    // On the database server that RQAU_TEST_SERVER names.
    bool on_server = false;
};

std::vector<Job> jobs();

}  // namespace rqau::bench
