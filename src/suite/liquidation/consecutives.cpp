#include "suite/liquidation/consecutives.h"

#include "platform/values/picture.h"
#include "suite/context.h"
#include "suite/tables/tables.h"

namespace rqau {
namespace {

// The counter is written before it is read: the write locks its row until the unit of work ends, so
// what is then read is this thread's own number under any level of isolation.
int draw(Context& ctx, std::string_view key) {
    auto& cns = ctx.table<dat::CNS>();
    const auto advance = [&] {
        return cns.connection().execute(
                   "UPDATE CNS SET CONSECUTIVO = COALESCE(CONSECUTIVO, 0) + 1 WHERE MODULO_ = ?",
                   {key}) > 0;
    };
    db::UnitOfWork work(cns.connection());
    if (!advance()) {
        cns.clear();
        cns.MODULO_ = key;
        cns.CONSECUTIVO = 1;
        if (!cns.try_add()) advance();  // somebody else has just made it
    }
    if (!cns.fetch(cns.CNSLLAVE, key)) {
        throw db::Error(db::Cause::row_gone, "No existe el consecutivo " + std::string(key), "CNS");
    }
    work.commit();
    return cns.CONSECUTIVO;
}

}  // namespace

int OGENCNS(Context& ctx) {
    return draw(ctx, clip(ctx.glo.MODULO));
}

std::string yearly_number(const Context& ctx, int consecutive) {
    return format(ctx.clock().today().year(), "@n04") + format(consecutive, "@n08");
}

std::string draw_yearly_number(Context& ctx, std::string_view key) {
    return yearly_number(ctx, draw(ctx, key));
}

}  // namespace rqau
