/*
 * Keeps the values of rows in a spool and their column names in a map, which gains an entry only
 * when the names differ from the latest ones. each() starts the spool again and picks up the names
 * by position.
 */
#include "platform/db/row_queue.h"

namespace rqau::db {

void RowQueue::add(const Row& row) {
    const Names* latest = names_.empty() ? nullptr : &names_.rbegin()->second;
    if (!latest || (*latest != row.names() && **latest != *row.names())) {
        names_[size()] = row.names();
    }
    // push() may take the values of its argument, so it gets a copy.
    Values values = row.values();
    rows_.push(values);
}

void RowQueue::each(const std::function<void(Row&)>& visit) {
    rows_.finish();
    Names names;
    Values values;
    for (std::size_t position = 0; rows_.copy_next(values); ++position) {
        // With entries at 0 and 5, rows 0 to 4 get the first names and later rows the second.
        if (const auto change = names_.find(position); change != names_.end()) {
            names = change->second;
        }
        Row row(names, std::move(values));
        visit(row);
    }
}

}  // namespace rqau::db
