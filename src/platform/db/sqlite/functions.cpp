/*
 * Gives a SQLite connection the functions that translated statements call. Registration wraps each
 * one so that a NULL argument ends the call at once, and the function inside may count on real
 * values. They read their texts as UTF-8 and hand SQLite a copy of what they make. The LIKE
 * matcher walks text and pattern side by side by code point, with one place to go back to after a
 * percent sign. Functions belong to one connection, so each new connection must get them before it
 * prepares a statement that uses them.
 */
#include "platform/db/sqlite/functions.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>

#include "platform/values/number.h"
#include "platform/values/text.h"

namespace rqau::db {
namespace {

// Takes the first character off a UTF-8 text that is not empty.
char32_t take(std::string_view& text) {
    char32_t code = static_cast<unsigned char>(text.front());
    text.remove_prefix(1);
    if (code < 0xC0) return code;
    // The first byte keeps only its payload bits and each byte that follows adds six: ñ is C3 B1,
    // so 03 shifted by six, with 31 added, gives F1.
    code &= code >= 0xF0 ? 0x07 : code >= 0xE0 ? 0x0F : 0x1F;
    for (; !text.empty() && (text.front() & 0xC0) == 0x80; text.remove_prefix(1)) {
        code = code << 6 | (text.front() & 0x3F);
    }
    return code;
}

// Whether a character is in a set written as between the brackets of LIKE: "abc", "a-z", "^0-9".
bool in_set(char32_t c, std::string_view set) {
    // A lone ^ is an ordinary member of the set, as is a hyphen with nothing after it.
    const bool negated = set.size() > 1 && set.front() == '^';
    set.remove_prefix(negated ? 1 : 0);
    while (!set.empty()) {
        const char32_t low = take(set);
        const bool range = set.size() > 1 && set.front() == '-';
        set.remove_prefix(range ? 1 : 0);
        const char32_t high = range ? take(set) : low;
        if (c >= low && c <= high) return !negated;
    }
    return negated;
}

// Matches one character against the head of a pattern, and takes that head off.
bool take_match(char32_t c, std::string_view& pattern) {
    const char32_t wanted = take(pattern);
    const std::size_t close = wanted == '[' ? pattern.find(']') : std::string_view::npos;
    // A bracket that is never closed stands for itself.
    if (close == std::string_view::npos) return wanted == '_' || wanted == c;
    const std::string_view set = pattern.substr(0, close);
    pattern.remove_prefix(close + 1);
    return in_set(c, set);
}

// SQL Server's LIKE: blanks that end the text need not be matched.
bool matches(std::string_view text, std::string_view pattern) {
    std::string_view retry_text;
    std::string_view retry_pattern;
    for (;;) {
        // A % first takes nothing and notes where it stands. After a mismatch the latest one
        // swallows one more character and the rest is tried again: "abcd" against "%cd" fails from
        // a and from b, then matches from c.
        if (pattern.starts_with('%')) {
            pattern.remove_prefix(1);
            retry_text = text;
            retry_pattern = pattern;
        } else if (pattern.empty() && is_blank(text)) {
            return true;
        } else if (pattern.empty() || text.empty() || !take_match(take(text), pattern)) {
            // Empty when no % has been met, or when the latest has already swallowed the whole
            // text.
            if (retry_text.empty()) return false;
            take(retry_text);
            text = retry_text;
            pattern = retry_pattern;
        }
    }
}

std::string_view text_of(sqlite3_value* value) {
    // The text must be asked for before its size: this call may convert the value, and the size is
    // then that of the converted text.
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return {text, static_cast<std::size_t>(sqlite3_value_bytes(value))};
}

void answer(sqlite3_context* call, const std::string& text) {
    sqlite3_result_text(call, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

void upper_function(sqlite3_context* call, sqlite3_value** arguments) {
    answer(call, upper(text_of(arguments[0])));
}

void number_function(sqlite3_context* call, sqlite3_value** arguments) {
    const std::string_view text = text_of(arguments[0]);
    // A blank text gives an optional that holds 0, not an empty one, so it answers 0 and does not
    // reach the error below.
    if (const auto number = is_blank(text) ? 0 : parse_number(text)) {
        return sqlite3_result_double(call, *number);
    }
    sqlite3_result_error(call, ("El valor '" + std::string(text) + "' no es un número").c_str(),
                         -1);
}

void rpad_function(sqlite3_context* call, sqlite3_value** arguments) {
    answer(call, pad(text_of(arguments[0]), sqlite3_value_int(arguments[1])));
}

void matches_function(sqlite3_context* call, sqlite3_value** arguments) {
    sqlite3_result_int(call, matches(text_of(arguments[0]), text_of(arguments[1])));
}

void unhex_function(sqlite3_context* call, sqlite3_value** arguments) {
    std::string bytes;
    for (std::string_view hex = text_of(arguments[0]); hex.size() >= 2; hex.remove_prefix(2)) {
        // Two digits make one byte, so "4F4B" gives the bytes 4F and 4B.
        unsigned char byte = 0;
        std::from_chars(hex.data(), hex.data() + 2, byte, 16);
        bytes += static_cast<char>(byte);
    }
    sqlite3_result_blob(call, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
}

// Adds a function that answers NULL when any argument is NULL.
template <void (*Function)(sqlite3_context*, sqlite3_value**)>
void add_function(sqlite3* database, const char* name, int argument_count) {
    const auto call = [](sqlite3_context* context, int count, sqlite3_value** arguments) {
        const auto is_null = [](sqlite3_value* v) { return sqlite3_value_type(v) == SQLITE_NULL; };
        // When no result is set, SQLite answers NULL.
        if (std::none_of(arguments, arguments + count, is_null)) Function(context, arguments);
    };
    sqlite3_create_function(database, name, argument_count, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                            nullptr, call, nullptr, nullptr);
}

}  // namespace

void add_sqlite_functions(sqlite3* database) {
    add_function<upper_function>(database, "upper", 1);
    add_function<number_function>(database, "number_in", 1);
    add_function<rpad_function>(database, "rpad", 2);
    add_function<matches_function>(database, "matches", 2);
    add_function<unhex_function>(database, "unhex", 1);
}

}  // namespace rqau::db
