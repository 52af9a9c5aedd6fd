// An owner says where a database is: the path of an SQLite file, or an ODBC connection text
// ("DSN=nomina;UID=ana;PWD=...", "Driver={...};Server=...").
#pragma once

#include <string>
#include <string_view>

#include "platform/db/schema.h"

namespace rqau::db {

// Whether it is an ODBC connection text: one with a DSN, FILEDSN or DRIVER attribute.
bool is_server(std::string_view owner);

// The text with the value of every PWD= and PASSWORD= in it, braced or not, as "****".
// Takes an owner, or any message that may quote one.
std::string mask_password(std::string_view text);

// The connection text with one attribute set, in braces if its value needs them.
std::string with_attribute(std::string_view owner, std::string_view name, std::string_view value);

// Creates the tables, all or none. A file must not exist yet, and is created; a server's database
// must exist and hold none of them. Throws Error.
void create_database(const std::string& owner, const Schemas& tables);

}  // namespace rqau::db
