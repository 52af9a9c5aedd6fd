// The one window behind every lookup: a list with search as one types.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "suite/browse/browse.h"

namespace rqau::lookups {

struct Condition {
    std::string sql;
    db::Values bound;
};

// The rows of a second table whose key begins with the column `link` of the highlighted row.
struct Detail {
    std::string title;
    db::TableBase* table = nullptr;
    db::Key key;
    std::string link;
    std::vector<browse::Column> columns;
};

struct Selector {
    std::string title;
    db::TableBase& table;
    db::Key key;
    // Only these are shown, and only those of them that hold text are searched.
    std::vector<browse::Column> columns;
    // The rows on offer: the values of the key's first columns, a condition and a veto.
    db::Values limit;
    Condition filter;
    browse::Veto shows;
    // A further condition that is a mere help: the user can lift it with a check box of this text.
    std::string narrowed_to;
    Condition narrowing;
    Detail detail;
};

// Follows the protocol of lookups.h.
bool select(Context& ctx, const Selector& selector);

}  // namespace rqau::lookups
