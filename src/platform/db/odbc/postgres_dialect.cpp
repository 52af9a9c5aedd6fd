// Every text column is of PostgreSQL's blank-padded kind, the one in which trailing blanks never
// count. A variable one has no length, so it is not padded; its comment says what it stands for.
#include <fmt/core.h>

#include "platform/db/dialect.h"
#include "platform/db/names.h"

namespace rqau::db {
namespace {

// Turns a LIKE pattern into an anchored regular expression for the ~ operator: % becomes .*, _
// becomes a dot, a bracketed set stays a set and the rest is taken literally. "A[0-9]%" gives
// "^A[0-9].* *$".
std::string regular_expression(std::string_view pattern) {
    std::string regex = "^";
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        // The search starts two places on, so a ] right after the [ belongs to the set; a [ that
        // is not closed falls through to the last branch as a plain character.
        const std::size_t close = c == '[' ? pattern.find(']', i + 2) : std::string_view::npos;
        if (close != std::string_view::npos) {
            // Inside a set PostgreSQL still gives meaning to a backslash and to a [ that opens a
            // class, and a lone ^ would negate, so these are escaped.
            const std::string set = replace_all(pattern.substr(i + 1, close - i - 1), "\\", "\\\\");
            regex += "[" + (set == "^" ? "\\^" : replace_all(set, "[", "\\[")) + "]";
            i = close;
        } else if (c == '%' || c == '_') {
            regex += c == '%' ? ".*" : ".";
        } else {
            if (contains("\\^$.|?*+()[]{}", {&c, 1})) regex += '\\';
            regex += c;
        }
    }
    // Blanks that pad a column out to its length must not spoil the match.
    return regex + " *$";
}

// OdbcStatement sends texts and dates alike as characters, so the cast tells PostgreSQL the type.
// Reals are settled before the bigint branch, which would round them.
std::string_view placeholder(Type type) {
    if (type == Type::text) return "CAST(? AS bpchar)";
    if (type == Type::var_text) return "CAST(? AS text)";
    if (type == Type::real) return "CAST(? AS float8)";
    if (type == Type::binary) return "decode(?, 'hex')";
    if (is_number(type)) return "CAST(? AS bigint)";
    return is_date(type) ? "CAST(? AS timestamp)" : "?";
}

// A plain cast from bpchar to text drops trailing blanks, so whole goes through the type's output
// and input functions instead. upper folds case by Spanish rules, then returns to collation "C".
// number turns blank text into 0, since the cast to numeric would fail on it. PostgreSQL by
// default sorts NULL as the greatest value; ascending and descending make it the least, as
// RangeQuery assumes.
constexpr Phrases kPhrases{
    .text = "CAST({} AS bpchar)",
    .whole = R"((textin(bpcharout({})) COLLATE "C"))",
    .padded = "rpad({}, {})",
    .upper = R"((upper({} COLLATE "es-x-icu") COLLATE "C"))",
    .substring = "substr({})",
    .length = "length(rtrim({}))",
    .coalesce = "COALESCE({})",
    .number = "CAST(regexp_replace({}, '^ *$', '0') AS numeric)",
    .spanish = R"sql(({} COLLATE "es-x-icu"))sql",
    .like = "{} ~ {}",
    .like_pattern = regular_expression,
    .placeholder = placeholder,
    .ascending = " NULLS FIRST",
    .descending = " DESC NULLS LAST",
    .first_rows = " LIMIT {}",
    .later_rows = " LIMIT {} OFFSET {}",
    .sysobjects =
        "SELECT oid::bigint AS ID, upper(relname) AS NAME FROM pg_class "
        "WHERE relkind = 'r' AND relnamespace = current_schema()::regnamespace",
    .syscolumns =
        "SELECT t.oid::bigint AS ID, upper(c.attname) AS NAME, "
        "replace(upper(format_type(c.atttypid, NULL)), 'BPCHAR', 'CHAR') AS TYPE_NAME, "
        "(c.attidentity <> '')::int AS NUMBERED FROM pg_class t JOIN pg_attribute c ON c.attrelid "
        "= t.oid "
        "WHERE t.relkind = 'r' AND t.relnamespace = current_schema()::regnamespace "
        "AND c.attnum > 0 AND NOT c.attisdropped AND c.attname <> '_row'",
};

constexpr Dialect::Words kWords{
    .row_address = "ctid",
    .returning = " RETURNING {}",
    .table_names = "SELECT tablename FROM pg_tables WHERE schemaname = current_schema()",
};

// A column comment such as SPANISH VARCHAR(40), written by definition(), overrides the catalog's
// type and yields width 40 and the Spanish flag. A comment in another form is ignored, and a
// character(10) column then yields 10.
constexpr std::string_view kColumns =
    "SELECT t.relname, c.attname, d.type, "
    "CASE WHEN d.type ~* 'char' THEN substring(d.type FROM '[0-9]+')::int END, "
    "(c.attidentity <> '')::int, (c.attgenerated <> '')::int, (d.type LIKE 'SPANISH%')::int "
    "FROM pg_class t JOIN pg_attribute c ON c.attrelid = t.oid "
    "LEFT JOIN pg_description n ON n.objoid = t.oid AND n.objsubid = c.attnum "
    "AND n.description ~ '^(SPANISH )?(VAR)?CHAR[(][0-9]+[)]$', "
    "LATERAL (SELECT COALESCE(n.description, format_type(c.atttypid, c.atttypmod)) AS type) d "
    "WHERE t.relkind = 'r' AND t.relnamespace = current_schema()::regnamespace "
    "AND upper(t.relname) = CAST(? AS text) AND c.attnum > 0 AND NOT c.attisdropped ORDER BY "
    "c.attnum";

// Only unique indexes that cover the whole table and plain columns count, and indnkeyatts leaves
// out INCLUDE columns. quote_ident keeps the case of the given name, so it must be the catalog's
// spelling, while kColumns compares in upper case.
constexpr std::string_view kKeys =
    "SELECT k.indexrelid::bigint, c.attname "
    "FROM pg_index k, unnest(k.indkey) WITH ORDINALITY p(number, place), pg_attribute c "
    "WHERE k.indrelid = quote_ident(CAST(? AS text))::regclass AND k.indisunique "
    "AND k.indpred IS NULL AND k.indexprs IS NULL AND p.place <= k.indnkeyatts "
    "AND c.attrelid = k.indrelid AND c.attnum = p.number AND c.attname <> '_row' ORDER BY 1, "
    "p.place";

// In lower case, so that a name written without quotes finds it.
std::string identifier(std::string_view name) {
    return delimited(lower(name));
}

std::string type_of(const Column& column) {
    const std::string name = identifier(column.name);
    switch (column.type) {
        case Type::text:
            return text_type(column) + R"( COLLATE "C")";
        case Type::var_text:
            // bpchar without a length sets no limit, so the CHECK does; length() leaves its
            // trailing blanks uncounted.
            return fmt::format(R"(bpchar COLLATE "C" CHECK (length({}) <= {}))", name,
                               column.width);
        case Type::byte:
            // PostgreSQL has no one-byte integer, so the CHECK keeps the range.
            return "smallint CHECK (" + name + " BETWEEN 0 AND 255)";
        case Type::short_int:
            return "smallint";
        case Type::long_int:
            return "integer";
        case Type::real:
            return "double precision";
        case Type::date:
            return "date";
        default:
            return "timestamp";
    }
}

class PostgresDialect final : public Dialect {
public:
    const Words& words() const override { return kWords; }
    const Phrases* phrases() const override { return &kPhrases; }

