// Pau0605: gives every employee a new code: his identity document, or the one that a file names.
#include "module/reassign/code_change.h"

namespace rqau {
namespace reassign {
namespace {

constexpr std::string_view kFromFile = "Cambiar Codigo con Tabla Equivalente ?";
// Spelt as its rights are stored.
constexpr std::string_view kFile = "?glo:arch";

// Controls reached from more than one place, spelt as their rights are stored.
constexpr std::string_view kHeading = "?STRING1";

class ChangeAllCodes : public CodeChangeWindow {
public:
    explicit ChangeAllCodes(Context& context)
        : CodeChangeWindow(context, "pau0605", Job::change_all) {}

private:
    ui::Window definition() override {
        using namespace ui;
        constexpr std::string_view title = "Cambia Codigos por Documento de Identidad";
        return {
            title,
            Label{title}.named(kHeading).strong(),
            Row{Check{"?GLO:CHEMPTAB", glo.CHEMPTAB, kFromFile}.tip(kFromFile).on_accept(
                    [this] { MuestraModoCambio(); }),
                Stretch{}},
            Field{"Archivo :",
                  Entry{kFile, glo.ARCH, "@s255"}.configurable(1).width(45).tip("Archivo :"),
                  FileButton{"?LookupFile", {.masks = {{"All Files", "*.*"}, {"*.txt", "*.txt"}}}}
                      .configurable()},
            Progress{"?GLO:TREG", glo.TREG},
            Display{"?GLO:PROCES", glo.PROCES, "@s60"},
            Display{"?GLO:MSAGE", glo.MSAGE, "@s60"},
            Row{Label{"Tnau:ChgCodigo ==> "}.named("?STRING4"),
                Display{"?LOC:CHGCODIGO", mode_letter_, "@s1"}, Stretch{}},
            Buttons{
                Button{"?Button4", "Realizar Cambio", [this] { RealizaCambio(); }}.configurable(1),
                Cancel{"?Close", "Salir"}.configurable(1)}};
    }

    void prepare() override {
        CodeChangeWindow::prepare();
        MuestraModoCambio();
        mode_letter_ = read_mode_letter(ctx);
    }

    void MuestraModoCambio() {
        const std::string_view heading = glo.CHEMPTAB ? "Cambiar Codigo con Tabla Equivalente"
                                                      : "Cambiar Codigo por Documento de Identidad";
        window().title(heading);
        control(kHeading).text(heading);
        window().field(kFile).show(glo.CHEMPTAB);
    }

    void RealizaCambio() {
        if (glo.CHEMPTAB && glo.ARCH.blank()) {
            shell::refuse(ctx, "Indique nombre y Ubicacion del Archivo", "Atencion");
            control(kFile).focus();
            return;
        }
        OCHGCODI(ctx);
        FINALIZAR_PROCESO();
    }

    std::string mode_letter_;
};

}  // namespace
}  // namespace reassign

void Pau0605(Context& ctx) {
    reassign::ChangeAllCodes(ctx).run();
}

}  // namespace rqau
