// The input is a picture, a line end, and a text to show and to type under it.
#include <gtest/gtest.h>

#include <bit>

#include "fuzz/targets/targets.h"
#include "platform/values/encoding.h"
#include "platform/values/picture.h"

namespace rqau::fuzz {
namespace {

void read(std::string_view bytes) {
    const std::size_t line_end = std::min(bytes.find('\n'), bytes.size());
    const auto picture = Picture::read(bytes.substr(0, line_end));
    if (!picture) return;
    const std::string_view rest = bytes.substr(std::min(line_end + 1, bytes.size()));
    const std::string text = from_windows_1252(rest);

    long long bits = 0;
    rest.copy(reinterpret_cast<char*>(&bits), sizeof bits);
    const int low = static_cast<int>(bits);
    for (const Value& value : {Value(text), Value(rest), Value(bits), Value(Date(low)), Value(low),
                               Value(std::bit_cast<double>(bits))}) {
        EXPECT_GE(length(picture->format(value)), picture->width());
    }

    // What was typed is shown, and leaving the entry again does not change it.
    if (const auto typed = picture->parse(text)) {
        const std::string shown = picture->format(*typed);
        if (length(shown) > picture->width()) return;  // a blank, under @n3.2
        const auto again = picture->parse(shown);
        ASSERT_TRUE(again) << shown;
        EXPECT_EQ(picture->format(*again), shown);
    }
}

Seeds seeds() {
    return {
        // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): so that the a is no part of the escape
        "@s20\nPe\xF1"
        "a",
        "@n13.2\n1,234,567.505",
        "@n-7.2b\n-0.5",
        "@n08\n42",
        "@n_2\n7",
        "@d6\n07/03/25",
        "@d06.\n07032025",
        "@d10\n2025-03-07",
        "@d12\n20250307",
        "@t4\n10:30:15",
        "@t6\n12:00:00PM",
        "@t1\n0930",
        "@n20.4\n1.5e300",
        "@d6\n2025-03-07 10:30:15.123"};
}

}  // namespace

const Target kPictures{"pictures", read, seeds};

}  // namespace rqau::fuzz
