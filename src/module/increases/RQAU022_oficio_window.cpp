// Pau030a: gathers the parameters of an increase by the oficios' salary scale, and runs it.
#include "module/increases/engine_window.h"
#include "module/increases/engines.h"

namespace rqau {
namespace increases {
namespace {

// The ranges and adjustment options travel to OAUM_OFI through glo and not as arguments, so they
// must be in place there before confirm() calls the engine.
class OficioWindow : public EngineWindow {
public:
    explicit OficioWindow(Context& context) : EngineWindow(context, "pau030a") {}

private:
    ui::Window definition() override {
        return {"Aumento Salarial por Oficio",
                date_entry(*this, "Fecha :", "?glo:f_d", glo.F_D, "?Button8").configurable(),
                motive_entry(),
                conditions({union_range({"?CallLookup"}, {"?CallLookup:3"}),
                            oficio_range({"?CallLookup:4"}, {"?CallLookup:5"})}),
                adjustment_options(),
                run_controls([this] { confirm(); })};
    }

    void prepare() override { reset_adjustment(); }

    void confirm() {
        // The engine's query compares with all four bounds, so one left blank stops the run here.
        // The refusal returns before FINALIZAR_PROCESO, which follows only a call of the engine.
        if (!filled({glo.REL_SND_D, glo.REL_SND_H, glo.OFI_D, glo.OFI_H}))
            return refuse(shell::kFillTheFields);
        OAUM_OFI(ctx);
        FINALIZAR_PROCESO();
    }
};

}  // namespace
}  // namespace increases

void Pau030a(Context& ctx) {
    increases::OficioWindow(ctx).run();
}

}  // namespace rqau
