#include "platform/values/number.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "platform/values/decimal.h"
#include "platform/values/text.h"

// Each operation answers in binary when the result cannot depend on the digits after the 15th,
// which is nearly always, and asks Decimal otherwise.

namespace rqau {
namespace {

// More than the share by which an amount can differ from its 15 digits.
constexpr double kNoise = 1.1e-14;

double power_of_ten(int exponent) {
    double power = 1;
    for (int i = 0; i < std::abs(exponent); ++i) power *= 10;
    return exponent < 0 ? 1 / power : power;
}

double with_sign_of(double value, double magnitude) {
    return value < 0 && magnitude != 0 ? -magnitude : magnitude;
}

}  // namespace

double round_to(double value, double unit) {
    if (unit == 0 || !std::isfinite(value)) return value;
    unit = std::abs(unit);
    // The binary result is the nearest double only when it comes from one operation on whole
    // numbers: the unit, or the number of units in 1.
    const double per_one = unit < 1 ? std::round(1 / unit) : 0;
    if (unit < 1 ? 1 / per_one == unit : unit == std::trunc(unit)) {
        const double units = std::abs(value) / unit;
        const double below = std::floor(units);
        if (std::abs(units - below - 0.5) > units * kNoise) {
            const double nearest = units - below > 0.5 ? below + 1 : below;
            return with_sign_of(value, unit < 1 ? nearest / per_one : nearest * unit);
        }
    }
    return Decimal(value).round_to(unit).to_double();
}

double round_decimals(double value, int decimals) {
    return round_to(value, power_of_ten(-decimals));
}

double whole_part(double value) {
    if (!std::isfinite(value)) return value;
    const double magnitude = std::abs(value);
    const double below = std::floor(magnitude);
    if (below + 1 - magnitude > magnitude * kNoise) return with_sign_of(value, below);
    return Decimal(value).whole_part().to_double();
}

int to_long(double value) {
    using Limits = std::numeric_limits<int>;
    if (std::isnan(value)) return 0;
    return static_cast<int>(std::clamp<double>(whole_part(value), Limits::min(), Limits::max()));
}

int compare_amounts(double a, double b) {
    if (a == b) return 0;
    if (std::abs(a - b) >= std::max(std::abs(a), std::abs(b)) * kNoise) return a < b ? -1 : 1;
    const auto order = Decimal(a) <=> Decimal(b);
    return order < 0 ? -1 : order > 0;
}

std::optional<double> parse_number(std::string_view text) {
    text = trim(text);
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+')) text.remove_prefix(1);
    // from_chars would also take a second sign, "inf" and "nan".
    if (!text.starts_with('.') && !is_digits(text.substr(0, 1))) return std::nullopt;
    double magnitude = 0;
    const auto [end, error] = std::from_chars(text.begin(), text.end(), magnitude);
    if (error != std::errc() || end != text.end()) return std::nullopt;
    return with_sign_of(negative ? -1 : 1, magnitude);
}

double to_number(std::string_view text) {
    return parse_number(text).value_or(0);
}

int to_long(std::string_view text) {
    return to_long(to_number(text));
}

std::string plain(double value) {
    return Decimal(value).plain();
}

std::string plain(long long value) {
    return std::to_string(value);
}

std::string fixed(double value, int decimals, char point) {
    return Decimal(value).fixed(decimals, point);
}

}  // namespace rqau
