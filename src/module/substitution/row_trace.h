// Lines of the run log that come by the million, one or more a row: they are written in batches.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "suite/context.h"
#include "suite/run_log_file.h"

namespace rqau::substitution {

class RowTrace {
public:
    explicit RowTrace(Context& context) : file_(context.RRU()) {}
    RowTrace(const RowTrace&) = delete;
    RowTrace& operator=(const RowTrace&) = delete;
    ~RowTrace() { flush(); }

    void line(std::string text) {
        lines_.push_back(std::move(text));
        if (lines_.size() >= kBatch) flush();
    }

    // Call it before a message, and before a line that is written any other way.
    void flush() {
        file_.add(lines_);
        lines_.clear();
    }

private:
    static constexpr std::size_t kBatch = 1000;

    RunLogFile& file_;
    std::vector<std::string> lines_;
};

}  // namespace rqau::substitution