    std::vector<std::string> definition(const Schema& table) const override {
        constexpr std::string_view kNumbered = " GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY";
        const std::string name = identifier(table.name());
        // The first place is kept for CREATE TABLE, whose text is ready only after the loop, while
        // the comments that need the table to exist are added behind it.
        std::vector<std::string> statements(1);
        std::vector<std::string> columns;
        for (const Column& column : table.columns()) {
            columns.push_back(fmt::format("{} {}{}", identifier(column.name), type_of(column),
                                          column.serial ? kNumbered : default_of(column)));
            // Only these columns need the comment that kColumns reads back.
            if (column.type != Type::var_text && !column.spanish) continue;
            statements.push_back(fmt::format("COMMENT ON COLUMN {}.{} IS '{}{}'", name,
                                             identifier(column.name),
                                             column.spanish ? "SPANISH " : "", text_type(column)));
        }
        if (needs_row_id(table)) {
            columns.push_back(fmt::format("{} bigint{}", identifier(kRowId), kNumbered));
        }
        statements.front() = fmt::format("CREATE TABLE {} ({})", name, join(columns, ", "));

        for (const Index& index : indexes_of(table)) {
            statements.push_back(index_definition(index, name, [&](const Key::Part& part) {
                std::string column = identifier(part.column);
                // A plain index on a Spanish column is built in the Spanish collation, which a
                // sort must name to use it; a unique one stays in the column's own.
                if (!index.unique && table.find(part.column)->spanish) {
                    column = phrase(kPhrases.spanish, column);
                }
                return column.append(part.descending ? kPhrases.descending : kPhrases.ascending);
            }));
            // Without this, PostgreSQL would let several rows with NULL in the same key into a
            // unique index.
            if (index.unique) statements.back() += " NULLS NOT DISTINCT";
        }
        return statements;
    }

    std::optional<TableInfo> describe(Channel& channel, const std::string& table) const override {
        return describe_from(channel, table, kColumns, kKeys);
    }
};

}  // namespace

const Dialect& postgres_dialect() {
    static const PostgresDialect dialect;
    return dialect;
}

}  // namespace rqau::db
