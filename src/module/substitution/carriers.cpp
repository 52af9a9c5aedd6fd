#include "module/substitution/carriers.h"

#include "platform/values/number.h"
#include "platform/values/packed.h"
#include "suite/liquidation/user_variables.h"
#include "suite/process.h"

namespace rqau::substitution {
namespace {

struct Kept {
    std::mutex mutex;
    TableList QTB;
    std::shared_ptr<Carriers> carriers = std::make_shared<Carriers>();
};

template <class Use>
auto with_kept(Process& process, Use use) {
    Kept& kept = process.state<Kept>();
    const std::scoped_lock lock(kept.mutex);
    return use(kept);
}

}  // namespace

Parameters Parameters::unpack(std::string_view record) {
    using namespace packed;
    Parameters VEC;
    PackedRecord{cstring("VEC:E_D", VEC.E_D, 21),
                 cstring("VEC:E_H", VEC.E_H, 21),
                 text("VEC:OWNERD", VEC.OWNERD),
                 text("VEC:OWNERH", VEC.OWNERH),
                 text("VEC:BD", VEC.BD),
                 text("VEC:DH", VEC.DH),
                 byte("VEC:INDDEPURA", VEC.INDDEPURA),
                 byte("VEC:GENNVS", VEC.GENNVS),
                 byte("VEC:SOLACU", VEC.SOLACU),
                 int32("VEC:FECHA", VEC.FECHA),
                 int32("VEC:F_RETIRO", VEC.F_RETIRO),
                 byte("VEC:RETIRADOS", VEC.RETIRADOS),
                 text("VEC:CD", VEC.CD),
                 text("VEC:CH", VEC.CH)}
        .unpack(record);
    return VEC;
}

void keep(Process& process, TableList QTB) {
    with_kept(process, [&](Kept& kept) { kept.QTB = std::move(QTB); });
}

void keep(Process& process, std::shared_ptr<Carriers> carriers) {
    with_kept(process, [&](Kept& kept) { kept.carriers = std::move(carriers); });
}

TableList kept_table_list(Process& process) {
    return with_kept(process, [](Kept& kept) { return kept.QTB; });
}

std::shared_ptr<Carriers> kept_carriers(Process& process) {
    return with_kept(process, [](Kept& kept) { return kept.carriers; });
}

bool read_debug_switch(Context& ctx) {
    return to_long(LEERVSV(ctx, "Rqau:WinSustPtrDebug", 0, "Debug Destino Sustitucion Patronal",
                           "Numerica", "0")) != 0;
}

}  // namespace rqau::substitution
