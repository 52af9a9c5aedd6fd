/*
 * Keeps a program's record buffer in step with one row of a live table. Reading fills the buffer
 * and keeps the row as it came; writing compares the buffer with that row and sets only what
 * differs or was touched. The kept row is what put() and remove() work on, so they need an earlier
 * read or insert. Before the table is used, live() checks that connection and description still
 * hold, and it drops a kept row that came from another database.
 */
#include "platform/db/table.h"

#include <stdexcept>

#include "platform/db/names.h"
#include "platform/db/session.h"

namespace rqau::db {
namespace {

// Whether the field still holds what reading `stored` gave it.
bool unchanged(const Column& column, void* record, const Value& stored) {
    const void* field = column.address(record);
    switch (column.type) {
        case Type::text:
        case Type::var_text: {
            const std::string_view held = static_cast<const TextBase*>(field)->view();
            if (stored.is_text() && held == stored.view()) return true;
            // The live column may be wider than we declare it, or of another type.
            const std::string text = stored.text();
            // The stored text goes through the same cut as when it was read. With a declared width
            // of 10 and 15 characters stored, the field holds the first 10; compared with all 15
            // it would seem changed, and a put would lose the last five.
            const std::string_view read = cut(text, column.width);
            return held == (column.type == Type::text ? clip(read) : read);
        }
        case Type::real:
            return *static_cast<const double*>(field) == stored.number();
        case Type::date:
            return *static_cast<const Date*>(field) == stored.date();
        case Type::date_time:
            return *static_cast<const DateTime*>(field) == stored.date_time();
        default: {
            int read = 0;
            // Converts as reading does, so a stored value that does not fit an int exactly is not
            // taken for a change.
            ValueRef(read).set(stored);
            return *static_cast<const int*>(field) == read;
        }
    }
}

Value to_store(const Column& column, void* record) {
    Value value = column.field(record).get();
    // A blank date is stored as NULL.
    return value.is_date() && value.blank() ? Value() : std::move(value);
}

const Column& declared_column(const Schema& schema, std::string_view name) {
    if (const Column* column = schema.find(name)) return *column;
    const std::string table(schema.name());
    throw Error(Cause::structure, "La tabla " + table + " no declara la columna " + folded(name),
                table);
}

}  // namespace

// Schema and record are not copied and must outlive this object. Without a connection of its own
// the table asks the session for one at each use, so one of the two must be given.
TableBase::TableBase(const Schema& schema, void* record, Session* session, Connection* connection)
    : schema_(schema), record_(record), session_(session), connection_(connection) {}

TableBase::~TableBase() = default;

ValueRef TableBase::field(std::string_view column) {
    return declared_column(schema_, column).field(record_);
}

void TableBase::set_owner(std::string_view owner) {
    if (!session_) throw std::logic_error("A table made on one connection cannot change its owner");
    // A blank owner goes back to the session's own connection. The walk and the row belong to the
    // old one and are dropped, but the fields keep their values.
    connection_ = is_blank(owner) ? nullptr : &session_->connection(owner);
    walk_.reset();
    forget_row();
}

Connection& TableBase::connection() {
    return connection_ ? *connection_ : session_->connection();
}

const AnyTable& TableBase::live() {
    Connection& current = connection();
    if (live_ && &live_->connection() != &current) {
        live_.reset();
        forget_row();  // it belongs to the other database
    }
    // The catalog may have described the table anew since. The declared schema is then checked
    // again before the table is used.
    if (!live_ || live_->info_ != current.catalog().find(live_->name())) {
        current.catalog().require(schema_);
        live_.emplace(current, name());
    }
    return *live_;
}

void TableBase::clear() {
    for (const Column& column : schema_.columns()) column.field(record_).clear();
    forget_row();
}

void TableBase::forget_row() {
    read_ = {};
    touched_.clear();
}

bool TableBase::fetch_by(const Key& key, Values values) {
    if (values.empty()) {
        // Without values the key is taken from the buffer, so a caller can fill in the key fields
        // and fetch.
        for (const Key::Part& part : key.parts()) values.push_back(field(part.column).get());
    }
    return fetch_first({.order = key, .prefix = std::move(values)});
}

bool TableBase::fetch_first(Range range) {
    range.limit = 1;
    Result rows = live().read(range);
    if (read_from(rows)) return true;
    // A miss blanks the whole buffer, key fields included, so that nothing of an earlier row is
    // taken for this one.
    clear();
    return false;
}

bool TableBase::next() {
    return walk_ && read_from(*walk_);
}

std::shared_ptr<Result> TableBase::begin_walk(Result rows) {
    return walk_ = std::make_shared<Result>(std::move(rows));
}

bool TableBase::read_from(Result& rows) {
    if (!rows.next(read_)) return false;
    fill_buffer();
    return true;
}

void TableBase::load(Row row) {
    // Must come first: on a changed connection live() forgets the row, which would otherwise be
    // the one just loaded.
    live();
    read_ = std::move(row);
    fill_buffer();
}

void TableBase::fill_buffer() {
    static const Value absent{};
    map_columns();
    touched_.clear();
    auto at = positions_.begin();
    for (const Column& column : schema_.columns()) {
        // A declared column that the row lacks is blanked and does not keep the value of the row
        // before.
        column.field(record_).set(*at < 0 ? absent : read_[*at]);
        ++at;
    }
}

void TableBase::map_columns() const {
    if (!positions_.empty() && mapped_names_ == read_.names()) return;
    // Rows of one result share one list of names, which the test above settles by pointer. A new
    // result with equal names keeps the positions too, and only its pointer is noted.
    const bool same = mapped_names_ && read_.names() && *mapped_names_ == *read_.names();
    mapped_names_ = read_.names();
    if (same) return;
    positions_.clear();
    for (const Column& column : schema_.columns()) {
        const auto at = read_.position(column.name);
        // With A, B and C declared and a row of C and A, the positions are 1, -1 and 0.
        positions_.push_back(at ? static_cast<int>(*at) : -1);
    }
}

// Sets in `row`, which has the columns of the row that was read, what the buffer has changed.
void TableBase::write_changes(Row& row) const {
    map_columns();
    auto position = positions_.begin();
    for (const Column& column : schema_.columns()) {
        const int at = *position++;
        // The database gives this number, so a change to it in the buffer is not written.
        if (column.serial) continue;
        const bool touched = std::ranges::count(touched_, &column) > 0;
        if (at >= 0) {
            if (touched || !unchanged(column, record_, row[at])) {
                row.set_at(at, to_store(column, record_));
            }
        } else if (touched || !unchanged(column, record_, {})) {
            // The row was read without this column, so its stored value is unknown. It is written
            // only if touched or if the field is not blank.
            row.set(column.name, to_store(column, record_));
        }
    }
}

Row TableBase::buffer_row() const {
    if (!declared_names_) {
        std::vector<std::string> names;
        for (const Column& column : schema_.columns()) names.push_back(folded(column.name));
        declared_names_ = std::make_shared<const std::vector<std::string>>(std::move(names));
    }
    Values values;
    values.reserve(declared_names_->size());
    for (const Column& column : schema_.columns()) values.push_back(to_store(column, record_));
    return {declared_names_, std::move(values)};
}

Row TableBase::row() const {
    // Without a row that was read there are only the declared columns; with one, its undeclared
    // columns come along as well. That is how add_copy() differs from add().
    if (read_.empty()) return buffer_row();
    Row row = read_;
    write_changes(row);
    return row;
}

void TableBase::insert(Row row) {
    const AnyTable& table = live();
    const ColumnInfo* numbered = table.info().numbered();
    const auto serial = std::ranges::find(schema_.columns(), true, &Column::serial);
    // Checked before anything is written: the column declared as serial must be the very one that
    // the database numbers.
    if (serial != schema_.columns().end() && (!numbered || numbered->name != serial->name)) {
        throw Error(Cause::structure,
                    "La base de datos no numera la columna " + std::string(serial->name),
                    table.name());
    }
    const std::int64_t number = table.insert(row);
    if (numbered) {
        row.set(numbered->name, number);
        if (const Column* column = schema_.find(numbered->name)) column->field(record_).set(number);
    } else if (!table.info().row_id.empty()) {
        row.set(table.info().row_id, number);
    }
    // The new row now counts as read, so put() or remove() can follow without a fetch. If the
    // insertion throws, the row read before is still in place.
    read_ = std::move(row);
    read_.accept_changes();
    touched_.clear();
}

void TableBase::add() {
    insert(buffer_row());
}

bool TableBase::try_add() {
    return unless_duplicate([&] { add(); });
}

void TableBase::add_copy() {
    insert(row());
}

void TableBase::require_row() const {
    if (read_.empty())
        throw Error(Cause::row_gone, "No hay un registro leído", std::string(name()));
}

void TableBase::put() {
    const AnyTable& table = live();
    require_row();
    write_changes(read_);
    try {
        table.put(read_);
    } catch (const Error&) {
        // Takes the kept row back to what was read, while the buffer and the touched columns stay,
        // so the caller can correct a field and put again.
        read_.undo_changes();
        throw;
    }
    touched_.clear();
}

bool TableBase::try_put() {
    return unless_duplicate([&] { put(); });
}

void TableBase::touch(std::string_view column) {
    // Makes the next put() write the column even when its value is the one that was read.
    touched_.push_back(&declared_column(schema_, column));
}

bool TableBase::changed() const {
    return !row().changes().empty();
}

bool TableBase::remove() {
    // As in put(), live() goes before the check, since it may forget a row that belongs to another
    // database.
    const AnyTable& table = live();
    require_row();
    return table.remove(read_);
}

}  // namespace rqau::db
