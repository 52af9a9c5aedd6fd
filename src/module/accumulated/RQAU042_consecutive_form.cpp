// Tnau:FrmCNS, the form of one counter. It does not look at the records already numbered from it.
#include "module/accumulated/called_windows.h"
#include "module/shell/form_frame.h"
#include "suite/tables/tables.h"

namespace rqau {
namespace accumulated {
namespace {

class ConsecutiveForm : public shell::UpdateForm {
public:
    explicit ConsecutiveForm(Context& context)
        : UpdateForm(context, "tnau:frmCNS", context.table<dat::CNS>()) {
        adding_text = "Insertando consecutivos de Nómina";
        changing_text = "Cambiando consecutivos de Nómina";
    }

private:
    ui::Window definition() override {
        using namespace ui;
        const Tab general{
            "?Tab:1", "General",
            Field{"Modulo :",
                  Entry{"?CNS:MODULO_", cns.MODULO_, "@s8"}.configurable().tip("Prefijo")},
            Field{"Consecutivo:",
                  Entry{"?CNS:CONSECUTIVO", cns.CONSECUTIVO, "@N08"}.configurable().tip(
                      "Consecutivo de Prefijo")}};
        return {"Registro de Consecutivos de Nómina", Tabs{"?CurrentTab", general}, buttons()};
    }

    db::Table<dat::CNS>& cns = use<dat::CNS>();
};

}  // namespace
}  // namespace accumulated

namespace Tnau {

void FrmCNS(Context& ctx) {
    accumulated::ConsecutiveForm(ctx).run();
}

}  // namespace Tnau
}  // namespace rqau
