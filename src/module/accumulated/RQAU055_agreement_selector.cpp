// Rqau:SlcCNV_CPV, the lookup of the billing agreements.
#include "module/accumulated/called_windows.h"
#include "module/shell/form_frame.h"
#include "suite/browse/browse.h"
#include "suite/tables/tables.h"

namespace rqau {
namespace accumulated {
namespace {

// Runs a selection window over the CNV table, searchable by agreement code or by description. This
// function describes the list: its columns, the two orders with a tab and a locator each, and the
// select button. AgreementSelector builds a Browse from that description, lays out its window from
// the Browse's tabs, list and buttons, and then attaches the Browse to the window.
browse::Setup agreement_list() {
    return {.columns = {{"CONVENIO", "Convenio", "@s12", "", 7},
                        {"DESCRIPCION", "Descripción", "@s30"},
                        {"FECHA_INI", "Del", "@d6.", "Vigencia"},
                        {"FECHA_FIN", "Al", "@d6.", "Vigencia"},
                        {"POLITICA", "Política de Facturación", "@s8"},
                        {"FORMATO", "Formato", "@s8", "", 6},
                        {"INDICETRC", "Estructura Admisnistrativa :", "@s20", "", 12}},
            .orders = {{dat::CNV::CNVLLAVE,
                        "?Tab:2",
                        "Por Convenio",
                        {"?CNV:CONVENIO", "Convenio :", "@s12"}},
                       {dat::CNV::CNVLLAVE1,
                        "?Tab:3",
                        "Por Descripcion",
                        {"?CNV:DESCRIPCION", "Descripción :", "@s30"}}},
            .select = "?Select:2",
            .fills_buffer = false,
            .rights = {{.locators = 1}}};
}

class AgreementSelector : public shell::Procedure {
public:
    explicit AgreementSelector(Context& context) : Procedure(context, "Rqau:SlcCNV_CPV") {}

private:
    ui::Window definition() override {
        return {"Convenios de Facturacion", agreements_.tabs(), agreements_.list().lines(12),
                agreements_.buttons()
                    .add(ui::Cancel{"?Close", "Salir"}.configurable(1))
                    .add(shell::help_button(ctx, "Rq1cv:BrwCNV").configurable(1))};
    }

    // The window has to exist before the list can be attached to it, so this is done here and not
    // in the constructor. The caller's request goes along with it.
    void prepare() override { agreements_.attach(window(), request()); }

    // definition() and prepare() both use this one object, so the controls laid out are those that
    // get attached.
    browse::Browse agreements_{ctx, use<dat::CNV>(), agreement_list()};
};

}  // namespace
}  // namespace accumulated

namespace Rqau {

void SlcCNV_CPV(Context& ctx) {
    accumulated::AgreementSelector(ctx).run();
}

}  // namespace Rqau
}  // namespace rqau
