#include "plain_sqlite.h"

#include <fmt/core.h>

#include <stdexcept>

namespace rqau::bench {
namespace {

[[noreturn]] void fail(sqlite3* file, std::string_view doing) {
    throw std::runtime_error(fmt::format("{}: {}", doing, sqlite3_errmsg(file)));
}

// A number by its bytes, since SQLite's text of it has only 15 digits.
void append(std::string& bytes, sqlite3_value* value) {
    const int type = sqlite3_value_type(value);
    bytes += static_cast<char>(type);
    if (type == SQLITE_TEXT) {
        bytes += reinterpret_cast<const char*>(sqlite3_value_text(value));
    } else {
        const double number = sqlite3_value_double(value);
        bytes.append(reinterpret_cast<const char*>(&number), sizeof number);
    }
}

}  // namespace

File::File(const std::string& path) {
    sqlite3* opened = nullptr;
    const int code = sqlite3_open_v2(path.c_str(), &opened,
                                     SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    handle_.reset(opened);
    if (code != SQLITE_OK) fail(opened, path);
    Prepared(*this, "PRAGMA synchronous = NORMAL").run();
    Prepared(*this, "PRAGMA cache_size = -16000").run();
}

void File::sync() {
    sqlite3_file* log = nullptr;
    sqlite3_file_control(handle(), "main", SQLITE_FCNTL_JOURNAL_POINTER, &log);
    if (log->pMethods->xSync(log, SQLITE_SYNC_FULL) != SQLITE_OK) fail(handle(), "sync");
}

Prepared::Prepared(File& file, const std::string& sql) {
    sqlite3_stmt* prepared = nullptr;
    if (sqlite3_prepare_v2(file.handle(), sql.c_str(), -1, &prepared, nullptr) != SQLITE_OK) {
        fail(file.handle(), sql);
    }
    statement_.reset(prepared);
    row_.resize(columns());
}

bool Prepared::next() {
    const int code = sqlite3_step(statement());
    if (code == SQLITE_DONE) return false;
    if (code != SQLITE_ROW) fail(sqlite3_db_handle(statement()), sqlite3_sql(statement()));
    for (int column = 0; sqlite3_value * &value : row_) {
        value = sqlite3_column_value(statement(), column++);
    }
    return true;
}

int Prepared::position(std::string_view column) const {
    for (int at = 0; at < columns(); ++at) {
        if (name(at) == column) return at;
    }
    return -1;
}

std::string Prepared::text(int column) const {
    const unsigned char* text = sqlite3_value_text(row_[column]);
    return text ? reinterpret_cast<const char*>(text) : "";
}

void Prepared::bind(int position, std::string_view text) {
    sqlite3_bind_text(statement(), position, text.empty() ? "" : text.data(),
                      static_cast<int>(text.size()), SQLITE_STATIC);
}

void Prepared::bind(int position, double number) {
    sqlite3_bind_double(statement(), position, number);
}

void Prepared::bind(int position, sqlite3_int64 number) {
    sqlite3_bind_int64(statement(), position, number);
}

void Prepared::bind(int position, const sqlite3_value* value) {
    sqlite3_bind_value(statement(), position, value);
}

std::vector<std::string> fingerprints(const std::string& path) {
    File file(path);
    std::vector<std::string> lines;
    Prepared tables(file, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
    while (tables.next()) {
        std::size_t sum = 0;
        std::string bytes;
        for (Prepared rows(file, "SELECT * FROM \"" + tables.text(0) + '"'); rows.next();) {
            bytes.clear();
            for (int column = 0; column < rows.columns(); ++column) append(bytes, rows[column]);
            sum += std::hash<std::string>()(bytes);
        }
        lines.push_back(fmt::format("{} {:x}", tables.text(0), sum));
    }
    return lines;
}

}  // namespace rqau::bench
