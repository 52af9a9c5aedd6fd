// The check of a column whose values the database numbers.
#pragma once

#include <string_view>

namespace rqau {

class Context;

// Adds a line to the run log when the column holds repeated numbers, or has used nine tenths of
// those that an int can hold; under `debug`, one more with what it found. It changes nothing. A
// column that cannot be read is a line too, and the run then counts as failed.
void O_VERIF_IDENT(Context& ctx, std::string_view table, std::string_view column, bool debug);

}  // namespace rqau
