// RQAU:GRBTABSUST: for callers from outside, writes into the destination what the latest origin
// pass left in the process. Its outcome is the module error flag, which it never clears.
#include "module/shell/statement.h"
#include "module/substitution/destination_writer.h"
#include "suite/context.h"
#include "suite/substitution_flag.h"
#include "suite/tables/tables.h"

namespace rqau {
namespace substitution {
namespace {

template <class... Records>
void point(Context& ctx, std::string_view owner) {
    (ctx.table<Records>().set_owner(owner), ...);
}

// Callers rely on finding their buffers of these tables pointed at the destination afterwards.
void APUNTAR_DESTINO(Context& ctx, std::string_view owner) {
    using namespace dat;
    point<CNS, MSP, PCD, LIB, APE, AHE, NVP, NVS, EMP, ASE, VAC, CES, ACU, HSL, DTE, FEM, INE, EBE,
          AXE, AJE, EMR, PHE, PDE, PUE, PTU, REE, EMV, EHA, DEE, SOL, EEV, ESE, ESR, EHC, EXL, RFP,
          GRF, HLB, ORD, OID, ECS, MLQ, MLC, EMPV, EMPZ, LQE, LQD, EMSP>(ctx, owner);
    ctx.session().connection(owner).open();
}

}  // namespace
}  // namespace substitution

namespace RQAU {

void GRBTABSUST(Context& ctx, std::string_view first, std::string_view last) {
    using namespace substitution;
    const shell::FailureWatch failures;
    const auto carriers = kept_carriers(ctx.process());
    const Writing writing{.owner = carriers->DestinationOwner,
                          .first = std::string(clip(first)),
                          .last = std::string(clip(last)),
                          .exported = true};
    // A destination that cannot be opened is told as any failed statement is, before the flag.
    if (!shell::attempt(ctx, shell::forms::standard(),
                        [&] { APUNTAR_DESTINO(ctx, writing.owner); })) {
        return set_substitution_error_flag(ctx.process(), 1);
    }
    const Written written = GRABAR_TABLAS_DESTINO(ctx, *carriers, writing);
    if (written == Written::all && !failures.any()) tell_written(ctx, writing);
}

}  // namespace RQAU
}  // namespace rqau
