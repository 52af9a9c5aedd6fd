// RQAU:CREAREMPS: for callers from outside, adds the EMSP record of the latest substitution to the
// database of their choice. It neither shows nor logs anything: its outcome is the error flag.
#include "module/shell/statement.h"
#include "module/substitution/substitution_record.h"
#include "suite/context.h"
#include "suite/substitution_flag.h"

namespace rqau {
namespace RQAU {

void CREAREMPS(Context& ctx, std::string_view owner) {
    using namespace substitution;
    const Substitution move = last_substitution(ctx.process());
    auto& emp = ctx.table<dat::EMP>();
    auto& emsp = ctx.table<dat::EMSP>();
    const bool added = shell::attempt(ctx, shell::forms::by_caller(), [&] {
        // A blank owner would mean the working database.
        if (is_blank(owner)) return false;
        emsp.set_owner(clip(owner));
        if (!emp.fetch(emp.EMPLLAVE, move.SubstitutionEmployee)) return false;
        emsp = make_substitution_record(emp, move);
        emsp.CCOSTO = emp.CCOSTO;
        emsp.NROCONTRATO = emp.NROCONTRATO;
        emsp.add();
        emsp.connection().sync();
        return true;
    });
    set_substitution_error_flag(ctx.process(), added ? 0 : 1);
}

}  // namespace RQAU
}  // namespace rqau
