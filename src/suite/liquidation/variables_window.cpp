/*
 * Lists the variables that a procedure declares, with their present values, and edits one at a
 * time in a small form. The values are read once, before the window opens; after that a row
 * changes only when the form stores a new value and reads it back.
 */
#include "suite/liquidation/variables_window.h"

#include <vector>

#include "platform/values/words.h"
#include "suite/context.h"
#include "suite/framework/plain_window.h"
#include "suite/liquidation/user_variables.h"

namespace rqau {
namespace {

using namespace ui;

struct Setting {
    UserVariable variable;
    std::string value;
};

void change(Context& ctx, Setting& setting) {
    const UserVariable& variable = setting.variable;
    // The entry edits this copy, so cancelling leaves both the row and VSV as they were.
    std::string value = setting.value;
    const auto store = [&] {
        set_user_variable(ctx, variable.name, trim(value));
        ctx.session().sync();
        // Read back and not copied from the entry: a value that was blanked shows as the declared
        // default, which is what the procedure will get.
        setting.value = variable.read(ctx);
    };
    Window form{"Variable de Usuario", Label{variable.description},
                Field{words(variable.name, " :"), Entry{"?VSV:DATO", value, "@s255"}.width(30)},
                Buttons{Ok{"?OK", "Aceptar", store}, Cancel{"?Cancel", "Cancelar"}}};
    run_plain_window(ctx, form);
}

}  // namespace

std::string UserVariable::read(Context& ctx) const {
    return LEERVSV(ctx, name, 0, description, type, otherwise);
}

void RQGEN::VER_VSV(Context& ctx, std::string_view procedure,
                    std::span<const UserVariable> variables) {
    // Filled before the window opens and not resized afterwards, since change() holds a reference
    // to one of its elements while the form runs.
    std::vector<Setting> settings;
    for (const UserVariable& variable : variables) {
        settings.push_back({variable, variable.read(ctx)});
    }
    const auto cells = [](const Setting& setting) {
        return Cells{setting.variable.name, setting.variable.description, setting.value};
    };
    const bool may_change = ctx.kev.A_MOD != 0;
    Window window{
        words("Variables del Proceso ", procedure),
        List{"?List",
             settings,
             cells,
             {{.title = "Variable", .picture = "@s60", .width = 22},
              {.title = "Descripción", .picture = "@s255", .width = 38},
              {.title = "Valor", .picture = "@s255", .width = 16}}}
            .lines(6),
        Buttons{Button{"?Change", "Cambiar"}.disabled(!may_change), Cancel{"?Close", "Salir"}}};
    const auto change_highlighted = [&] {
        const int row = window["?List"].selected();
        // Accepting a row of the list does not pass through the button, so disabling the button is
        // not enough and the right is tested here too. A negative row means that none is
        // highlighted.
        if (may_change && row >= 0) change(ctx, settings[row]);
    };
    window["?List"].on_accept(change_highlighted);
    window["?Change"].on_accept(change_highlighted);
    run_plain_window(ctx, window);
}

}  // namespace rqau
