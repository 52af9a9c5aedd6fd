/*
 * Turns variables into fixed-width bytes and back, field by field in the order of the layout. pack
 * sends each variable through packed::append, and unpack cuts the bytes by width and sends each
 * piece through read_field. set reads typed text by the kinds of field and variable, then tries
 * the value through the same two functions and refuses it if it comes back changed. The record
 * refers to variables held elsewhere, so unpack and set are const although they change them.
 */
#include "platform/values/packed.h"

#include <fmt/core.h>

#include <bit>
#include <cmath>
#include <cstdint>

#include "platform/values/encoding.h"
#include "platform/values/failure.h"
#include "platform/values/number.h"

namespace rqau {
namespace {

using Kind = PackedField::Kind;

// Low byte first; bits beyond the width are dropped, so 300 in one byte becomes 44.
void append_bits(std::string& bytes, std::uint64_t bits, int width) {
    for (int i = 0; i < width; ++i, bits >>= 8) bytes += static_cast<char>(bits & 0xFF);
}

std::uint64_t read_bits(std::string_view bytes) {
    std::uint64_t bits = 0;
    for (auto byte = bytes.rbegin(); byte != bytes.rend(); ++byte) {
        bits = bits << 8 | static_cast<unsigned char>(*byte);
    }
    return bits;
}

// resize both fills a short text and holds a long one to the width. A cstring passes a room one
// less than its width, which keeps a place for the ending NUL.
void append_text(std::string& bytes, std::string_view text, int room, int width, char fill) {
    const std::size_t end = bytes.size() + width;
    bytes += to_windows_1252(cut(text, room));
    bytes.resize(end, fill);
}

// 2024-03-15 gives 07E8030F, which append_bits writes as 0F 03 E8 07.
std::uint64_t date_bits(Date date) {
    const auto [year, month, day] = date.calendar_day();
    return year << 16 | month << 8 | day;
}

// A time counts hundredths of a second from 1 at midnight, hence the 1 taken off. 10:30 is
// 3780001: elapsed is 3780000, which gives hour 10 and minute 30, or 0A1E0000.
std::uint64_t time_bits(const Value& value) {
    const int time = value.is_date() ? value.date_time().time : to_long(value.number());
    const int elapsed = time > 0 ? time - 1 : 0;
    return elapsed / 360'000 << 24 | elapsed / 6000 % 60 << 16 | elapsed / 100 % 60 << 8 |
           elapsed % 100;
}

Value read_binary(Kind kind, std::string_view bytes) {
    const std::uint64_t bits = read_bits(bytes);
    const auto byte = [&](int index) { return static_cast<int>(bits >> 8 * index & 0xFF); };
    if (kind == Kind::real) {
        const auto real = std::bit_cast<double>(bits);
        return std::isfinite(real) ? real : 0;
    }
    if (kind == Kind::date) {
        return Date::strict(byte(3) << 8 | byte(2), byte(1), byte(0)).value_or(Date());
    }
    if (kind == Kind::time) return bits ? time_of_day(byte(3), byte(2), byte(1), byte(0)) : 0;
    // One byte is unsigned and wider integers are signed: FF reads as 255, FF FF as -1.
    if (bytes.size() == 1) return byte(0);
    return bytes.size() == 2 ? static_cast<std::int16_t>(bits) : static_cast<std::int32_t>(bits);
}

Value read_field(const PackedField& field, std::string_view bytes) {
    // Without a NUL, find gives npos and the whole field is taken.
    const std::string_view text = bytes.substr(0, bytes.find('\0'));
    if (field.kind == Kind::text) return from_windows_1252(clip(text));
    if (field.kind == Kind::cstring) return from_windows_1252(text);
    if (field.kind == Kind::digits) return to_number(text);
    // A record that came as text is filled with blanks. In one byte, though, a blank is a fair 32.
    const bool filling = field.width > 1 && is_blank(bytes);
    // Four blanks would otherwise read as the integer 538976288, and a field cut short would lack
    // its high bytes.
    if (filling || std::ssize(bytes) < field.width) return {};
    return read_binary(field.kind, bytes);
}

[[noreturn]] void refuse(const PackedField& field, std::string_view text, std::string_view why) {
    throw Failure(fmt::format("El valor \"{}\" de {} {}", excerpt(text), field.name, why));
}

Value written_date(const PackedField& field, std::string_view text) {
    const Date date = Value(text).date();
    // A blank or "0" clears the date; any other text that gives no valid date is refused.
    if (!date.valid() && !is_blank(text) && trim(text) != "0") {
        refuse(field, text, "no es una fecha (aaaa-mm-dd)");
    }
    return date;
}

Value written_number(const PackedField& field, std::string_view text) {
    const auto number = is_blank(text) ? 0 : parse_number(text);
    if (!number) refuse(field, text, "no es un número");
    const bool whole =
        field.kind == Kind::integer || field.variable.kind() == ValueRef::Kind::integer;
    // to_long drops decimals and holds the value within int, so 2.5 becomes 2 and 3000000000
    // becomes 2147483647: both differ from what was typed and are refused.
    if (whole && *number != to_long(*number)) refuse(field, text, "no es un entero admisible");
    return *number;
}

Value written_value(const PackedField& field, std::string_view text) {
    const ValueRef variable = field.variable;
    // Dates go first, because a date variable may be packed as digits or as an integer. Text is
    // taken as it stands only when variable and field both hold text; a text variable in a numeric
    // field must still hold a number.
    if (field.kind == Kind::date || variable.kind() == ValueRef::Kind::date) {
        return written_date(field, text);
    }
    if (variable.is_text() && (field.kind == Kind::text || field.kind == Kind::cstring))
        return text;
    return written_number(field, text);
}

// What fits is what comes back the same from its bytes.
bool fits(const PackedField& field, const Value& value) {
    // The variable may be narrower than its field; a width of 0 sets no limit.
    if (field.variable.width() > 0 && length(clip(value.text())) > field.variable.width()) {
        return false;
    }
    // Measured before append, which would throw its own Failure for a number that is too long;
    // this way set refuses it with the text and the field's name.
    if (field.kind == Kind::digits) return length(plain(value.number())) <= field.width;
    std::string bytes;
    packed::append(bytes, field.kind, field.width, value);
    // Shows up whatever the bytes cannot hold, such as a character that became '?' or an integer
    // that lost its high bytes.
    const Value back = read_field(field, bytes);
    return value.is_text() ? back == value : back.number() == value.number();
}

}  // namespace

namespace packed {

PackedField text(std::string name, TextBase& variable) {
    return text(std::move(name), variable, variable.width());
}

PackedField text(std::string name, ValueRef variable, int width) {
    return {std::move(name), Kind::text, width, variable};
}

PackedField cstring(std::string name, ValueRef variable, int width) {
    return {std::move(name), Kind::cstring, width, variable};
}

PackedField digits(std::string name, ValueRef variable, int width) {
    return {std::move(name), Kind::digits, width, variable};
}

PackedField byte(std::string name, ValueRef variable) {
    return {std::move(name), Kind::integer, 1, variable};
}

PackedField int16(std::string name, ValueRef variable) {
    return {std::move(name), Kind::integer, 2, variable};
}

PackedField int32(std::string name, ValueRef variable) {
    return {std::move(name), Kind::integer, 4, variable};
}

PackedField real(std::string name, ValueRef variable) {
    return {std::move(name), Kind::real, 8, variable};
}

PackedField date(std::string name, ValueRef variable) {
    return {std::move(name), Kind::date, 4, variable};
}

// The kind stays text and the variable unset, which is why find passes over it.
PackedField filler(int width) {
    return {.width = width};
}

void append(std::string& bytes, Kind kind, int width, const Value& value) {
    switch (kind) {
        case Kind::text:
            return append_text(bytes, value.text(), width, width, ' ');
        case Kind::cstring:
            return append_text(bytes, value.text(), width - 1, width, '\0');
        case Kind::digits: {
            const std::string number = plain(value.number());
            // Checked before anything is written, since a number cut short would be another
            // number: 12345 in three places would read as 123.
            if (length(number) > width) {
                throw Failure(fmt::format("El número {} no cabe en {} posiciones", number, width));
            }
            return append_text(bytes, number, width, width, ' ');
        }
        case Kind::integer:
            return append_bits(bytes, value.integer(), width);
        case Kind::real:
            return append_bits(bytes, std::bit_cast<std::uint64_t>(value.number()), width);
        case Kind::date:
            return append_bits(bytes, date_bits(value.date()), width);
        case Kind::time:
            return append_bits(bytes, time_bits(value), width);
    }
}

}  // namespace packed

int PackedRecord::size() const {
    int size = 0;
    for (const PackedField& field : fields_) size += field.width;
    return size;
}

const PackedField* PackedRecord::find(std::string_view name) const {
    for (const PackedField& field : fields_) {
        const std::string_view full = field.name;
        // Without a colon, npos + 1 wraps to 0 and the bare name is the full one. The first field
        // that matches wins.
        const std::string_view bare = full.substr(full.find(':') + 1);
        if (field.variable && (same_text(full, name) || same_text(bare, name))) return &field;
    }
    return nullptr;
}

std::string PackedRecord::pack() const {
    std::string bytes;
    bytes.reserve(size());
    for (const PackedField& field : fields_) {
        packed::append(bytes, field.kind, field.width, field.variable.get());
    }
    return bytes;
}

void PackedRecord::unpack(std::string_view bytes) const {
    for (const PackedField& field : fields_) {
        const std::string_view own = bytes.substr(0, field.width);
        field.variable.set(read_field(field, own));
        // Moves on by what was taken, not by the field's width, which may go past the end. Once
        // the bytes run out, the remaining fields are still set, from an empty view.
        bytes.remove_prefix(own.size());
    }
}

void PackedRecord::set(std::string_view name, std::string_view text) const {
    const PackedField* field = find(name);
    if (field == nullptr) throw Failure(fmt::format("No existe el campo {}", excerpt(name)));
    const Value value = written_value(*field, text);
    // Nothing is stored until this passes, so a refused value leaves the variable as it was.
    if (!fits(*field, value)) refuse(*field, text, "no cabe en el campo");
    field->variable.set(value);
}

}  // namespace rqau
