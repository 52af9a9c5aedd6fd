// Rqau:FrmQCL_M takes the new value of one classification for the change of structure values.
#include "module/accumulated/called_windows.h"
#include "module/increases/criteria.h"
#include "module/shell/procedure_frame.h"

namespace rqau {
namespace accumulated {
namespace {

// Controls reached from more than one place, spelt as their rights are stored.
constexpr std::string_view kValue = "?QCL:DESDE";
constexpr std::string_view kValueLookup = "?Button3";

class StructureValueForm : public shell::Procedure {
public:
    explicit StructureValueForm(Context& context) : Procedure(context, "Rqau:FrmQCL_M") {}

private:
    ui::Window definition() override {
        using namespace ui;
        return {"Asignar Estructura",
                Field{"Clasificacion :", Display{"?QCL:CLASIFICA", row_.CLASIFICA, "@s20"}.strong(),
                      Display{"?QCL:CAMPO", row_.CAMPO, "@s40"}},
                Field{"Estructura :",
                      Entry{kValue, row_.DESDE, "@s20"}.configurable().tip("Desde").on_accept(
                          [this] { return accept_value(); }),
                      Lookup{kValueLookup, [this] { choose_value(); }}.configurable()},
                Buttons{Ok{"?Button2", "Aceptar", [this] { return store(); }}.configurable(),
                        Cancel{"?Cancel", "Cancelar"}.configurable()}};
    }

    void prepare() override { ES_NIVEL_ESTRUCTURA(); }

    // The level is the row's for as long as the form is open: a lookup it lacks takes no room.
    void ES_NIVEL_ESTRUCTURA() {
        if (!increases::VERIFICAR_ESTRUCTURA(ctx, row_)) control(kValueLookup).lock_hidden();
    }

    bool accept_value() {
        if (!increases::is_whole_code(ctx, row_, row_.DESDE) &&
            !increases::choose_code(ctx, row_, row_.DESDE)) {
            return false;
        }
        increases::keep_ends_in_order(row_);
        return true;
    }

    void choose_value() {
        increases::choose_code(ctx, row_, row_.DESDE);
        increases::keep_ends_in_order(row_);
    }

    // A value that was refused is still in its entry.
    bool store() {
        if (!control(kValue).accept()) return false;
        glo.QCL.put();
        return true;
    }

    Criterion& row_ = glo.QCL.buffer;
};

}  // namespace
}  // namespace accumulated

namespace Rqau {

void FrmQCL_M(Context& ctx) {
    accumulated::StructureValueForm(ctx).run();
}

}  // namespace Rqau
}  // namespace rqau
