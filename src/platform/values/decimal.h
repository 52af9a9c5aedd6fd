// Decimal arithmetic of 34 digits (IEEE decimal128), for expressions on amounts whose result is
// truncated, rounded or compared, and for sums that must be exact beyond 15 digits.
#pragma once

#include <compare>
#include <concepts>
#include <iosfwd>
#include <string>
#include <string_view>

namespace rqau {

// Numbers convert implicitly, so one Decimal makes a whole expression decimal:
// `(Decimal(salary) * percent / 100).round_to(1).to_double()`.
// Rounding, truncating and comparing go by the first 30 digits, so that 100 / 3 × 3 is 100.
class Decimal {
public:
    Decimal() : Decimal(0LL) {}
    Decimal(long long value);
    template <std::integral T>
    Decimal(T value) : Decimal(static_cast<long long>(value)) {}
    // Takes 15 significant digits, so 0.1 is exactly one tenth. 0 when not finite.
    Decimal(double value);
    // Text read as a number, with up to 34 digits; 0 when it is not one.
    static Decimal from_text(std::string_view text);

    // The nearest double.
    double to_double() const;
    // No exponent, groups or trailing zeros.
    std::string plain() const;
    // Rounded to exactly `decimals` decimals.
    std::string fixed(int decimals, char point = '.') const;

    // The nearest multiple of `unit`, halves away from zero. A unit of 0 changes nothing.
    Decimal round_to(Decimal unit = 1) const;
    // Towards zero.
    Decimal whole_part() const;
    Decimal abs() const { return *this < 0 ? -*this : *this; }

    friend Decimal operator+(Decimal a, Decimal b);
    friend Decimal operator-(Decimal a, Decimal b);
    friend Decimal operator*(Decimal a, Decimal b);
    // A division by zero gives 0.
    friend Decimal operator/(Decimal a, Decimal b);
    friend bool operator==(Decimal a, Decimal b) { return compare(a, b) == 0; }
    friend std::weak_ordering operator<=>(Decimal a, Decimal b) { return compare(a, b) <=> 0; }

    Decimal operator-() const { return Decimal() - *this; }
    Decimal& operator+=(Decimal other) { return *this = *this + other; }
    Decimal& operator-=(Decimal other) { return *this = *this - other; }

private:
    static int compare(Decimal a, Decimal b);

    // The compiler's decimal type is an extension, so only decimal.cpp names it.
    unsigned long long bits_[2];
};

std::ostream& operator<<(std::ostream& out, Decimal value);

}  // namespace rqau
