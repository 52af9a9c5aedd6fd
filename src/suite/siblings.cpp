#include "suite/siblings.h"

#include <fmt/core.h>

#include "platform/ui/desktop.h"
#include "suite/context.h"
#include "suite/process.h"
#include "suite/run_log_file.h"

namespace rqau {
namespace {

constexpr std::string_view kHelp = "La ayuda del sistema";

void not_installed(Context& ctx, std::string_view what, std::string_view procedure) {
    const std::string text = fmt::format(
        "{} ({}) pertenece a una parte de la suite que no está instalada.", what, procedure);
    // An unattended run has nobody to answer a message box, so the text goes to its log instead.
    if (ctx.unattended()) {
        ctx.RRU().add(text);
    } else {
        ctx.desktop().message(text, "No instalado", ui::Icon::exclamation);
    }
}

}  // namespace

void Siblings::INIT(std::string_view, ErrorClass*, os::Settings*) {}

void Siblings::KILL(std::string_view) {}

void Siblings::SetErrors(std::string_view, ErrorClass&) {}

void Siblings::EXTRAENV(Context& ctx) {
    not_installed(ctx, "La extracción de novedades por envío", "TLGEN:EXTRAENV");
}

void Siblings::BrwTHY(Context& ctx, std::string_view) {
    not_installed(ctx, kHelp, "HVX:BrwTHY");
}

void Siblings::TreeAyuda(Context& ctx, std::string_view) {
    not_installed(ctx, kHelp, "HVX:TreeAyuda");
}

void Siblings::GenAyuda(Context& ctx, std::string_view, std::string_view,
                        std::span<const MenuRow>) {
    not_installed(ctx, kHelp, "HVX:GenAyuda");
}

void Siblings::O_TRAERTF(Context& ctx, std::string_view, std::string_view, std::string_view,
                         std::string_view) {
    not_installed(ctx, "La documentación de los procedimientos", "O_TRAERTF");
}

void Siblings::INISRFRFTE(Context& ctx, std::string_view) {
    // Noted in attended runs too, and before the message, so the failed outcome stands however the
    // telling goes.
    ctx.process().note(Outcome::failed);
    not_installed(ctx, "No se calculó la retención: el cálculo semestral", "RQFMT:INISRFRFTE");
}

}  // namespace rqau
