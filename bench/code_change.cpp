// The global code change of 20,000 employees with 1,000,000 accumulated rows, against the same
// reads, writes and commits by hand-prepared SQLite statements.
#include <benchmark/benchmark.h>
#include <fmt/core.h>
#include <sqlite3.h>

#include <memory>

#include "module/reassign/code_change.h"
#include "module/reassign/employee_tables.h"
#include "support/procedure_test.h"

namespace rqau {
namespace {

constexpr int kEmployees = 20'000;
constexpr int kTotalsEach = 50;

bool failed = false;

class Office : public test::ProcedureTest {
public:
    Office() {
        db::UnitOfWork work(ctx.database());
        auto& acu = table<dat::ACU>();
        for (int i = 0; i < kEmployees; ++i) {
            acu.EMPLEADO = fmt::format("{:06}", i);
            company.hire(acu.EMPLEADO).with_salary(1'000'000);
            for (int row = 0; row < kTotalsEach; ++row) {
                acu.CONCEPTO = fmt::format("{:03}", row);
                acu.add();
            }
        }
        work.commit();
    }

    void check(benchmark::State& state) {
        if (count("ACU WHERE EMPLEADO >= '9'") == kEmployees * kTotalsEach &&
            count("EMP WHERE EMPLEADO = DOCTO_IDENT") == kEmployees && count("PRO") == kEmployees) {
            return;
        }
        state.SkipWithError("Some row kept its old code");
        failed = true;
    }

    using ProcedureTest::ctx;
    using ProcedureTest::database;

private:
    void TestBody() override {}
};

class Prepared {
public:
    Prepared(sqlite3* file, const std::string& sql) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(file, sql.c_str(), -1, &statement, nullptr);
        statement_.reset(statement);
    }

    // Reads every column of every row, and gives the first column.
    std::vector<std::string> run(std::initializer_list<std::string_view> values = {}) {
        sqlite3_stmt* statement = statement_.get();
        int position = 0;
        for (const std::string_view value : values) {
            sqlite3_bind_text(statement, ++position, value.data(), static_cast<int>(value.size()),
                              SQLITE_STATIC);
        }
        std::vector<std::string> firsts;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            firsts.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
            for (int i = 1; i < sqlite3_column_count(statement); ++i) {
                benchmark::DoNotOptimize(sqlite3_column_value(statement, i));
            }
        }
        sqlite3_reset(statement);
        return firsts;
    }

private:
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement_{nullptr, sqlite3_finalize};
};

void change_by_hand(Context& ctx, sqlite3* file) {
    std::vector<std::pair<Prepared, Prepared>> tables;
    for (const reassign::EmployeeTable& table : reassign::employee_tables()) {
        if (table.scope == reassign::Scope::purge_only) continue;
        const std::string_view name = table.buffer(ctx).name();
        tables.emplace_back(
            Prepared(file, fmt::format("SELECT rowid, * FROM {} WHERE {} = ?", name, table.column)),
            Prepared(file,
                     fmt::format("UPDATE {} SET {} = ? WHERE rowid = ?", name, table.column)));
    }
    Prepared begin(file, "BEGIN IMMEDIATE"), commit(file, "COMMIT");
    Prepared employee(file, "SELECT DOCTO_IDENT, * FROM EMP WHERE EMPLEADO = ?");
    Prepared rename(file, "UPDATE EMP SET EMPLEADO = ? WHERE EMPLEADO = ?");
    Prepared counterpart(file, "SELECT * FROM PRO WHERE IDTERCERO = ?");
    Prepared add(file, "INSERT INTO PRO (IDTERCERO, DOCTO_IDENT) VALUES (?1, ?1)");

    for (const std::string& code : Prepared(file, "SELECT EMPLEADO FROM EMP ORDER BY 1").run()) {
        const std::string document = employee.run({code}).at(0);
        begin.run();
        employee.run({document});
        for (auto& [select, update] : tables) {
            for (const std::string& row : select.run({code})) update.run({document, row});
        }
        rename.run({document, code});
        commit.run();
        counterpart.run({document});
        add.run({document});
    }
}

void code_change_by_hand(benchmark::State& state) {
    Office office;
    for (auto _ : state) {
        sqlite3* file = nullptr;
        sqlite3_open(office.database.owner().c_str(), &file);
        sqlite3_exec(file, "PRAGMA synchronous = NORMAL; PRAGMA cache_size = -16000", nullptr,
                     nullptr, nullptr);
        change_by_hand(office.ctx, file);
        sqlite3_close(file);
    }
    office.check(state);
}

void code_change_by_engine(benchmark::State& state) {
    Office office;
    office.ctx.glo.MODOCAMBIO = "G";
    for (auto _ : state) OCHGCODI(office.ctx);
    office.check(state);
}

BENCHMARK(code_change_by_engine)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(code_change_by_hand)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rqau

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return rqau::failed ? 1 : 0;
}
