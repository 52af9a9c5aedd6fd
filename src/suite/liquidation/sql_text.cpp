/*
 * Quotes values and dates for SQL text and replaces the commas that join columns in GLO:FILTRADO.
 * ODRIVERPEGAR goes through the filter once and asks joins_compared_columns about each comma
 * outside a literal.
 */
#include "suite/liquidation/sql_text.h"

#include <algorithm>

#include "suite/context.h"
#include "suite/liquidation/user_variables.h"

namespace rqau {
namespace {

bool is_name_character(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           contains("_.:", {&c, 1});
}

bool is_column(std::string_view word) {
    return !word.empty() && !is_digits(word.substr(0, 1));
}

// Whether the text on both sides of a comma reads "... column" and "column <comparison> ...".
bool joins_compared_columns(std::string_view before, std::string_view after) {
    before = clip(before);
    after = left(after);
    // Searching backwards, base() gives the start of the last name: in "X = 1 AND EMP.TIPO_NOM" it
    // is the E of EMP.
    const auto first = std::find_if_not(before.rbegin(), before.rend(), is_name_character).base();
    const auto end_of_second = std::ranges::find_if_not(after, is_name_character);
    // The comparison must follow the second name directly, so the comma of "F(A,B) > 1" stays,
    // because a parenthesis comes next.
    return is_column({first, before.end()}) && is_column({after.begin(), end_of_second}) &&
           left({end_of_second, after.end()}).find_first_of("<>=") == 0;
}

}  // namespace

std::string FNSQLFMT(std::string_view value) {
    return '\'' + replace_all(clip(value), "'", "''") + '\'';
}

DateLiteral::DateLiteral(Context& ctx) {
    const auto chosen = Picture::read(LEERVSV(
        ctx, "Sys:FormatFecha", 0, "Formato Fecha Mssql=@D12 Oracle=@D10", "Alfanumerica", "@D12"));
    // Tries the picture out: the last date, written with it, must read back as the same ISO date.
    // Otherwise picture_ keeps its default.
    if (chosen && Date::from_iso(chosen->format(Date::last())) == Date::last()) picture_ = *chosen;
}

void ODRIVERPEGAR(Context& ctx) {
    const std::string_view filter = ctx.glo.FILTRADO;
    // Built apart, since `filter` is a view of the very global that is replaced at the end.
    std::string valid;
    bool in_literal = false;
    for (std::size_t i = 0; i < filter.size(); ++i) {
        // A doubled quote inside a literal flips this twice and so leaves it as it was.
        if (filter[i] == '\'') in_literal = !in_literal;
        if (filter[i] == ',' && !in_literal &&
            joins_compared_columns(filter.substr(0, i), filter.substr(i + 1))) {
            valid += ' ' + std::string(trim(ctx.glo.DRIVERPEGAR));
        } else {
            valid += filter[i];
        }
    }
    ctx.glo.FILTRADO = valid;
}

}  // namespace rqau
