// The 784 bytes with which a caller from outside starts the later stages of a substitution, laid
// out here offset by offset, apart from the module's own reading of them.
#pragma once

#include <string>

#include "platform/values/date.h"

namespace rqau::test {

// From company "01" to "02", with novelties.
inline std::string substitution_parameter(const std::string& first, const std::string& last,
                                          const std::string& origin, const std::string& destination,
                                          Date date, Date retirement) {
    std::string bytes(784, ' ');
    const auto put = [&](std::size_t at, const std::string& text) {
        bytes.replace(at, text.size(), text);
    };
    const auto put_date = [&](std::size_t at, Date day) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(day.number() >> (8 * i));
    };
    put(0, first + '\0');
    put(21, last + '\0');
    put(42, origin);
    put(297, destination);
    put(752, {0, 1, 0});
    put_date(755, date);
    put_date(759, retirement);
    bytes[763] = 0;
    put(764, "01");
    put(774, "02");
    return bytes;
}

}  // namespace rqau::test
