// What our translated statements need and SQLite lacks. No table's definition depends on it, so the
// stock sqlite3 program reads and writes our files.
#pragma once

struct sqlite3;

namespace rqau::db {

// Adds the functions upper, number_in, rpad, matches and unhex.
void add_sqlite_functions(sqlite3* database);

}  // namespace rqau::db
