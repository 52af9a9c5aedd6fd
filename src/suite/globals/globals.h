// The suite's GLO: and KEV: globals as two plain structs, of which each thread has its own copy.
//
// They are declared once, in the .def files beside this one. GLOBAL(type, NAME[, first value]) can
// also be reached by name; INTERNAL(type, NAME) cannot.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/values/date.h"
#include "platform/values/text.h"
#include "platform/values/value.h"
#include "suite/globals/queues.h"

namespace rqau {

#define GLOBAL(type, name, ...) type name{__VA_ARGS__};
#define INTERNAL(type, name) type name{};

struct Glo {
#include "suite/globals/glo_context.def"
#include "suite/globals/glo_module.def"
};

struct Kev {
#include "suite/globals/kev.def"
};

#undef GLOBAL
#undef INTERNAL

// The global of a name such as "GLO:FILTRADO" or "KEV:ANO", in any letter case.
std::optional<ValueRef> find_global(Glo& glo, Kev& kev, std::string_view name);

// Copies into `into` the globals that differ between `before` and `after`, and no others, so that
// threads which changed different globals do not undo each other.
void publish_changes(const Glo& before, const Glo& after, Glo& into);
void publish_changes(const Kev& before, const Kev& after, Kev& into);

}  // namespace rqau
