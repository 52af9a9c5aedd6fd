// The window that shows the user variables of one procedure, and lets their values be changed.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace rqau {

class Context;

// A user variable as its procedure declares it.
struct UserVariable {
    std::string_view name;
    std::string_view description;
    std::string_view type;       // "Numerica" or "Alfanumerica"
    std::string_view otherwise;  // its value until one is stored

    std::string read(Context& ctx) const;
};

namespace RQGEN {
// The caller names its variables, since VSV holds only those that were given a value. Changing one
// takes the right to change.
void VER_VSV(Context& ctx, std::string_view procedure, std::span<const UserVariable> variables);
}  // namespace RQGEN

}  // namespace rqau
