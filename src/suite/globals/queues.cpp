/*
 * Keeps criteria rows sorted by priority and then classification; add and put both go through
 * insert_in_order, which refreshes the key before it searches.
 */
#include "suite/globals/queues.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace rqau {
namespace {

std::pair<int, std::string_view> sort_key(const Criterion& row) {
    return {row.CNS1, std::string_view(row.CLASIFICA1)};
}

// Returns the place at which the row went in.
std::size_t insert_in_order(std::vector<Criterion>& rows, Criterion& row) {
    row.CNS1 = row.CNS;
    row.CLASIFICA1 = row.CLASIFICA;
    const auto place = std::ranges::upper_bound(rows, sort_key(row), {}, sort_key);
    // Taken before the insertion, which may reallocate the rows and invalidate the iterator.
    const auto index = static_cast<std::size_t>(place - rows.begin());
    rows.insert(place, row);
    return index;
}

}  // namespace

void CriteriaQueue::add(Criterion row) {
    insert_in_order(rows, row);
}

bool CriteriaQueue::get(std::size_t index) {
    if (index >= rows.size()) return false;
    buffer = rows[index];
    position = index;
    return true;
}

void CriteriaQueue::put() {
    if (position >= rows.size()) return;
    // Erased first, so that the old row takes no part in the search. The position then follows the
    // row, and a second put() replaces the same one.
    rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(position));
    position = insert_in_order(rows, buffer);
}

}  // namespace rqau
