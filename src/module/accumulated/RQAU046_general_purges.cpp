// Tnau:DepAcu: deletes a range of periods from the histories, movements and accumulated totals.
#include <algorithm>

#include "module/accumulated/period_purge.h"
#include "module/shell/history_fields.h"
#include "module/shell/period_bound.h"
#include "module/shell/procedure_frame.h"
#include "platform/values/words.h"
#include "suite/lookups/lookups.h"
#include "suite/tables/tables.h"

namespace rqau {
namespace accumulated {
namespace {

// Purges the ticked tables between two period bounds, by year, month or period. accept gathers the
// ticked entries of kPurges, has fields_complete check them with the bounds and, where a history
// is kept, has its name checked too. DEPURAR_TABLAS then hands the entries to DEPURAR one by one
// and syncs the session before it reports success. The tick boxes and kPurges are matched by
// position alone.
class GeneralPurges : public shell::Procedure {
public:
    explicit GeneralPurges(Context& context) : Procedure(context, "Tnau:DepAcu") {
        using namespace dat;
        uses<ACU, AMA, MCN, MLQ, NVN, dat::NOM, CPR, HCC, HCM, NVS, PCD>();
    }

private:
    ui::Window definition() override;
    ui::Node table_boxes();
    void prepare() override;

    void accept();
    bool fields_complete(const std::vector<Purge>& purges);
    void DEPURAR_TABLAS(const std::vector<Purge>& purges);

    // Holds only while the texts of the drop list stand in the order of the PurgeLevel values.
    PurgeLevel level() const { return static_cast<PurgeLevel>(PRD_DEPR); }

    // The window opens on the finest level, so a coarser purge has to be chosen on purpose.
    int PRD_DEPR = static_cast<int>(PurgeLevel::period);
    VarText<50> ACCION;
    shell::HistoryFields history_{*this, {"HISDEPURA", "Historico para depuraciones", "HISDEPUR"}};
    // One flag for each entry of kPurges, all false at first, so that nothing is purged unless the
    // user ticks it.
    std::array<bool, kPurges.size()> ticked_{};
};

// ---- The window

ui::Window GeneralPurges::definition() {
    using namespace ui;
    return {"Depuracines Generales",
            Label{"Verifique que no esten trabajando en Nomina"}.strong(),
            payroll_entry(*this, "Nómina :", "?CallLookup").configurable(),
            Field{"Período :",
                  period_entry(*this, "Desde", "?CallLookup:2", NOM::SLCCPR1)
                      .fills_blank_last_period()
                      .configurable(),
                  period_entry(*this, "Hasta", "?CallLookup:3", NOM::SLCCPR1, shell::Bound::last)
                      .configurable()},
            Field{"Depurar por :",
                  Drop{"?LOC:PRD_DEPR", PRD_DEPR, "Año|Año Mes|Año Mes Periodo"}.tip("Depurar")},
            history_.fields(),
            table_boxes(),
            Display{"?LOC:ACCION", ACCION, "@s50"},
            Progress{"?GLO:TREG", glo.TREG},
            Buttons{Button{"?Button4", "Realizar Depuración", [this] { accept(); }}.configurable(),
                    Cancel{"?Close", "Salir"}.configurable()}};
}

ui::Node GeneralPurges::table_boxes() {
    ui::Group boxes{"Depurar a :"};
    // Each box is bound to the flag at its own index, so accept can find the purge again by that
    // index.
    for (std::size_t i = 0; i < kPurges.size(); ++i) {
        boxes.add(ui::Check{words("?LOC:", kPurges[i].table), ticked_[i], kPurges[i].label});
    }
    return boxes;
}

void GeneralPurges::prepare() {
    // The progress bar shows this shared global, which may still hold the count of an earlier
    // process.
    glo.TREG = 0;
    glo.HIS = 1;
    history_.load();
}

// ---- The run

void GeneralPurges::accept() {
    std::vector<Purge> purges;
    for (std::size_t i = 0; i < kPurges.size(); ++i) {
        if (ticked_[i]) purges.push_back(kPurges[i]);
    }
    if (!fields_complete(purges)) return shell::refuse(ctx, shell::kFillTheFields);
    const auto keeps_history = [](const Purge& purge) { return purge.buffer != nullptr; };
    // A purge without a buffer keeps no history, so a run made up only of such purges does not
    // depend on the history name.
    if (std::ranges::any_of(purges, keeps_history) && !history_.name_is_plain()) return;
    DEPURAR_TABLAS(purges);
    FINALIZAR_PROCESO();
}

bool GeneralPurges::fields_complete(const std::vector<Purge>& purges) {
    const std::initializer_list<std::string_view> fields{
        glo.TIPO_NOM, glo.CLASE_NOM, glo.ANO, glo.MES, glo.PRD, glo.ANO_H, glo.MES_H, glo.PRD_H};
    // All eight fields are required at every level, so a purge by year needs its months and
    // periods filled in as well.
    if (purges.empty() || any_blank(fields)) return false;
    // Only purges that reach over the whole range use the last bound; if none is ticked, the bound
    // is not examined further.
    const bool uses_last_bound =
        std::ranges::count(purges, Purge::Reach::whole_range, &Purge::reach) > 0;
    if (!uses_last_bound || level() == PurgeLevel::year) return true;
    // At month level the period is passed as empty text, so what was typed there has no part in
    // the check.
    return shell::is_sound_bound(ctx, glo.ANO_H, glo.MES_H,
                                 level() == PurgeLevel::period ? glo.PRD_H.view() : "");
}

void GeneralPurges::DEPURAR_TABLAS(const std::vector<Purge>& purges) {
    // Created before the first purge, because it is asked at the end whether anything failed along
    // the way.
    const shell::FailureWatch failures;
    for (const Purge& purge : purges) {
        // The first failure ends the loop: tables later in the order stay untouched, and nothing
        // here takes back the earlier ones.
        if (!DEPURAR(ctx, purge, level(), ACCION)) break;
    }
    // The word of success waits until what it tells of is on disk.
    shell::attempt(ctx, {}, [this] { ctx.session().sync(); });
    ACCION = failures.any() ? "" : "Finaliza Depuracion ";
}

}  // namespace
}  // namespace accumulated

namespace Tnau {
void DepAcu(Context& ctx) {
    accumulated::GeneralPurges(ctx).run();
}
}  // namespace Tnau
}  // namespace rqau
