// The fields with which a purge offers a history of its deleted rows: the box GLO:HIS, the name
// GLO:HISTORICO and where the file lies. The name always comes from a user variable; one that the
// user types is only tested, and is blank exactly when no history is kept.
#pragma once

#include <string_view>

#include "platform/ui/controls.h"

namespace rqau::shell {

class Procedure;

// A member of its procedure, since the window is bound to it.
class HistoryFields {
public:
    struct Source {
        std::string_view variable;
        std::string_view description;
        std::string_view otherwise;
        std::string_view shown_extension;  // after the name, in the location
    };

    HistoryFields(Procedure& procedure, Source source) : procedure_(procedure), source_(source) {}

    // For the window's definition. The name is configurable, as "?glo:historico".
    ui::Node fields();
    // Makes the name and its controls follow the box. Call it in prepare().
    void load();
    // Before a purge: load(), and false, with its message, when the name leads out of the data
    // folder.
    [[nodiscard]] bool ready();
    // The stricter test, of the name as it stands in its field: neither a folder nor an extension.
    [[nodiscard]] bool name_is_plain();

private:
    bool accept_name();
    bool refuse(std::string_view text);

    Procedure& procedure_;
    Source source_;
    VarText<50> location_;
};

}  // namespace rqau::shell
