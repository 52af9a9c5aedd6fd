/*
 * Converts between day numbers, calendar days and ISO text, and reads the system clock.
 * Date::from() does the arithmetic from calendar to number, and calendar_day() is its inverse.
 * Text is taken apart from the front by small helpers that shorten the view as they go, then
 * checked by Date::strict(), which refuses what from() would carry over. Failure is a blank Date
 * or an empty optional, never an exception of its own.
 */
#include "platform/values/date.h"

#include <fmt/core.h>

#include <chrono>
#include <ctime>
#include <ostream>

#include "platform/values/text.h"

namespace rqau {
namespace {

namespace chrono = std::chrono;

constexpr chrono::sys_days kOrigin =
    chrono::year(kDayNumberOrigin.year) / kDayNumberOrigin.month / kDayNumberOrigin.day;

// Takes exactly `count` digits off the front of the text; -1 when they are not there.
int take_digits(std::string_view& text, std::size_t count) {
    // On failure the text stays as it was, and the -1 falls outside every range that the callers
    // check, so they need no test of their own.
    if (text.size() < count || !is_digits(text.substr(0, count))) return -1;
    int number = 0;
    for (const char digit : text.substr(0, count)) number = number * 10 + (digit - '0');
    text.remove_prefix(count);
    return number;
}

bool take_one_of(std::string_view& text, std::string_view characters) {
    if (text.empty() || characters.find(text.front()) == std::string_view::npos) return false;
    text.remove_prefix(1);
    return true;
}

std::optional<int> read_time(std::string_view text) {
    const int hour = take_digits(text, 2);
    // Minutes are required, so a missing colon gives -1 and fails below. Seconds may be left out,
    // but a second colon must be followed by two digits.
    const int minute = take_one_of(text, ":") ? take_digits(text, 2) : -1;
    const int second = take_one_of(text, ":") ? take_digits(text, 2) : 0;
    int hundredths = 0;
    if (take_one_of(text, ".") && is_digits(text)) {
        // Keeps two digits and drops the rest without rounding: ".5" is 50 hundredths, ".129" is
        // 12.
        hundredths = (text[0] - '0') * 10 + (text.size() > 1 ? text[1] - '0' : 0);
        text = {};
    }
    const bool exists =
        hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60;
    // Text left over means that something followed the time, which makes the whole of it invalid.
    if (!exists || !text.empty()) return std::nullopt;
    return time_of_day(hour, minute, second, hundredths);
}

}  // namespace

bool is_leap_year(int year) {
    // So 2000 is a leap year and 1900 is not.
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

// A month outside 1 to 12 gives 31, so callers must check the month first, as Date::strict() does.
int days_in_month(int year, int month) {
    if (month == 2) return is_leap_year(year) ? 29 : 28;
    return month == 4 || month == 6 || month == 9 || month == 11 ? 30 : 31;
}

std::string_view month_name(int month) {
    constexpr std::string_view kNames[] = {"Enero",      "Febrero", "Marzo",     "Abril",
                                           "Mayo",       "Junio",   "Julio",     "Agosto",
                                           "Septiembre", "Octubre", "Noviembre", "Diciembre"};
    return month >= 1 && month <= 12 ? kNames[month - 1] : "";
}

Date Date::from(int year, int month, int day) {
    // Counts months from January of year 0, so that a month out of range carries into the year:
    // (2025, 13, 1) gives 24312, which is year 2026, month 1. The wide type keeps a large year
    // from overflowing.
    const long long months = year * 12LL + month - 1;
    // Keeps the year within what chrono::year can hold, and the remainder below from being
    // negative.
    if (months < 0 || months > 20'000 * 12) return {};
    const chrono::sys_days first =
        chrono::year(static_cast<int>(months / 12)) / static_cast<int>(months % 12 + 1) / 1;
    // The day is added to the first of the month as a plain distance, so day 0 of March is the
    // last of February. It is narrowed to int only after the range check.
    const long long number = (first - kOrigin).count() + (day - 1LL);
    return number > 0 && number <= last().number() ? Date(static_cast<int>(number)) : Date();
}

std::optional<Date> Date::strict(int year, int month, int day) {
    if (month < 1 || month > 12 || day < 1 || day > days_in_month(year, month)) return std::nullopt;
    // A real day may still lie outside the supported range: 28 December 1800 would be number 0,
    // which is blank, and so gives nothing.
    const Date date = from(year, month, day);
    return date.blank() ? std::nullopt : std::optional(date);
}

std::optional<Date> Date::from_iso(std::string_view text) {
    // The whole text must be readable, so a malformed time after a good date also yields nothing.
    const auto moment = DateTime::from_iso(text);
    return moment ? std::optional(moment->date) : std::nullopt;
}

CalendarDay Date::calendar_day() const {
    if (!valid()) return {};
    const chrono::year_month_day date = kOrigin + chrono::days(number_);
    return {static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
            static_cast<int>(static_cast<unsigned>(date.day()))};
}

std::string Date::iso() const {
    if (!valid()) return {};
    const auto [year, month, day] = calendar_day();
    return fmt::format("{:04}-{:02}-{:02}", year, month, day);
}

std::string Date::digits() const {
    return replace_all(iso(), "-", "");
}

std::optional<DateTime> DateTime::from_iso(std::string_view text) {
    text = trim(text);
    const int year = take_digits(text, 4);
    const bool separated = take_one_of(text, "-/");
    const int month = take_digits(text, 2);
    // Either both separators are there or neither is: "2025-0102" is refused.
    if (separated && !take_one_of(text, "-/")) return std::nullopt;
    const auto date = Date::strict(year, month, take_digits(text, 2));
    if (!date) return std::nullopt;
    if (text.empty()) return DateTime{*date};
    const auto time = take_one_of(text, " T") ? read_time(text) : std::nullopt;
    return time ? std::optional(DateTime{*date, *time}) : std::nullopt;
}

std::string DateTime::iso() const {
    if (time <= 0 || !date.valid()) return date.iso();
    // Takes off the 1 that sets midnight apart from no time: 4320001 becomes 4320000, and divided
    // by 360000 gives 12 hours. The format ends in a fixed 0 because hundredths fill only two of
    // the three places.
    const int elapsed = time - 1;
    return fmt::format("{} {:02}:{:02}:{:02}.{:02}0", date.iso(), elapsed / 360'000,
                       elapsed / 6000 % 60, elapsed / 100 % 60, elapsed % 100);
}

std::ostream& operator<<(std::ostream& out, Date date) {
    // An invalid date is written as its bare number, where iso() would print nothing.
    return date.valid() ? out << date.iso() : out << date.number();
}

std::ostream& operator<<(std::ostream& out, DateTime moment) {
    return out << moment.iso();
}

DateTime SystemClock::now() const {
    std::timespec now{};
    // One reading serves both date and time, so they cannot fall on different sides of midnight.
    std::timespec_get(&now, TIME_UTC);
    std::tm local{};
    localtime_r(&now.tv_sec, &local);
    // The C library counts years from 1900 and months from 0.
    return {Date::from(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday),
            time_of_day(local.tm_hour, local.tm_min, local.tm_sec,
                        static_cast<int>(now.tv_nsec / 10'000'000))};
}

}  // namespace rqau
