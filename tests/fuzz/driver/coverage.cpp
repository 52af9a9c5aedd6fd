// Lets libFuzzer follow code that GCC compiled, since clang has no decimal128. GCC calls
// __sanitizer_cov_trace_pc in every block, which libFuzzer no longer takes; the linker sends those
// calls here, and each counts in a table that libFuzzer does read. Comparisons reach it directly.
#include <cstdint>

namespace {

constexpr int kCounterBits = 16;

[[gnu::used, gnu::section("__libfuzzer_extra_counters")]] std::uint8_t counters[1 << kCounterBits];

}  // namespace

// NOLINTBEGIN(bugprone-reserved-identifier): the compiler and the linker choose these names
extern "C" {

// In the spelling that clang reads too.
__attribute__((no_sanitize("address", "undefined"))) void __wrap___sanitizer_cov_trace_pc() {
    const auto block = reinterpret_cast<std::uintptr_t>(__builtin_return_address(0));
    ++counters[block * 0x9E3779B97F4A7C15 >> (64 - kCounterBits)];
}

// GCC reports comparisons of reals too, for which libFuzzer has no use.
void __sanitizer_cov_trace_cmpf(float, float) {}
void __sanitizer_cov_trace_cmpd(double, double) {}
}
// NOLINTEND(bugprone-reserved-identifier)
