/*
 * Turns a finished page into the bytes of a placeable Windows metafile: a list of drawing records
 * behind two headers. The writer first sets the coordinates and paints a white sheet, then appends
 * logos, lines and texts to one string, in that order because later records paint over earlier
 * ones. Objects get their slot numbers from the order of the create records, so that order has to
 * stay. The headers are put in front at the end, since one of them needs the total size and the
 * longest record.
 */
#include "platform/print/metafile.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "platform/print/metrics.h"
#include "platform/values/encoding.h"

namespace rqau::print {
namespace {

enum Function {
    kEnd = 0x0000,
    kSetBkMode = 0x0102,
    kSelectObject = 0x012D,
    kSetTextAlign = 0x012E,
    kDeleteObject = 0x01F0,
    kSetTextColor = 0x0209,
    kSetWindowOrg = 0x020B,
    kSetWindowExt = 0x020C,
    kLineTo = 0x0213,
    kMoveTo = 0x0214,
    kCreatePen = 0x02FA,
    kCreateFont = 0x02FB,
    kCreateBrush = 0x02FC,
    kRectangle = 0x041B,
    kTextOut = 0x0521,
    kStretchDib = 0x0F43,
};

constexpr int kTransparent = 1;
constexpr int kFromBaseline = 24;
constexpr int kSourceCopy = 0x00CC0020;
constexpr std::size_t kFaceNameBytes = 32;
constexpr int kWhite = 0xFFFFFF;

// A new object takes the lowest free slot: the paper's pen and brush, the pen of lines, and then
// two slots that fonts take in turn.
constexpr int kPenSlot = 2;
constexpr int kFontSlot = 3;
constexpr int kObjects = 5;

// Little-endian, as everything in the file.
std::string words(std::initializer_list<int> values) {
    // Keeps the low 16 bits of a value, so a negative number comes out in two's complement: -83
    // becomes the bytes AD FF.
    std::string bytes;
    for (const int value : values) {
        bytes += static_cast<char>(value & 0xFF);
        bytes += static_cast<char>((value >> 8) & 0xFF);
    }
    return bytes;
}

std::string double_word(std::size_t value) {
    return words({static_cast<int>(value & 0xFFFF), static_cast<int>(value >> 16)});
}

std::string padded(std::string bytes, std::size_t multiple) {
    // Rounds the size up and fills with zero bytes: with a multiple of 4, 9 bytes become 12 and 12
    // stay 12.
    bytes.resize((bytes.size() + multiple - 1) / multiple * multiple);
    return bytes;
}

// A 24-bit device-independent bitmap: rows from the bottom, blue first.
std::string dib(const Bitmap& image) {
    std::string rows;
    for (int y = image.height - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < image.width; ++x) {
            const auto* pixel = &image.pixels[3 * static_cast<std::size_t>(y * image.width + x)];
            row.append(std::reverse_iterator(pixel + 3), std::reverse_iterator(pixel));
        }
        // Bitmap rows end on a multiple of four bytes; without the filling, the rows above would
        // be drawn askew.
        rows += padded(std::move(row), 4);
    }
    return double_word(40) + double_word(image.width) + double_word(image.height) + words({1, 24}) +
           double_word(0) + double_word(rows.size()) + std::string(16, '\0') + rows;
}

class Writer {
public:
    explicit Writer(const Document& document) : document_(document) {
        record(kSetWindowOrg, words({0, 0}));
        // The height goes before the width, as y goes before x in the drawing records.
        record(kSetWindowExt, words({document.paper.height, document.paper.width}));
        record(kSetBkMode, words({kTransparent}));
        record(kSetTextAlign, words({kFromBaseline}));
        record(kSetTextColor, double_word(document.font.color));
        // Has to come before the pen of lines, because its pen and brush take slots 0 and 1, and
        // before the page's content, which it would otherwise cover.
        paper();
        record(kCreatePen, words({0, kLineWidth, 0}) + double_word(0));
        record(kSelectObject, words({kPenSlot}));
    }

    void logo(const Box& box) {
        const Bitmap& image = document_.logo;
        record(kStretchDib, double_word(kSourceCopy) +
                                words({0, image.height, image.width, 0, 0, box.height, box.width,
                                       box.y, box.x}) +
                                dib(image));
    }

