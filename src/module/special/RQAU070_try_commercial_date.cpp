// Rqau:ProbO_Fcomercila: shows the date that the commercial calendar gives for a number of days.
#include "module/shell/procedure_frame.h"
#include "suite/liquidation/calculations.h"

namespace rqau {
namespace special {
namespace {

class TryCommercialDate : public shell::Procedure {
public:
    explicit TryCommercialDate(Context& context) : Procedure(context, "Rqau:ProbO_Fcomercila") {}

private:
    ui::Window definition() override {
        using namespace ui;
        return {"Probar Funcion Fecha Comercial",
                Field{"Fecha Inicial :",
                      Entry{"?Loc:FechaInicial", FECHAINICIAL, "@d6."}.configurable().tip(
                          "Fecha Inicial")},
                Field{"Dias De calculo :",
                      Entry{"?loc:Dias", DIAS, "@n5"}.configurable().tip("Dias De calculo")},
                Field{"Signo", Radios{"?LOC:SIGNO", SIGNO, "+|-"}},
                Field{"Fecha Final :", Display{"?LOC:FECHA_FINAL", FECHA_FINAL, "@d6."}.strong()},
                Progress{"?GLO:TREG", glo.TREG},
                Buttons{Button{"?Button4", "Ejecutar", [this] { calculate(); }}.configurable(),
                        Cancel{"?Close", "Salir"}.configurable()}};
    }

    void calculate() {
        log.begin("Para El Proceso Probar Fecha Comercial  - Rqau:ProbO_Fcomercila " + log.today());
        FECHA_FINAL = O_FCHCOMERCIAL(FECHAINICIAL, DIAS, SIGNO);
        log.show();
    }

    Date FECHAINICIAL = ctx.clock().today();
    int DIAS = 89;
    Text<1> SIGNO = "-";
    Date FECHA_FINAL;
};

}  // namespace
}  // namespace special

namespace Rqau {
void ProbO_Fcomercila(Context& ctx) {
    special::TryCommercialDate(ctx).run();
}
}  // namespace Rqau
}  // namespace rqau
