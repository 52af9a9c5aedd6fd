/*
 * Converts the values bound to a statement once its translation has settled what each slot is
 * compared with or assigned to. adapt pairs values and slots by position and picks a conversion by
 * the slot's use first and its type second; the helpers rewrite the value in place or throw Error.
 * bound_type makes the matching choice for the placeholder.
 */
#include "platform/db/sql/slot.h"

#include <cmath>

#include "platform/db/driver.h"
#include "platform/db/error.h"
#include "platform/values/number.h"

namespace rqau::db::sql {
namespace {

using Use = Slot::Use;

[[noreturn]] void refuse(const Value& value, const char* what) {
    throw Error(Cause::refused, "El valor '" + value.text() + "' no es " + what);
}

void adapt_date(Value& value, const Slot& slot) {
    if (value.blank()) {
        // SQL Server reads '' as the first day of 1900.
        value = slot.use == Use::assigned ? Value() : Value(Date::from(1900, 1, 1));
        return;
    }
    const auto moment =
        value.is_text() ? DateTime::from_iso(trim(value.view())) : value.date_time();
    if (!moment || !moment->date.valid()) refuse(value, "una fecha");
    // The time is dropped on assignment alone: '2024-03-05 10:30' becomes 2024-03-05 in a date
    // column, but keeps 10:30 when compared with one.
    if (slot.type == Type::date && slot.use == Use::assigned) {
        value = moment->date;
    } else if (!finer_than_hundredths(value.view())) {
        value = *moment;
    }
}

void adapt_number(Value& value, const Slot& slot) {
    if (value.is_text()) {
        // A blank text counts as 0, as it does on SQL Server.
        const auto number = value.blank() ? 0 : parse_number(value.view());
        if (!number) refuse(value, "un número");
        value = *number;
    } else if (value.is_date()) {
        value = value.integer();
    }
    // A fraction that is compared with an integer stays one, as cutting 2.5 to 2 would make it
    // match rows that hold 2. 3.0 loses nothing and becomes 3.
    if (slot.type != Type::real && value.kind() == Value::Kind::real &&
        (slot.use == Use::assigned || value.number() == std::trunc(value.number()))) {
        value = value.integer();
    }
}

void adapt_text(Value& value, const Slot& slot) {
    if (!value.is_text()) value = value.text();
    // SQL Server ignores trailing blanks when it compares, so they are clipped there and for a
    // fixed-width column. Text that is joined, or assigned to a var_text column, keeps them.
    const bool padding =
        slot.use == Use::compared || (slot.use == Use::assigned && slot.type == Type::text);
    if (padding && value.view().ends_with(' ')) value = Value(clip(value.view()));
    if (slot.is_name) value = upper(value.view());
}

// The pattern with each escaped character in brackets.
std::string without_escape(std::string_view pattern, char escape) {
    std::string plain;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // With ! as the escape, 50!% becomes 50[%] and a!!b becomes a!b. An escape that ends the
        // pattern stands for itself.
        if (pattern[i] != escape || i + 1 == pattern.size()) {
            plain += pattern[i];
        } else if (const char c = pattern[++i]; c == '%' || c == '_' || c == '[') {
            plain += {'[', c, ']'};
        } else {
            plain += c;
        }
    }
    return plain;
}

}  // namespace

Type Slot::bound_type() const {
    if (use == Use::joined || use == Use::pattern) return Type::var_text;
    return is_text(type) ? Type::text : type;
}

void adapt(Values& values, const std::vector<Slot>& slots, const Phrases& phrases) {
    if (values.size() != slots.size()) {
        throw Error(Cause::refused, "Los valores no corresponden a la sentencia");
    }
    for (std::size_t i = 0; i < slots.size(); ++i) {
        Value& value = values[i];
        const Slot& slot = slots[i];
        if (value.is_null()) continue;
        if (value.kind() == Value::Kind::real && !std::isfinite(value.number())) {
            throw Error(Cause::refused, "El resultado de un cálculo no es un número");
        }
        // The use is tested before the type because like() leaves a pattern's slot without a type.
        if (slot.use == Use::pattern) {
            const std::string pattern = slot.is_name ? upper(value.text()) : value.text();
            value = phrases.like_pattern(without_escape(pattern, slot.escape));
        } else if (is_text(slot.type)) {
            adapt_text(value, slot);
        } else if (is_number(slot.type)) {
            adapt_number(value, slot);
        } else if (is_date(slot.type)) {
            adapt_date(value, slot);
        }
    }
}

}  // namespace rqau::db::sql
