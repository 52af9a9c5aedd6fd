// The readers of outside bytes, each as a function that takes any bytes at all. scripts/fuzz feeds
// them with libFuzzer; the ordinary tests feed them their seeds, so that they stay in working
// order.
//
// A reader may refuse its input with a Failure, and its target catches that. A crash, a hang, any
// other exception, a sanitizer's report or a failed EXPECT is a finding: mend it, and keep the
// input as a case in the reader's own test.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rqau::fuzz {

using Seeds = std::vector<std::string>;

struct Target {
    std::string_view name;
    void (*read)(std::string_view bytes);
    // Sound inputs, from which the fuzzer starts.
    Seeds (*seeds)();
};

// The readers alone: thousands of inputs a second.
extern const Target kPictures, kRecords, kTextFiles, kSql;
// Through the real procedures, on a fresh copy of a small company each time: some ten a second.
extern const Target kUnattendedRuns, kIncreaseFiles, kWebProgress;

inline constexpr const Target* kTargets[] = {&kPictures,       &kRecords,       &kTextFiles,  &kSql,
                                             &kUnattendedRuns, &kIncreaseFiles, &kWebProgress};

// Takes the first byte off, and gives the one of `choices` that it picks.
template <class Choices>
const auto& take_choice(std::string_view& bytes, const Choices& choices) {
    const unsigned char byte = bytes.empty() ? 0 : bytes.front();
    bytes.remove_prefix(bytes.empty() ? 0 : 1);
    return choices[byte % std::size(choices)];
}

// Plain, with none of os::write_file's waiting for the disk.
void put_file(const std::string& path, std::string_view bytes);
// A line of each layout that an increase file can have.
Seeds increase_lines();

}  // namespace rqau::fuzz
