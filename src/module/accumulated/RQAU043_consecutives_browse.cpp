// Tnau:BrwCNS, the list of the counters from which the suite numbers its records.
#include "module/accumulated/called_windows.h"
#include "module/shell/form_frame.h"
#include "suite/browse/browse.h"
#include "suite/tables/tables.h"

namespace rqau {
namespace accumulated {
namespace {

// Lists the counters by MODULO_ and hands inserting, changing and deleting to FrmCNS through call.
// The caller's request goes to the list in prepare, and a select button is set up beside the
// update buttons.
class ConsecutivesBrowse : public shell::Procedure {
public:
    explicit ConsecutivesBrowse(Context& context) : Procedure(context, "tnau:brwCNS") {}

private:
    ui::Window definition() override {
        using namespace ui;
        return {"Consecutivos de Nómina", counters_.tabs(),
                counters_.list().lines(12).tip("Consultando "), counters_.buttons(),
                Buttons{Cancel{"?Close", "Salir"}.configurable(1),
                        shell::help_button(ctx, key()).configurable(1)}};
    }

    void prepare() override {
        counters_.attach(window(), request());
        // The setup below gives the list no name of its own, so this line depends on the name a
        // list has by default. It comes after attach, when the list is in place.
        control("?Browse:1").focus();
    }

    // The update callback captures this, because call belongs to the procedure and not to the
    // list.
    browse::Browse counters_{
        ctx,
        use<dat::CNS>(),
        {.columns = {{"MODULO_", "Modulo", "@s8"}, {"CONSECUTIVO", "Consecutivo", "@N08"}},
         .orders = {{dat::CNS::CNSLLAVE,
                     "?Tab:2",
                     "Por Modulo",
                     {"?CNS:MODULO_", "Modulo :", "@s8", "Prefijo"}}},
         .select = "?Select:2",
         .updates = {"?Insert:3", "?Change:3", "?Delete:3",
                     [this](Request request) { return call(Tnau::FrmCNS, request); }},
         .rights = {{.locators = 1}}}};
};

}  // namespace
}  // namespace accumulated

namespace Tnau {
void BrwCNS(Context& ctx) {
    accumulated::ConsecutivesBrowse(ctx).run();
}
}  // namespace Tnau
}  // namespace rqau
