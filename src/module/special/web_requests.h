// The requests for the suite's web-processes program: their form, and the run of one.
#pragma once

#include "platform/values/text.h"
#include "suite/tables/tables.h"

namespace rqau {

class Context;

namespace Rqau {
void FrmWEB(Context& ctx);
}

namespace special {

// What the window shows of a run. Times are in hundredths of a second.
struct WebRunStatus {
    int CLOCKINIT = 0;
    int CLOCKFINT = 0;
    int DIFERTIMET = 0;
    Text<255> LINEA;
};

// Starts the program that the setting [ProcesosWeb] Programa names, in the folder of the request's
// interface file, and follows that file until its end marker or until it stops growing. The window
// in hand is kept alive meanwhile. The program is never stopped.
void EJECUTAR_PROCESO_WEB(Context& ctx, const dat::RQWEB& request, WebRunStatus& status);

}  // namespace special
}  // namespace rqau
