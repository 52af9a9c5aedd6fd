// Values that a company keeps in tables of its own: generic tables and yearly parameters. Each
// answer is blank when there is no such value. Throws db::Error.
#pragma once

#include <string>
#include <string_view>

namespace rqau {

class Context;

// The code of the generic table configured under a name ("Tge:OfiTabla1"), which is a user
// variable.
std::string VERTGE(Context& ctx, std::string_view name);
// One cell of a generic table (WADV). No buffer changes.
std::string VERTGE(Context& ctx, std::string_view table, std::string_view row,
                   std::string_view variable);

// A parameter of one year, as text: "SALARIOS" is the legal minimum salary. Leaves its row in the
// ESSO buffer, or that buffer cleared.
std::string LEERESSO_P(Context& ctx, std::string_view year, std::string_view name);

}  // namespace rqau
