/*
 * Carries values between a control's definition and the variable behind it. On the way out, the
 * variable becomes a text, a position or a tick in the view; on the way in, typed text, arrow
 * steps and choices become values. Typed numbers and dates, like steps, end in one function that
 * checks width, size and range before it sets the variable, so a refusal changes nothing. Choices
 * are recognised by comparing what each would store with what the variable holds.
 */
#include "platform/ui/binding.h"

#include <fmt/core.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/values/text.h"

namespace rqau::ui {
namespace {

bool is_text(const Picture& picture) {
    return picture.kind() == Picture::Kind::text;
}

Value value_of_choice(const Definition& control, int position) {
    const Choice& choice = control.choices[position];
    // A choice's own value comes first, then its caption if the variable is text or the caption is
    // a number, and last its position from 1. A third choice "&Marzo" without a value thus stores
    // 3 in a number and "Marzo" in a text. The position must be valid.
    if (!choice.value.is_null()) return choice.value;
    const std::string text = without_accelerator(choice.text);
    if (control.variable.is_text() || is_digits(text)) return text;
    return position + 1;
}

// Whether storing `value` would leave the variable as it is, or so but for its case.
bool holds(const ValueRef& variable, const Value& value, bool any_case) {
    const Value held = variable.get();
    if (!variable.is_text()) return held.number() == value.number();
    const std::string text = value.text();
    // The choice is cut to the variable's width before comparing, because a long one could not be
    // held whole and would otherwise not be recognised again.
    const std::string_view stored = variable.width() > 0 ? cut(text, variable.width()) : text;
    return any_case ? same_text(held.view(), stored) : clip(held.view()) == clip(stored);
}

bool is_ticked(const Definition& check) {
    // The two kinds differ on unexpected content: a text is ticked only when it holds the ticked
    // value, while a number is ticked unless it holds the unticked one. With 1 and 0 as values, a
    // 5 shows as ticked.
    if (check.variable.is_text()) return holds(check.variable, check.choices[0].value, true);
    return !holds(check.variable, check.choices[1].value, false);
}

std::string unreadable(std::string_view typed, const Picture& picture) {
    switch (picture.kind()) {
        case Picture::Kind::date:
            // The example is written with the entry's own picture, so it shows the order of day
            // and month expected there.
            return fmt::format("«{}» no es una fecha válida; ejemplo: {}", typed,
                               format_trimmed(Date::from(2025, 12, 31), picture));
        case Picture::Kind::time:
            return fmt::format("«{}» no es una hora válida", typed);
        default:
            return fmt::format("«{}» no es un número válido aquí{}", typed,
                               contains(typed, ",") ? "; los decimales van con punto" : "");
    }
}

}  // namespace

std::string shown_text(const Value& value, const Picture& picture) {
    if (is_text(picture)) return std::string(clip(picture.format(value)));
    // An absent value or a blank text shows as nothing instead of going through the picture.
    if (value.is_null() || (value.is_text() && value.blank())) return "";
    return format_trimmed(value, picture);
}

// A date whose three parts cannot be mistaken for one another, with letters in their place.
std::string pattern_of(const Picture& picture) {
    if (picture.kind() != Picture::Kind::date) return {};
    std::string pattern = format_trimmed(Date::from(2033, 11, 22), picture);
    // A picture that gives 22/11/2033 yields dd/mm/aaaa.
    for (const auto& [digits, letters] : {std::pair{"2033", "aaaa"}, {"11", "mm"}, {"22", "dd"}}) {
        pattern = replace_all(pattern, digits, letters);
    }
    return pattern;
}

void measure(Definition& control) {
    ControlView& view = control.view;
    const int variable_width = control.variable.width();
    const int picture_width = control.picture.width();
    view.numeric = control.picture.kind() == Picture::Kind::number;
    view.pattern = pattern_of(control.picture);
    // Zero means that no width was asked for. The picture then decides, and the variable if the
    // picture has none.
    if (view.width == 0) {
        view.width = picture_width > 0 ? picture_width : variable_width;
        // A long text takes the room that the window has, unless its definition asks for a width.
        constexpr int kUsualDisplay = 30;
        if (view.kind == Kind::display && (view.width == 0 || view.width > kUsualDisplay)) {
            view.width = kUsualDisplay;
        }
    }
    if (is_text(control.picture)) {
        // When both widths are known the smaller is the limit, so 20 and 12 give 12; otherwise the
        // larger is the one that is known, or 0 when neither is.
        const bool both = picture_width > 0 && variable_width > 0;
        view.limit = both ? std::min(picture_width, variable_width)
                          : std::max(picture_width, variable_width);
    }
    for (const Column& column : control.columns) {
        // Columns are appended, so a second call on the same definition would repeat them.
        view.columns.push_back({column.title, column.group,
                                column.width > 0 ? column.width : column.picture.width(),
                                column.picture.kind() == Picture::Kind::number});
    }
}

int chosen(const Definition& control) {
    // An exact match anywhere in the list wins over an earlier one that differs in case.
    for (const bool any_case : {false, true}) {
        for (int position = 0; position < std::ssize(control.choices); ++position) {
            if (holds(control.variable, value_of_choice(control, position), any_case)) {
                return position;
            }
        }
    }
    return -1;
}

void read_variable(const Definition& control, ControlView& view) {
    const Value value = control.variable.get();
    switch (view.kind) {
        case Kind::check:
            view.selected = is_ticked(control) ? 1 : 0;
            break;
        case Kind::radios:
        case Kind::drop:
            // The captions are appended, so the view must come with an empty list of choices.
            for (const Choice& choice : control.choices) view.choices.push_back(choice.text);
            view.selected = chosen(control);
            if (view.selected >= 0) view.value = without_accelerator(view.choices[view.selected]);
            break;
        case Kind::progress:
            // Held between 0 and 100 and without decimals: 99.9 shows as 99, and 120 as 100.
            view.selected = static_cast<int>(std::clamp(value.number(), 0.0, 100.0));
            view.value = std::to_string(view.selected);
            break;
        default:
            // An entry shows all of its text: what it hid would be lost at the first edit.
            view.value = is_entry(view.kind) && is_text(control.picture)
                             ? std::string(clip(value.text()))
                             : shown_text(value, control.picture);
    }
}

Refusal store_whole(const Definition& entry, const Value& value) {
    const ValueRef& variable = entry.variable;
    // The checks come before the only place that sets the variable. The limits of a range are
    // themselves allowed.
    if (variable.width() > 0 && length(clip(value.text())) > variable.width()) {
        return fmt::format("«{}» no cabe en el campo, que admite {} caracteres", value.text(),
                           variable.width());
    }
    if (variable.kind() == ValueRef::Kind::integer && std::abs(value.number()) > INT_MAX) {
        return "El número es demasiado grande para este campo";
    }
    if (entry.range &&
        (value.number() < entry.range->first || value.number() > entry.range->second)) {
        return fmt::format("El valor debe estar entre {} y {}",
                           format_trimmed(entry.range->first, entry.picture),
                           format_trimmed(entry.range->second, entry.picture));
    }
    variable.set(value);
    return std::nullopt;
}

Refusal store_typed(const Definition& entry, std::string_view typed) {
    // Blank input clears a date or number that is kept as text, where parsing might refuse it.
    // Text is stored here directly, without the checks of store_whole.
    if (is_text(entry.picture) || (is_blank(typed) && entry.variable.is_text())) {
        entry.variable.set(entry.view.upper_case ? upper(typed) : std::string(typed));
        return std::nullopt;
    }
    const std::optional<Value> value = entry.picture.parse(typed);
    return value ? store_whole(entry, *value) : unreadable(typed, entry.picture);
}

Refusal store_step(const Definition& spin, int steps) {
    const Value held = spin.variable.get();
    if (spin.picture.kind() == Picture::Kind::date) {
        // From a blank date the first step gives today, whatever its size or direction.
        const Date day = held.blank() ? SystemClock().today() : held.date() + steps;
        return day.valid() ? store_whole(spin, day) : std::nullopt;
    }
    double number = held.number() + steps;
    // With a range of 1 to 12, a step up from 12 gives 13 and is brought back to 12.
    if (spin.range) number = std::clamp(number, spin.range->first, spin.range->second);
    // The arrows stop, without complaint, at what could not be typed.
    const std::optional<Value> value = spin.picture.parse(spin.picture.format(number));
    return value ? store_whole(spin, *value) : std::nullopt;
}

bool store_choice(const Definition& control, int choice) {
    if (choice < 0 || choice >= std::ssize(control.choices)) return false;
    control.variable.set(
        value_of_choice(control, control.view.kind == Kind::check ? 1 - choice : choice));
    return true;
}

}  // namespace rqau::ui
