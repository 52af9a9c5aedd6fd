// The parameter record of an unattended increase by parameters (Pau0301).
#pragma once

#include "platform/values/packed.h"
#include "suite/globals/globals.h"

namespace rqau::increases {

// What the window sets besides the globals.
struct WindowChoices {
    VarText<2> COD_MOTIVO;
    VarText<1> SINCICLOS;
};

// Its 97 bytes, laid over the variables that the window's controls edit.
PackedRecord parameter_record(Glo& glo, WindowChoices& loc);

}  // namespace rqau::increases
