// What a report is made of: bands of items, and columns for the usual one line a row. Lengths are
// thousandths of an inch from the band's top left corner.
//
//     Band{400, {label(573, 0, "VALOR").bold(),
//                field(3531, 0, total, "@n13"),
//                line(573, 380, 2300)}}
//
// No number is ever cut: one that is wider than its room is drawn narrower.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/print/page.h"
#include "platform/values/picture.h"

namespace rqau::print {

struct Item {
    enum class Kind { text, text_box, page_number, line, logo };

    Kind kind = Kind::text;
    Box box;  // a text of width 0 has room up to the next item on its line, or the band's edge
    std::string text;
    Align align = Align::left;
    bool is_bold = false;

    [[nodiscard]] Item bold() const;
    // Its room, and its place in it.
    [[nodiscard]] Item within(int width, Align where = Align::left) const;
};

Item label(int x, int y, std::string_view text);
// The value under its picture, from the left. `.within(width, Align::right)` lines numbers up.
Item field(int x, int y, const Value& value, const Picture& picture);
// Wraps at the width of the box. A text that runs past the end of its band makes the band taller.
Item text_box(Box box, std::string_view text);
Item page_number(int x, int y);
Item line(int x, int y, int width);
// The document's logo, as large as fits the box with its own proportions.
Item logo(Box box);

struct Band {
    int height = 0;
    std::vector<Item> items;
};

// Numbers stand at the right of a column and all else at the left, and so does its heading. Only a
// text too long to be read when narrowed is shortened, with "...".
struct Column {
    std::string heading;
    int x = 0;
    int width = 0;
    Picture picture;
    std::string group;  // a heading above the neighbouring columns that share it
};

struct Layout {
    std::string title;  // of the preview, the PDF and the print job
    Box area;           // of the paper, where bands go; what lies beyond the paper is not used
    bool landscape = false;
    Band header;  // on every page, in the margin above the area; the column headings end it
    std::vector<Column> columns;
    int row_height = 188;
};

}  // namespace rqau::print
