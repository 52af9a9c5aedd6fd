// The rows of a table in some order, reached by position but read a page at a time.
//
// The database counts the rows, and only the pages that are asked for are read. Rows that a veto
// leaves out are discounted as their pages are read, so until then size() counts too many.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "platform/db/any_table.h"

namespace rqau::browse {

class PagedRows {
public:
    using Test = std::function<bool(const db::Row&)>;
    // Adds to the rows of a page whatever comes from other tables.
    using Complete = std::function<void(std::vector<db::Row>&)>;

    // No rows.
    PagedRows() = default;
    // `range` gives the order, prefix and filter. Reads the first page and counts the rows at once.
    PagedRows(db::AnyTable table, db::Range range, Test shows, Complete complete);

    int size() const { return counted_ - static_cast<int>(vetoed_.size()); }
    // Null past the end. Valid until the next call.
    const db::Row* at(int index);

    // The first row at or past these values of the order's columns, or else the last; -1 for none.
    int find(db::Values start);
    // The same for a row read earlier, which may have changed or gone since.
    int find(const db::Row& row);

private:
    using Page = std::vector<db::Row>;

    // A position counts the vetoed rows too; an index does not.
    int position_of(int index) const;
    int index_of(int position) const;
    int first_of(const db::Range& rest);
    const Page& page(int number);
    Page read(int number) const;
    void note_vetoes(int first, const Page& rows);

    std::optional<db::AnyTable> table_;
    db::Range range_;
    Test shows_;
    Complete complete_;
    int counted_ = 0;
    std::vector<int> vetoed_;  // positions, rising
    std::map<int, Page> pages_;
};

}  // namespace rqau::browse
