/*
 * Tells file paths from ODBC connection texts, edits and masks those texts, and creates a database
 * for either. is_server() and with_attribute() share for_each_attribute(), which cuts the text by
 * the brace rules of end_of_value(); mask_password() uses those rules alone, since it also takes
 * messages that are not connection texts. create_database() sends a path through create_file() and
 * a server straight to create_tables().
 */
#include "platform/db/owner.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "platform/db/channel.h"
#include "platform/db/connection.h"
#include "platform/db/names.h"
#include "platform/os/company_files.h"
#include "platform/os/file.h"
#include "platform/os/file_system.h"

namespace rqau::db {
namespace {

constexpr auto npos = std::string_view::npos;

// Where the attribute value that starts at `at` ends. Within braces, "}}" is a brace.
std::size_t end_of_value(std::string_view text, std::size_t at) {
    // The min keeps substr() in range when only blanks follow.
    at = std::min(text.find_first_not_of(' ', at), text.size());
    // In "{a;b}}c};" the first semicolon and the doubled brace are passed over, and the value ends
    // at the last semicolon. An unclosed brace takes the rest of the text.
    if (text.substr(at).starts_with('{')) {
        while ((at = text.find('}', at)) != npos && text.substr(at).starts_with("}}")) at += 2;
    }
    return std::min(text.find(';', at), text.size());
}

// Calls visit(folded name, whole attribute) for each attribute of a connection text.
template <class Visit>
void for_each_attribute(std::string_view text, Visit visit) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t sign = text.find_first_of("=;", at);
        if (sign == npos) return;
        const std::size_t end = text[sign] == '=' ? end_of_value(text, sign + 1) : sign;
        // A stretch without = is skipped; one with an empty value is visited.
        if (end > sign) visit(folded(left(text.substr(at, sign - at))), text.substr(at, end - at));
        at = end + 1;
    }
}

// word must be in upper case, as only the characters of text are converted.
bool ends_in(std::string_view text, std::string_view word) {
    return text.size() >= word.size() &&
           std::ranges::equal(text.substr(text.size() - word.size()), word,
                              [](unsigned char a, char b) { return std::toupper(a) == b; });
}

void create_tables(Connection& connection, const Schemas& tables) {
    Channel& channel = connection.channel();
    UnitOfWork work(connection);
    for (const Schema* table : tables) {
        for (const std::string& sql : channel.dialect().definition(*table)) connection.execute(sql);
    }
    work.commit_durably();
}

void create_file(const std::string& path, const Schemas& tables) {
    try {
        os::refuse_network_file_system(path);
        const os::OwnFileWriting made(path);
        os::FileWriter(path, os::FileWriter::Mode::create_new).sync();
    } catch (const os::Error& error) {
        throw Error(Cause::refused, error.what());
    }
    try {
        Connection connection(path);
        // SQLite cannot change to WAL inside a transaction, so this comes before create_tables().
        connection.execute("PRAGMA journal_mode = WAL");
        create_tables(connection, tables);
    } catch (...) {
        // Reached only for a file made above, so one that existed before is not deleted. Unwinding
        // has destroyed the connection by then.
        std::remove(path.c_str());
        throw;
    }
}

}  // namespace

bool is_server(std::string_view owner) {
    bool found = false;
    for_each_attribute(owner, [&](const std::string& name, std::string_view) {
        found |= name == "DSN" || name == "FILEDSN" || name == "DRIVER";
    });
    return found;
}

std::string mask_password(std::string_view text) {
    std::string masked;
    // name reaches back to the previous =, so in "UID=ana;PWD=x" the second one is "ana;PWD";
    // hence the test of its ending alone.
    for (std::size_t sign; (sign = text.find('=')) != npos;) {
        const std::string_view name = clip(text.substr(0, sign));
        const bool secret = ends_in(name, "PWD") || ends_in(name, "PASSWORD");
        masked.append(text.substr(0, sign + 1)).append(secret ? "****" : "");
        text.remove_prefix(secret ? end_of_value(text, sign + 1) : sign + 1);
    }
    return masked.append(text);
}

std::string with_attribute(std::string_view owner, std::string_view name, std::string_view value) {
    std::string text;
    for_each_attribute(owner, [&](const std::string& other, std::string_view attribute) {
        // Earlier settings of the name are dropped, so the one added at the end is the only one.
        if (other != folded(name)) text.append(attribute).append(";");
    });
    const bool plain = value.find_first_of(";{}=+% ") == npos;
    return text.append(name).append("=").append(plain ? value : delimited(value, '{', '}'));
}

void create_database(const std::string& owner, const Schemas& tables) {
    if (!is_server(owner)) return create_file(owner, tables);
    Connection connection(owner);
    create_tables(connection, tables);
}

}  // namespace rqau::db
