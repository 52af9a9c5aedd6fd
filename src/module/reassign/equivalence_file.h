// The file of a global code change: one line a pair, with the current code in columns 1 to 20 and
// the new one in columns 21 to 40.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace rqau {
class Context;
}

namespace rqau::reassign {

class Equivalences {
public:
    // False when no pair was loaded: the file has none, or it cannot be read or repeats a code,
    // which the user was told. A relative path starts at the program's home.
    [[nodiscard]] bool CargaArchivoEquivalencias(Context& ctx, std::string_view path);

    // The new code of an employee, whose own is matched in any case.
    std::optional<std::string> BuscaEquivalencia(std::string_view code) const;

private:
    std::map<std::string, std::string> new_codes_;  // by the current code in upper case
};

}  // namespace rqau::reassign
