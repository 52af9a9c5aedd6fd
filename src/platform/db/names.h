// Names of tables and columns, which match in any case.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>

#include "platform/values/text.h"

namespace rqau::db {

// The form in which names are kept and compared.
inline std::string folded(std::string_view name) {
    return upper(clip(name));
}

// Finds a name among folded ones. Most callers spell it so already, and are spared the folding.
template <class Items, class NameOf = std::identity>
auto find_name(const Items& items, std::string_view name, NameOf name_of = {}) {
    const auto found = std::ranges::find(items, name, name_of);
    return found != items.end() ? found : std::ranges::find(items, folded(name), name_of);
}

// The name between `open` and `close`, safe in a statement whatever it holds.
inline std::string delimited(std::string_view name, char open = '"', char close = '"') {
    std::string text(1, open);
    for (char c : name) text.append(c == close ? 2 : 1, c);
    return text += close;
}
inline std::string bracketed(std::string_view name) {
    return delimited(name, '[', ']');
}

}  // namespace rqau::db
