/*
 * Counts, cuts, fills, folds and compares UTF-8 text byte by byte, without decoding it. What
 * depends on a width or a position goes through length and cut, which tell characters apart by
 * their first bytes, so no cut falls inside a character. Case folding changes bytes in place and
 * keeps the size, which same_text relies on. TextBase sends assignments and appends through cut,
 * so a held value stays within its width.
 */
#include "platform/values/text.h"

#include <algorithm>
#include <ostream>

namespace rqau {
namespace {

// Continuation bytes in UTF-8 have the form 10xxxxxx; any other byte begins a character.
bool starts_character(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

std::string filling(std::string_view text, int width, char fill) {
    return std::string(std::max(0, width - length(text)), fill);
}

// In UTF-8 the accented letters are the byte C3 and a second one, whose cases lie 0x20 apart as
// those of ASCII do. The signs × and ÷ sit among them.
std::string change_case(std::string_view text, bool to_upper) {
    const int first_plain = to_upper ? int{'a'} : int{'A'};
    const int first_accented = to_upper ? 0xA0 : 0x80;
    std::string changed(text);
    bool accented = false;
    for (char& c : changed) {
        const int byte = static_cast<unsigned char>(c);
        const int place = byte - (accented ? first_accented : first_plain);
        // To upper case, é is C3 A9: A9 - A0 is place 9, a letter, and flipping 0x20 gives 89, É.
        // Place 0x17 is × or ÷, and 0x1F is left out because ß and ÿ are not a pair.
        const bool letter = place >= 0 && (accented ? place <= 0x1E && place != 0x17 : place < 26);
        if (letter) c = static_cast<char>(byte ^ 0x20);
        accented = byte == 0xC3;
    }
    return changed;
}

std::string joined(std::string_view a, std::string_view b) {
    std::string text;
    text.reserve(a.size() + b.size());
    text.append(a).append(b);
    return text;
}

}  // namespace

bool is_digits(std::string_view text) {
    return !text.empty() && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

int length(std::string_view text) {
    return static_cast<int>(std::ranges::count_if(text, starts_character));
}

std::string_view cut(std::string_view text, int width) {
    if (width <= 0) return text.substr(0, 0);
    // A character takes at least one byte, so a text of no more bytes than the width fits without
    // counting.
    if (text.size() <= static_cast<std::size_t>(width)) return text;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Stops at the first byte of the character after the last one wanted: "ñandú" cut to 2
        // stops at byte 3 and gives "ña".
        if (starts_character(text[i]) && width-- == 0) return text.substr(0, i);
    }
    return text;
}

std::string_view sub(std::string_view text, int position, int count) {
    // The characters before the position give a byte offset that cannot pass the end, so substr
    // does not throw. A position below 1 counts as 1.
    return cut(text.substr(cut(text, position - 1).size()), count);
}

std::string pad(std::string_view text, int width, char fill) {
    return joined(cut(text, width), filling(text, width, fill));
}

std::string pad_left(std::string_view text, int width, char fill) {
    return joined(filling(text, width, fill), text);
}

std::string upper(std::string_view text) {
    return change_case(text, true);
}

std::string lower(std::string_view text) {
    return change_case(text, false);
}

bool same_text(std::string_view a, std::string_view b) {
    a = clip(a);
    b = clip(b);
    return a.size() == b.size() && (a == b || upper(a) == upper(b));
}

int compare_text(std::string_view a, std::string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    if (const int order = a.substr(0, common).compare(b.substr(0, common))) return order;
    const bool a_is_longer = a.size() > common;
    // The missing end counts as blanks, so blanks that start the longer tail tie and the first
    // other byte decides: "AB" is below "AB C", but above "AB" followed by a tab.
    const std::string_view rest = left((a_is_longer ? a : b).substr(common));
    if (rest.empty()) return 0;
    return (static_cast<unsigned char>(rest.front()) > ' ') == a_is_longer ? 1 : -1;
}

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

std::string replace_all(std::string_view text, std::string_view from, std::string_view to) {
    std::string result;
    // An empty `from` would be found at 0 for ever. Replaced text is not searched again: "aa" to
    // "a" turns "aaa" into "aa".
    for (std::size_t at = 0; !from.empty() && (at = text.find(from)) != std::string_view::npos;) {
        result.append(text.substr(0, at)).append(to);
        text.remove_prefix(at + from.size());
    }
    result.append(text);
    return result;
}

std::string blank_controls(std::string_view text) {
    std::string blanked(text);
    std::ranges::replace_if(
        blanked, [](unsigned char byte) { return byte < ' ' || byte == 0x7F; }, ' ');
    return blanked;
}

std::vector<std::string> split(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    for (std::size_t at = 0; (at = text.find(separator)) != std::string_view::npos;) {
        pieces.emplace_back(text.substr(0, at));
        text.remove_prefix(at + 1);
    }
    pieces.emplace_back(text);
    return pieces;
}

std::string join(const std::vector<std::string>& pieces, std::string_view separator) {
    std::string text;
    for (const std::string& piece : pieces) {
        if (&piece != pieces.data()) text += separator;
        text += piece;
    }
    return text;
}

TextBase& TextBase::operator=(std::string_view text) {
    // Cut before clip, since the cut may end in blanks that were inside the text, as "AB  CD" does
    // at 4.
    text = cut(text, width_);
    value_.assign(keeps_blanks_ ? text : clip(text));
    return *this;
}

TextBase& TextBase::operator+=(std::string_view text) {
    return *this = joined(value_, text);
}

std::string operator+(const TextBase& a, const TextBase& b) {
    return joined(a, b);
}

std::string operator+(const TextBase& a, std::string_view b) {
    return joined(a, b);
}

std::string operator+(std::string_view a, const TextBase& b) {
    return joined(a, b);
}

std::string operator+(const TextBase& a, char b) {
    return a.str() + b;
}

std::ostream& operator<<(std::ostream& out, const TextBase& text) {
    return out << text.view();
}

}  // namespace rqau
