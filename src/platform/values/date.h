// Dates as day numbers, times of day as hundredths, and the clock that tells them.
#pragma once

#include <compare>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace rqau {

struct CalendarDay {
    int year = 0;
    int month = 0;
    int day = 0;
};

// Day number 0, which stands for the blank date. Callers that pass dates as numbers count from it:
// 1 January 1801 is day 4, and the remainder by 7 is the day of the week, Sunday being 0.
inline constexpr CalendarDay kDayNumberOrigin{1800, 12, 28};

bool is_leap_year(int year);
int days_in_month(int year, int month);
// "Enero" for 1; empty for a number that is no month.
std::string_view month_name(int month);

// A day of the Gregorian calendar, up to the year 9999.
class Date {
public:
    constexpr Date() = default;
    constexpr explicit Date(int day_number) : number_(day_number) {}

    // Months and days out of range carry over: (2025, 2, 29) is 1 March, (2025, 13, 1) is in 2026
    // and (2025, 3, 0) is the last of February. Blank when the result is outside the calendar.
    static Date from(int year, int month, int day);
    // Nothing unless the calendar has this very day.
    static std::optional<Date> strict(int year, int month, int day);
    // Reads yyyy-mm-dd, yyyy/mm/dd or yyyymmdd; a time after it is ignored.
    static std::optional<Date> from_iso(std::string_view text);
    // 31 December 9999.
    static constexpr Date last() { return Date(2'994'626); }

    constexpr int number() const { return number_; }
    constexpr bool blank() const { return number_ == 0; }
    // Neither blank nor outside the calendar.
    constexpr bool valid() const { return number_ > 0 && number_ <= last().number_; }
    // All 0 unless the date is valid.
    CalendarDay calendar_day() const;
    int year() const { return calendar_day().year; }
    int month() const { return calendar_day().month; }
    int day() const { return calendar_day().day; }
    // yyyy-mm-dd, and yyyymmdd; empty unless the date is valid.
    std::string iso() const;
    std::string digits() const;

    constexpr Date operator+(int days) const { return Date(number_ + days); }
    constexpr Date operator-(int days) const { return Date(number_ - days); }
    constexpr int operator-(Date other) const { return number_ - other.number_; }
    constexpr Date& operator+=(int days) { return *this = *this + days; }
    constexpr Date& operator-=(int days) { return *this = *this - days; }
    constexpr auto operator<=>(const Date&) const = default;

private:
    int number_ = 0;
};

// A time of day is an int: hundredths of a second since midnight, plus 1. 0 is no time.
inline constexpr int kHundredthsPerDay = 8'640'000;
constexpr int time_of_day(int hour, int minute, int second = 0, int hundredths = 0) {
    return ((hour * 60 + minute) * 60 + second) * 100 + hundredths + 1;
}

struct DateTime {
    Date date;
    int time = 0;

    // Reads a date as Date::from_iso does, then an optional hh:mm[:ss[.fraction]]. A date alone
    // has time 0.
    static std::optional<DateTime> from_iso(std::string_view text);
    // yyyy-mm-dd hh:mm:ss.fff, or the date alone when the time is 0.
    std::string iso() const;
    constexpr bool blank() const { return date.blank(); }
    constexpr auto operator<=>(const DateTime&) const = default;
};

std::ostream& operator<<(std::ostream& out, Date date);
std::ostream& operator<<(std::ostream& out, DateTime moment);

// Local date and time. Implementations may be read from any thread.
class Clock {
public:
    virtual ~Clock() = default;
    virtual DateTime now() const = 0;
    Date today() const { return now().date; }
    int time() const { return now().time; }
};

class SystemClock final : public Clock {
public:
    DateTime now() const override;
};

// Stands still. Set it only while no other thread reads it.
class FixedClock final : public Clock {
public:
    explicit FixedClock(Date date, int time = time_of_day(12, 0)) : now_{date, time} {}
    DateTime now() const override { return now_; }
    void set(Date date, int time = time_of_day(12, 0)) { now_ = {date, time}; }

private:
    DateTime now_;
};

}  // namespace rqau
