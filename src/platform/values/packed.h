// Records of fixed layout: parameter records, audit images and fixed-width lines. The fields follow
// one another without gaps; text is Windows-1252 and binary numbers are little-endian.
//
//     PackedRecord record{packed::text("IN:TIPO", in.TIPO), packed::digits("IN:F_D", in.F_D, 8),
//                         packed::real("IN:VALOR", in.VALOR)};
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/values/value.h"

namespace rqau {

struct PackedField {
    enum class Kind {
        text,     // filled with blanks
        cstring,  // ended and filled with NULs; the width counts the ending one
        digits,   // a number, or a date's day number, in plain form and filled with blanks
        integer,  // of 1 byte (unsigned), 2 or 4; a date as its day number
        real,     // a double
        date,     // day, month, and the year in 16 bits
        time,     // hundredths, second, minute, hour
    };

    std::string name;
    Kind kind = Kind::text;
    int width = 0;      // in bytes
    ValueRef variable;  // none for a filler, which packs as blank or 0
};

namespace packed {
// As wide as the variable.
PackedField text(std::string name, TextBase& variable);
PackedField text(std::string name, ValueRef variable, int width);
PackedField cstring(std::string name, ValueRef variable, int width);
PackedField digits(std::string name, ValueRef variable, int width);
PackedField byte(std::string name, ValueRef variable);
PackedField int16(std::string name, ValueRef variable);
PackedField int32(std::string name, ValueRef variable);
PackedField real(std::string name, ValueRef variable);
PackedField date(std::string name, ValueRef variable);
PackedField filler(int width);

// Appends one value as a field of that kind and width. Text is cut and a binary integer keeps its
// low bytes; digits that do not fit throw Failure.
void append(std::string& bytes, PackedField::Kind kind, int width, const Value& value);
}  // namespace packed

// The variables must outlive the record.
class PackedRecord {
public:
    PackedRecord() = default;
    PackedRecord(std::initializer_list<PackedField> fields) : fields_(fields) {}
    explicit PackedRecord(std::vector<PackedField> fields) : fields_(std::move(fields)) {}

    const std::vector<PackedField>& fields() const { return fields_; }
    // In bytes.
    int size() const;
    // By name in any case, with or without its prefix ("IN:F_D" or "F_D"); null when there is none.
    const PackedField* find(std::string_view name) const;

    // The variables as bytes, which may hold NULs. Fails as packed::append does.
    std::string pack() const;
    // Sets every variable. Bytes beyond the layout are ignored. Where the bytes end early, text is
    // taken as far as it goes and other fields are 0, as is a binary field of nothing but blanks.
    void unpack(std::string_view bytes) const;
    // Sets one variable from text as a person writes it: a plain number, or a date as yyyy-mm-dd or
    // as its day number. Throws Failure, saying why, for an unknown name or a value that is
    // malformed or does not fit.
    void set(std::string_view name, std::string_view text) const;

private:
    std::vector<PackedField> fields_;
};

}  // namespace rqau
