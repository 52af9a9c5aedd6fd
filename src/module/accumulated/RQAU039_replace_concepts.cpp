// Pau220: replaces concepts by their equivalents throughout the payroll history, all or nothing.
#include <algorithm>
#include <map>

#include "module/accumulated/concept_rewrites.h"
#include "module/shell/procedure_frame.h"
#include "platform/values/words.h"
#include "suite/browse/browse.h"
#include "suite/tables/tables.h"

namespace rqau {
namespace accumulated {
namespace {

// Controls reached from more than one place, spelt as their rights are stored.
constexpr std::string_view kNewConceptTable = "?LOC:CHGCPTACT";

class ReplaceConcepts : public shell::Procedure {
public:
    explicit ReplaceConcepts(Context& context) : Procedure(context, "Pau220") {}

private:
    // The rows of the new concept table, by their new code.
    using NewConcepts = std::map<std::string, db::Row>;

    browse::Setup list_setup();
    void before_window() override { require_concept_tables(ctx.database()); }
    ui::Window definition() override;
    void prepare() override { list_.attach(window()); }

    void accept();
    bool may_apply(const Equivalences& pairs);
    void apply(const Equivalences& pairs);
    void GUARDAR_CONCEPTO_NUEVO(const Equivalence& pair, NewConcepts& QCE);
    void CREAR_NUEVA_TABLA_CPT(const NewConcepts& QCE);

    bool CHGCPTACT = false;
    VarText<50> PROCESO;
    db::Table<dat::CPT>& cpt = use<dat::CPT>();
    browse::Browse list_{ctx, use<dat::CEQ>(), list_setup()};
};

browse::Setup ReplaceConcepts::list_setup() {
    return {.list = "?LIST",
            .columns = {{"CONCEPTO", "Concepto", "@s4", "Conceptos Actuales"},
                        {browse::Joined{"CPT", "DESCRIPCION", "CONCEPTO"}, "Descripcion", "@s30",
                         "Conceptos Actuales"},
                        {"CPTO_EQ", "Concepto Equivalente", "@s4", "Cambiar por"}},
            .orders = {{.key = dat::CEQ::CEQLLAVE}},
            .shows = browse::visible_concepts(ctx),
            .fills_buffer = false};
}

ui::Window ReplaceConcepts::definition() {
    using namespace ui;
    return {"Proceso de Cambios de Conceptos",
            Check{kNewConceptTable, CHGCPTACT, "Crear Nueva Tabla de Conceptos ?"}.tip(
                "Cambiar en Conceptos"),
            list_.list().lines(12).tip("Browsing Records"),
            Display{"?LOC:PROCESO", PROCESO, "@s50"},
            Progress{"?GLO:TREG", glo.TREG},
            Buttons{Button{"?Button2", "Aceptar", [this] { accept(); }}.configurable(),
                    Cancel{"?Cancel", "Cancelar"}.configurable()}};
}

void ReplaceConcepts::accept() {
    // Read once, so that the pairs applied are the pairs checked.
    const Equivalences pairs = read_equivalences(ctx);
    if (!may_apply(pairs)) {
        control(kNewConceptTable).focus();
        return;
    }
    if (!shell::unit(ctx, shell::forms::plain(), [&] { apply(pairs); })) {
        PROCESO.clear();
        glo.TREG = 0;
        shell::message(ctx, "Proceso no realizado: no se cambió ningún dato", "Revise",
                       ui::Icon::stop);
    }
    FINALIZAR_PROCESO();
}

bool ReplaceConcepts::may_apply(const Equivalences& pairs) {
    if (pairs.empty()) {
        shell::refuse(ctx, "No existen conceptos equivalentes", "", ui::Icon::exclamation);
        return false;
    }
    const auto refused = [this](std::string_view fault, const std::string& codes) {
        if (!codes.empty()) shell::refuse(ctx, words(fault, codes), "Revise");
        return !codes.empty();
    };
    if (refused("Equivalencias en ciclo: ", find_cycle(pairs))) return false;
    // The new table would say that the first code is now the second, whose history moves on.
    if (CHGCPTACT) return !refused("Equivalencias encadenadas: ", find_chain(pairs));
    return shell::confirm(ctx, "Esta seguro de No Crear Nueva Tabla de Conceptos?", "Pregunta :");
}

void ReplaceConcepts::apply(const Equivalences& pairs) {
    ConceptRewriter rewriter(ctx, CHGCPTACT, PROCESO);
    NewConcepts QCE;
    for (auto pair = pairs.begin(); pair != pairs.end(); ++pair) {
        const bool dropped = pair->equivalent.empty();
        PROCESO =
            words(" Cambiando ", pair->current, " por ", pair->destination(), dropped ? " " : "");
        shell::CEDER_EVENTOS(ctx);
        // A concept that is going to stay in CPT keeps its history.
        if (dropped && !CHGCPTACT && cpt.exists(cpt.CPTLLAVE, pair->current)) continue;

        const bool more_will_join = std::any_of(pair + 1, pairs.end(), [&](const auto& later) {
            return upper(later.equivalent) == upper(pair->equivalent);
        });
        rewriter.CAMBIAR_EN_TABLAS(*pair, more_will_join);
        if (CHGCPTACT) GUARDAR_CONCEPTO_NUEVO(*pair, QCE);
    }
    if (!QCE.empty()) CREAR_NUEVA_TABLA_CPT(QCE);
}

// The first pair that leads to a code gives it its row.
void ReplaceConcepts::GUARDAR_CONCEPTO_NUEVO(const Equivalence& pair, NewConcepts& QCE) {
    if (pair.equivalent.empty() || !cpt.fetch(cpt.CPTLLAVE, pair.current)) return;
    cpt.CONCEPTO = pair.equivalent;
    QCE.try_emplace(pair.equivalent, cpt.row());
}

// Only the rows go, so that the table keeps its other columns, its indexes and its grants.
void ReplaceConcepts::CREAR_NUEVA_TABLA_CPT(const NewConcepts& QCE) {
    ctx.database().execute("DELETE FROM CPT");
    for (const auto& [code, row] : QCE) {
        // Two codes may be one to a server that ignores case.
        if (!cpt.exists(cpt.CPTLLAVE, code)) cpt.live().add(row);
    }
}

}  // namespace
}  // namespace accumulated

void Pau220(Context& ctx) {
    accumulated::ReplaceConcepts(ctx).run();
}

}  // namespace rqau
