/*
 * Converts a Value to the kind that is asked for and carries values in and out of bound variables.
 * Integers and dates share integer_, where a date holds its day number; null leaves it 0, so the
 * conversions need no case of their own for null. ValueRef::get and set switch on the kind of the
 * variable, and set relies on those conversions to accept a value of any kind.
 */
#include "platform/values/value.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ostream>

#include "platform/values/number.h"

namespace rqau {
namespace {

template <class T>
int order_of(T a, T b) {
    return a < b ? -1 : a > b;
}

long long whole(double value) {
    // Just under 2 to the 63rd: converting a double beyond the range of long long is undefined, as
    // is converting NaN.
    constexpr double kLimit = 9.2e18;
    if (std::isnan(value)) return 0;
    return static_cast<long long>(std::clamp(whole_part(value), -kLimit, kLimit));
}

template <class T>
T& variable(void* address) {
    return *static_cast<T*>(address);
}

}  // namespace

bool Value::blank() const {
    // Text is not read as a number here, so "0" is not blank while the number 0 is.
    return is_text() ? is_blank(text_) : number() == 0;
}

std::string Value::text() const {
    if (kind_ == Kind::integer) return plain(integer_);
    if (kind_ == Kind::real) return plain(real_);
    return is_date() ? date_time().iso() : text_;
}

double Value::number() const {
    if (kind_ == Kind::real) return real_;
    return is_text() ? to_number(text_) : static_cast<double>(integer_);
}

long long Value::integer() const {
    if (kind_ == Kind::real) return whole(real_);
    if (!is_text()) return integer_;
    const std::string_view digits = trim(text_);
    long long exact = 0;
    // Tried first because a double cannot hold every whole number above 2 to the 53rd. Text such
    // as "12.5" is not consumed to its end and goes through number().
    const auto [end, error] = std::from_chars(digits.begin(), digits.end(), exact);
    return error == std::errc() && end == digits.end() ? exact : whole(number());
}

DateTime Value::date_time() const {
    if (is_date()) return {Date(static_cast<int>(integer_)), time_};
    // Eight characters or more are read as a date, so "20260131" is not a day number; if that
    // reading fails, the result is the blank date.
    if (is_text() && trim(text_).size() > 7) return DateTime::from_iso(text_).value_or(DateTime{});
    return {Date(to_long(number()))};
}

bool Value::equals(const Value& other) const {
    // compare_values alone would call the text "5" and the number 5 equal, as it compares mixed
    // kinds as numbers.
    const bool alike = kind_ == other.kind_ || (is_number() && other.is_number()) ||
                       (is_date() && other.is_date());
    return alike && compare_values(*this, other) == 0;
}

int compare_values(const Value& a, const Value& b) {
    if (a.is_null() || b.is_null()) return order_of(!a.is_null(), !b.is_null());
    if (a.is_text() && b.is_text()) return compare_text(a.view(), b.view());
    if (a.is_date() && b.is_date()) return order_of(a.date_time(), b.date_time());
    // Integers are not compared as doubles, since two large ones may differ and yet become the
    // same double.
    if (a.kind() == Value::Kind::integer && b.kind() == Value::Kind::integer) {
        return order_of(a.integer(), b.integer());
    }
    return order_of(a.number(), b.number());
}

std::ostream& operator<<(std::ostream& out, const Value& value) {
    if (value.is_null()) return out << "NULL";
    return value.is_text() ? out << '"' << value.view() << '"' : out << value.text();
}

int ValueRef::width() const {
    return kind_ == Kind::text ? variable<TextBase>(address_).width() : 0;
}

Value ValueRef::get() const {
    switch (kind_) {
        case Kind::none:
            break;
        case Kind::text:
            return variable<TextBase>(address_);
        case Kind::string:
            return variable<std::string>(address_);
        case Kind::integer:
            return variable<int>(address_);
        case Kind::boolean:
            return variable<bool>(address_);
        case Kind::real:
            return variable<double>(address_);
        case Kind::date:
            return variable<Date>(address_);
        case Kind::date_time:
            return variable<DateTime>(address_);
    }
    return {};
}

void ValueRef::set(const Value& value) const {
    switch (kind_) {
        case Kind::none:
            break;
        case Kind::text:
            variable<TextBase>(address_) =
                value.is_text() ? value.view() : std::string_view(value.text());
            break;
        case Kind::string:
            variable<std::string>(address_) = value.text();
            break;
        case Kind::integer:
            variable<int>(address_) = to_long(value.number());
            break;
        case Kind::boolean:
            variable<bool>(address_) = value.number() != 0;
            break;
        case Kind::real:
            variable<double>(address_) = value.number();
            break;
        case Kind::date:
            variable<Date>(address_) = value.date();
            break;
        case Kind::date_time:
            variable<DateTime>(address_) = value.date_time();
            break;
    }
}

}  // namespace rqau
