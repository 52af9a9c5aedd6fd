// Pau0802: marks every employee, retired and hidden ones too, for the moderation of his first
// liquidation.
#include "module/reassign/engines.h"
#include "module/shell/procedure_frame.h"
#include "suite/tables/tables.h"

namespace rqau {
namespace reassign {
namespace {

class ModerateAll : public shell::Procedure {
public:
    explicit ModerateAll(Context& context) : Procedure(context, "pau0802") {}

private:
    ui::Window definition() override {
        using namespace ui;
        return {
            "Moderar Primera Liquidación Global", Progress{"?GLO:TREG", glo.TREG},
            Buttons{
                Button{"?Button4", "Realizar Moderación", [this] { mark_all(); }}.configurable(),
                Cancel{"?Close", "Salir"}.configurable()}};
    }

    void mark_all() {
        glo.MODOCAMBIO = "G";
        if (emp.count() == 0) {
            return shell::refuse(ctx, "NO hay EMPLEADOS DISPONIBLES", "", ui::Icon::none);
        }
        const shell::FailureWatch failures;
        OPRIMLIQ(ctx);
        glo.TREG = 0;
        // That the window closes is the only sign of success.
        if (!failures.any()) close();
    }

    db::Table<dat::EMP>& emp = use<dat::EMP>();
};

}  // namespace
}  // namespace reassign

void Pau0802(Context& ctx) {
    reassign::ModerateAll(ctx).run();
}

}  // namespace rqau
