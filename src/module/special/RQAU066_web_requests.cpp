// Rqau:BrwRQWEB: keeps the requests for the web-processes program, and runs the highlighted one.
#include <tuple>

#include "module/shell/form_frame.h"
#include "module/special/web_requests.h"
#include "suite/browse/browse.h"
#include "suite/liquidation/visibility.h"

namespace rqau {
namespace special {
namespace {

class WebRequests : public shell::Procedure {
public:
    explicit WebRequests(Context& context) : Procedure(context, "Rqau:BrwRQWEB") {}

private:
    ui::Window definition() override {
        using namespace ui;
        return {"Procesos de WEB",
                requests.tabs({requests.list()}),
                requests.buttons(),
                Row{Field{"Inicio :", Display{"?LOC:CLOCKINIT", status.CLOCKINIT, "@t4."}},
                    Field{"Hora :", Display{"?LOC:CLOCKFINT", status.CLOCKFINT, "@t4."}},
                    Field{"Transcurrido :", Display{"?LOC:DIFERTIMET", status.DIFERTIMET, "@t4."}}},
                Display{"?LOC:LINEA", status.LINEA, "@s255"}.width(100),
                Progress{"?GLO:TREG", glo.TREG},
                Buttons{Button{"?Button6", "Ejecutar", [this] { run_request(); }}.configurable(1),
                        Cancel{"?Close", "Salir"}.configurable(),
                        shell::help_button(ctx, key()).configurable()}};
    }

    void prepare() override {
        requests.attach(window(), request());
        // The suite is told of the table, but every request is listed whatever it answers.
        kev.SELFSV = {.CODIGO = "RQWEB"};
        std::ignore = O_VERSELFSV(ctx, 0, 9);
    }

    void run_request() {
        status = {};
        const dat::RQWEB highlighted = requests.fetch() ? rqweb.record() : dat::RQWEB{};
        EJECUTAR_PROCESO_WEB(ctx, highlighted, status);
    }

    db::Table<dat::RQWEB>& rqweb = use<dat::RQWEB>();
    WebRunStatus status;
    browse::Browse requests{
        ctx,
        rqweb,
        {.columns =
             {{"CNSRQWEB", "Consecutivo", "@n6"},
              {"PROCESO", "Proceso", "@s4"},
              {"NOMBREPROCESO", "Nombre", "@s30"},
              {.source = "PARAMETROS", .title = "Parametros", .picture = "@s255", .width = 20},
              {.source = "CLASIFICACION",
               .title = "Clasificacion",
               .picture = "@s255",
               .width = 20},
              {"CDGCIA", "Compañía", "@s2"},
              {.source = "USUARIO", .title = "Usuario", .picture = "@s30", .width = 14},
              {"ESTADO", "ESTADO", "@s1"}},
         .orders = {{rqweb.RQWEBLLAVE0, "?Tab:2", "Por Cns"}},
         .updates = {"?Insert", "?Change", "?Delete",
                     [this](Request asked) { return call(Rqau::FrmWEB, asked); }},
         .rights = {{.buttons = 2}}}};
};

}  // namespace
}  // namespace special

namespace Rqau {
void BrwRQWEB(Context& ctx) {
    special::WebRequests(ctx).run();
}
}  // namespace Rqau
}  // namespace rqau
