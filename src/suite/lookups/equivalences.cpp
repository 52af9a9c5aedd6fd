// CO2:BRWCEQ, the editor of the pairs that the concept replacement applies.
#include "suite/browse/browse.h"
#include "suite/framework/plain_window.h"
#include "suite/framework/rights.h"
#include "suite/liquidation/visibility.h"
#include "suite/lookups/lookups.h"
#include "suite/tables/tables.h"

namespace rqau {
namespace {

using namespace ui;

// Names this editor both when the rights are checked and in KEV:PROCESO.
constexpr std::string_view kKey = "Co2:BrwCEQ";

// Works on the row in the CEQ buffer. Removal needs only a confirmation, and a refusal there stops
// before anything is deleted; the other requests go through the form, whose entries write to the
// buffer directly.
bool edit_pair(Context& ctx, Request request) {
    auto& ceq = ctx.table<dat::CEQ>();
    auto& cpt = ctx.table<dat::CPT>();
    if (request == Request::remove) return confirm_removal(ctx) && ceq.remove();

    // Makes the action of a "..." button for one of the two code fields. The CPT buffer carries
    // the code both ways: what was typed places the list, and the chosen concept is copied back. A
    // cancelled lookup leaves the field alone.
    const auto chooser = [&](TextBase& code) {
        return [&] {
            cpt.CONCEPTO = code;
            if (!CO2::SLCCPT(ctx)) return false;
            code = cpt.CONCEPTO;
            return true;
        };
    };
    // A concept that the user may not see is treated as one that does not exist.
    const auto exists = [&] {
        return cpt.fetch(cpt.CPTLLAVE, ceq.CONCEPTO) && sees_concept(ctx, ceq.CONCEPTO);
    };
    // The equivalent is not checked: the replacement can create it.
    Window form{
        "Concepto Equivalente",
        Field{"Concepto actual :", Entry{"?CEQ:CONCEPTO", ceq.CONCEPTO, "@s4"}.required(),
              Lookup{"?CallLookup", chooser(ceq.CONCEPTO)}.checks(exists)},
        Field{"Cambiar por :", Entry{"?CEQ:CPTO_EQ", ceq.CPTO_EQ, "@s4"},
              Lookup{"?CallLookup:2", chooser(ceq.CPTO_EQ)}},
        Label{"Con el equivalente en blanco, el concepto se elimina."},
        Buttons{Ok{"?OK", "Aceptar", [&] { return save_row(ctx, ceq, request == Request::add); }},
                Cancel{"?Cancel", "Cancelar"}}};
    return run_plain_window(ctx, form);
}

}  // namespace

void CO2::BRWCEQ(Context& ctx) {
    Kev& kev = ctx.kev;
    // Cleared because the lookups opened from the form read this same field: a view request left
    // here would keep SLCCPT from choosing anything.
    ctx.GLOBALREQUEST = Request::none;
    // Set before the rights are checked, so that leaving early already reports a cancelled
    // response.
    ctx.GLOBALRESPONSE = Response::cancelled;
    kev.PROCESO = kKey;
    if (!O_VERIFI(ctx, kev.USUARIO, kev.APLICACION, kKey)) return;

    browse::Browse pairs{
        ctx,
        ctx.table<dat::CEQ>(),
        {.columns = {{"CONCEPTO", "Concepto", "@s4", "Concepto Actual"},
                     {browse::Joined{"CPT", "DESCRIPCION", "CONCEPTO"}, "Descripción", "@s40",
                      "Concepto Actual"},
                     {"CPTO_EQ", "Cambiar por", "@s4"}},
         .orders = {{.key = dat::CEQ::CEQLLAVE, .locator = {"?CEQ:CONCEPTO", "Concepto :", "@s4"}}},
         .shows = browse::visible_concepts(ctx),
         .updates = {"?Insert", "?Change", "?Delete",
                     [&](Request request) { return edit_pair(ctx, request); }}}};
    Window window{"Conceptos Equivalentes", pairs.locator(), pairs.list().lines(15),
                  pairs.buttons().add(Cancel{"?Close", "Salir"})};
    // Any one of the three rights is enough to attach the list for editing: with 0, 1 and 0 the
    // sum is 1. With none of them it is attached for viewing.
    const bool may_write = kev.A_ADI + kev.A_MOD + kev.A_BOR > 0;
    pairs.attach(window, may_write ? Request::none : Request::view);
    window.on_key(Key::alt_f12, [&] {
        // KEV:PROCESO is shared, so it is set to this editor's key again just before the call.
        kev.PROCESO = kKey;
        KEV045(ctx, {}, {});
    });
    run_plain_window(ctx, window);
    ctx.session().sync();
    // Set again because a lookup used in the form leaves the response completed, and this editor
    // reports no chosen row to its caller.
    ctx.GLOBALRESPONSE = Response::cancelled;
}

}  // namespace rqau
