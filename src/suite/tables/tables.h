// The table dictionary: a record for every table that the module works with (dat::EMP, dat::HSL),
// declared in the .def files of this folder.
#pragma once

#include <span>
#include <string_view>

#include "platform/db/record.h"

namespace rqau::dat {

#include "platform/db/declare_records.h"
#include "suite/tables/all.def"
// Keep this last: it takes the notation out of scope again.
#include "platform/db/declare_end.h"

// What a company's database is created with.
const db::Schemas& all_schemas();
// The declared table of that name, in any case, or null.
const db::Schema* find_schema(std::string_view name);

// The names of all 451 files of the suite's data library, in the order in which a host binds them.
// Most are only names: this module never opens them.
std::span<const std::string_view> bound_names();

}  // namespace rqau::dat
