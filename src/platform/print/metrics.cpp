/*
 * Estimates the room that UTF-8 text takes from a table of character widths, scaled by the font's
 * size and weight. Both cutting with an ellipsis and breaking into lines rest on one search for
 * the longest start that fits, which works byte by byte yet stops only where a character begins.
 */
#include "platform/print/metrics.h"

#include <algorithm>
#include <cmath>

namespace rqau::print {
namespace {

// Thousandths of an em, from the blank to the tilde.
constexpr short kAsciiWidths[] = {
    278, 278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333,  278, 278, 556, 556, 556,
    556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556, 1015, 667, 667, 722, 722, 667,
    611, 778, 722, 278, 500, 667, 556, 833, 722, 778, 667, 778, 722, 667,  611, 722, 667, 944, 667,
    667, 611, 278, 278, 278, 469, 556, 333, 556, 556, 500, 556, 556, 278,  556, 556, 222, 222, 500,
    222, 833, 556, 556, 556, 556, 333, 500, 278, 556, 500, 722, 500, 500,  500, 334, 260, 334, 584};
constexpr int kOtherWidth = 667;
constexpr double kBoldFactor = 1.07;
constexpr double kLineSpacing = 1.15;
constexpr std::string_view kEllipsis = "...";

// The bytes that continue a character take no room.
double byte_width(unsigned char byte, const Font& font) {
    // A character is counted at its first byte: é is two bytes, the first worth 667 and the second
    // 0. At 8 points a digit takes 556 * 111.1 / 1000, about 62.
    int width = 0;
    if (byte >= ' ' && byte <= '~') width = kAsciiWidths[byte - ' '];
    if (byte >= 0xC0) width = kOtherWidth;
    return width * font.em() / 1000 * (font.bold ? kBoldFactor : 1);
}

// The bytes of the longest start of `text` that fits; at least one character.
std::size_t fitting_bytes(std::string_view text, int width, const Font& font) {
    double used = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const double more = byte_width(text[i], font);
        used += more;
        // Continuation bytes add nothing, so the cut cannot split a character. Skipping the first
        // byte keeps one character even when the width is negative, and so lets wrap advance.
        if (i > 0 && more > 0 && used > width) return i;
    }
    return text.size();
}

}  // namespace

int text_width(std::string_view text, const Font& font) {
    double width = 0;
    for (const char byte : text) width += byte_width(byte, font);
    return static_cast<int>(std::ceil(width));
}

int line_height(const Font& font) {
    return static_cast<int>(std::ceil(font.em() * kLineSpacing));
}

std::string elide(std::string_view text, int width, const Font& font) {
    if (text_width(text, font) <= width) return std::string(text);
    // In a very narrow room the result is wider than asked, because one character stays before the
    // ellipsis.
    const auto kept = fitting_bytes(text, width - text_width(kEllipsis, font), font);
    return std::string(text.substr(0, kept)).append(kEllipsis);
}

std::vector<std::string> wrap(std::string_view text, int width, const Font& font) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        std::size_t end = fitting_bytes(text, width, font);
        if (end < text.size()) {
            // The search includes the byte at the cut itself: if "uno dos" just fits out of "uno
            // dos tres", the blank after it counts and both words stay. A blank at position 0 is
            // passed over, as it would give an empty line.
            const auto blank = text.rfind(' ', end);
            if (blank != std::string_view::npos && blank > 0) end = blank;
        }
        lines.emplace_back(text.substr(0, end));
        // Blanks at the break are dropped. When nothing else follows, the search finds no position
        // and the minimum keeps the removal within the text.
        text.remove_prefix(std::min(text.find_first_not_of(' ', end), text.size()));
    }
    return lines;
}

}  // namespace rqau::print
