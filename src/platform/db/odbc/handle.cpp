#include "platform/db/odbc/handle.h"

#include <fmt/core.h>

#include <algorithm>
#include <string_view>

#include "platform/values/text.h"

namespace rqau::db::odbc {
namespace {

// By the beginning of the SQLSTATE: ODBC's own, and those that PostgreSQL's driver hands on.
constexpr std::pair<std::string_view, Cause> kStates[] = {
    {"23505", Cause::duplicate_key}, {"28", Cause::denied},        {"42501", Cause::denied},
    {"08", Cause::unreachable},      {"57P0", Cause::unreachable}, {"HYT", Cause::unreachable},
    {"55P03", Cause::locked},        {"40P01", Cause::locked},     {"40001", Cause::locked},
    {"42P01", Cause::structure},     {"42703", Cause::structure},  {"42S02", Cause::structure},
    {"42S22", Cause::structure},     {"25006", Cause::read_only},  {"53100", Cause::full},
    {"XX00", Cause::damaged},        {"IM002", Cause::missing}};

// By SQL Server's error number, where its SQLSTATE says too little.
constexpr std::pair<int, Cause> kNumbers[] = {
    {2601, Cause::duplicate_key}, {2627, Cause::duplicate_key}, {1222, Cause::locked},
    {229, Cause::denied},         {4060, Cause::missing},       {3906, Cause::read_only},
    {1105, Cause::full},          {9002, Cause::full},          {824, Cause::damaged}};

Cause cause_of(std::string_view state, int number, std::string_view message) {
    // PostgreSQL's driver has one state for every failure to connect.
    if (state == "08001" && contains(message, "password")) return Cause::denied;
    if (state == "08001" && contains(message, "does not exist")) return Cause::missing;
    for (const auto& [known, cause] : kNumbers) {
        if (number == known) return cause;
    }
    for (const auto& [start, cause] : kStates) {
        if (state.starts_with(start) && state != "XX000") return cause;
    }
    return Cause::refused;
}

}  // namespace

Handle::Handle(SQLSMALLINT type, const Handle* parent) : type_(type) {
    const SQLRETURN code = SQLAllocHandle(type, parent ? parent->handle_ : nullptr, &handle_);
    if (parent) parent->check(code);
    if (!handle_) throw Error(Cause::unreachable, "No se pudo iniciar ODBC");
}

bool Handle::check(SQLRETURN code) const {
    if (code != SQL_NO_DATA && !SQL_SUCCEEDED(code)) throw error();
    return code != SQL_NO_DATA;
}

bool Handle::check_statements(SQLRETURN code) const {
    // Classes 00 and 01 are no errors, and only SQL Server numbers its own from 100 up.
    SQLCHAR state[6];
    SQLINTEGER number = 0;
    for (SQLSMALLINT record = 1;
         code == SQL_SUCCESS_WITH_INFO &&
         SQL_SUCCEEDED(SQLGetDiagRec(type_, handle_, record, state, &number, nullptr, 0, nullptr));
         ++record) {
        if (number >= 100 && (state[0] != '0' || state[1] > '1')) throw error();
    }
    return check(code);
}

Error Handle::error() const {
    Cause cause = Cause::refused;
    std::vector<std::string> messages;
    SQLCHAR state[6];
    SQLCHAR text[1024];
    SQLINTEGER number = 0;
    SQLSMALLINT size = 0;
    for (SQLSMALLINT record = 1; SQL_SUCCEEDED(
             SQLGetDiagRec(type_, handle_, record, state, &number, text, sizeof text, &size));
         ++record) {
        const std::string_view code = reinterpret_cast<const char*>(state);
        std::string message = reinterpret_cast<const char*>(text);
        std::ranges::replace_if(
            message, [](char c) { return c == '\n' || c == '\t'; }, ' ');
        if (cause == Cause::refused) cause = cause_of(code, number, message);
        messages.push_back(fmt::format("[{}] {}", code, trim(message)));
    }
    return {cause, join(messages, " ")};
}

}  // namespace rqau::db::odbc
