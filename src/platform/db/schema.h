// A table as we declare it: columns, keys and indexes. See declare_records.h for the notation.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/values/value.h"

namespace rqau::db {

enum class Type {
    text,      // fixed width, CHAR(n): trailing blanks are padding
    var_text,  // VARCHAR(n): trailing blanks are kept, though no comparison counts them
    byte,
    short_int,
    long_int,
    real,
    date,
    date_time,
    binary,  // only in columns that we do not declare; travels as hexadecimal text
    other,
};

constexpr bool is_text(Type type) {
    return type == Type::text || type == Type::var_text;
}
constexpr bool is_number(Type type) {
    return type >= Type::byte && type <= Type::real;
}
constexpr bool is_date(Type type) {
    return type == Type::date || type == Type::date_time;
}

// An order of a table's rows: column names between commas, "-" before a descending one.
// Declared keys are constants of their record; any other order can be written on the spot:
// `Key{.columns = "APELLIDO, -F_INGRESO"}`.
struct Key {
    std::string_view name;
    std::string_view columns;
    bool unique = false;

    struct Part {
        std::string_view column;
        bool descending = false;
    };
    std::vector<Part> parts() const;
};

struct Column {
    std::string_view name;
    Type type = Type::other;
    int width = 0;                      // characters of a text
    void* (*address)(void*) = nullptr;  // of the field in a record; a text's is its TextBase
    bool serial = false;                // numbered by the database
    bool ours = false;                  // the name is our choice
    bool spanish = false;               // ordered as words, not as codes
    int gap = 0;                        // bytes of the image after it that no column describes

    // This column's field in a record of its table.
    ValueRef field(void* record) const;
};

class Schema {
public:
    explicit Schema(std::string_view name) : name_(name) {}

    std::string_view name() const { return name_; }
    const std::vector<Column>& columns() const { return columns_; }
    const std::vector<Key>& keys() const { return keys_; }
    // Further indexes; they have no name.
    const std::vector<Key>& indexes() const { return indexes_; }
    // The column of that name in any case, or null.
    const Column* find(std::string_view column) const;

    // The audit image of a record: its fields in order, text in Windows-1252 (fixed text padded
    // with blanks, variable text with zero bytes and one byte longer), numbers little-endian,
    // a date as day, month and 16-bit year, a time as hundredths, second, minute and hour.
    std::string image(const void* record) const;

    // For the declaration macros.
    void add(const Column& column);
    void add(const Key& key);
    Column& last() { return columns_.back(); }

private:
    std::string_view name_;
    std::vector<Column> columns_;
    std::vector<Key> keys_;
    std::vector<Key> indexes_;
};

using Schemas = std::vector<const Schema*>;

// Assigns every field of one record to the field of the same name in another.
void assign_same_named(const Schema& to_schema, void* to, const Schema& from_schema,
                       const void* from);

template <class To, class From>
void assign_same_named(To& to, const From& from) {
    assign_same_named(To::schema(), static_cast<typename To::Record*>(&to), From::schema(),
                      static_cast<const typename From::Record*>(&from));
}

}  // namespace rqau::db
