/*
 * Looks up a company's settings by key, through user variables, generic tables or yearly
 * parameters, and gives the value as text.
 */
#include "suite/liquidation/parameters.h"

#include "platform/values/number.h"
#include "suite/context.h"
#include "suite/liquidation/user_variables.h"
#include "suite/tables/tables.h"

namespace rqau {

std::string VERTGE(Context& ctx, std::string_view name) {
    return user_variable(ctx, name);
}

std::string VERTGE(Context& ctx, std::string_view table, std::string_view row,
                   std::string_view variable) {
    // This table object has a buffer of its own, whereas ctx.table gives the one that the whole
    // thread shares.
    db::Table<dat::WADV> cell(ctx.session());
    return cell.fetch(cell.WADVLLAVE, table, row, variable) ? cell.DATO.str() : "";
}

std::string LEERESSO_P(Context& ctx, std::string_view year, std::string_view name) {
    auto& esso = ctx.table<dat::ESSO>();
    return esso.fetch(esso.ESSOLLAVE, year, name) ? plain(esso.VALOR) : "";
}

}  // namespace rqau
