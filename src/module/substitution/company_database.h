// The database of a company, as the working database's CIA describes it.
#pragma once

#include <string>
#include <string_view>

namespace rqau {
class Context;
}
namespace rqau::db {
class Connection;
}

namespace rqau::substitution {

struct CompanyDatabase {
    std::string name;
    // In the clear. Blank when the company is unknown, or its owner is not stored, cannot be
    // deciphered or is too long to travel.
    std::string owner;
    // Why it cannot be used, where there is more to say than that it is not set up.
    std::string trouble;

    // Fit to be shown.
    std::string masked_owner() const;
    // Opens it. Null, with `trouble` set, when it cannot be reached or is no payroll database.
    db::Connection* connect(Context& ctx);
};

// Both throw db::Error when CIA cannot be read.
CompanyDatabase company_database(Context& ctx, std::string_view code);
// That of the one company whose database has this name.
CompanyDatabase named_database(Context& ctx, std::string_view name);

// Shows that the company "DESDE" or "HASTA" cannot be used, and gives the text.
std::string refuse_company(Context& ctx, std::string_view side, const CompanyDatabase& company);

}  // namespace rqau::substitution
