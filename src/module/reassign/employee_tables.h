// The tables whose rows follow an employee when his code changes, and go when he is purged. The
// list is explicit: a table that is not in it keeps the old code and survives a purge.
#pragma once

#include <span>
#include <string_view>

#include "platform/db/table.h"

namespace rqau {
class Context;
}

namespace rqau::reassign {

// What a purge does with a selected row whose key is not exactly the one sought, as a database that
// ignores case can give.
enum class Stranger { ends_table, stays, goes };

// The runs that find a person's rows by DOCTO_IDENT, under whatever code they are.
enum class ByDocument { never, purge, always };

enum class Scope {
    always,
    selection_process,  // purged only on request
    purge_only,
};

struct EmployeeTable {
    db::TableBase& (*buffer)(Context&);
    std::string_view tag;                  // its name in the progress text
    std::string_view label;                // what its rows are called in a message
    std::string_view purge_order;          // columns between commas; blank for none
    std::string_view column = "EMPLEADO";  // holds the employee's code
    std::string_view companion;            // takes the new code too
    bool companion_apart = false;  // by SQL it is changed on its own, where it holds the old code
    ByDocument by_document = ByDocument::never;
    Scope scope = Scope::always;
    Stranger stranger = Stranger::ends_table;
    std::string_view history;  // its prefix in the history, where that is not the tag
};

// In the order in which they are worked.
std::span<const EmployeeTable> employee_tables();

}  // namespace rqau::reassign
