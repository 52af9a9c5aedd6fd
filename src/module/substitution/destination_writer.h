// Writes the queued rows of a substitution into the destination, all or none, for Rqau:WinTabSust
// and for RQAU:GRBTABSUST.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "module/substitution/carriers.h"

namespace rqau::substitution {

struct Writing {
    std::string owner;
    // Only the moved employees between these two codes lose the rows that they had there...
    std::string first;
    std::string last;
    // ...or all of them, when this very range selected them: databases order codes differently.
    bool selected_by_range = false;
    bool adds_to_accumulated = false;
    // RQAU:GRBTABSUST: it writes EMSP and no benefit plans, traces less, and halts at a failed
    // deletion.
    bool exported = false;
    std::function<void(std::string_view)> show_progress = [](std::string_view) {};
};

enum class Written {
    nothing,
    not_on_disk,  // committed, but it could not be made safe from a power cut
    all,
};

// Anything but `all` has been told to the user, and sets the module error flag.
Written GRABAR_TABLAS_DESTINO(Context& ctx, Carriers& carriers, const Writing& writing);
// The message of success.
void tell_written(Context& ctx, const Writing& writing);

}  // namespace rqau::substitution
