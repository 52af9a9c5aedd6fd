/*
 * Returns the date from the desktop's calendar, or the given one if there is none.
 */
#include "suite/framework/calendar.h"

#include "platform/ui/desktop.h"
#include "suite/context.h"

namespace rqau {

Date O_CALENDAR(Context& ctx, Date date) {
    return ctx.desktop().calendar(date).value_or(date);
}

}  // namespace rqau
