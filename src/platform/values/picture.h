// Pictures say how a value is shown and typed, whatever the locale. Their letters may be in either
// case, and the '@' may be left out.
//
//   @s20      text of up to 20 characters
//   @n13.2    a number 13 wide with 2 decimals, in comma groups: "  1,234,567.50"
//   @n-7.2    the same, and a negative may be typed
//   @n08      filled with zeros, no groups       @n_2   filled with blanks, no groups
//   @d6       dd/mm/yyyy, as is @d06             @d6.   dd.mm.yyyy
//   @d10      yyyy/mm/dd                         @d12   yyyymmdd
//   @t4       hh:mm:ss                           @t4.   hh.mm.ss
//   @t1       hh:mm                              @t6    hh:mm:ssAM
//   ...b      blank when the value is 0
//
// A number is never shown wrong: a negative keeps its sign under any picture, and one that does not
// fit first loses its groups (2026 in @n4) and then grows beyond the width.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/values/value.h"

namespace rqau {

class Picture {
public:
    enum class Kind { text, number, date, time };

    // Text of any length; so is the empty picture.
    Picture() = default;
    // Throws Failure when the text is not a picture.
    Picture(std::string_view picture);
    Picture(const char* picture) : Picture(std::string_view(picture)) {}
    Picture(const std::string& picture) : Picture(std::string_view(picture)) {}
    // For a picture that comes from a setting: nothing when it is not one.
    static std::optional<Picture> read(std::string_view picture);

    Kind kind() const { return kind_; }
    // In characters; 0 for text of any length.
    int width() const { return width_; }
    int decimals() const { return decimals_; }

    // Fills the whole width: text on the right, numbers on the left; a blank date or time is all
    // blanks. The value is converted to the picture's kind, and numbers are rounded as by round_to.
    std::string format(const Value& value) const;
    // What a user typed, as a value of the picture's kind; blank gives "", 0 or the blank date.
    // Nothing for a malformed number, one too long for the picture, a negative under a picture
    // without '-', or a day or time that does not exist. Decimals beyond the picture's are rounded.
    // Dates take any separator or none, and a year of two digits is one of 1950 to 2049.
    std::optional<Value> parse(std::string_view typed) const;

private:
    bool read_number(std::string_view rest);
    bool read_date_or_time(std::string_view rest);
    std::string format_number(double value) const;
    std::string format_date(Date date) const;
    std::string format_time(int time) const;
    std::optional<Value> parse_number(std::string_view typed) const;
    std::optional<Value> parse_date(std::string_view typed) const;

    Kind kind_ = Kind::text;
    int width_ = 0;
    int decimals_ = 0;
    int style_ = 0;       // the number of a date or time picture
    char separator_ = 0;  // between groups, or between the parts of a date or time; 0 for none
    char fill_ = ' ';
    bool signed_ = false;
    bool blank_zero_ = false;
};

inline std::string format(const Value& value, const Picture& picture) {
    return picture.format(value);
}
// The same without blanks around it, for the middle of a message.
std::string format_trimmed(const Value& value, const Picture& picture);

}  // namespace rqau
