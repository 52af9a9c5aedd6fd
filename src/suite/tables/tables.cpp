/*
 * Includes all.def twice, first to declare the schemas and then to fill the one static list that
 * find_schema searches from front to back.
 */
#include "suite/tables/tables.h"

#include <algorithm>

namespace rqau::dat {

// The order of these includes is their meaning.
// clang-format off
#include "platform/db/declare_schemas.h"
#include "suite/tables/all.def"
#include "platform/db/declare_end.h"

const db::Schemas& all_schemas() {
    // Built once, at the first call, even if several threads make that call together.
    static const db::Schemas schemas{
#include "platform/db/declare_list.h"
#include "suite/tables/all.def"
#include "platform/db/declare_end.h"
    };
    return schemas;
}
// clang-format on

const db::Schema* find_schema(std::string_view name) {
    const db::Schemas& schemas = all_schemas();
    const auto found = std::ranges::find_if(
        schemas, [name](const db::Schema* schema) { return same_text(schema->name(), name); });
    return found == schemas.end() ? nullptr : *found;
}

}  // namespace rqau::dat
