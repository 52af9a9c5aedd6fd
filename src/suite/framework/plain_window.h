// The little that the stand-ins' own windows share. The module's windows have the procedure frame.
#pragma once

#include <string_view>

#include "platform/ui/window.h"

namespace rqau {

class Context;
namespace db {
class TableBase;
}

// Runs the window as the thread's window in hand. What fails in it goes to the error manager, and
// the window stays open. True when it closed itself, false when the user cancelled.
bool run_plain_window(Context& ctx, ui::Window& window);

// Adds or puts the buffer's row. False, after telling the user, when its key is taken.
bool save_row(Context& ctx, db::TableBase& table, bool is_new);

// Asks before a row is removed; No is the default.
bool confirm_removal(Context& ctx);

}  // namespace rqau
