// `rqau company`: lists, adds and chooses companies.
#include <fmt/core.h>

#include "host/commands.h"
#include "host/office.h"
#include "platform/db/owner.h"
#include "platform/os/account.h"
#include "suite/framework/rights.h"
#include "suite/tables/tables.h"

namespace rqau::host {
namespace {

// The suite's own databases lack the tables in which users and rights are kept here. They are added
// only when asked for, and whoever adds them administers them.
void require_rights_tables(Context& ctx, bool create) {
    db::Schemas missing;
    for (const db::Schema* schema : dat::all_schemas()) {
        // The catalog is asked about one table at a time, so a database that has some of the SEG
        // tables gets just those it lacks.
        if (schema->name().starts_with("SEG") &&
            !ctx.database().catalog().has_table(schema->name())) {
            missing.push_back(schema);
        }
    }
    if (missing.empty()) return;
    if (!create) {
        throw Refused(
            "La base de datos no tiene las tablas de usuarios y permisos. Repita la orden con "
            "--create-rights para crearlas.");
    }
    // Must be asked before the tables are made, since afterwards the answer would be yes in either
    // case. If SEGUSR is there and another SEG table is missing, that table is added but nobody is
    // made administrator, so whoever runs the command gains no rights over users already kept
    // there.
    const bool first_users = !ctx.database().catalog().has_table(dat::SEGUSR::schema().name());
    db::create_database(ctx.session().owner(), missing);
    // The catalog was asked about these tables while they were missing; it has to look again
    // before make_administrator works on them.
    ctx.database().catalog().forget();
    if (first_users) security::make_administrator(ctx, os::user_name());
}

std::string place_of(Office& office, const std::string& code) {
    // A company whose record cannot be had shows the reason in brackets in place of its owner, and
    // the rest of the list still prints.
    try {
        return db::mask_password(office.company(code).owner);
    } catch (const Failure& failure) {
        return fmt::format("({})", failure.what());
    }
}

}  // namespace

int list_companies(Office& office) {
    const std::vector<std::string> codes = office.codes();
    // Told on stderr, so a script that reads the list gets empty output, and the exit code is
    // still kDone.
    if (codes.empty()) fmt::print(stderr, "No hay ninguna empresa. Cree una con «rqau init».\n");
    for (const std::string& code : codes) {
        fmt::print("{} {:<2}  {:<40}  {}\n", code == office.code_in_use() ? '*' : ' ', code,
                   office.name_of(code), place_of(office, code));
    }
    return kDone;
}

int add_company(Office& office, KnownCompany company, bool create_rights) {
    office.check_new_code(company.code);
    company.owner = complete_owner(company.owner);
    refuse_network_folder(company);
    // Nothing is registered that cannot be reached, or is no payroll.
    office.ctx().session().set_owner(company.owner);
    try {
        // Fetching the EMP table tests both the connection and the contents. Its Failure becomes a
        // Refused, so the exit code is 3 and not 1.
        office.ctx().database().catalog().get(dat::EMP::schema().name());
    } catch (const Failure& failure) {
        throw Refused(failure.what());
    }
    // Comes before create_home() and add(): without the tables and without --create-rights it
    // throws, and the company stays unregistered.
    require_rights_tables(office.ctx(), create_rights);
    office.create_home();
    office.add(company);
    fmt::print("Empresa {} registrada: {}\n", company.code, company.name);
    introduce_others_to_company_in_use(office);
    return kDone;
}

int use_company(Office& office, const std::string& code) {
    office.check_known_code(code);
    const KnownCompany company = office.company(code);
    refuse_network_folder(company);
    office.use(company.code);
    fmt::print("Empresa en uso: {} {}\n", company.code, company.name);
    introduce_others_to_company_in_use(office);
    return kDone;
}

}  // namespace rqau::host
