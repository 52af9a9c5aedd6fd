/*
 * Puts three bound controls in a purge's window: a check box, a name entry and a text that shows
 * the location. Ticking the box or accepting a name leads to load(), which makes the procedure's
 * globals and the visibility of the controls agree again. The tests on the name all end in
 * refuse(), whose false the handler or the caller passes on.
 */
#include "module/shell/history_fields.h"

#include "module/shell/procedure_frame.h"
#include "platform/values/words.h"
#include "suite/liquidation/user_variables.h"

namespace rqau::shell {
namespace {

// Controls reached from more than one place, spelt as their rights are stored.
constexpr std::string_view kHistoryName = "?glo:historico";
constexpr std::string_view kHistoryPlace = "?LOC:HISTORICO";

constexpr std::string_view kNoPath = "No Indique Path ";
constexpr std::string_view kNoExtension = "No Indique Extension ";

// A colon counts as well as the slashes, so "C:HIST" is taken to have a folder just as "DIR\HIST"
// is.
bool has_folder(std::string_view name) {
    return name.find_first_of("/\\:") != std::string_view::npos;
}

}  // namespace

ui::Node HistoryFields::fields() {
    using namespace ui;
    Glo& glo = procedure_.glo;
    return Form{Row{Check{"?GLO:HIS", glo.HIS, "Guarda Historico de Registros Depurados ?"}
                        .tip("Guarda Historico de Registros Depurados")
                        .on_accept([this] { load(); }),
                    Stretch{}},
                Field{"Nombre del Historico :", Entry{kHistoryName, glo.HISTORICO, "@s60"}
                                                    .width(30)
                                                    .tip("Ubicacion y Nombre del Historico :")
                                                    .on_accept([this] { return accept_name(); })
                                                    .configurable()},
                Display{kHistoryPlace, location_, "@s50"}};
}

// Name and location are cleared before the early return, so an unticked box leaves both blank and
// a later purge can't pick up an earlier name.
void HistoryFields::load() {
    Glo& glo = procedure_.glo;
    procedure_.window().field(kHistoryName).show(glo.HIS);
    procedure_.control(kHistoryPlace).show(glo.HIS);
    glo.HISTORICO.clear();
    location_.clear();
    if (!glo.HIS) return;
    glo.HISTORICO = LEERVSV(procedure_.ctx, source_.variable, 0, source_.description,
                            "Alfanumerica", source_.otherwise);
    location_ = words(clip(glo.PATH), clip(glo.HISTORICO), source_.shown_extension);
}

// With the box unticked load() leaves the name blank, which holds no folder, so the answer is
// true.
bool HistoryFields::ready() {
    load();
    return !has_folder(procedure_.glo.HISTORICO) || refuse(kNoPath);
}

// Does not call load(), so it judges the text now in the field. The folder is tested first:
// "DIR\HIST.DAT" gets only the message about the path.
bool HistoryFields::name_is_plain() {
    const std::string_view name = procedure_.glo.HISTORICO;
    if (has_folder(name)) return refuse(kNoPath);
    return !contains(name, ".") || refuse(kNoExtension);
}

bool HistoryFields::accept_name() {
    Glo& glo = procedure_.glo;
    if (contains(glo.HISTORICO, "\\")) return refuse(kNoPath);
    if (contains(glo.HISTORICO, ".")) return refuse(kNoExtension);
    // Unticking must come before load(), which otherwise would fetch a name again for a box still
    // ticked.
    if (glo.HISTORICO.blank()) glo.HIS = 0;
    load();
    return true;
}

bool HistoryFields::refuse(std::string_view text) {
    shell::refuse(procedure_.ctx, text, "", ui::Icon::exclamation);
    return false;
}

}  // namespace rqau::shell
