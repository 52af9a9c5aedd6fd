// Rqau:WinMatESEMas: a second window over the mass retirement, which no menu item opens. In spite
// of its prompts it retires: "Fecha de Ingreso" is the retirement date, the division is left blank,
// and the three social-security entities are checked but read by nothing.
#include <utility>

#include "module/special/mass_retirement.h"
#include "suite/lookups/lookups.h"

namespace rqau {
namespace special {
namespace {

constexpr std::string_view kEntryDate = "?LOC:F_INGRESO";

struct Entity {
    VarText<2> EMPSS;
    Text<12> SUC;
    Text<2> SER;
};

class EntitiesWindow : public MassRetirement {
public:
    explicit EntitiesWindow(Context& context)
        : MassRetirement(context, "Rqau:WinMatESEMas", kEntryDate, "I") {
        uses<dat::ESS, dat::SER>();
    }

private:
    ui::Node fields() override {
        return ui::Group{"",
                         date_entry(*this, "Fecha de Ingreso :",
                                    ui::Entry{kEntryDate, date_, "@d6."}, "?Button7")
                             .configurable(),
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
        const std::string code = "?LOC:EMPSS_" + suffix;
        ui::Node office = ui::Entry{"?LOC:SUC_" + suffix, entity.SUC, "@s12"};
        ui::Node service = ui::Entry{"?LOC:SER_" + suffix, entity.SER, "@s2"};
        return coded_entry(*this, prompt, {code, entity.EMPSS, "@s2"}, button,
                           {esv, esv.ESVLLAVE, SEQ01::BRWESV, "EMP_SS"})
            .with(office.configurable(), "SUCURSAL")
            .with(service.configurable(), "SERVICIO")
            .if_cancelled(follow_buffer)
            .configurable();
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
