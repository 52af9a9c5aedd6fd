/*
 * Loads the replacement pairs in the order of the CEQ key and looks for sets of them that cannot
 * run in sequence. Both searches follow the moves through an index by current code. The index
 * points into the caller's vector, which must stay unchanged meanwhile.
 */
#include "module/accumulated/equivalences.h"

#include <map>

#include "suite/context.h"
#include "suite/tables/tables.h"

namespace rqau::accumulated {
namespace {

constexpr std::string_view kArrow = " -> ";

// The pairs that take rows away from their code, by that code.
std::map<std::string, const Equivalence*> moves_of(const Equivalences& pairs) {
    std::map<std::string, const Equivalence*> moves;
    for (const Equivalence& pair : pairs) {
        // A pair such as 001 -> 001 would otherwise count as a cycle. Of two pairs with the same
        // code, emplace keeps the first.
        if (!pair.keeps_its_code()) moves.emplace(pair.current, &pair);
    }
    return moves;
}

}  // namespace

Equivalences read_equivalences(Context& ctx) {
    Equivalences pairs;
    for (const auto& row : ctx.table<dat::CEQ>().walk(dat::CEQ::CEQLLAVE)) {
        pairs.push_back({std::string(clip(row.CONCEPTO)), std::string(clip(row.CPTO_EQ))});
    }
    return pairs;
}

std::string find_cycle(const Equivalences& pairs) {
    const auto moves = moves_of(pairs);
    for (const auto& [start, first] : moves) {
        std::vector<std::string> codes{start};
        // The bound ends a path that runs into a cycle of other codes.
        for (auto move = moves.find(start); move != moves.end() && codes.size() <= moves.size();
             move = moves.find(codes.back())) {
            codes.push_back(move->second->equivalent);
            if (codes.back() == start) return join(codes, kArrow);
        }
    }
    return {};
}

std::string find_chain(const Equivalences& pairs) {
    const auto moves = moves_of(pairs);
    for (const Equivalence& pair : pairs) {
        const auto next = moves.find(pair.equivalent);
        // Both pointers lie in one vector, so the greater is the later pair: 001 -> 002 before 002
        // -> 003 is a chain, the reverse order is not.
        if (next != moves.end() && next->second > &pair) {
            return join({pair.current, pair.equivalent, next->second->destination()}, kArrow);
        }
    }
    return {};
}

}  // namespace rqau::accumulated
