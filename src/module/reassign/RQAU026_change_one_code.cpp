// Pau0603: changes the code of one employee, by the engine or by the installation's own stored
// procedure.
#include <regex>

#include "module/reassign/code_change.h"
#include "platform/values/words.h"
#include "suite/liquidation/sql_text.h"
#include "suite/liquidation/user_variables.h"
#include "suite/lookups/lookups.h"
#include "suite/tables/tables.h"

namespace rqau {
namespace reassign {
namespace {

// Identifiers, plain or in brackets, joined by dots.
bool is_procedure_name(const std::string& name) {
    const std::string letter = "[A-Za-z_#]|\xC3.";  // with the accented ones, in UTF-8
    const std::string plain = "(" + letter + ")(" + letter + "|[0-9@$])*";
    const std::string identifier = "(" + plain + R"(|\[([^\]]|\]\])+\]))";
    return std::regex_match(name, std::regex(identifier + R"((\.)" + identifier + ")*"));
}

// Controls reached from more than one place, spelt as their rights are stored.
constexpr std::string_view kStoredProcedure = "?LOC:STOREPROC";

class ChangeOneCode : public CodeChangeWindow {
public:
    explicit ChangeOneCode(Context& context)
        : CodeChangeWindow(context, "pau0603", Job::change_one) {
        use<dat::NOM>();
    }

private:
    ui::Window definition() override {
        using namespace ui;
        return {
            "Cambios de Código Empleados",
            Display{kStoredProcedure, stored_procedure_, "@s60"},
            employee_entry(*this, "Código Actual :", {"?GLO:E_D", glo.E_D, "@s20"}, "?CallLookup:6",
                           [this](Context&) { choose_employee(); })
                .configurable(),
            Field{"Código Nuevo :",
                  Entry{"?GLO:E_H", glo.E_H, "@s20"}.configurable().tip("Empleado")},
            Progress{"?GLO:TREG", glo.TREG},
            Buttons{
                Button{"?Button4", "Realizar Cambio", [this] { RealizaCambio(); }}.configurable(),
                Cancel{"?Close", "Salir"}.configurable()}};
    }

    void prepare() override {
        CodeChangeWindow::prepare();
        stored_procedure_ = LEERVSV(ctx, "Rqau:StChCdg", 0, "Rqau:StChCdg", "Alfanumerica", "");
        // Settled for this opening: without a procedure its line takes no room.
        if (stored_procedure_.empty()) control(kStoredProcedure).lock_hidden();
    }

    void choose_employee() {
        CO2::SLCEMP(ctx);
        shell::take_employees_payroll(ctx);
    }

    void RealizaCambio() {
        if (glo.E_D.blank() || glo.E_H.blank()) {
            return shell::refuse(ctx, shell::kFillTheFields, "Revise");
        }
        if (stored_procedure_.empty()) {
            OCHGCODI(ctx);
        } else if (!EjecutaProcedimientoCambio()) {
            return;
        }
        FINALIZAR_PROCESO();
    }

    bool EjecutaProcedimientoCambio() {
        const std::string name(trim(stored_procedure_));
        if (!is_procedure_name(name)) {
            shell::halt(ctx, "Procedimiento no valido " + name);
            return false;
        }
        const std::string sql =
            words("EXECUTE ", name, " ", FNSQLFMT(glo.E_D), ",", FNSQLFMT(glo.E_H));
        return shell::send(ctx, sql, shell::forms::standard()).has_value();
    }

    std::string stored_procedure_;  // never cut: a part of its name could be another's
};

}  // namespace
}  // namespace reassign

void Pau0603(Context& ctx) {
    reassign::ChangeOneCode(ctx).run();
}

}  // namespace rqau