    void line(const Box& box) {
        record(kMoveTo, words({box.y, box.x}));
        record(kLineTo, words({box.y + box.height, box.x + box.width}));
    }

    // Not every reader narrows a font, so a text that is too wide gets a smaller one.
    void text(const PlacedText& placed) {
        Font font = document_.font;
        font.bold = font.bold || placed.bold;
        const int natural = text_width(placed.text, font);
        const int width = std::min(natural, placed.width);
        // The height shrinks in proportion to the room: with an em of 111, a text 1200 wide in a
        // room of 900 gets a height of 83. The lower bound of 1 avoids a division by zero when the
        // text measures nothing.
        select_font(static_cast<int>(font.em() * width / std::max(natural, 1)), font.bold);

        const std::string bytes = to_windows_1252(placed.text);
        // The count is that of the text before padding. The baseline comes from the full-size
        // font, so a text that was made smaller still stands level with its neighbours.
        record(kTextOut, words({static_cast<int>(bytes.size())}) + padded(bytes, 2) +
                             words({placed.y + font.ascent(), placed.left(width)}));
    }

    std::string finish() {
        record(kEnd, {});
        constexpr int kHeaderWords = 9;
        // Sizes are in 16-bit words. The total covers this header and the records, but not the
        // placeable header in front.
        return placeable_header() + words({1, kHeaderWords, 0x0300}) +
               double_word(kHeaderWords + records_.size() / 2) + words({kObjects}) +
               double_word(longest_record_) + words({0}) + records_;
    }

private:
    // Some readers take the size of the picture from what is drawn, so the whole sheet is.
    void paper() {
        record(kCreatePen, words({0, 0, 0}) + double_word(kWhite));
        record(kCreateBrush, words({0}) + double_word(kWhite) + words({0}));
        for (const int slot : {0, 1}) record(kSelectObject, words({slot}));
        record(kRectangle, words({document_.paper.height, document_.paper.width, 0, 0}));
    }

    void record(Function function, const std::string& parameters) {
        // Counts words, including two for the size itself and one for the function, so a record
        // with two parameters has size 5. Parameters must have an even number of bytes, or readers
        // would lose their place.
        const std::size_t size = 3 + parameters.size() / 2;
        longest_record_ = std::max(longest_record_, size);
        records_ += double_word(size) + words({function}) + parameters;
    }

    void select_font(int height, bool bold) {
        // Slot 0 holds the paper's pen, so here it can mean that no font has been selected yet.
        if (font_slot_ != 0 && font_ == std::pair(height, bold)) return;
        font_ = {height, bold};
        // One byte is held back so that the name ends in a zero.
        std::string face = to_windows_1252(document_.font.typeface).substr(0, kFaceNameBytes - 1);
        face.resize(kFaceNameBytes);
        record(kCreateFont,
               words({-height, 0, 0, 0, bold ? 700 : 400, document_.font.italic, 0, 0, 0}) + face);
        // The new font is selected before the old one is deleted, since an object in use should
        // not be deleted. Slots therefore go 3, 4, 3: deleting 3 frees it for the next font.
        const int previous =
            std::exchange(font_slot_, font_slot_ == kFontSlot ? kFontSlot + 1 : kFontSlot);
        record(kSelectObject, words({font_slot_}));
        if (previous != 0) record(kDeleteObject, words({previous}));
    }

    std::string placeable_header() const {
        const Paper& paper = document_.paper;
        const auto fields = {0xCDD7,       0x9AC6,        0, 0, 0, paper.width,
                             paper.height, kUnitsPerInch, 0, 0};
        // The checksum is the exclusive or of the ten words before it.
        int checksum = 0;
        for (const int field : fields) checksum ^= field;
        return words(fields) + words({checksum});
    }

    const Document& document_;
    std::string records_;
    std::size_t longest_record_ = 0;
    int font_slot_ = 0;
    std::pair<int, bool> font_;
};

}  // namespace

std::string metafile(const Document& document, const Page& page) {
    Writer writer(document);
    for (const auto& box : page.logos) writer.logo(box);
    for (const auto& box : page.lines) writer.line(box);
    for (const auto& placed : page.texts) writer.text(placed);
    return writer.finish();
}

}  // namespace rqau::print
