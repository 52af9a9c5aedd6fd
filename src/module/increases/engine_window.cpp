/*
 * Builds the controls that the windows of the increases share, and checks that they are filled in.
 * The entries are bound straight to the globals or to the TMT buffer, so what the user enters is
 * already where the engine reads it, with no copying step. A window puts the pieces together in
 * its definition and supplies the action of the confirm button, which can use filled() and
 * refuse().
 */
#include "module/increases/engine_window.h"

#include <utility>

#include "suite/lookups/lookups.h"

namespace rqau::increases {
namespace {}  // namespace

shell::CodedEntry motive_entry(shell::Procedure& procedure, std::string_view name, TextBase& code) {
    auto& tmt = procedure.ctx.table<dat::TMT>();
    return coded_entry(procedure, "Motivo :", {name, code, "@s2"}, "?CallLookup:2",
                       {tmt, tmt.TMTLLAVE, CO2::BRWTMT})
        .tip("Código del Motivo de Aumento")
        .shows(tmt.MOTIVO, "@s30");
}

EngineWindow::EngineWindow(Context& context, std::string key) : Procedure(context, std::move(key)) {
    uses<dat::EMP, dat::HSL>();
}

ui::Node EngineWindow::motive_entry() {
    // The namespace is needed: inside the class the plain name finds this member, which hides the
    // free function.
    return increases::motive_entry(*this, "?TMT:COD_MOTIVO", tmt.COD_MOTIVO).configurable();
}

void EngineWindow::take_motive(std::string_view code) {
    // Clearing after a failed fetch leaves COD_MOTIVO blank, so filled() then returns false.
    if (!tmt.fetch(tmt.TMTLLAVE, clip(code))) tmt.clear();
}

ui::Node EngineWindow::conditions(std::initializer_list<ui::Node> ranges) {
    using namespace ui;
    Group group{"Condicionamientos", Row{Field{"", Label{"Desde"}}, Field{"", Label{"Hasta"}}}};
    for (const Node& range : ranges) group.add(range);
    return group;
}

// The table is taken into use here and not in the constructor, so a window without this range does
// not ask for it. The second entry has no prompt because it shares the row of the first.
ui::Node EngineWindow::union_range(End first, End last) {
    auto& rsi = use<dat::RSI>();
    const shell::CodeSource relations{rsi, rsi.RSILLAVE, COMUN::BRWRSI};
    return ui::Row{range_end("Relación Sindical :", {"?glo:rel_snd_d", glo.REL_SND_D, "@s2"}, first,
                             relations),
                   range_end("", {"?glo:rel_snd_h", glo.REL_SND_H, "@s2"}, last, relations)};
}

ui::Node EngineWindow::oficio_range(End first, End last) {
    auto& ofi = use<dat::OFI>();
    const shell::CodeSource oficios{ofi, ofi.OFILLAVE, COMUN::BRWOFI};
    return ui::Row{range_end("Oficio :", {"?glo:ofi_d", glo.OFI_D, "@s12"}, first, oficios),
                   range_end("", {"?glo:ofi_h", glo.OFI_H, "@s12"}, last, oficios)};
}

ui::Node EngineWindow::range_end(std::string_view prompt, const ui::Entry& entry, End end,
                                 const shell::CodeSource& source) {
    return coded_entry(*this, prompt, entry, end.button, source).tip(end.tip).configurable();
}

ui::Node EngineWindow::adjustment_options() {
    using namespace ui;
    return Row{
        Group{"Tipo de Ajuste", Radios{"?GLO:TIPO_AJUSTE", glo.TIPO_AJUSTE, "Minimo|Maximo|No"}},
        Group{"Verificar tope de Aumento", Radios{"?GLO:VRF_TOP", glo.VRF_TOP, "Antes|Despues"}}};
}

void EngineWindow::reset_adjustment() {
    // N and D are the initials of the radio options "No" and "Despues".
    glo.TIPO_AJUSTE = "N";
    glo.VRF_TOP = "D";
}

ui::Node EngineWindow::run_controls(ui::Action confirm) {
    using namespace ui;
    return Form{Display{"?GLO:NMBEMP", glo.NMBEMP, "@s30"}, buttons(std::move(confirm))};
}

ui::Node EngineWindow::buttons(ui::Action confirm) {
    using namespace ui;
    return Form{Progress{"?GLO:TREG", glo.TREG},
                Buttons{Button{"?Button4", "Confirma ", std::move(confirm)}.configurable(),
                        Cancel{"?Close", "Salir"}.configurable()}};
}

bool EngineWindow::filled(std::initializer_list<std::string_view> fields) const {
    // The motive is tested in the TMT buffer, not among `fields`, so a caller lists only its own
    // range ends.
    return glo.F_D.valid() && !tmt.COD_MOTIVO.blank() && !any_blank(fields);
}

void EngineWindow::refuse(std::string_view text) {
    shell::refuse(ctx, text, {}, ui::Icon::question);
}

}  // namespace rqau::increases
