/*
 * Feeds each target's own seeds to its reader under plain GoogleTest, whole and then cut to the
 * first half, so that a target can be checked without libFuzzer.
 */
#include <gtest/gtest.h>

#include "fuzz/targets/targets.h"

namespace rqau::fuzz {
namespace {

class FuzzTarget : public testing::TestWithParam<const Target*> {};

TEST_P(FuzzTarget, ReadsItsSeedsWholeAndCutShort) {
    for (const std::string& seed : GetParam()->seeds()) {
        SCOPED_TRACE(testing::PrintToString(seed));
        GetParam()->read(seed);
        GetParam()->read(seed.substr(0, seed.size() / 2));
    }
}

INSTANTIATE_TEST_SUITE_P(Each, FuzzTarget, testing::ValuesIn(kTargets),
                         [](const auto& one) { return std::string(one.param->name); });

}  // namespace
}  // namespace rqau::fuzz
