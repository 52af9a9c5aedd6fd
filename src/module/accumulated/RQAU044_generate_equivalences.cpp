// Tnau:CptGlo: gives every concept of a range a row in the equivalences, for the user to edit.
#include "module/shell/procedure_frame.h"
#include "suite/lookups/lookups.h"
#include "suite/tables/tables.h"

namespace rqau {
namespace accumulated {
namespace {

// Spelt as its rights are stored.
constexpr std::string_view kFrom = "?glo:desde";

// Fills CEQ from the concepts between two bounds. The button leads to accept, which checks the
// bounds and runs GENERAR_EQUIVALENCIAS as one unit, so that emptying the table and refilling it
// belong together.
class GenerateEquivalences : public shell::Procedure {
public:
    explicit GenerateEquivalences(Context& context) : Procedure(context, "Tnau:CptGlo") {}

private:
    ui::Window definition() override;
    void accept();
    void GENERAR_EQUIVALENCIAS();

    // Ticked, new rows get no equivalent; unticked, each concept becomes its own equivalent, so
    // 0100 is paired with 0100.
    bool CPTOEQ = true;
    // Ticked when the window opens. It empties the whole table, including concepts outside the
    // chosen range.
    bool BORRA = true;
    db::Table<dat::CEQ>& ceq = use<dat::CEQ>();
    db::Table<dat::CPT>& cpt = use<dat::CPT>();
};

ui::Window GenerateEquivalences::definition() {
    using namespace ui;
    const shell::CodeSource concepts{cpt, cpt.CPTLLAVE, CO2::SLCCPT};
    return {"Generacion Global de Equivalencias",
            Field{"Concepto :",
                  coded_entry(*this, "Desde", {kFrom, glo.DESDE, "@s16"}, "?CallLookup", concepts)
                      .configurable(),
                  coded_entry(*this, "Hasta", {"?glo:hasta", glo.HASTA, "@s16"}, "?CallLookup:2",
                              concepts)
                      .configurable()},
            Check{"?LOC:CPTOEQ", CPTOEQ, "Conceptos Equivalente en Blanco ?"}.tip(
                "Conceptos Equivalente en Blanco ?"),
            Check{"?LOC:BORRA", BORRA, "Borrar Anterior ?"}.tip("Borrar Anterior"),
            Progress{"?GLO:TREG", glo.TREG},
            Buttons{Button{"?Button2", "Aceptar", [this] { accept(); }}.configurable(1),
                    Cancel{"?Close", "Salir"}.configurable()}};
}

void GenerateEquivalences::accept() {
    if (glo.DESDE.blank() || glo.HASTA.blank()) {
        shell::refuse(ctx, "Indique campos en Pantalla", "", ui::Icon::exclamation);
        control(kFrom).focus();
        return;
    }
    shell::unit(ctx, shell::forms::standard(), [this] { GENERAR_EQUIVALENCIAS(); });
    FINALIZAR_PROCESO();
}

void GenerateEquivalences::GENERAR_EQUIVALENCIAS() {
    if (BORRA) ctx.database().execute("DELETE FROM CEQ");
    shell::Progress progress(ctx, cpt.count());
    // The entry holds up to 16 characters, so the lower bound is cut to the width of the concept
    // column before it serves as a key. The break below needs the walk in ascending order: from
    // 0100 to 0200, it ends at the first concept above 0200.
    for (const auto& row : cpt.walk_from(cpt.CPTLLAVE, cut(glo.DESDE, cpt.CONCEPTO.width()))) {
        if (row.CONCEPTO > glo.HASTA) break;
        progress.advance();
        // Matters when the old rows were kept: a concept that already has one is passed over, so
        // an equivalent edited by the user survives.
        if (ceq.exists(ceq.CEQLLAVE, row.CONCEPTO)) continue;
        // Without this, values of the row added before could remain in columns that are not set
        // here, such as CPTO_EQ.
        ceq.clear();
        ceq.CONCEPTO = row.CONCEPTO;
        if (!CPTOEQ) ceq.CPTO_EQ = row.CONCEPTO;
        ceq.add();
    }
}

}  // namespace
}  // namespace accumulated

namespace Tnau {
void CptGlo(Context& ctx) {
    accumulated::GenerateEquivalences(ctx).run();
}
}  // namespace Tnau
}  // namespace rqau
