#include "module/procedures.h"

#include <type_traits>
#include <vector>

#include "suite/unattended_usage.h"

namespace rqau {
namespace {

template <auto function>
ProcedureEntry entry(std::string_view exported, std::string_view scope, std::string_view name,
                     UnattendedUsage (*usage)() = nullptr) {
    constexpr std::string_view kOurScope = "rqau::";
    ProcedureEntry row{.name = std::string(name), .exported = exported, .usage = usage};
    if (scope.starts_with(kOurScope)) {
        row.name = std::string(scope.substr(kOurScope.size())) + ':' + row.name;
    }
    if constexpr (std::is_same_v<decltype(function), shape::Plain*>) {
        row.call = [](Context& ctx, std::string_view) { function(ctx); };
    } else if constexpr (std::is_same_v<decltype(function), shape::Text*>) {
        row.call = function;
    }
    return row;
}

}  // namespace

std::span<const ProcedureEntry> procedure_table() {
    static const std::vector<ProcedureEntry> table = {
#define PROCEDURE(exported, scope, function, kind) \
    entry<&::scope::function>(#exported, #scope, #function),
#define UNATTENDED(exported, scope, function, kind) \
    entry<&::scope::function>(#exported, #scope, #function, &::scope::function##_usage),
#include "module/procedures.def"
    };
    return table;
}

}  // namespace rqau
