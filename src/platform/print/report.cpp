/*
 * Lays bands down the pages of a document and keeps the height of the next one in a single cursor.
 * The constructor settles the font, the paper, the header and the limits of the printing area;
 * each band is then arranged for the font, checked against the bottom limit and placed item by
 * item on the last page. Rows of values become bands too and take the same path. Finishing moves
 * the document out, so it must be the last call.
 */
#include "platform/print/report.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <utility>

#include "platform/print/metrics.h"

namespace rqau::print {
namespace {

constexpr int kTopMargin = 240;
constexpr int kBottomMargin = 400;
constexpr int kHeadingHeight = 160;
constexpr int kRuleRoom = 50;
constexpr int kSameLine = 100;  // items nearer than this in height share a line
constexpr int kGap = 30;        // between neighbours on a line
constexpr int kNarrowestPercent = 70;

// Headings and cells share this rule, so a heading stands over its figures.
Align alignment(const Column& column) {
    return column.picture.kind() == Picture::Kind::number ? Align::right : Align::left;
}

// The layout's header, ended by the group headings, the column headings and a rule.
Band full_header(const Layout& layout) {
    Band header = layout.header;
    const auto& columns = layout.columns;
    if (columns.empty()) return header;

    // Heights here count from the top margin, where the header is placed, and are not yet
    // stretched. With an area at 1000 the rule is at 710, the column headings at 550 and the group
    // headings at 390.
    const int rule = layout.area.y - kTopMargin - kRuleRoom;
    for (const auto& column : columns) {
        header.items.push_back(label(column.x, rule - kHeadingHeight, column.heading)
                                   .within(column.width, alignment(column))
                                   .bold());
    }
    for (auto first = columns.begin(); first != columns.end();) {
        // A group is a run of neighbouring columns with the same name, and its heading is centred
        // over the whole run. A name that returns after another group gets a second heading.
        const auto end = std::find_if(
            first, columns.end(), [&](const Column& next) { return next.group != first->group; });
        const int width = (end - 1)->x + (end - 1)->width - first->x;
        header.items.push_back(label(first->x, rule - 2 * kHeadingHeight, first->group)
                                   .within(width, Align::center)
                                   .bold());
        first = end;
    }
    header.items.push_back(line(0, rule, layout.area.width));
    return header;
}

int room_to_the_right(const Item& item, const Band& band, int band_width) {
    // The nearest item to the right sets the limit: from x 200 with a neighbour at 900, the room
    // is 900 - 30 - 200 = 670. Rules do not count as neighbours.
    int edge = band_width;
    for (const auto& other : band.items) {
        const bool beside = other.kind != Item::Kind::line && other.box.x > item.box.x &&
                            std::abs(other.box.y - item.box.y) < kSameLine;
        if (beside) edge = std::min(edge, other.box.x - kGap);
    }
    return std::max(edge - item.box.x, kGap);
}

Box fitted(Box box, const Bitmap& image) {
    // The smaller ratio keeps the proportions, and may also enlarge: an image of 400 by 100 in a
    // box of 1000 by 500 becomes 1000 by 250, centred 125 down. The image must have a width and a
    // height.
    const double scale = std::min(1.0 * box.width / image.width, 1.0 * box.height / image.height);
    const int width = static_cast<int>(image.width * scale);
    const int height = static_cast<int>(image.height * scale);
    return {box.x + (box.width - width) / 2, box.y + (box.height - height) / 2, width, height};
}

}  // namespace

Report::Report(Layout layout, Look look) : layout_(std::move(layout)) {
    document_.title = layout_.title;
    document_.logo = std::move(look.logo);
    document_.font = look.font.value_or(Font{});
    Paper& paper = document_.paper;
    if (layout_.landscape || look.landscape) std::swap(paper.width, paper.height);

    // Arranging reads the document's font, so the font must be set by now.
    header_ = arranged(full_header(layout_));
    // Only the part below the margin stretches: at 12 points an area at 1000 starts at 240 + 760 *
    // 12 / 8 = 1380. The bottom stays where it is, so a larger font means fewer rows.
    top_ = kTopMargin + stretched(layout_.area.y - kTopMargin);
    bottom_ = std::min(layout_.area.y + layout_.area.height, paper.height - kBottomMargin);
}

void Report::print(const Band& band) {
    const Band ready = arranged(band);
    // A band that does not fit moves to a new page, except when it is already at the top, where a
    // new page would give it no more room.
    if (empty() || (next_ > top_ && next_ + ready.height > bottom_)) start_page();

    const int line = line_height(document_.font);
    for (const auto& item : ready.items) {
        const bool overflows =
            next_ + ready.height > bottom_ && next_ + item.box.y + line > bottom_;
        if (overflows) {
            start_page();
            // Moves the band's origin up so that this item lands at the top and later ones keep
            // their distance. With the top at 1000 and the item at 9800, the origin becomes -8800.
            // This relies on items running from the top down.
            next_ -= item.box.y;
        }
        place(item, next_);
    }
    next_ += ready.height;
}

void Report::print_row(const std::vector<Value>& values) {
    if (values.size() != layout_.columns.size()) {
        throw std::logic_error("a row of " + layout_.title + " does not match its columns");
    }
    Band row{layout_.row_height};
    for (std::size_t i = 0; i < values.size(); ++i) {
        const Column& column = layout_.columns[i];
        Item cell = field(column.x, 0, values[i], column.picture);
        if (column.picture.kind() == Picture::Kind::text && !values[i].is_number()) {
            // A text is cut only beyond what narrowing to 70 percent would hold: a column of 700
            // admits a text of 1000. Measuring in the default font makes the cut the same whatever
            // font the user chose.
            cell.text = elide(cell.text, column.width * 100 / kNarrowestPercent, Font{});
        }
        row.items.push_back(cell.within(column.width, alignment(column)));
    }
    print(row);
}

Document Report::finish() {
    if (empty()) start_page();
    return std::move(document_);
}

// The band as it is printed: every text has its room, text boxes have become lines of text, heights
// suit the font, and items run from the top down.
Band Report::arranged(const Band& band) const {
    const int line = line_height(document_.font);
    Band result{stretched(band.height)};
    for (Item item : band.items) {
        // Must come before the stretching below, because the neighbours it is compared with still
        // have the layout's heights.
        if (item.box.width == 0) item.box.width = room_to_the_right(item, band, layout_.area.width);
        item.box.y = stretched(item.box.y);
        if (item.kind != Item::Kind::text_box) {
            result.items.push_back(std::move(item));
            continue;
        }
        item.kind = Item::Kind::text;
        // One item serves as the model for the lines, moving down after each copy. An empty text
        // leaves no item, and items below the box are not pushed down; only the band grows.
        for (auto& text : wrap(item.text, item.box.width, document_.font)) {
            item.text = std::move(text);
            result.items.push_back(item);
            item.box.y += line;
            result.height = std::max(result.height, item.box.y);
        }
    }
    // A stable sort leaves items of the same height in the order of the band.
    std::ranges::stable_sort(result.items, {}, [](const Item& item) { return item.box.y; });
    return result;
}

// Layouts are drawn for the default font.
int Report::stretched(int height) const {
    const int usual = Font{}.size;
    // A font smaller than usual does not pull lines together. Multiplying first keeps the
    // fraction: 160 at 10 points gives 1600 / 8 = 200.
    return height * std::max(document_.font.size, usual) / usual;
}

void Report::start_page() {
    if (!empty()) document_.pages.back().texts.shrink_to_fit();
    // The page must exist before the header is placed, since place writes to the last one.
    document_.pages.emplace_back();
    for (const auto& item : header_.items) place(item, kTopMargin);
    next_ = top_;
}

void Report::place(const Item& item, int top) {
    Page& page = document_.pages.back();
    const Box box{layout_.area.x + item.box.x, top + item.box.y, item.box.width, item.box.height};
    const auto add_text = [&](std::string text) {
        page.texts.push_back({std::move(text), box.x, box.y, box.width, item.align, item.is_bold});
    };
    switch (item.kind) {
        case Item::Kind::line:
            page.lines.push_back(box);
            break;
        case Item::Kind::logo:
            // Without a logo there is nothing to fit, and its zero size would be a divisor.
            if (!document_.logo.pixels.empty()) page.logos.push_back(fitted(box, document_.logo));
            break;
        case Item::Kind::page_number:
            // Taken before the text is added, when the count is the index that the text will get.
            page.number_text = page.texts.size();
            add_text(std::to_string(document_.pages.size()));
            break;
        case Item::Kind::text:
        case Item::Kind::text_box:
            if (!item.text.empty()) add_text(item.text);
            break;
    }
}

}  // namespace rqau::print
