// Pau0801: the list of employees in which each is marked, or unmarked, for the moderation of his
// first liquidation.
#include "module/reassign/engines.h"
#include "module/shell/form_frame.h"
#include "suite/browse/browse.h"
#include "suite/liquidation/visibility.h"
#include "suite/tables/tables.h"

namespace rqau {
namespace reassign {
namespace {

// Lists the employees in two orders and sets or clears IND_P_LIQ for the selected one. BRW1,
// set_mark and OPRIMLIQ work on the same EMP table: a button has BRW1 fetch the selected row,
// after which either OPRIMLIQ or set_mark itself writes it. The list is then refreshed. Employees
// that sees_employee rejects for this user are not listed, and so cannot be marked from here.
class ModerateOne : public shell::Procedure {
public:
    explicit ModerateOne(Context& context) : Procedure(context, "pau0801") {}

private:
    ui::Window definition() override {
        using namespace ui;
        return {
            "Moderar Primera Liquidación ", BRW1.tabs(), BRW1.list().tip("Consultando Empleados"),
            BRW1.buttons(),
            Buttons{Button{"?Button4", "Moderar  ", [this] { set_mark(true); }}.configurable(1),
                    Button{"?Button5", "Desmoderar", [this] { set_mark(false); }}.configurable(1),
                    Stretch{}, Cancel{"?Close", "Salir"}.configurable(),
                    shell::help_button(ctx, key()).configurable()}};
    }
    void prepare() override { BRW1.attach(window(), request()); }

    // Called from BRW1's initializer while the object is still being built, so it may use only the
    // base class and the members declared before BRW1.
    browse::Setup employees() {
        return {
            .columns = {{"EMPLEADO", "Empleado", "@s12"},
                        {browse::employee_name(), "Nombre", "@s30"},
                        {"F_ANTIGUEDAD", "Antigüedad", "@d6."},
                        {"ESTADO", "Estado", "@s1"},
                        {"IND_P_LIQ", "Primera Liquidación", "@s1"}},
            .orders = {{emp.EMPLLAVE,
                        "?Tab:1",
                        "Por Empleado",
                        {"?EMP:EMPLEADO", "Empleado :", "@s12", "Código Empleado"}},
                       {emp.EMPLLAVE5,
                        "?Tab:2",
                        "Por Apellido",
                        {"?EMP:APELLIDO", "Apellido :", "@s25", "Apellido"}}},
            .shows =
                [this](const db::Row& row) { return sees_employee(ctx, row["EMPLEADO"].text()); },
            .select = "?Select:2",
            .rights = {{.buttons = 1}}};
    }

    // The fetch has to come first, because both branches write the row that the EMP buffer holds.
    // Without a row, nothing changes.
    void set_mark(bool marked) {
        if (!BRW1.fetch()) return;
        // With any other value OPRIMLIQ would walk the table and mark everybody.
        glo.MODOCAMBIO = "I";
        if (marked) {
            OPRIMLIQ(ctx);
        } else if (emp.IND_P_LIQ == "1") {
            // Reached only for a row that holds "1", so an employee without the mark is not
            // written.
            emp.IND_P_LIQ = " ";
            shell::unit(ctx, shell::forms::standard(" EMP "), [this] { emp.put(); });
        }
        BRW1.refresh();
        glo.TREG = 0;
    }

    db::Table<dat::EMP>& emp = use<dat::EMP>();
    // Must stay below emp: members are initialized in the order of their declaration, and both
    // this initializer and employees() use emp.
    browse::Browse BRW1{ctx, emp, employees()};
};

}  // namespace
}  // namespace reassign

void Pau0801(Context& ctx) {
    reassign::ModerateOne(ctx).run();
}

}  // namespace rqau
