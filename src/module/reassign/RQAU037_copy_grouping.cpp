// Pau110: copies the members of one value of an employee grouping into another.
#include "module/reassign/engines.h"
#include "module/shell/procedure_frame.h"
#include "suite/tables/tables.h"

namespace rqau {
namespace reassign {
namespace {

class CopyGrouping : public shell::Procedure {
public:
    explicit CopyGrouping(Context& context) : Procedure(context, "Pau110") {
        uses<dat::AGD, dat::AGR, dat::OGR>();
    }

private:
    ui::Window definition() override {
        using namespace ui;
        constexpr std::string_view kPrompt = "Agrupacion de Empleados :";
        return {
            "Duplicar Agrupaciones de Empleados",
            Label{"Duplicar los empleados de  la "}.named("?String1"),
            employee_grouping_entry(*this, kPrompt, "?CallLookup:7").configurable(),
            Label{"En la Agrupacion  "}.named("?String2"),
            employee_grouping_entry(
                *this, kPrompt, {"?glo:agrupa_tra_f", glo.AGRUPA_TRA_F, "@s20"},
                Entry{"?glo:dato_agr_f", glo.DATO_AGR_F, "@s20"}.tip(kPrompt).configurable(),
                "?CallLookup")
                .tip(kPrompt)
                .configurable({1, 0}),  // its button first
            Progress{"?GLO:TREG", glo.TREG},
            Buttons{Button{"?Button4", "Realizar Duplicación", [this] { copy(); }}.configurable(1),
                    Cancel{"?Close", "Salir"}.configurable(1)}};
    }

    void copy() {
        if (any_blank({glo.AGRUPA_TRA, glo.DATO_AGR, glo.AGRUPA_TRA_F, glo.DATO_AGR_F})) {
            return shell::refuse(ctx, shell::kFillTheFields);
        }
        OCOPIAGR(ctx);
        FINALIZAR_PROCESO();
    }
};

}  // namespace
}  // namespace reassign

void Pau110(Context& ctx) {
    reassign::CopyGrouping(ctx).run();
}

}  // namespace rqau
