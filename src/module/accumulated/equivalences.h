// The pairs of the concept replacement, and the sets of them that would ruin a history when they
// are applied one after the other.
#pragma once

#include <string>
#include <vector>

namespace rqau {
class Context;
}

namespace rqau::accumulated {

// Codes match with their case, and are held without trailing blanks.
struct Equivalence {
    std::string current;
    std::string equivalent;  // empty: the concept is to be dropped

    bool keeps_its_code() const { return current == equivalent; }
    // The equivalent, as the user reads it.
    std::string destination() const { return equivalent.empty() ? "BLANCO" : equivalent; }
};
using Equivalences = std::vector<Equivalence>;

// All of CEQ, whatever the user may see of it, in the order in which it is applied.
Equivalences read_equivalences(Context& ctx);

// These two give the codes of the first case, as "001 -> 002 -> 001", or an empty text.

// Equivalents that lead from a code back to it through another.
std::string find_cycle(const Equivalences& pairs);
// A pair whose rows a later pair would move again, or drop.
std::string find_chain(const Equivalences& pairs);

}  // namespace rqau::accumulated
