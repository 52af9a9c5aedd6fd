// The program behind scripts/fuzz:
//
//     fuzz                                    lists the targets
//     fuzz TARGET FOLDER [libFuzzer option]   fuzzes; FOLDER keeps the inputs that reach new code
//     fuzz TARGET FILE                        reads one input again
#include <fmt/core.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "fuzz/targets/targets.h"

extern "C" int LLVMFuzzerRunDriver(int* argc, char*** argv,
                                   int (*read)(const std::uint8_t*, std::size_t));

namespace {

const rqau::fuzz::Target* target = nullptr;

int read_input(const std::uint8_t* bytes, std::size_t size) {
    target->read({reinterpret_cast<const char*>(bytes), size});
    if (testing::Test::HasFailure()) std::abort();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace rqau::fuzz;
    for (const Target* known : kTargets) {
        if (argc == 1) fmt::print("{}\n", known->name);
        if (argc > 2 && known->name == argv[1]) target = known;
    }
    if (argc == 1) return 0;
    if (target == nullptr) {
        fmt::print(stderr, "Usage: fuzz [TARGET FOLDER|FILE [libFuzzer option]...]\n");
        return 2;
    }
    if (std::filesystem::is_directory(argv[2])) {
        for (int number = 0; const std::string& seed : target->seeds()) {
            put_file(fmt::format("{}/seed-{}", argv[2], ++number), seed);
        }
    }
    argv[1] = argv[0];
    --argc, ++argv;
    return LLVMFuzzerRunDriver(&argc, &argv, read_input);
}
