/*
 * Finds a global by its prefixed name and merges changed globals, by expanding the same .def lists
 * under two meanings of GLOBAL and INTERNAL. In the first, a GLOBAL entry becomes a name
 * comparison and an INTERNAL one expands to nothing; in the second, both become a call to publish.
 * A new entry in a .def file thus takes part without a change here.
 */
#include "suite/globals/globals.h"

namespace rqau {
namespace {

template <class T>
void publish(const T& before, const T& after, T& into) {
    if (!(before == after)) into = after;
}

}  // namespace

#define GLOBAL(type, member, ...) \
    if (same_text(name, #member)) return ValueRef(globals.member);
#define INTERNAL(type, member)

static std::optional<ValueRef> find_member(Glo& globals, std::string_view name) {
#include "suite/globals/glo_context.def"
#include "suite/globals/glo_module.def"
    return std::nullopt;
}

static std::optional<ValueRef> find_member(Kev& globals, std::string_view name) {
#include "suite/globals/kev.def"
    return std::nullopt;
}

#undef GLOBAL
#undef INTERNAL

std::optional<ValueRef> find_global(Glo& glo, Kev& kev, std::string_view name) {
    // Without a colon, find gives npos, and npos + 1 wraps to 0: the prefix is then empty and
    // matches neither family.
    const std::string_view prefix = name.substr(0, name.find(':') + 1);
    name.remove_prefix(prefix.size());
    if (same_text(prefix, "GLO:")) return find_member(glo, name);
    if (same_text(prefix, "KEV:")) return find_member(kev, name);
    return std::nullopt;
}

#define GLOBAL(type, member, ...) publish(before.member, after.member, into.member);
// Globals that no name reaches still have to be merged between threads.
#define INTERNAL GLOBAL

void publish_changes(const Glo& before, const Glo& after, Glo& into) {
#include "suite/globals/glo_context.def"
#include "suite/globals/glo_module.def"
}

void publish_changes(const Kev& before, const Kev& after, Kev& into) {
#include "suite/globals/kev.def"
}

#undef GLOBAL
#undef INTERNAL

}  // namespace rqau
