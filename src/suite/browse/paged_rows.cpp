#include "suite/browse/paged_rows.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <utility>

namespace rqau::browse {
namespace {

constexpr int kPageRows = 128;
constexpr std::size_t kPagesKept = 16;

}  // namespace

PagedRows::PagedRows(db::AnyTable table, db::Range range, Test shows, Complete complete)
    : table_(std::move(table)),
      range_(std::move(range)),
      shows_(std::move(shows)),
      complete_(std::move(complete)) {
    // A search that finds few rows has read the whole table for them: it is not read again.
    counted_ = std::numeric_limits<int>::max();
    if (page(0).size() == kPageRows) counted_ = std::max(kPageRows, table_->count(range_));
}

const db::Row* PagedRows::at(int index) {
    while (index >= 0 && index < size()) {
        const int position = position_of(index);
        const Page& rows = page(position / kPageRows);
        // Reading the page may have found vetoed rows, or the end of the table.
        if (position < counted_ && position == position_of(index)) {
            return &rows[position % kPageRows];
        }
    }
    return nullptr;
}

int PagedRows::find(db::Values start) {
    db::Range rest = range_;
    rest.start = std::move(start);
    return first_of(rest);
}

int PagedRows::find(const db::Row& row) {
    db::Range rest = range_;
    rest.after = &row;
    rest.inclusive = true;
    return first_of(rest);
}

int PagedRows::first_of(const db::Range& rest) {
    if (size() == 0) return -1;
    // No key leads to a row in an order that begins with an expression.
    const int position = range_.first_by.empty() ? std::max(0, counted_ - table_->count(rest)) : 0;
    // Reading the rows around it now keeps its index from moving when they are shown.
    for (int known = -1; known != size();) {
        known = size();
        const int index = index_of(position);
        for (const int near : {index - kPageRows, index - 1, index, index + kPageRows}) {
            at(std::clamp(near, 0, std::max(0, size() - 1)));
        }
    }
    return std::min(index_of(position), size() - 1);
}

int PagedRows::position_of(int index) const {
    // The k-th vetoed row has vetoed_[k] - k rows shown before it.
    const auto before = std::partition_point(vetoed_.begin(), vetoed_.end(), [&](const int& at) {
        return at - (&at - vetoed_.data()) <= index;
    });
    return index + static_cast<int>(before - vetoed_.begin());
}

int PagedRows::index_of(int position) const {
    return position -
           static_cast<int>(std::ranges::lower_bound(vetoed_, position) - vetoed_.begin());
}

const PagedRows::Page& PagedRows::page(int number) {
    if (const auto kept = pages_.find(number); kept != pages_.end()) return kept->second;

    Page rows = read(number);
    const int first = number * kPageRows;
    if (rows.size() < kPageRows) {  // others may have removed rows since they were counted
        counted_ = std::min(counted_, first + static_cast<int>(rows.size()));
        vetoed_.erase(std::ranges::lower_bound(vetoed_, counted_), vetoed_.end());
    }
    if (shows_) note_vetoes(first, rows);
    if (complete_) complete_(rows);

    if (pages_.size() >= kPagesKept) {
        const int lowest = pages_.begin()->first;
        const int highest = pages_.rbegin()->first;
        pages_.erase(std::abs(number - lowest) > std::abs(number - highest) ? lowest : highest);
    }
    return pages_[number] = std::move(rows);
}

PagedRows::Page PagedRows::read(int number) const {
    db::Range range = range_;
    range.limit = kPageRows;
    const auto previous = pages_.find(number - 1);
    if (previous != pages_.end() && !previous->second.empty() && range.first_by.empty()) {
        range.after = &previous->second.back();
    } else {
        range.skip = number * kPageRows;
    }
    return table_->read(range).all();
}

void PagedRows::note_vetoes(int first, const Page& rows) {
    std::vector<int> found;
    for (int at = 0; at < static_cast<int>(rows.size()) && first + at < counted_; ++at) {
        if (!shows_(rows[at])) found.push_back(first + at);
    }
    // A page that was dropped and read again replaces what was known of it.
    const auto place = vetoed_.erase(std::ranges::lower_bound(vetoed_, first),
                                     std::ranges::lower_bound(vetoed_, first + kPageRows));
    vetoed_.insert(place, found.begin(), found.end());
}

}  // namespace rqau::browse
