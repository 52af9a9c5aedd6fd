// From SQL Server's SQL to that of another database, token by token. It knows the types of the
// columns from the catalog, and hands on unchanged whatever it has no rule for.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/db/sql/slot.h"

namespace rqau::db::sql {

struct Translation {
    std::string sql;
    // One for each placeholder, in order.
    std::vector<Slot> slots;
    // Of the first columns of a selection.
    std::vector<Type> result_types;
};

// Translates the shape of a SELECT, INSERT, UPDATE or DELETE (see lift_literals). With `row_ids`,
// "SELECT *" also brings the row id of its first table, if that has one.
Translation translate(std::string_view shape, Catalog& catalog, const Phrases& phrases,
                      bool row_ids);

}  // namespace rqau::db::sql
