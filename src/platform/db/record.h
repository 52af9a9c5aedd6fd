// What a file of table declarations needs in scope. Include it outside any namespace.
#pragma once

#include "platform/db/schema.h"
#include "platform/values/date.h"
#include "platform/values/text.h"
