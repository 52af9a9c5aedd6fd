#include "module/substitution/company_database.h"

#include "module/shell/messages.h"
#include "module/substitution/carriers.h"
#include "platform/db/owner.h"
#include "platform/values/words.h"
#include "suite/context.h"
#include "suite/framework/cipher.h"
#include "suite/tables/tables.h"

namespace rqau::substitution {
namespace {

CompanyDatabase database_of(Context& ctx, const dat::CIA& cia) {
    CompanyDatabase company{std::string(clip(cia.BASEDATOS))};
    try {
        company.owner = clip(O_ENCRIPTA(ctx, clip(cia.OWNER), kDecipher));
    } catch (const Failure& failure) {
        company.trouble = failure.what();
    }
    if (length(company.owner) > kOwnerWidth) company.owner.clear();
    return company;
}

}  // namespace

std::string CompanyDatabase::masked_owner() const {
    return db::mask_password(owner);
}

db::Connection* CompanyDatabase::connect(Context& ctx) {
    if (owner.empty()) return nullptr;
    try {
        db::Connection& connection = ctx.session().connection(owner);
        connection.catalog().require(dat::EMP::schema());
        return &connection;
    } catch (const db::Error& error) {
        trouble = error.what();
        return nullptr;
    }
}

CompanyDatabase company_database(Context& ctx, std::string_view code) {
    db::Table<dat::CIA> cia(ctx.database());
    return cia.fetch(cia.CIALLAVE, code) ? database_of(ctx, cia) : CompanyDatabase{};
}

CompanyDatabase named_database(Context& ctx, std::string_view name) {
    db::Table<dat::CIA> cia(ctx.database());
    std::vector<dat::CIA> named;
    for (const auto& row : cia.walk()) {
        if (same_text(row.BASEDATOS, name)) named.push_back(row.record());
    }
    if (named.size() == 1) return database_of(ctx, named.front());
    return {.trouble = words(named.empty() ? "Ninguna compañía tiene" : "Varias compañías tienen",
                             " la base de datos ", name)};
}

std::string refuse_company(Context& ctx, std::string_view side, const CompanyDatabase& company) {
    std::string text = words("Error de Configuracion de Cia ", side, " ");
    if (!company.trouble.empty()) text += "|" + company.trouble;
    shell::refuse(ctx, text, "Error de Actualizacion", ui::Icon::none);
    return text;
}

}  // namespace rqau::substitution
