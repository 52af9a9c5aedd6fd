// The pages of a finished report: placed text, lines and images. The preview, the PDF, the printer
// and the metafile all draw these. Lengths are thousandths of an inch from the paper's top left.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rqau::print {

inline constexpr int kUnitsPerInch = 1000;
inline constexpr int kLineWidth = 8;

struct Box {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct Paper {
    int width = 8500;
    int height = 11000;
};

struct Font {
    std::string typeface = "Arial";
    int size = 8;             // points
    std::uint32_t color = 0;  // 0x00BBGGRR
    bool bold = false;
    bool italic = false;

    double em() const { return size * kUnitsPerInch / 72.0; }
    int ascent() const { return static_cast<int>(em() * 0.9); }
};

enum class Align : std::uint8_t { left, right, center };

// One line of text whose top is at `y`. Whoever draws it narrows a text that is wider than `width`
// and never cuts it.
struct PlacedText {
    std::string text;
    int x = 0;
    int y = 0;
    int width = 0;
    Align align = Align::left;
    bool bold = false;

    // Where the text starts when it is drawn `drawn` wide.
    int left(int drawn) const {
        if (align == Align::left) return x;
        return x + (width - drawn) / (align == Align::center ? 2 : 1);
    }
};

// Rows from the top, three bytes a pixel: red, green, blue.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

struct Page {
    std::vector<PlacedText> texts;
    std::vector<Box> lines;                  // from (x, y) to (x + width, y + height)
    std::vector<Box> logos;                  // where the document's logo shows
    std::optional<std::size_t> number_text;  // which of `texts` is the page number
};

struct Document {
    std::string title;
    Paper paper;
    Font font;
    Bitmap logo;
    std::vector<Page> pages;
};

}  // namespace rqau::print
