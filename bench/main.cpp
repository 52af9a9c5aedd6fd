// Measures every job on two companies, one ten times the other, prints a table, and fails if a
// target is missed. docs/performance.md tells how to read it.
#include <fmt/core.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>

#include "measure.h"

namespace rqau::bench {
namespace {

constexpr int kGrowth = 10;
constexpr double kMostTimesLonger = 13;
constexpr double kMostTimesFloor = 2;

// The median of a job's rounds counts. It gets another while they are short, and while it misses a
// target, which one disturbed run is enough for. One that comes near a target has three at least,
// so that a lucky round does not pass it either; but for --quick, which must stay quick.
constexpr int kMostRounds = 5;
constexpr int kRoundsNearATarget = 3;
constexpr double kNear = 0.85;

struct Options {
    bool quick = false;
    bool processor_time = false;
    std::vector<std::string> names;

    int employees() const { return quick ? 1'000 : 20'000; }
    std::chrono::milliseconds short_rounds() const {
        return std::chrono::milliseconds(quick ? 0 : 5'000);
    }
    bool wants(const Job& job) const {
        return names.empty() ||
               std::ranges::any_of(names, [&](auto& name) { return contains(job.name, name); });
    }
};

// One line of the table.
class Trial {
public:
    Trial(const Job& job, const Options& options) : job_(job), options_(options) {}

    void run(const Model& small, const Model& large) {
        const auto end = std::chrono::steady_clock::now() + options_.short_rounds();
        for (int round = 1; round <= kMostRounds; ++round) {
            small_.push_back(small.measure(job_, Side::module));
            large_.push_back(large.measure(job_, Side::module));
            if (job_.floor) floor_.push_back(large.measure(job_, Side::floor));
            if (!misses().empty()) continue;
            if (!options_.quick && near() && round < kRoundsNearATarget) continue;
            if (std::chrono::steady_clock::now() >= end) break;
        }
    }

    bool near() const {
        return times(small_) > kNear * kMostTimesLonger ||
               (job_.floor && times(floor_) > kNear * kMostTimesFloor);
    }

    std::vector<std::string> misses() const {
        std::vector<std::string> missed;
        if (rows() < small_.back().rows * kGrowth * 3 / 4) missed.emplace_back("too little work");
        if (times(small_) > kMostTimesLonger) missed.emplace_back("growth");
        if (megabytes() > job_.most_megabytes) missed.emplace_back("memory");
        if (!job_.floor) return missed;
        if (times(floor_) > kMostTimesFloor) missed.emplace_back("floor");
        for (const std::string& table : large_.back().tables) {
            if (std::ranges::count(floor_.back().tables, table) > 0) continue;
            missed.push_back("the floor differs in " + table.substr(0, table.find(' ')));
        }
        return missed;
    }

    std::vector<std::string> cells() const {
        const std::vector<std::string> missed = misses();
        std::string verdict = missed.empty() ? "ok" : "MISSED: " + join(missed, ", ");
        if (job_.on_server) {
            verdict += fmt::format(", {:.1f} round trips each",
                                   static_cast<double>(large_.back().round_trips) / rows());
        }
        return {std::to_string(rows()),
                fmt::format("{:.0f}", 1000 * seconds(small_)),
                fmt::format("{:.0f}", 1000 * seconds(large_)),
                fmt::format("{:.1f}", times(small_)),
                job_.floor ? fmt::format("{:.0f}", 1000 * seconds(floor_)) : "",
                job_.floor ? fmt::format("{:.2f}", times(floor_)) : "",
                fmt::format("{:.0f}", megabytes()),
                std::to_string(large_.size()),
                verdict};
    }

private:
    using Rounds = std::vector<Measure>;

    double seconds(const Rounds& rounds) const {
        std::vector<double> all;
        for (const Measure& round : rounds) {
            all.push_back(options_.processor_time ? round.processor_seconds : round.seconds);
        }
        std::ranges::sort(all);
        return (all[all.size() / 2] + all[(all.size() - 1) / 2]) / 2;
    }
    double times(const Rounds& other) const { return seconds(large_) / seconds(other); }
    double megabytes() const { return std::ranges::max(large_, {}, &Measure::megabytes).megabytes; }
    int rows() const { return large_.back().rows; }

    const Job& job_;
    const Options& options_;
    Rounds small_, large_, floor_;
};

// As Markdown, and as soon as it is known.
void print_line(std::string_view name, const std::vector<std::string>& cells) {
    fmt::print("| {:37} |", name);
    for (std::size_t i = 0; i + 1 < cells.size(); ++i) fmt::print(" {:>8} |", cells[i]);
    fmt::print(" {} |\n", cells.back());
    std::fflush(stdout);
}

int run(const Options& options) {
    std::vector<Job> chosen = jobs();
    std::erase_if(chosen, [&](const Job& job) { return !options.wants(job); });
    if (chosen.empty()) throw std::runtime_error("No job has such a name");

    const Model small(options.employees() / kGrowth), large(options.employees());
    fmt::print("Milliseconds{} for {} employees (small) and for {} with {} totals (large).\n",
               options.processor_time ? " of processor" : "", small.employees(), large.employees(),
               large.employees() * kTotalsAnEmployee);
    fmt::print("Targets: growth at most {}, at most {} times the floor, and the memory.\n\n",
               kMostTimesLonger, kMostTimesFloor);
    print_line("job", {"rows", "small ms", "large ms", "growth", "floor ms", "x floor", "MB",
                       "rounds", "result"});
    std::vector<std::string> rules(8, "-------:");
    rules.emplace_back("------");
    print_line(std::string(37, '-'), rules);

    int missed = 0;
    for (const Job& job : chosen) {
        try {
            Trial trial(job, options);
            trial.run(small, large);
            missed += !trial.misses().empty();
            print_line(job.name, trial.cells());
        } catch (const std::exception& error) {
            ++missed;
            print_line(job.name,
                       {"", "", "", "", "", "", "", "", "FAILED: " + std::string(error.what())});
        }
    }
    fmt::print("\n{} of {} jobs meet their targets.\n", std::ssize(chosen) - missed, chosen.size());
    return missed == 0 ? 0 : 1;
}

}  // namespace
}  // namespace rqau::bench

int main(int argc, char** argv) try {
    rqau::bench::Options options;
    CLI::App program("Measures the batch tools against their targets.", "scripts/bench");
    program.add_flag("--quick", options.quick, "Smaller companies: under a minute");
    program.add_flag("--cpu", options.processor_time, "Processor time, for a busy machine");
    program.add_option("names", options.names, "Only the jobs whose names contain one of these");
    CLI11_PARSE(program, argc, argv);
    return rqau::bench::run(options);
} catch (const std::exception& error) {
    fmt::print(stderr, "{}\n", error.what());
    return 2;
}
