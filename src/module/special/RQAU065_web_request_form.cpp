// Rqau:FrmWEB: adds, changes, deletes or shows one request for the web-processes program.
#include "module/shell/form_frame.h"
#include "module/special/web_requests.h"

namespace rqau {
namespace special {
namespace {

constexpr std::string_view kProcesses =
    "1-.Liquidacion Periodica|#1|2-.Liquidacion Definitiva|#2|"
    "3.1-.Contabilizacion Periodica|#3.1|3.2-.Contabilizacion Definitiva|#3.2|"
    "6-.Recalculo de Retencion en la Fte|#6";

// Stored field rights are kept under the consecutives' table.
constexpr std::string_view kFieldRights = "CNS";

class WebRequestForm : public shell::UpdateForm {
public:
    explicit WebRequestForm(Context& context)
        : UpdateForm(context, "Rqau:FrmWEB", context.table<dat::RQWEB>(), kFieldRights) {
        adding_text = "Se agregará la solicitud";
        changing_text = "Se cambiará la solicitud";
    }

private:
    ui::Window definition() override {
        using namespace ui;
        const Tab general{
            "?Tab:1",
            "General",
            Field{"Consecutivo :", Entry{"?RQWEB:CNSRQWEB", rqweb.CNSRQWEB, "@n14"}.configurable()},
            Field{"Proceso :", Drop{"?RQWEB:PROCESO", rqweb.PROCESO, kProcesses}},
            Field{"Nombre :",
                  Entry{"?RQWEB:NOMBREPROCESO", rqweb.NOMBREPROCESO, "@s30"}.configurable()},
            Field{"Parametros", Memo{"?RQWEB:PARAMETROS", rqweb.PARAMETROS}.lines(4)},
            Field{"Clasificacion", Memo{"?RQWEB:CLASIFICACION", rqweb.CLASIFICACION}.lines(4)},
            Field{"Data Set",
                  Entry{"?RQWEB:DATA_SET", rqweb.DATA_SET, "@s100"}.configurable().width(50)},
            Field{"Compañía :", Entry{"?RQWEB:CDGCIA", rqweb.CDGCIA, "@s2"}.configurable()},
            Field{"Usuario :", Entry{"?RQWEB:USUARIO", rqweb.USUARIO, "@s30"}.configurable()},
            Field{"ESTADO:", Entry{"?RQWEB:ESTADO", rqweb.ESTADO, "@s1"}.configurable()}};
        return {"Solicitud de Proceso WEB", Tabs{"?CurrentTab", general}, buttons()};
    }

    void PrimeFields() override {
        rqweb.CNSRQWEB = ctx.database().count("SELECT MAX(CNSRQWEB) FROM RQWEB") + 1;
    }

    db::Table<dat::RQWEB>& rqweb = ctx.table<dat::RQWEB>();
};

}  // namespace
}  // namespace special

namespace Rqau {

void FrmWEB(Context& ctx) {
    special::WebRequestForm(ctx).run();
}

}  // namespace Rqau
}  // namespace rqau
