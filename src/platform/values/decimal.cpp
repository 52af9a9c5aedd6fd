/*
 * Implements Decimal on the bits of a decimal128. The four operations cast to the compiler's
 * native type and let it calculate; construction, text and rounding work on Parts, the sign,
 * coefficient and exponent that decompose() takes out of the bits and compose() puts back. A
 * quotient may be off in its last digits, so comparing and cutting to a whole number first go
 * through trusted(), which keeps about 30 of the 34 digits.
 */
#include "platform/values/decimal.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <ostream>

#include "platform/values/number.h"
#include "platform/values/text.h"

#ifndef __DECIMAL_BID_FORMAT__
#error "Decimal needs GCC's decimal128 in its binary-integer encoding"
#endif

namespace rqau {
namespace {

// NOLINTNEXTLINE(modernize-use-using): the mode attribute needs a typedef
typedef float Native __attribute__((mode(TD)));
__extension__ using Wide = unsigned __int128;

constexpr int kDigits = 34;
// The four digits beyond these absorb the error of a division.
constexpr int kTrustedDigits = 30;
// Enough for any coefficient of 34 digits, since 10^34 is less than 2^113.
constexpr int kCoefficientBits = 113;
constexpr int kExponentBias = 6176;

constexpr auto kPowersOfTen = [] {
    std::array<Wide, kDigits + 1> powers{1};
    for (int i = 1; i <= kDigits; ++i) powers[i] = powers[i - 1] * 10;
    return powers;
}();

// ± coefficient × 10^exponent
struct Parts {
    bool negative = false;
    Wide coefficient = 0;
    int exponent = 0;
};

Native native(Decimal value) {
    return std::bit_cast<Native>(value);
}

Decimal from_native(Native value) {
    return std::bit_cast<Decimal>(value);
}

// Checks nothing: a coefficient of more than 113 bits or an exponent outside its field would spill
// into the neighbouring bits.
Wide encode(const Parts& parts) {
    return Wide(parts.negative) << 127 | Wide(parts.exponent + kExponentBias) << kCoefficientBits |
           parts.coefficient;
}

Decimal compose(const Parts& parts) {
    return std::bit_cast<Decimal>(encode(parts));
}

Parts decompose(Decimal value) {
    const auto bits = std::bit_cast<Wide>(value);
    // The mask keeps the 14 bits of the exponent and drops the sign above them.
    return {(bits >> 127) != 0, bits & ((Wide(1) << kCoefficientBits) - 1),
            static_cast<int>(bits >> kCoefficientBits & 0x3FFF) - kExponentBias};
}

// Rounds off the last digits, where a quotient that does not end leaves its error.
Parts trusted(Decimal value) {
    Parts parts = decompose(value);
    int excess = 0;
    // Counts the digits beyond 30, at most 4, as a coefficient has no more than 34.
    while (excess < kDigits - kTrustedDigits &&
           parts.coefficient >= kPowersOfTen[kTrustedDigits + excess]) {
        ++excess;
    }
    if (excess > 0) {
        // Adding half the divisor rounds to nearest. One third times 3 is 34 nines; with 4 digits
        // off it becomes 10^30 with exponent -30, exactly 1.
        parts.coefficient = (parts.coefficient + kPowersOfTen[excess] / 2) / kPowersOfTen[excess];
        parts.exponent += excess;
    }
    return parts;
}

// `text` is a well-formed number.
Parts read(std::string_view text) {
    Parts parts{.negative = text.starts_with('-')};
    if (const auto mark = text.find_first_of("eE"); mark != std::string_view::npos) {
        // from_chars refuses a leading plus sign, so it is skipped here.
        const std::string_view exponent = text.substr(mark + (text[mark + 1] == '+' ? 2 : 1));
        std::from_chars(exponent.begin(), exponent.end(), parts.exponent);
        text = text.substr(0, mark);
    }
    bool after_point = false;
    for (const char c : text) {
        after_point |= c == '.';
        // Signs and the point all sort before '0' in ASCII.
        if (c < '0') continue;
        if (parts.coefficient < kPowersOfTen[kDigits - 1]) {
            parts.coefficient = parts.coefficient * 10 + (c - '0');
        } else {
            // The coefficient already has 34 digits, so this one is dropped and only its place
            // counts. After the point the decrement below cancels this step.
            ++parts.exponent;
        }
        if (after_point) --parts.exponent;
    }
    // Zero loses its sign and exponent, so "-0.00" becomes plain 0.
    return parts.coefficient == 0 ? Parts{} : parts;
}

Parts from_integer(long long value) {
    const auto bits = static_cast<unsigned long long>(value);
    // Negated as unsigned, because the lowest long long has no positive counterpart and negating
    // it would overflow.
    return {value < 0, value < 0 ? -bits : bits, 0};
}

Parts from_double(double value) {
    // Infinities and NaN become 0.
    if (!std::isfinite(value)) return {};
    if (std::abs(value) < 1e15 && value == std::trunc(value)) {
        return from_integer(static_cast<long long>(value));
    }
    char text[32];
    // Fourteen places after the first digit make 15 significant ones, few enough to hide the
    // binary error: 0.1 + 0.2 is read as 0.3. The longest result has 22 characters, so the buffer
    // suffices.
    const auto end = std::to_chars(text, std::end(text), value, std::chars_format::scientific, 14);
    return read({text, end.ptr});
}

std::string digits_of(Wide number) {
    constexpr int kHalf = 18;
    // Eighteen digits at a time, which fit a long long. The lower group is padded, or its leading
    // zeros would be lost: 10^18 + 5 would come out as "15".
    std::string low = std::to_string(static_cast<long long>(number % kPowersOfTen[kHalf]));
    if (number < kPowersOfTen[kHalf]) return low;
    return digits_of(number / kPowersOfTen[kHalf]) + pad_left(low, kHalf, '0');
}

}  // namespace

Decimal::Decimal(long long value) {
    *this = compose(from_integer(value));
}

Decimal::Decimal(double value) {
    *this = compose(from_double(value));
}

Decimal Decimal::from_text(std::string_view text) {
    // The check comes first because read() relies on a well-formed number; anything else gives 0.
    return parse_number(text) ? compose(read(trim(text))) : Decimal();
}

double Decimal::to_double() const {
    return static_cast<double>(native(*this)) + 0.0;  // the sum turns -0 into 0
}

std::string Decimal::plain() const {
    const Parts parts = decompose(*this);
    if (parts.coefficient == 0) return "0";
    std::string text = digits_of(parts.coefficient);
    if (parts.exponent >= 0) {
        text.append(parts.exponent, '0');
    } else {
        // Pads so that a digit is left before the point: 5 × 10^-2 becomes "005", then "0.05".
        // Trailing zeros can then be stripped without touching the whole part, as the point stops
        // them.
        text = pad_left(text, 1 - parts.exponent, '0');
        text.insert(text.end() + parts.exponent, '.');
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') text.pop_back();
    }
    return parts.negative ? '-' + text : text;
}

std::string Decimal::fixed(int decimals, char point) const {
    // The unit is 10^-decimals, so negative decimals round to tens or hundreds. plain() strips
    // trailing zeros, which are padded back below: 2.5 with two decimals gives "2", the point and
    // "50".
    std::string text = round_to(compose({false, 1, -decimals})).plain();
    if (decimals <= 0) return text;
    const std::size_t at = std::min(text.find('.'), text.size());
    return text.substr(0, at) + point +
           pad(text.substr(std::min(at + 1, text.size())), decimals, '0');
}

Decimal Decimal::round_to(Decimal unit) const {
    if (unit == 0) return *this;
    unit = unit.abs();
    // Works without the sign, so halves go away from zero on both sides: 1.25 by 0.1 is 12.5, plus
    // 0.5 is 13, giving 1.3, and -1.25 gives -1.3.
    const Decimal rounded = (abs() / unit + compose({false, 5, -1})).whole_part() * unit;
    return *this < 0 ? -rounded : rounded;
}

Decimal Decimal::whole_part() const {
    // Without this, a quotient of 2 followed by 33 nines would be cut to 2 instead of 3.
    const Parts parts = trusted(*this);
    if (parts.exponent >= 0) return compose(parts);
    // Such a value is below 1, and its exponent would index past the end of the table of powers.
    if (parts.exponent < -kDigits) return {};
    return compose({parts.negative, parts.coefficient / kPowersOfTen[-parts.exponent], 0});
}

int Decimal::compare(Decimal a, Decimal b) {
    // Values that differ only beyond the trusted digits compare as equal.
    const Native x = native(compose(trusted(a)));
    const Native y = native(compose(trusted(b)));
    return x < y ? -1 : x > y;
}

Decimal operator+(Decimal a, Decimal b) {
    return from_native(native(a) + native(b));
}

Decimal operator-(Decimal a, Decimal b) {
    return from_native(native(a) - native(b));
}

Decimal operator*(Decimal a, Decimal b) {
    return from_native(native(a) * native(b));
}

Decimal operator/(Decimal a, Decimal b) {
    // Dividing by zero gives 0, not an infinity or NaN.
    return decompose(b).coefficient == 0 ? Decimal() : from_native(native(a) / native(b));
}

std::ostream& operator<<(std::ostream& out, Decimal value) {
    return out << value.plain();
}

}  // namespace rqau
