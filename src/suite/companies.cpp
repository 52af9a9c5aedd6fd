/*
 * Adds a company to CIA unless CIALLAVE already finds its code, so a second call with the same
 * code leaves the stored name and owner as they are.
 */
#include "suite/companies.h"

#include "suite/context.h"
#include "suite/framework/cipher.h"
#include "suite/tables/tables.h"

namespace rqau {

bool list_company(Context& ctx, const KnownCompany& company) {
    db::Table<dat::CIA> cia(ctx.session());
    if (cia.fetch(cia.CIALLAVE, company.code)) return false;
    cia.CODIGO = company.code;
    cia.DESCRIPCION = company.name;
    cia.BASEDATOS = "empresa-" + company.code;  // equal names would pass for one database
    cia.OWNER = O_ENCRIPTA(ctx, company.owner, kEncipher);
    cia.add();
    return true;
}

}  // namespace rqau
