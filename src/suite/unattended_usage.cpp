/*
 * Sets one input of a procedure from text: a listed global is tried first, so it hides a record
 * field of the same name.
 */
#include "suite/unattended_usage.h"

#include <fmt/core.h>

#include <algorithm>

#include "platform/values/encoding.h"
#include "platform/values/failure.h"
#include "suite/context.h"

namespace rqau {
namespace {

// A record of one field checks the text as it does for a parameter.
void set_checked(const std::string& name, ValueRef variable, std::string_view text) {
    switch (variable.kind()) {
        case ValueRef::Kind::string:
            return variable.set(text);
        case ValueRef::Kind::text:
            return PackedRecord{packed::text(name, variable, variable.width())}.set(name, text);
        case ValueRef::Kind::real:
            return PackedRecord{packed::real(name, variable)}.set(name, text);
        // Kinds not named above are taken as int32.
        default:
            return PackedRecord{packed::int32(name, variable)}.set(name, text);
    }
}

}  // namespace

void UnattendedUsage::set(Context& ctx, std::string_view name, std::string_view text) const {
    const auto listed = std::ranges::find_if(
        globals, [&](const Input& global) { return same_text(global.name, name); });
    if (listed != globals.end()) {
        // The listed spelling goes on, not the caller's: "glo:input" is looked up as "GLO:INPUT".
        // A listed global that is not found falls through to the record's fields.
        if (const auto variable = find_global(ctx.glo, ctx.kev, listed->name)) {
            return set_checked(listed->name, *variable, text);
        }
    }
    if (!record.find(name)) {
        throw Failure(fmt::format("El procedimiento no recibe {}", excerpt(name)));
    }
    // Possible in a const method because the value goes to the variables that the record refers
    // to.
    record.set(name, text);
}

}  // namespace rqau
