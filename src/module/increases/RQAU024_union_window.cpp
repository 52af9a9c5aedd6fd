// Pau030d: gathers the parameters of a uniform increase by union relation, and runs it.
#include "module/increases/engine_window.h"
#include "module/increases/engines.h"
#include "suite/framework/calendar.h"
#include "suite/lookups/lookups.h"

namespace rqau {
namespace increases {
namespace {

class UnionWindow : public EngineWindow {
public:
    explicit UnionWindow(Context& context) : EngineWindow(context, "pau030d") {}

private:
    ui::Window definition() override;
    ui::Node payroll_range();
    // The engine takes "P" as a percentage and anything else as a value, so the choice must be set
    // before the window opens. With AUMENTO 10, a salary of 2000 becomes 2200 by percentage and
    // 2010 by value.
    void prepare() override { glo.TP_AUMENTO = "P"; }
    void pick_date();
    void confirm();

    db::Table<dat::NOM>& nom = use<dat::NOM>();
};

ui::Window UnionWindow::definition() {
    using namespace ui;
    return {
        "Aumento Salarial por Relacion Sindical",
        Field{"Aumento Salarial :",
              Entry{"?glo:aumento", glo.AUMENTO, "@n10.2"}.configurable().tip("Aumento Salarial")},
        Field{"Aumento por ", Radios{"?GLO:TP_AUMENTO", glo.TP_AUMENTO, "Porcentaje|Valor"}},
        Field{"Fecha :", Spin{"?GLO:F_D", glo.F_D, "@d6."},
              Calendar{"?Button10", [this] { pick_date(); }}.configurable()},
        motive_entry(),
        Check{"?GLO:ACT_OFICIOS", glo.ACT_OFICIOS, "Actualizar Oficios"},
        conditions({payroll_range(),
                    union_range({"?CallLookup:3", "Relación Sindical"},
                                {"?CallLookup:4", "Relación Sindical"}),
                    oficio_range({"?CallLookup:6", "Oficio :"}, {"?CallLookup:7", "oficio"})}),
        run_controls([this] { confirm(); })};
}

ui::Node UnionWindow::payroll_range() {
    using namespace ui;
    // A payroll is a type and a class together. The lookup of the upper bound therefore fills
    // CLASE_NOM_H from the chosen NOM row along with TIPO_NOM_H.
    return Row{
        payroll_entry(*this, "Nómina :", "?CallLookup").configurable(),
        coded_entry(*this, "", {"?glo:tipo_nom_h", glo.TIPO_NOM_H, "@s2"}, "?CallLookup:5",
                    {nom, nom.NOMLLAVE, NOM::SLCNOM, "TIPO_NOM"})
            .tip("Nomina")
            .with(Entry{"?glo:clase_nom_h", glo.CLASE_NOM_H, "@s2"}.configurable().tip("Nomina"),
                  "CLASE_NOM")
            .configurable()};
}

void UnionWindow::pick_date() {
    // The calendar opens on the date already entered, or on today when that date is not valid.
    glo.F_D = O_CALENDAR(ctx, glo.F_D.valid() ? glo.F_D : ctx.clock().today());
}

// The union relations are the engine's to check.
void UnionWindow::confirm() {
    // Type and class are both required because the engine joins them into one bound: type "AA"
    // with class "BB" is compared as "AABB". Of the union relations it refuses only a range with
    // both ends blank.
    if (!filled(
            {glo.TIPO_NOM, glo.CLASE_NOM, glo.TIPO_NOM_H, glo.CLASE_NOM_H, glo.OFI_D, glo.OFI_H})) {
        return refuse(shell::kFillTheFields);
    }
    OAUMRELS(ctx);
    FINALIZAR_PROCESO();
}

}  // namespace
}  // namespace increases

void Pau030d(Context& ctx) {
    increases::UnionWindow(ctx).run();
}

}  // namespace rqau
