#include "platform/db/driver.h"

namespace rqau::db {

bool finer_than_hundredths(std::string_view moment) {
    constexpr std::size_t kToHundredths = std::string_view("2025-03-07 10:20:30.45").size();
    return moment.find_first_not_of("0 ", kToHundredths) != std::string_view::npos;
}

Value from_text(std::string_view text, Type type) {
    if (type == Type::text) return clip(text);
    if (!is_date(type) || finer_than_hundredths(text)) return text;
    std::optional<DateTime> moment = DateTime::from_iso(text);
    if (!moment) return text;
    if (moment->time == time_of_day(0, 0)) moment->time = 0;
    return type == Type::date && moment->time == 0 ? Value(moment->date) : Value(*moment);
}

}  // namespace rqau::db
