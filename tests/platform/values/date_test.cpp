/*
 * Checks the day count behind Date against the calendar of std::chrono, then how Date and DateTime
 * are built from parts and from text. One test walks through the whole range of dates in order,
 * and the others run over small tables of good and bad input.
 */
#include "platform/values/date.h"

#include <gtest/gtest.h>

#include <chrono>

namespace rqau {
namespace {

TEST(DateTest, AgreesWithTheStandardCalendarOnEveryDay) {
    // Day 4 is 1801-01-01, a Thursday, so number % 7 gives the weekday with Sunday as 0. The count
    // is never set back, so one day too many or too few would shift each later date.
    int number = 4;
    for (int year = 1801; year <= 9999; ++year) {
        for (int month = 1; month <= 12; ++month) {
            const auto standard = std::chrono::year(year) / month;
            ASSERT_EQ(days_in_month(year, month), unsigned((standard / std::chrono::last).day()));
            for (int day = 1; day <= days_in_month(year, month); ++day, ++number) {
                const Date date(number);
                const CalendarDay found = date.calendar_day();
                const int weekday = std::chrono::weekday(standard / day).c_encoding();
                ASSERT_TRUE(Date::from(year, month, day) == date && found.year == year &&
                            found.month == month && found.day == day &&
                            date.number() % 7 == weekday)
                    << year << '-' << month << '-' << day;
            }
        }
    }
    EXPECT_EQ(Date(number - 1), Date::last());
}

TEST(DateTest, CarriesOverOrRefusesDaysThatDoNotExist) {
    // from() carries over: month 0 of 2025 would be December 2024, so month -1 is November. Past
    // the last date it gives a blank date, whose iso() is empty. strict() refuses all of these.
    const struct {
        int year, month, day;
        const char* carried;
    } cases[] = {{2025, 2, 29, "2025-03-01"}, {2025, 13, 1, "2026-01-01"},
                 {2024, 3, 0, "2024-02-29"},  {2025, -1, 15, "2024-11-15"},
                 {9999, 12, 32, ""},          {0, 0, 0, ""},
                 {2'000'000'000, 1, 1, ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(Date::from(c.year, c.month, c.day).iso(), c.carried);
        EXPECT_EQ(Date::strict(c.year, c.month, c.day), std::nullopt) << c.carried;
    }
    EXPECT_EQ(Date().year(), 0);
}

TEST(DateTest, ReadsTheFormsThatDatabasesUse) {
    const Date day = Date::from(2025, 3, 7);
    for (const char* text : {"2025-03-07", "2025/03/07", "20250307", "2025-03-07 23:59:59.997"}) {
        EXPECT_EQ(Date::from_iso(text), day) << text;
    }
    // A bad time refuses the whole text, even when its date is good.
    for (const char* text : {"", "2025-02-30", "07.03.2025", "2025-0307", "2025-03-07 24:00"}) {
        EXPECT_EQ(Date::from_iso(text), std::nullopt) << text;
    }
    // The last part counts hundredths of a second, so 7 is written as .070.
    const DateTime moment{day, time_of_day(9, 5, 3, 7)};
    EXPECT_EQ(moment.iso(), "2025-03-07 09:05:03.070");
    EXPECT_EQ(DateTime::from_iso(moment.iso()), moment);
}

}  // namespace
}  // namespace rqau
