/*
 * Builds the EMSP record of a move and keeps the last move in process-wide state, where one mutex
 * guards both writing and reading, so that a reader gets the fields of one move and not a mix of
 * two.
 */
#include "module/substitution/substitution_record.h"

#include <mutex>

#include "suite/process.h"

namespace rqau::substitution {
namespace {

struct Remembered {
    std::mutex mutex;
    Substitution move;
};

}  // namespace

dat::EMSP make_substitution_record(const dat::EMP& emp, const Substitution& move) {
    dat::EMSP emsp;
    db::assign_same_named(emsp, emp);
    // Cleared after the copy, which would otherwise bring in EMP's values.
    emsp.CCOSTO.clear();
    emsp.NROCONTRATO.clear();
    emsp.F_SUSTITUCION = move.SubstitutionDate;
    emsp.DELACIA = move.SubstitutionFromCompany;
    emsp.ALACIA = move.SubstitutionToCompany;
    return emsp;
}

void remember_substitution(Process& process, const Substitution& move) {
    auto& remembered = process.state<Remembered>();
    const std::scoped_lock lock(remembered.mutex);
    remembered.move = move;
}

Substitution last_substitution(Process& process) {
    auto& remembered = process.state<Remembered>();
    const std::scoped_lock lock(remembered.mutex);
    return remembered.move;
}

}  // namespace rqau::substitution
