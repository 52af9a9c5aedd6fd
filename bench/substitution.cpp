// The substitution of 20,000 employees with 1,000,000 accumulated rows, through its three threads.
#include <benchmark/benchmark.h>
#include <fmt/core.h>
#include <sys/resource.h>

#include "module/procedures.h"
#include "support/procedure_test.h"

namespace rqau {
namespace {

constexpr int kEmployees = 20'000;
constexpr int kTotalsEach = 50;

bool failed = false;

class TwoCompanies : public test::ProcedureTest {
public:
    TwoCompanies() {
        db::UnitOfWork work(ctx.database());
        for (int i = 0; i < kEmployees; ++i) {
            company.hire(code(i)).with_salary(1'000'000).has("ESE").has("MSP");
        }
        auto& acu = table<dat::ACU>();
        for (int row = 0; row < kEmployees * kTotalsEach; ++row) {
            acu.EMPLEADO = code(row / kTotalsEach);
            acu.CONCEPTO = std::to_string(row % kTotalsEach);
            acu.add();
        }
        work.commit();
    }

    void substitute() {
        desktop.time_limit(1'800'000);
        open(Rqau::WinSustPtr).type("?LOC:CIAHASTA", "02").type("?GLO:E_D", code(0));
        desktop.type("?GLO:E_H", code(kEmployees - 1)).press("?Button4");
    }

    bool all_moved() {
        const int arrived = other_.database.connection().count("SELECT COUNT(*) FROM ACU");
        return arrived == kEmployees * kTotalsEach && count("EMP WHERE ESTADO = 'R'") == kEmployees;
    }

private:
    static std::string code(int employee) { return fmt::format("{:06}", employee); }
    void TestBody() override {}

    test::OtherCompany& other_ = add_company("02", "Destino");
};

void whole_company(benchmark::State& state) {
    TwoCompanies companies;
    for (auto _ : state) companies.substitute();
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024;
    failed = !companies.all_moved();
    if (failed) state.SkipWithError("Somebody stayed behind");
}

BENCHMARK(whole_company)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace rqau

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return rqau::failed ? 1 : 0;
}
