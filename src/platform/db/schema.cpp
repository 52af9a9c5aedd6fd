/*
 * Parses declared keys and uses declared columns to find, pack and copy the fields of a record.
 * Access to a record goes through Column::field(), which joins the column's address function to a
 * value kind chosen from its type. A key can be added only after the columns that it names,
 * because add() looks each of them up.
 */
#include "platform/db/schema.h"

#include <algorithm>
#include <stdexcept>

#include "platform/values/packed.h"

namespace rqau::db {
namespace {

void append_field(std::string& image, const Column& column, const Value& value) {
    using Kind = PackedField::Kind;
    const auto append = [&](Kind kind, int width) { packed::append(image, kind, width, value); };
    switch (column.type) {
        case Type::text:
            return append(Kind::text, column.width);
        case Type::var_text:
            // The extra byte is part of the field: a declared width of 10 is packed as 11.
            return append(Kind::cstring, column.width + 1);
        case Type::byte:
            return append(Kind::integer, 1);
        case Type::short_int:
            return append(Kind::integer, 2);
        case Type::long_int:
            return append(Kind::integer, 4);
        case Type::real:
            return append(Kind::real, 8);
        case Type::date:
            return append(Kind::date, 4);
        case Type::date_time:
            // One column gives two packed fields here, the date before the time.
            append(Kind::date, 4);
            return append(Kind::time, 4);
        default:
            return;
    }
}

}  // namespace

std::vector<Key::Part> Key::parts() const {
    std::vector<Part> parts;
    // "APELLIDO, -F_INGRESO" gives APELLIDO ascending, then F_INGRESO descending. Blank text gives
    // no parts.
    for (std::string_view rest = columns; !is_blank(rest);) {
        // Without a further comma, find() returns npos; the cap makes the last part run to the end
        // of the text.
        const std::size_t comma = std::min(rest.find(','), rest.size());
        const std::string_view part = trim(rest.substr(0, comma));
        const bool descending = part.starts_with('-');
        // A part holds a view into the text of `columns`, which must outlive it.
        parts.push_back({trim(part.substr(descending ? 1 : 0)), descending});
        rest.remove_prefix(std::min(comma + 1, rest.size()));
    }
    return parts;
}

ValueRef Column::field(void* record) const {
    using Kind = ValueRef::Kind;
    // The three integer widths share one kind, and so does any type not listed here.
    const Kind kind = is_text(type)             ? Kind::text
                      : type == Type::real      ? Kind::real
                      : type == Type::date      ? Kind::date
                      : type == Type::date_time ? Kind::date_time
                                                : Kind::integer;
    return {kind, address(record)};
}

const Column* Schema::find(std::string_view column) const {
    // An exact match wins over an earlier column whose name differs only in case.
    auto found = std::ranges::find(columns_, column, &Column::name);
    if (found == columns_.end()) {
        found = std::ranges::find_if(columns_, [&](auto& c) { return same_text(c.name, column); });
    }
    return found == columns_.end() ? nullptr : &*found;
}

std::string Schema::image(const void* record) const {
    std::string image;
    for (const Column& column : columns_) {
        // field() takes a mutable record, hence the cast; here the field is only read.
        append_field(image, column, column.field(const_cast<void*>(record)).get());
        image.append(column.gap, '\0');
    }
    return image;
}

void Schema::add(const Column& column) {
    columns_.push_back(column);
}

void Schema::add(const Key& key) {
    for (const Key::Part& part : key.parts()) {
        if (find(part.column)) continue;
        throw std::logic_error("A key of " + std::string(name_) + " names " +
                               std::string(part.column) + ", which is not declared before it");
    }
    (key.name.empty() ? indexes_ : keys_).push_back(key);
}

void assign_same_named(const Schema& to_schema, void* to, const Schema& from_schema,
                       const void* from) {
    const std::vector<Column>& sources = from_schema.columns();
    for (const Column& column : to_schema.columns()) {
        // Unlike find(), this match is case-sensitive. A target column without a source keeps its
        // value.
        const auto source = std::ranges::find(sources, column.name, &Column::name);
        if (source == sources.end()) continue;
        column.field(to).set(source->field(const_cast<void*>(from)).get());
    }
}

}  // namespace rqau::db
