/*
 * Finds values by column name or position and keeps the old value of each position at its first
 * change. Lookups by name go through position(), and set() ends in set_at(), which fills the
 * change list that as_read() and undo_changes() rely on.
 */
#include "platform/db/row.h"

#include "platform/db/error.h"
#include "platform/db/names.h"

namespace rqau::db {

std::optional<std::size_t> Row::position(std::string_view column) const {
    if (!names_) return std::nullopt;
    const auto found = find_name(*names_, column);
    if (found == names_->end()) return std::nullopt;
    return found - names_->begin();
}

const Value& Row::operator[](std::string_view column) const {
    if (const auto at = position(column)) return values_[*at];
    throw Error(Cause::structure, "El registro no tiene la columna " + folded(column));
}

Row& Row::set(std::string_view column, Value value) {
    std::optional<std::size_t> at = position(column);
    if (!at) {
        // Other rows may share the name list, so it is copied and extended, not altered in place.
        auto names = names_ ? *names_ : std::vector<std::string>();
        names.push_back(folded(column));
        names_ = std::make_shared<const std::vector<std::string>>(std::move(names));
        at = values_.size();
        values_.emplace_back();
    }
    set_at(*at, std::move(value));
    return *this;
}

void Row::set_at(std::size_t position, Value value) {
    Value& slot = values_.at(position);
    // as_read() returns the slot itself only while the position has no recorded change. A value of
    // 1 set to 2 and then to 3 is therefore still recorded as 1.
    if (&as_read(position) == &slot) changes_.emplace_back(position, std::move(slot));
    slot = std::move(value);
}

const Value& Row::as_read(std::size_t position) const {
    for (const auto& [at, value] : changes_) {
        if (at == position) return value;
    }
    return values_.at(position);
}

void Row::undo_changes() {
    for (auto& [at, value] : changes_) values_[at] = std::move(value);
    changes_.clear();
}

}  // namespace rqau::db
