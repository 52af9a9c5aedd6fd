// Walks 1,000,000 rows and updates each, against the same work by hand-prepared SQLite statements.
// Fails if the process ever holds 64 MB.
#include <benchmark/benchmark.h>
#include <fmt/core.h>
#include <sqlite3.h>

#include <fstream>

#include "platform/db/session.h"
#include "suite/tables/tables.h"
#include "support/test_database.h"

namespace rqau {
namespace {

constexpr int kRows = 1'000'000;
constexpr double kMemoryLimitMb = 64;

/// A salary history of kRows rows, each with a salary of 1.
class History : public test::TestDatabase {
public:
    History() : TestDatabase(Kind::embedded) {
        db::Table<dat::HSL> hsl(connection());
        db::UnitOfWork work(connection());
        for (int i = 0; i < kRows; ++i) {
            // Ten raises an employee, one a year from 2015 to 2024, so no pair of employee and
            // date repeats: i = 123456 gives employee 012345 and the year 2021.
            hsl.EMPLEADO = fmt::format("{:06}", i / 10);
            hsl.F_AUMENTO = Date::from(2015 + i % 10, 1, 1);
            hsl.SALARIO = 1;
            hsl.add();
        }
        work.commit();
    }

    // Salaries start at 1, so 2 means raised exactly once: a row missed stays at 1 and one raised
    // twice reaches 3, and either leaves the count below kRows.
    bool all_raised() {
        return connection().count("SELECT COUNT(*) FROM HSL WHERE SALARIO = 2") == kRows;
    }
};

double peak_memory_mb() {
    // VmHWM is the process's peak resident memory in kB, so 65536 gives 64, which already fails
    // the limit. It does not drop when memory is freed: filling the history counts too.
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word && word != "VmHWM:") {
    }
    double kilobytes = 0;
    status >> kilobytes;
    return kilobytes / 1024;
}

bool failed = false;

void require(benchmark::State& state, bool condition, const char* otherwise) {
    // The error marks this run alone in the report; `failed` stays set across both benchmarks and
    // gives main() its exit code.
    if (!condition) state.SkipWithError(otherwise);
    failed |= !condition;
}

void walk_through_table(benchmark::State& state) {
    History history;
    for (auto _ : state) {
        db::Table<dat::HSL> hsl(history.connection());
        db::UnitOfWork work(history.connection());
        for (auto& row : hsl.select("SELECT * FROM HSL")) {
            row.SALARIO += 1;
            row.put();
        }
        work.commit();
    }
    state.counters["peak_MB"] = peak_memory_mb();
    require(state, peak_memory_mb() < kMemoryLimitMb, "It held too much memory");
    require(state, history.all_raised(), "Some row was not updated once");
}

void walk_by_hand(benchmark::State& state) {
    History history;
    for (auto _ : state) {
        sqlite3* file = nullptr;
        sqlite3_stmt* select = nullptr;
        sqlite3_stmt* update = nullptr;
        sqlite3_open(history.owner().c_str(), &file);
        sqlite3_exec(file, "PRAGMA synchronous = NORMAL; BEGIN", nullptr, nullptr, nullptr);
        // Key and salary are named first for fixed places, 0 and 1; the columns of * follow from
        // 2.
        sqlite3_prepare_v2(file, "SELECT CNSHSL, SALARIO, * FROM HSL", -1, &select, nullptr);
        sqlite3_prepare_v2(file, "UPDATE HSL SET SALARIO = ? WHERE CNSHSL = ?", -1, &update,
                           nullptr);
        while (sqlite3_step(select) == SQLITE_ROW) {
            for (int i = 2; i < sqlite3_column_count(select); ++i) {
                benchmark::DoNotOptimize(sqlite3_column_value(select, i));
            }
            sqlite3_bind_double(update, 1, sqlite3_column_double(select, 1) + 1);
            sqlite3_bind_int(update, 2, sqlite3_column_int(select, 0));
            sqlite3_step(update);
            // SQLite refuses new values for a statement that was stepped and not reset.
            sqlite3_reset(update);
        }
        // sqlite3_close() refuses a connection that still has prepared statements.
        sqlite3_finalize(select);
        sqlite3_finalize(update);
        sqlite3_exec(file, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(file);
    }
    require(state, history.all_raised(), "Some row was not updated once");
}

// One iteration, because the history is filled once, before the timed loop: a second pass would
// bring salaries to 3 and all_raised() would fail.
BENCHMARK(walk_through_table)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(walk_by_hand)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rqau

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return rqau::failed ? 1 : 0;
}
