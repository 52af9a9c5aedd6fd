// The report frame's dealings with the output that the user chose (the KEV: globals).
#pragma once

#include <optional>
#include <string_view>

#include "module/shell/failure_forms.h"
#include "platform/print/output.h"
#include "platform/print/report.h"

namespace rqau {
class Context;
}

namespace rqau::shell {

// The message "No se pudo crear el archivo " and the name.
FailureForm cannot_create(std::string name);

// The logo is KEV:LOGO, or else TEMBRA.JPG in the home folder, or else a built-in one.
print::Look chosen_look(Context& ctx);

// Counts the pages and, for "MetaFile" and "Email", writes those that are not empty and their list.
// "Email" is mailed only when the run was completed and every file was written.
void ENVIAR_REPORTE(Context& ctx, print::Document& document, std::string_view geometry,
                    bool completed);

// Shows the preview and prints if the user asks. When printing fails or he backs out, it comes
// back: the pages may be the only record of the run.
void AskPreview(Context& ctx, const print::Document& document,
                const std::optional<print::PreviewAction>& extra);

}  // namespace rqau::shell
