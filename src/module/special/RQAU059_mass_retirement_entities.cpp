// Rqau:WinMatESEMas: a second window over the mass retirement, which no menu item opens. In spite
// of its prompts it retires: "Fecha de Ingreso" is the retirement date, the division is left blank,
// and the three social-security entities are checked but read by nothing.
#include <utility>

#include "module/special/mass_retirement.h"
#include "suite/lookups/lookups.h"

namespace rqau {
namespace special {
namespace {

struct Entity {
    VarText<2> EMPSS;
    Text<12> SUC;
    Text<2> SER;
};

class EntitiesWindow : public MassRetirement {
public:
    explicit EntitiesWindow(Context& context)
        : MassRetirement(context, "Rqau:WinMatESEMas",
                         {"?LOC:F_INGRESO", "?Button7", "?LOC:EMPSS_SF", "?LOC:SUC_SF",
                          "?LOC:SER_SF", "?CallLookup", "?LOC:EMPSS_PE", "?LOC:SUC_PE",
                          "?LOC:SER_PE", "?CallLookup:2", "?LOC:EMPSS_RP", "?LOC:SUC_RP",
                          "?LOC:SER_RP", "?CallLookup:3", "?Button5", "?Button4", "?Close"},
                         "I") {
        uses<dat::ESS, dat::SER>();
    }

private:
    ui::Node fields() override {
        return ui::Group{
            "", date_entry(*this, "Fecha de Ingreso :", "?LOC:F_INGRESO", date_, "?Button7"),
            entity_entry("Salud :", "SF", health_, "?CallLookup"),
            entity_entry("Pensión :", "PE", pension_, "?CallLookup:2"),
            entity_entry("Riesgos :", "RP", risks_, "?CallLookup:3")};
    }

    ui::Node entity_entry(std::string_view prompt, const std::string& suffix, Entity& entity,
                          std::string_view button) {
        const auto follow_buffer = [this, &entity] {
            entity.SUC = esv.SUCURSAL;
            entity.SER = esv.SERVICIO;
        };
        return coded_entry(*this, prompt, {"?LOC:EMPSS_" + suffix, entity.EMPSS, "@s2"}, button,
                           {esv, esv.ESVLLAVE, SEQ01::BRWESV, "EMP_SS"})
            .with(ui::Entry{"?LOC:SUC_" + suffix, entity.SUC, "@s12"}, "SUCURSAL")
            .with(ui::Entry{"?LOC:SER_" + suffix, entity.SER, "@s2"}, "SERVICIO")
            .if_cancelled(follow_buffer);
    }

    // This window spells two classifications out.
    void prepare() override {
        MassRetirement::prepare();
        for (Criterion& row : std::exchange(glo.QCL, {}).rows) {
            if (row.CLASIFICA == "Depto") row.CLASIFICA = "Departamento";
            if (row.CLASIFICA == "CCosto") row.CLASIFICA = "Centro Costo";
            glo.QCL.add(row);
        }
    }

    Entity health_;
    Entity pension_;
    Entity risks_;
    db::Table<dat::ESV>& esv = use<dat::ESV>();
};

}  // namespace
}  // namespace special

namespace Rqau {
void WinMatESEMas(Context& ctx) {
    special::EntitiesWindow(ctx).run();
}
}  // namespace Rqau
}  // namespace rqau
