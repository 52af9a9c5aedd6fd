/*
 * Sends one SQL text through an ODBC statement handle and gathers what comes back into an Outcome.
 * run() guards execute(), which binds the parameters and then walks through the driver's results,
 * having describe_columns() settle their types before read_rows() copies them into a Spool. The
 * preparation and the column description outlive a run, so a repeated statement can skip both
 * steps; a failure drops the preparation.
 */
#include "platform/db/odbc/odbc_statement.h"

#include <cfloat>

#include "platform/db/names.h"
#include "platform/db/spool.h"

namespace rqau::db::odbc {
namespace {

// Exact decimals become doubles too, and a type not listed is read as characters.
Type type_of(SQLSMALLINT sql_type) {
    switch (sql_type) {
        case SQL_CHAR:
        case SQL_WCHAR:
            return Type::text;
        case SQL_BIT:
        case SQL_TINYINT:
        case SQL_SMALLINT:
        case SQL_INTEGER:
        case SQL_BIGINT:
            return Type::long_int;
        case SQL_REAL:
        case SQL_FLOAT:
        case SQL_DOUBLE:
        case SQL_NUMERIC:
        case SQL_DECIMAL:
            return Type::real;
        case SQL_TYPE_DATE:
            return Type::date;
        case SQL_TYPE_TIMESTAMP:
            return Type::date_time;
        default:
            return Type::var_text;
    }
}

// In one of the two forms that a server reads alike in every language.
std::string date_text(DateTime moment) {
    if (moment.time <= time_of_day(0, 0)) return moment.date.digits();
    return replace_all(moment.iso(), " ", "T");
}

}  // namespace

OdbcStatement::OdbcStatement(const Handle& connection, std::string sql,
                             std::vector<Type> result_types)
    : connection_(connection),
      handle_(SQL_HANDLE_STMT, &connection),
      sql_(std::move(sql)),
      known_types_(std::move(result_types)) {}

Outcome OdbcStatement::run(const Values& parameters) {
    try {
        return execute(parameters);
    } catch (const Error& error) {
        SQLFreeStmt(handle_, SQL_CLOSE);
        prepared_ = false;
        // Stays false if the driver cannot answer, and then the first error is thrown on as it
        // came.
        SQLUINTEGER dead = SQL_CD_FALSE;
        SQLGetConnectAttr(connection_, SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr);
        if (dead == SQL_CD_TRUE) throw Error(Cause::unreachable, error.driver_text());
        throw;
    }
}

Outcome OdbcStatement::execute(const Values& parameters) {
    // The driver keeps the addresses of these buffers until SQLExecute, so the vector has its full
    // size before the first bind and lives to the end of the run.
    std::vector<Parameter> bound(parameters.size());
    if (parameters.empty()) {
        handle_.check_statements(SQLExecDirect(handle_, characters(sql_), SQL_NTS));
    } else {
        if (!prepared_) handle_.check(SQLPrepare(handle_, characters(sql_), SQL_NTS));
        prepared_ = true;
        for (std::size_t i = 0; i < bound.size(); ++i) bind(i + 1, parameters[i], bound[i]);
        handle_.check_statements(SQLExecute(handle_));
    }

    // A trigger's results come before the statement's own, and an error may come after any.
    Outcome outcome;
    int results = 0;
    do {
        SQLSMALLINT columns = 0;
        SQLLEN affected = 0;
        handle_.check(SQLNumResultCols(handle_, &columns));
        handle_.check(SQLRowCount(handle_, &affected));
        // The driver gives -1 where it has no count, which leaves an earlier result's count in
        // place.
        if (affected >= 0) outcome.affected = static_cast<int>(affected);
        // In a do-while, continue goes to the condition, so SQLMoreResults is still called.
        if (columns == 0) continue;
        // A first result with as many columns as types_ holds keeps the known description; a later
        // one in the same run is described anew.
        if (++results > 1 || columns != std::ssize(types_)) describe_columns(columns);
        outcome.rows = read_rows();
    } while (handle_.check_statements(SQLMoreResults(handle_)));
    SQLFreeStmt(handle_, SQL_CLOSE);
    if (results > 1) types_.clear();  // they are not those of the next run's first result
    return outcome;
}

void OdbcStatement::bind(SQLUSMALLINT position, const Value& value, Parameter& parameter) {
    const auto bind_as = [&](SQLSMALLINT c_type, SQLSMALLINT sql_type, SQLULEN width, void* data) {
        // SQL_NULL_DATA is negative and cannot serve as a buffer length, hence the floor of 0; the
        // driver reads size itself through the last argument.
        handle_.check(SQLBindParameter(handle_, position, SQL_PARAM_INPUT, c_type, sql_type, width,
                                       0, data, std::max<SQLLEN>(parameter.size, 0),
                                       &parameter.size));
    };
    if (value.kind() == Value::Kind::integer) {
        parameter.integer = value.integer();
        return bind_as(SQL_C_SBIGINT, SQL_BIGINT, 0, &parameter.integer);
    }
    if (value.is_number()) {
        parameter.real = value.number();
        return bind_as(SQL_C_DOUBLE, SQL_DOUBLE, DBL_DIG, &parameter.real);
    }
    // A blank value that is not text, such as a blank date, goes as NULL; blank text is sent as
    // the text it is.
    const bool null = !value.is_text() && value.blank();
    parameter.text = value.is_date() ? date_text(value.date_time()) : value.text();
    parameter.size = null ? SQL_NULL_DATA : static_cast<SQLLEN>(parameter.text.size());
    // Not a wide type, with which SQL Server would give up the index of a CHAR column; and one
    // width for all, so that it keeps one plan.
    constexpr std::size_t kLongestVarchar = 8000;
    // 20 characters go as SQL_VARCHAR of width 8000, and 9000 as SQL_LONGVARCHAR of width 9000.
    bind_as(SQL_C_CHAR, parameter.text.size() > kLongestVarchar ? SQL_LONGVARCHAR : SQL_VARCHAR,
            std::max(parameter.text.size(), kLongestVarchar), parameter.text.data());
}

void OdbcStatement::describe_columns(SQLSMALLINT count) {
    std::vector<std::string> names;
    std::vector<Type> types;
    for (SQLSMALLINT i = 0; i < count; ++i) {
        SQLCHAR name[512] = {};
        SQLSMALLINT sql_type = 0;
        handle_.check(SQLDescribeCol(handle_, i + 1, name, sizeof name, nullptr, &sql_type, nullptr,
                                     nullptr, nullptr));
        names.push_back(folded(reinterpret_cast<const char*>(name)));
        const Type type = type_of(sql_type);
        const Type known = i < std::ssize(known_types_) ? known_types_[i] : Type::other;
        // The caller's type wins only within its family: a declared date over a reported
        // timestamp, but not a declared text over a reported integer.
        const bool same_family =
            (is_text(type) && is_text(known)) || (is_date(type) && is_date(known));
        types.push_back(same_family ? known : type);
    }
    // Replaced only once all columns are described, and as a new list, so results already handed
    // out keep their own names.
    types_ = std::move(types);
    names_ = std::make_shared<const std::vector<std::string>>(std::move(names));
}

Result OdbcStatement::read_rows() {
    auto rows = std::make_unique<Spool>();
    Values row;
    while (handle_.check(SQLFetch(handle_))) {
        row.clear();
        row.reserve(types_.size());
        // Columns are fetched from left to right, the order that any driver accepts for
        // SQLGetData.
        for (std::size_t i = 0; i < types_.size(); ++i) row.push_back(read(i + 1, types_[i]));
        rows->push(row);
    }
    rows->finish();
    return {names_, std::move(rows)};
}

Value OdbcStatement::read(SQLUSMALLINT position, Type type) {
    SQLLEN size = 0;
    if (type == Type::long_int) {
        long long integer = 0;
        handle_.check(SQLGetData(handle_, position, SQL_C_SBIGINT, &integer, 0, &size));
        return size == SQL_NULL_DATA ? Value() : integer;
    }
    if (type == Type::real) {
        double real = 0;
        handle_.check(SQLGetData(handle_, position, SQL_C_DOUBLE, &real, 0, &size));
        return size == SQL_NULL_DATA ? Value() : real;
    }
    text_.clear();
    char piece[1024];
    // Each piece holds up to 1023 characters and a terminator, and size tells what was left before
    // the call. For 1500 characters the first call reports 1500 and the loop goes on; the second
    // reports 477 and ends it.
    while (handle_.check(SQLGetData(handle_, position, SQL_C_CHAR, piece, sizeof piece, &size))) {
        if (size == SQL_NULL_DATA) return {};
        text_ += piece;
        if (size != SQL_NO_TOTAL && size < static_cast<SQLLEN>(sizeof piece)) break;
    }
    return from_text(text_, type);
}

}  // namespace rqau::db::odbc
