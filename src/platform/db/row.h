// A row by column name or position, as the database gave it: NULLs and unknown columns included.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/values/value.h"

namespace rqau::db {

using Values = std::vector<Value>;
// Column names in upper case, shared by the rows of a result.
using Names = std::shared_ptr<const std::vector<std::string>>;

// A plain value: it can be kept in a queue, outlive its connection and go to another thread.
// Names match in any case; of a repeated name, the first counts.
class Row {
public:
    Row() = default;
    Row(Names names, Values values) : names_(std::move(names)), values_(std::move(values)) {}

    bool empty() const { return values_.empty(); }
    std::size_t size() const { return values_.size(); }
    const Names& names() const { return names_; }
    const Values& values() const { return values_; }
    std::optional<std::size_t> position(std::string_view column) const;
    bool has(std::string_view column) const { return position(column).has_value(); }

    const Value& operator[](std::size_t position) const { return values_.at(position); }
    // Throws an Error (structure) if the row has no such column.
    const Value& operator[](std::string_view column) const;

    // Marks the column as changed, whatever it held. A column that the row lacks is appended.
    Row& set(std::string_view column, Value value);
    void set_at(std::size_t position, Value value);

    // The changed positions, each with the value that it had when read.
    const std::vector<std::pair<std::size_t, Value>>& changes() const { return changes_; }
    const Value& as_read(std::size_t position) const;
    void accept_changes() { changes_.clear(); }
    void undo_changes();

private:
    friend class Result;

    Names names_;
    Values values_;
    std::vector<std::pair<std::size_t, Value>> changes_;
};

}  // namespace rqau::db
