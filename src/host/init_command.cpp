// `rqau init`: creates an empty company, or the two demonstration companies.
#include <fmt/core.h>

#include <functional>

#include "host/commands.h"
#include "host/office.h"
#include "platform/db/connection.h"
#include "platform/db/owner.h"
#include "platform/os/account.h"
#include "platform/os/path.h"
#include "suite/demo/demo.h"
#include "suite/framework/rights.h"
#include "suite/tables/tables.h"

namespace rqau::host {
namespace {

struct NewCompany {
    KnownCompany company;
    std::function<void(db::Connection&)> fill;
};

// `owner` is the one given on the command line, or blank for a file in the home folder.
KnownCompany place(Office& office, const demo::Identity& identity, const std::string& owner) {
    office.check_new_code(identity.code);
    KnownCompany company{std::string(identity.code), std::string(identity.name),
                         owner.empty() ? office.in_home(fmt::format("empresa-{}.db", identity.code))
                                       : complete_owner(owner)};
    if (!db::is_server(company.owner) && os::file_exists(company.owner)) {
        throw Refused(fmt::format("Ya existe {}; no se cambió nada.", company.owner));
    }
    refuse_network_folder(company);
    // A server that cannot be reached, or does not let the user in, is refused before anything is
    // made, as `company add` refuses it.
    if (db::is_server(company.owner)) {
        try {
            db::Connection(company.owner).open();
        } catch (const Failure& failure) {
            throw Refused(failure.what());
        }
    }
    return company;
}

std::vector<NewCompany> plan(Office& office, const InitOptions& options) {
    if (!options.demo) {
        const demo::Identity identity{options.code, options.name};
        return {{place(office, identity, options.owner),
                 [identity](db::Connection& made) { demo::fill_empty_company(made, identity); }}};
    }
    const int employees = options.employees;
    return {{place(office, demo::kMainCompany, options.owner),
             [employees](db::Connection& made) { demo::fill_main_company(made, employees); }},
            {place(office, demo::kSecondCompany, {}),
             [employees](db::Connection& made) { demo::fill_second_company(made, employees); }}};
}

void create(Office& office, const NewCompany& planned) {
    const std::string& owner = planned.company.owner;
    db::create_database(owner, dat::all_schemas());
    try {
        Context ctx(office.ctx().process());
        ctx.session().set_owner(owner);
        planned.fill(ctx.database());
        security::make_administrator(ctx, os::user_name());
        ctx.session().sync();
        office.add(planned.company);
    } catch (const Failure&) {
        // A half-made file would stand in the way of the next attempt.
        if (!db::is_server(owner)) os::remove_file(owner);
        throw;
    }
}

}  // namespace

int init_company(Office& office, const InitOptions& options) {
    const std::vector<NewCompany> companies = plan(office, options);
    office.create_home();
    for (const NewCompany& planned : companies) {
        create(office, planned);
        const auto& [code, name, owner] = planned.company;
        fmt::print("Empresa {} creada: {}\n  {}\n", code, name, db::mask_password(owner));
    }
    for (const NewCompany& planned : companies) office.introduce_others_to(planned.company);
    introduce_others_to_company_in_use(office);
    if (options.demo) {
        const auto samples = demo::write_sample_files(office.home(), options.employees);
        fmt::print("Archivos de ejemplo en {}\n  {}\n", office.home(), join(samples, ", "));
    }
    fmt::print("Administrador: {}. Empresa en uso: {}.\n", os::user_name(), office.code_in_use());
    return kDone;
}

}  // namespace rqau::host
