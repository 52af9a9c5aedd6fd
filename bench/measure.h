// Runs one job on a fresh copy of a model company, in a process of its own, so that its memory is
// its own and no run warms another's caches.
#pragma once

#include <string>
#include <vector>

#include "jobs.h"
#include "platform/os/file.h"

namespace rqau::bench {

struct Measure {
    double seconds = 0;
    double processor_seconds = 0;
    double megabytes = 0;  // the most that the process ever held
    int rows = 0;          // that were pending before the run
    long long round_trips = 0;
    std::vector<std::string> tables;  // fingerprints of the data left, for a job with a floor
};

enum class Side { module, floor };

// A company of one size. Its files go with it.
class Model {
public:
    explicit Model(int employees);

    int employees() const { return employees_; }
    // Throws if the run fails, or leaves work pending.
    Measure measure(const Job& job, Side side) const;

private:
    int employees_;
    os::TemporaryFolder folder_;
};

}  // namespace rqau::bench
