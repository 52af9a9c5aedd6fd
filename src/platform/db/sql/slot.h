// The place of a literal or bound value in a translated statement, and the conversions that SQL
// Server would make there unasked.
#pragma once

#include <vector>

#include "platform/db/dialect.h"
#include "platform/db/row.h"

namespace rqau::db::sql {

struct Slot {
    enum class Use { free, compared, assigned, joined, pattern };
    Use use = Use::free;
    // Of what it is compared with or assigned to; else its own, if known.
    Type type = Type::other;
    bool is_name = false;  // compared with a name in the catalog
    char escape = 0;       // of a pattern

    // The type to give its placeholder.
    Type bound_type() const;
};

// Converts each value for its slot. Throws Error for a text that is no date, or no number.
void adapt(Values& values, const std::vector<Slot>& slots, const Phrases& phrases);

}  // namespace rqau::db::sql
