/*
 * Reads a picture such as "@n-14.2b" into a kind, width, separator and style, then shows values by
 * it and reads back what a person typed. The constructor and read share one parser, and only the
 * constructor throws. format and parse branch on the kind; dates and times take their layout from
 * kStyles, and typed_parts splits them when typed. parse gives nothing for text the picture cannot
 * accept, while blank input means 0 or no date.
 */
#include "platform/values/picture.h"

#include <fmt/core.h>

#include <algorithm>
#include <vector>

#include "platform/values/failure.h"
#include "platform/values/number.h"

namespace rqau {
namespace {

constexpr std::string_view kDigits = "0123456789";
// Some pictures come from a company's tables, and every value shown fills the whole width.
constexpr int kWidest = 9999;

// The number after d or t in a picture: "@d6" is a date with the day first, "@t4" a time with
// seconds.
constexpr int kDayFirst = 6;
constexpr int kYearFirst = 10;
constexpr int kYearFirstJoined = 12;
constexpr int kMinutes = 1;
constexpr int kSeconds = 4;
constexpr int kTwelveHours = 6;

// A separator of 0 joins the parts and allows no other separator in the picture.
struct Style {
    Picture::Kind kind;
    int number;
    int width;
    char separator;
};

// Looked up by kind and number together, since 6 is both a date style and a time style.
constexpr Style kStyles[] = {
    {Picture::Kind::date, kDayFirst, 10, '/'},     {Picture::Kind::date, kYearFirst, 10, '/'},
    {Picture::Kind::date, kYearFirstJoined, 8, 0}, {Picture::Kind::time, kMinutes, 5, ':'},
    {Picture::Kind::time, kSeconds, 8, ':'},       {Picture::Kind::time, kTwelveHours, 10, ':'},
};

bool take(std::string_view& text, char c) {
    if (!text.starts_with(c)) return false;
    text.remove_prefix(1);
    return true;
}

// 0 when the text does not start with a digit.
int take_number(std::string_view& text) {
    // When all the text is digits, find_first_not_of gives npos and substr takes everything.
    const std::string_view digits = text.substr(0, text.find_first_not_of(kDigits));
    text.remove_prefix(digits.size());
    return to_long(digits);
}

// The runs of digits in a typed date or time. One run alone is split into pieces of `first`
// digits, two digits, and the rest. None when the text holds anything but digits and separators.
std::vector<std::string> typed_parts(std::string_view typed, std::size_t first) {
    std::vector<std::string> parts;
    if (is_digits(typed)) {
        // The last size is the length of the whole text, so it takes all that remains: with a
        // first of 2, "15032024" gives 15, 03 and 2024. A shorter text gives fewer parts.
        for (const std::size_t size : {first, std::size_t{2}, typed.size()}) {
            if (!typed.empty()) parts.emplace_back(typed.substr(0, size));
            typed.remove_prefix(std::min(size, typed.size()));
        }
        return parts;
    }
    std::string text(typed);
    std::ranges::replace_if(
        text,
        [](char c) {
            return contains("/-.: ", {&c, 1});
        },
        '/');
    parts = split(text, '/');
    if (!std::ranges::all_of(parts, is_digits)) parts.clear();
    return parts;
}

std::optional<Value> parse_time(std::string_view typed) {
    if (typed.empty()) return 0;
    const std::string text = upper(typed);
    const bool afternoon = text.ends_with("PM");
    const bool twelve_hours = afternoon || text.ends_with("AM");
    auto parts = typed_parts(clip(typed.substr(0, typed.size() - (twelve_hours ? 2 : 0))), 2);
    if (parts.empty() || parts.size() > 3) return std::nullopt;
    // Missing minutes and seconds become empty texts, which count as 0: "9" is 9:00:00.
    parts.resize(3);
    const int hour = to_long(parts[0]);
    const int minute = to_long(parts[1]);
    const int second = to_long(parts[2]);
    if (hour > (twelve_hours ? 12 : 23) || minute > 59 || second > 59) return std::nullopt;
    // 12 counts as 0 before the afternoon is added, so 12 AM is hour 0, 12 PM is 12 and 3 PM is
    // 15.
    return time_of_day(twelve_hours ? hour % 12 + (afternoon ? 12 : 0) : hour, minute, second);
}

std::string grouped(std::string number) {
    const std::size_t first_digit = number.starts_with('-') ? 1 : 0;
    // Goes leftwards from the point, or from the end, so that a new comma does not shift the
    // places still to come. It stops while a digit remains in front: -1234567.5 becomes
    // -1,234,567.5, and 100 gets no comma.
    for (std::size_t at = std::min(number.find('.'), number.size()); at > first_digit + 3;) {
        number.insert(at -= 3, 1, ',');
    }
    return number;
}

}  // namespace

Picture::Picture(std::string_view picture) {
    const auto known = read(picture);
    if (!known) throw Failure(fmt::format("El formato \"{}\" no es válido", picture));
    *this = *known;
}

std::optional<Picture> Picture::read(std::string_view picture) {
    Picture result;
    // A blank picture is the default one, whose width of 0 makes format give the text unpadded.
    if (is_blank(picture)) return result;
    const std::string text = lower(trim(picture));
    std::string_view rest = text;
    take(rest, '@');
    // Taken off before the rest is read, because each kind must use up its text to the end.
    result.blank_zero_ = rest.ends_with('b');
    if (result.blank_zero_) rest.remove_suffix(1);
    bool known = false;
    if (take(rest, 's')) {
        result.width_ = take_number(rest);
        known = rest.empty();
    } else if (take(rest, 'n')) {
        known = result.read_number(rest);
    } else if (rest.starts_with('d') || rest.starts_with('t')) {
        known = result.read_date_or_time(rest);
    }
    // Also refuses a picture without a width, such as "@s", for which take_number gives 0.
    if (!known || result.width_ <= 0 || result.width_ > kWidest) return std::nullopt;
    return result;
}

bool Picture::read_number(std::string_view rest) {
    kind_ = Kind::number;
    signed_ = take(rest, '-');
    // The order of these steps is the order in the picture. "@n08.2" fills with zeros, "@n_8.2"
    // has neither zeros nor commas, and "@n8.2" groups with commas.
    if (take(rest, '0')) {
        fill_ = '0';
    } else if (!take(rest, '_')) {
        separator_ = ',';
    }
    width_ = take_number(rest);
    if (take(rest, '.')) decimals_ = take_number(rest);
    // The width counts the decimals too, so "@n5.5" would leave no place for a whole digit.
    return rest.empty() && decimals_ < width_;
}

bool Picture::read_date_or_time(std::string_view rest) {
    kind_ = rest.front() == 'd' ? Kind::date : Kind::time;
    rest.remove_prefix(1);
    style_ = take_number(rest);
    const auto* style = std::ranges::find_if(
        kStyles, [&](const Style& s) { return s.kind == kind_ && s.number == style_; });
    if (style == std::end(kStyles)) return false;
    width_ = style->width;
    separator_ = style->separator;
    // A final '.' or '-' replaces the style's own separator: "@d6-" shows 15-03-2024. Anything
    // else left over makes the picture invalid.
    if (separator_ == 0 || (rest != "." && rest != "-")) return rest.empty();
    separator_ = rest.front();
    return true;
}

std::string Picture::format(const Value& value) const {
    switch (kind_) {
        case Kind::text:
            break;
        case Kind::number:
            return format_number(value.number());
        case Kind::date:
            return format_date(value.date());
        case Kind::time:
            return format_time(value.is_date() ? value.date_time().time : to_long(value.number()));
    }
    return width_ == 0 ? value.text() : pad(value.text(), width_);
}

std::string Picture::format_number(double value) const {
    // Rounds first, so that with two decimals 0.004 is blank rather than 0.00.
    if (blank_zero_ && round_decimals(value, decimals_) == 0) return pad("", width_);
    const std::string number = fixed(value, decimals_);
    // The sign goes ahead of the zeros: -5 in five places is -0005, not 000-5.
    if (fill_ == '0' && number.starts_with('-')) {
        return '-' + pad_left(number.substr(1), width_ - 1, '0');
    }
    const std::string shown = separator_ ? grouped(number) : number;
    // The commas give way before the digits do: 1234567 in eight places is shown without them,
    // since grouped it needs nine.
    return pad_left(length(shown) <= width_ ? shown : number, width_, fill_);
}

std::string Picture::format_date(Date date) const {
    if (!date.valid()) return pad("", width_);
    const auto [year, month, day] = date.calendar_day();
    if (style_ == kYearFirstJoined) return date.digits();
    if (style_ == kYearFirst) {
        return fmt::format("{1:04}{0}{2:02}{0}{3:02}", separator_, year, month, day);
    }
    return fmt::format("{1:02}{0}{2:02}{0}{3:04}", separator_, day, month, year);
}

std::string Picture::format_time(int time) const {
    if (time <= 0 || time > kHundredthsPerDay) return pad("", width_);
    // Times count from 1 at midnight, so 1 to 100 are all second 0; 0 means no time and was left
    // blank above.
    const int seconds = (time - 1) / 100;
    // The twelve-hour form below turns 0 and 12 into 12, and 15 into 3.
    const int hour = seconds / 3600;
    // The shorter styles are the start of the longest.
    return pad(fmt::format("{1:02}{0}{2:02}{0}{3:02}{4}", separator_,
                           style_ == kTwelveHours ? (hour + 11) % 12 + 1 : hour, seconds / 60 % 60,
                           seconds % 60, hour < 12 ? "AM" : "PM"),
               width_);
}

std::optional<Value> Picture::parse(std::string_view typed) const {
    switch (kind_) {
        case Kind::text:
            break;
        case Kind::number:
            return parse_number(trim(typed));
        case Kind::date:
            return parse_date(trim(typed));
        case Kind::time:
            return parse_time(trim(typed));
    }
    return Value(clip(width_ == 0 ? typed : cut(typed, width_)));
}

std::optional<Value> Picture::parse_number(std::string_view typed) const {
    if (typed.empty()) return 0;
    // Keeps out the exponent that rqau::parse_number would take.
    if (typed.find_first_not_of("0123456789+-.,") != std::string_view::npos) return std::nullopt;
    // Whoever types "1,5" means one and a half: it must not pass for fifteen.
    if (const std::size_t comma = typed.rfind(','); comma != std::string_view::npos) {
        // The last comma needs exactly three characters between it and the point or the end:
        // "1,500.5" passes, "1,5" does not.
        if (std::min(typed.find('.'), typed.size()) != comma + 4) return std::nullopt;
    }
    const auto number = rqau::parse_number(replace_all(typed, ",", ""));
    if (!number || (*number < 0 && !signed_)) return std::nullopt;
    // Measured as it will be shown, after rounding and without commas: 999.996 with two decimals
    // is 1000.00 and needs seven places.
    if (length(fixed(*number, decimals_)) > width_) return std::nullopt;
    return round_decimals(*number, decimals_);
}

std::optional<Value> Picture::parse_date(std::string_view typed) const {
    // An entry left empty, or with nothing but separators in it, clears the date.
    if (typed.find_first_not_of("/-. ") == std::string_view::npos) return Date();
    auto parts = typed_parts(typed, style_ == kDayFirst ? 2 : 4);
    if (parts.size() != 3) return std::nullopt;
    // Puts the year first for the lines below. Four digits in front mean that the year was typed
    // first even though the picture has the day first, so those parts stay as they are.
    if (style_ == kDayFirst && parts[0].size() != 4) std::swap(parts[0], parts[2]);
    int year = to_long(parts[0]);
    // Only a year typed with two digits gets a century: 49 is 2049 and 50 is 1950.
    if (parts[0].size() == 2) year += year < 50 ? 2000 : 1900;
    const auto date = Date::strict(year, to_long(parts[1]), to_long(parts[2]));
    return date ? std::optional<Value>(*date) : std::nullopt;
}

std::string format_trimmed(const Value& value, const Picture& picture) {
    // trim gives a view into the formatted text, which ends with this statement, so the result is
    // copied into a string of its own.
    return std::string(trim(picture.format(value)));
}

}  // namespace rqau
