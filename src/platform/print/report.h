// The print engine: it lays bands one below the other on letter paper, and starts a new page, with
// its header, when the next one does not fit.
#pragma once

#include <optional>
#include <vector>

#include "platform/print/band.h"
#include "platform/print/page.h"

namespace rqau::print {

// What the user may choose for any report.
struct Look {
    Bitmap logo;
    std::optional<Font> font;  // in place of Arial 8; lines move apart to make room for a large one
    bool landscape = false;
};

class Report {
public:
    Report(Layout layout, Look look);

    // A band taller than a page goes on over the next ones.
    void print(const Band& band);
    // One line, with a value for each of the layout's columns.
    void print_row(const std::vector<Value>& values);

    bool empty() const { return document_.pages.empty(); }
    // Hands the pages over; a report that printed nothing has one, with its header alone.
    Document finish();

private:
    Band arranged(const Band& band) const;
    int stretched(int height) const;
    void start_page();
    void place(const Item& item, int top);

    Layout layout_;
    Document document_;
    Band header_;
    int top_ = 0;     // of the area
    int bottom_ = 0;  // of the area
    int next_ = 0;    // where the next band starts
};

}  // namespace rqau::print
