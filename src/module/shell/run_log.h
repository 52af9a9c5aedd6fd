// The run log, as procedures keep it. A RunLog is a light handle on the log of the run in hand:
// a Procedure has one as `log`, and an engine makes its own and writes to the same file.
//
//     shell::RunLog log(ctx);
//     log.begin("Para el Proceso de Cambios de Codigo - ochgcodi " + log.today());
//     log.line("Empleado ya no existe " + glo.E_D);
//     log.show();
#pragma once

#include <string>
#include <string_view>

#include "platform/values/words.h"

namespace rqau {
class Context;
}

namespace rqau::shell {

class RunLog {
public:
    explicit RunLog(Context& ctx, bool debug_switch = false) : debug(debug_switch), ctx_(ctx) {}

    // reset(), and the two usual header lines: the title, and the user with his company.
    void begin(std::string_view title);
    // REINICIAR_BITACORA: empties the log. An unattended run only ever appends.
    void reset();
    // ENCABEZADO_BITACORA: one more header line. A log that ends in its header is not shown.
    void header(std::string_view text);
    // ESCRIBIR_BITACORA. The first line of a run that cannot be written is told to the user, and
    // the run goes on.
    void line(std::string_view text);
    // TRAZA_DEBUG: a line of these pieces, as words() joins them, under the debug switch.
    template <class... Pieces>
    void trace(const Pieces&... pieces) {
        if (debug) line(words(pieces...));
    }
    // The line of a run that ends because this selection found no employee.
    void nobody_selected(std::string_view sql);
    // MOSTRAR_BITACORA: opens the log if anything follows its header, and empties it otherwise.
    // It does nothing in an unattended run, and neither does open().
    void show();
    // Opens the log, whatever it holds.
    void open();

    // Whether anything follows the header.
    bool grew() const;
    // Whether it has such lines, and no file that holds them.
    bool is_lost() const;
    // Today as headers write it: 07.03.2005.
    std::string today() const;

    bool debug;

private:
    void tell_of_lost_lines();

    Context& ctx_;
};

}  // namespace rqau::shell
