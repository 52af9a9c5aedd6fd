// Rounding, comparing, reading and writing amounts.
//
// An amount stands for the decimal number of its first 15 significant digits, which is all that a
// double is sure to hold. So 1.005 is a half and rounds up, although its double lies just below.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace rqau {

// The nearest multiple of `unit` (0.01, 1, 100, 50...), halves away from zero. A unit of 0 leaves
// the value as it is.
double round_to(double value, double unit = 1);
// The same by number of decimals; -2 rounds to hundreds.
double round_decimals(double value, int decimals);
// The whole part, towards zero: 28.999999999999996 (0.29 × 100) gives 29.
double whole_part(double value);
// The whole part as an int, held within its range.
int to_long(double value);
// -1, 0 or 1. Amounts that agree in 15 significant digits are equal.
int compare_amounts(double a, double b);

// A sign, digits with at most one point, an optional exponent, and blanks around them. Nothing for
// any other text, the blank one included.
std::optional<double> parse_number(std::string_view text);
// Text read as a number: 0 where parse_number gives nothing.
double to_number(std::string_view text);
int to_long(std::string_view text);

// At most 15 significant digits; no exponent, groups or trailing zeros: 300000, 0.5, -980500.5.
std::string plain(double value);
std::string plain(long long value);
inline std::string plain(int value) {
    return plain(static_cast<long long>(value));
}
inline std::string plain(long value) {
    return plain(static_cast<long long>(value));
}
inline std::string plain(unsigned long value) {
    return plain(static_cast<long long>(value));
}
// Rounded to exactly `decimals` decimals, without groups: 980500,50 with a comma for `point`.
std::string fixed(double value, int decimals, char point = '.');

}  // namespace rqau
