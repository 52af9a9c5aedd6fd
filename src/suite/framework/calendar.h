// The calendar behind the button of a date field.
#pragma once

#include "platform/values/date.h"

namespace rqau {

class Context;

// The date that the user picks, starting from `date` (today when blank). Cancelling answers `date`
// itself, so the caller can store the answer without a test.
Date O_CALENDAR(Context& ctx, Date date = {});

}  // namespace rqau
