/*
 * Gives each request to the desktop an immediate answer, so that no caller waits for a user.
 * Messages and halts go to `tell_` if it is set, and output throws Failure, so that a report that
 * nobody got is not taken for a printed one.
 */
#include "platform/ui/no_display.h"

#include "platform/values/failure.h"

namespace rqau::ui {
namespace {

class NoOutput final : public print::Output {
public:
    bool preview(const print::Document&, const print::PrintJob&, print::PreviewSettings&,
                 const std::optional<print::PreviewAction>&) override {
        throw Failure("No hay pantalla para la vista previa del informe");
    }
    bool print(const print::Document&, const print::PrintJob&) override {
        throw Failure("No se puede imprimir en un proceso sin pantalla");
    }
    std::optional<print::Bitmap> read_logo(const std::string&) override { return std::nullopt; }
};

}  // namespace

print::Output& NoDisplay::print_output() {
    // Has no state, so one instance serves all.
    static NoOutput output;
    return output;
}

Answer NoDisplay::show_message(const Message& message) {
    if (tell_) tell_(message.text);
    return message.refusal();
}

bool NoDisplay::show_halt(std::string_view text) {
    if (tell_) tell_(text);
    return true;
}

}  // namespace rqau::ui
