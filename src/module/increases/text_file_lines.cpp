#include "module/increases/text_file_lines.h"

#include "platform/values/number.h"
#include "platform/values/text.h"

namespace rqau::increases {
namespace {

std::string text_at(std::string_view line, int position, int width) {
    return std::string(clip(sub(line, position, width)));
}

// Digits, with blanks around them if any; all blanks are 0.
std::optional<double> whole_number(std::string_view field) {
    if (is_blank(field)) return 0;
    return is_digits(trim(field)) ? parse_number(field) : std::nullopt;
}

std::optional<double> amount_at(std::string_view line, int position) {
    const auto whole = whole_number(sub(line, position, 10));
    const auto hundredths = whole_number(sub(line, position + 10, 2));
    if (!whole || !hundredths) return std::nullopt;
    return *whole + *hundredths / 100;
}

// Each part is 0 when it is not a number.
CalendarDay day_at(std::string_view line, int year, int month, int day) {
    const auto part = [&](int position, int width) {
        return to_long(whole_number(sub(line, position, width)).value_or(0));
    };
    return {part(year, 4), part(month, 2), part(day, 2)};
}

Date checked(CalendarDay given) {
    return Date::strict(given.year, given.month, given.day).value_or(Date());
}

}  // namespace

ATX ATX::read(std::string_view line) {
    return {.CRNEMP = text_at(line, 1, 12),
            .FCHCMB = checked(day_at(line, 13, 17, 19)),
            .salary_given = !is_blank(sub(line, 21, 12)),
            .salary = amount_at(line, 21),
            .variable = amount_at(line, 33)};
}

EMPMX EMPMX::read(std::string_view line, int slots) {
    const CalendarDay end = day_at(line, 37, 34, 31);
    EMPMX read{.CRNEMP = text_at(line, 1, 20),
               .FCHINI = checked(day_at(line, 27, 24, 21)),
               .FCHFIN = Date::from(end.year, end.month, end.day),
               .TIPOSAL = text_at(line, 41, 1),
               .ANO = text_at(line, 42, 4)};
    for (int slot = 0; slot < slots; ++slot) {
        const int start = 46 + 15 * slot;
        const std::string value = text_at(line, start + 4, 10);
        read.EMPMXVECTOPR.push_back({text_at(line, start, 4),
                                     value.empty() ? 0.0 : parse_number(value),
                                     text_at(line, start + 14, 1)});
    }
    return read;
}

}  // namespace rqau::increases
