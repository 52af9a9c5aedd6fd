// A value of any kind, and a reference to a variable of any kind. Windows, tables, globals and
// packed records all bind their variables through ValueRef.
#pragma once

#include <concepts>
#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>

#include "platform/values/date.h"
#include "platform/values/text.h"

namespace rqau {

class Value {
public:
    enum class Kind : unsigned char { null, integer, real, text, date, date_time };

    Value() = default;
    template <std::integral T>
    Value(T value) : kind_(Kind::integer), integer_(static_cast<long long>(value)) {}
    Value(char) = delete;
    Value(double value) : kind_(Kind::real), real_(value) {}
    Value(std::string text) : kind_(Kind::text), text_(std::move(text)) {}
    Value(std::string_view text) : kind_(Kind::text), text_(text) {}
    Value(const char* text) : kind_(Kind::text), text_(text) {}
    Value(const TextBase& text) : kind_(Kind::text), text_(text.str()) {}
    Value(Date date) : kind_(Kind::date), integer_(date.number()) {}
    Value(DateTime moment)
        : kind_(Kind::date_time), time_(moment.time), integer_(moment.date.number()) {}

    Kind kind() const { return kind_; }
    bool is_null() const { return kind_ == Kind::null; }
    bool is_text() const { return kind_ == Kind::text; }
    bool is_number() const { return kind_ == Kind::integer || kind_ == Kind::real; }
    bool is_date() const { return kind_ == Kind::date || kind_ == Kind::date_time; }
    // Null, blank text, 0 or the blank date.
    bool blank() const;

    // The conversions never fail: null and what cannot be read give "", 0 or the blank date.
    // A number in its plain form, a date in its ISO form.
    std::string text() const;
    // The text of a text value, without a copy; empty for any other kind.
    std::string_view view() const { return text_; }
    // Text is read as a number; a date gives its day number.
    double number() const;
    // The whole part of number().
    long long integer() const;
    // A number is a day number. Text is an ISO date, yyyymmdd, or a day number of up to 7 digits.
    Date date() const { return date_time().date; }
    DateTime date_time() const;

    // Numbers equal numbers exactly, dates equal dates, texts equal texts but for trailing blanks,
    // and null equals null.
    friend bool operator==(const Value& a, const Value& b) { return a.equals(b); }

private:
    bool equals(const Value& other) const;

    Kind kind_ = Kind::null;
    int time_ = 0;
    union {
        long long integer_ = 0;
        double real_;
    };
    std::string text_;
};

// For sorting: null first; two texts by compare_text; anything else as numbers, then by time.
int compare_values(const Value& a, const Value& b);
std::ostream& operator<<(std::ostream& out, const Value& value);

// Does not own its variable, which must outlive it. Copying or assigning a ValueRef copies the
// reference; set() writes the variable.
class ValueRef {
public:
    enum class Kind : unsigned char { none, text, string, integer, boolean, real, date, date_time };

    // Refers to nothing: get() is null and set() does nothing.
    ValueRef() = default;
    ValueRef(TextBase& variable) : ValueRef(Kind::text, &variable) {}
    ValueRef(std::string& variable) : ValueRef(Kind::string, &variable) {}
    ValueRef(int& variable) : ValueRef(Kind::integer, &variable) {}
    ValueRef(bool& variable) : ValueRef(Kind::boolean, &variable) {}
    ValueRef(double& variable) : ValueRef(Kind::real, &variable) {}
    ValueRef(Date& variable) : ValueRef(Kind::date, &variable) {}
    ValueRef(DateTime& variable) : ValueRef(Kind::date_time, &variable) {}
    // `address` must point to a variable of that kind (to the TextBase, for Kind::text).
    ValueRef(Kind kind, void* address) : kind_(kind), address_(address) {}

    Kind kind() const { return kind_; }
    void* address() const { return address_; }
    explicit operator bool() const { return kind_ != Kind::none; }
    bool is_text() const { return kind_ == Kind::text || kind_ == Kind::string; }
    // The characters that a Text or VarText holds at most; 0 for any other variable.
    int width() const;

    Value get() const;
    // Converts as Value does. Text is cut to the variable; an int takes the whole part.
    void set(const Value& value) const;
    void clear() const { set({}); }

    // The same variable.
    bool operator==(const ValueRef&) const = default;

private:
    Kind kind_ = Kind::none;
    void* address_ = nullptr;
};

}  // namespace rqau
