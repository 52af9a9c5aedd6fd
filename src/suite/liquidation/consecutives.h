// The payroll consecutives: counters kept by key in CNS.
#pragma once

#include <string>
#include <string_view>

namespace rqau {

class Context;

// Advances the counter named in GLO:MODULO, a missing one starting at 1, and leaves its row in the
// thread's CNS buffer; gives CNS:CONSECUTIVO. It works on the database that the buffer points at,
// inside the unit of work open there, if any: a rollback takes the number back, and until the unit
// ends whoever else draws from the counter waits. No number is given twice. Throws db::Error.
int OGENCNS(Context& ctx);

// Twelve digits: the current year, then the consecutive in eight.
std::string yearly_number(const Context& ctx, int consecutive);

// Draws from the counter `key` as OGENCNS does, and gives that yearly number. GLO:MODULO stays as
// it is.
std::string draw_yearly_number(Context& ctx, std::string_view key);

}  // namespace rqau
