// OCOPIAGR: enrols the members of the grouping GLO:AGRUPA_TRA with the value GLO:DATO_AGR in
// GLO:AGRUPA_TRA_F with GLO:DATO_AGR_F, all or none. Who is there already stays as he is.
#include <string>
#include <vector>

#include "module/reassign/engines.h"
#include "module/shell/messages.h"
#include "module/shell/progress.h"
#include "module/shell/statement.h"
#include "suite/context.h"
#include "suite/tables/tables.h"

namespace rqau {
namespace reassign {
namespace {

std::vector<std::string> source_members(Context& ctx) {
    auto& ogr = ctx.table<dat::OGR>();
    shell::Progress progress(ctx, ogr.count());
    std::vector<std::string> members;
    for (const auto& row : ogr.walk(ogr.OGRLLAVE1, ctx.glo.AGRUPA_TRA)) {
        progress.advance();
        if (row.DATO == ctx.glo.DATO_AGR) members.push_back(row.OFICIO.str());
    }
    return members;
}

void enrol(Context& ctx, const std::vector<std::string>& members) {
    const Glo& glo = ctx.glo;
    auto& agd = ctx.table<dat::AGD>();
    const bool is_described = agd.fetch(agd.AGDLLAVE, glo.AGRUPA_TRA_F, glo.DATO_AGR_F);

    auto& ogr = ctx.table<dat::OGR>();
    for (const std::string& member : members) {
        if (ogr.exists(ogr.OGRLLAVE, member, glo.AGRUPA_TRA_F, glo.DATO_AGR_F)) continue;
        ogr = dat::OGR{.OFICIO = member,
                       .AGRUPACION = glo.AGRUPA_TRA_F,
                       .DATO = glo.DATO_AGR_F,
                       .DESCRIPCION = is_described ? agd.DESCRIPCION.view() : "",
                       .TIPO = "E"};
        ogr.add();
    }
}

}  // namespace
}  // namespace reassign

void OCOPIAGR(Context& ctx) {
    shell::unit(ctx, shell::forms::standard(), [&] {
        const std::vector<std::string> members = reassign::source_members(ctx);
        if (members.empty()) {
            return shell::refuse(ctx, "Agrupacion sin empleados Revise", "", ui::Icon::none);
        }
        reassign::enrol(ctx, members);
    });
}

}  // namespace rqau
