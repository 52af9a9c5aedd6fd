/*
 * Converts between UTF-8 and Windows-1252 and makes text fit to quote. take_character is the
 * single UTF-8 decoder: to_windows_1252, is_utf8 and excerpt call it until their view is empty,
 * and it removes at least one byte each time, so their loops end. kFrom80 serves both directions,
 * by index when decoding and by search when encoding.
 */
#include "platform/values/encoding.h"

#include <fmt/core.h>

#include <algorithm>
#include <array>

// A table rather than iconv, which refuses the five bytes that Windows-1252 leaves unassigned:
// binary fields of parameter records hold them too.

namespace rqau {
namespace {

// Bytes 80 to 9F; every other byte is its own code point.
constexpr std::array<char32_t, 32> kFrom80 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Above 10FFFF, so it equals no decoded character; byte_of does not find it in the table and gives
// '?'.
constexpr char32_t kMalformed = 0xFFFFFFFF;

// Takes one character off the front of text that is not empty; one byte, when it is malformed.
char32_t take_character(std::string_view& text) {
    const auto first = static_cast<unsigned char>(text.front());
    text.remove_prefix(1);
    if (first < 0x80) return first;
    // 80 to BF only continue a character, C0 and C1 could only begin overlong forms, and F5
    // upwards would pass 10FFFF.
    if (first < 0xC2 || first > 0xF4) return kMalformed;
    const std::size_t more = first < 0xE0 ? 1 : first < 0xF0 ? 2 : 3;
    if (text.size() < more) return kMalformed;
    // The mask keeps the payload of the lead byte: for E2 82 AC, more is 2 and E2 & 0F leaves 2;
    // the two bytes after it make 82, then 20AC.
    char32_t code = first & (0x3F >> more);
    for (const char byte : text.substr(0, more)) {
        if ((byte & 0xC0) != 0x80) return kMalformed;
        code = code << 6 | (byte & 0x3F);
    }
    constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    if (code < kLeast[more] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return kMalformed;
    }
    // Only now that every check has passed: a failure leaves the following bytes to be read on
    // their own.
    text.remove_prefix(more);
    return code;
}

char byte_of(char32_t code) {
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) return static_cast<char>(code);
    const auto* found = std::ranges::find(kFrom80, code);
    return found == kFrom80.end() ? '?' : static_cast<char>(0x80 + (found - kFrom80.begin()));
}

}  // namespace

std::string to_windows_1252(std::string_view utf8) {
    std::string bytes;
    bytes.reserve(utf8.size());
    while (!utf8.empty()) bytes += byte_of(take_character(utf8));
    return bytes;
}

std::string from_windows_1252(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            text += c;
            continue;
        }
        const char32_t code = byte < 0xA0 ? kFrom80[byte - 0x80] : byte;
        // The code lies between 80 and 2122 here, so two or three bytes are enough.
        if (code < 0x800) {
            text += static_cast<char>(0xC0 | code >> 6);
        } else {
            text += static_cast<char>(0xE0 | code >> 12);
            text += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        }
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
    return text;
}

bool is_utf8(std::string_view bytes) {
    while (!bytes.empty()) {
        if (take_character(bytes) == kMalformed) return false;
    }
    return true;
}

std::string excerpt(std::string_view text, int width) {
    std::string shown;
    for (int taken = 0; !text.empty(); ++taken) {
        if (taken == width) return shown + "…";
        // take_character shortens text, so the difference in size from rest is the character's own
        // bytes.
        const std::string_view rest = text;
        const char32_t code = take_character(text);
        if (code == kMalformed) {
            shown += fmt::format("\\x{:02X}", static_cast<unsigned char>(rest.front()));
        } else if (code < 0x20 || code == 0x7F) {
            shown += fmt::format("\\x{:02X}", static_cast<unsigned>(code));
        } else if (code >= 0x80 && code < 0xA0) {
            shown += fmt::format("\\u{:04X}", static_cast<unsigned>(code));
        } else {
            shown += rest.substr(0, rest.size() - text.size());
        }
    }
    return shown;
}

}  // namespace rqau
