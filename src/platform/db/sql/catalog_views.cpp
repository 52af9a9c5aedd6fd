// A dialect supplies two selections:
//   sysobjects: ID, NAME of each user table;
//   syscolumns: ID (of the table), NAME, TYPE_NAME (upper case), NUMBERED (0 or 1).
#include "platform/db/sql/catalog_views.h"

#include "platform/db/names.h"

namespace rqau::db::sql {
namespace {

// Links a fragment of a dialect's type name to the type name and number that the views report.
struct SystemType {
    std::string_view word;  // the first that a type's name contains decides
    std::string_view name;
    std::string_view xtype;
};
// The order matters: VAR comes before CHAR, the longer integer names before INT, and TIME before
// DATE, so that DATETIME is not taken for a DATE. The empty word must stay last, since it matches
// every name.
constexpr SystemType kTypes[] = {{"VAR", "VARCHAR", "167"},    {"CHAR", "CHAR", "175"},
                                 {"TINYINT", "TINYINT", "48"}, {"SMALLINT", "SMALLINT", "52"},
                                 {"BIGINT", "BIGINT", "127"},  {"INT", "INT", "56"},
                                 {"TIME", "DATETIME", "61"},   {"DATE", "DATE", "40"},
                                 {"TEXT", "TEXT", "35"},       {"", "FLOAT", "62"}};

// The branches are tested in the order of the table. SMALLINT fails VAR, CHAR and TINYINT, then
// gives 52 before INT is tried. No ELSE is needed: the last pattern, '%%', matches any name that
// is not NULL.
std::string xtype_sql() {
    std::string sql = "CASE";
    for (const SystemType& type : kTypes) {
        sql += phrase(" WHEN TYPE_NAME LIKE '%{}%' THEN {}", type.word, type.xtype);
    }
    return sql + " END";
}

// Built from the same table as xtype_sql(), so each type number in the column views has its row
// here.
std::string types_sql() {
    std::vector<std::string> rows;
    for (const SystemType& type : kTypes) {
        rows.push_back(phrase("SELECT '{}' AS NAME, {} AS XTYPE", type.name, type.xtype));
    }
    return join(rows, " UNION ALL ");
}

// `texts` and `numbers` must together name the columns that `sql` selects. Texts are listed first,
// so the positions in the description can differ from those in the selection.
CatalogView view(const std::string& sql, std::initializer_list<std::string> texts,
                 std::initializer_list<std::string> numbers) {
    TableInfo info;
    for (const std::string& name : texts)
        info.columns.push_back({name, lower(name), Type::var_text});
    for (const std::string& name : numbers)
        info.columns.push_back({name, lower(name), Type::long_int});
    return {"(" + sql + ")", std::make_shared<const TableInfo>(std::move(info))};
}

}  // namespace

// The comparison is exact, so the name must come in upper case. Any other name gives nullopt.
std::optional<CatalogView> catalog_view(std::string_view name, const Phrases& phrases) {
    if (name == "SYSOBJECTS") {
        return view(phrase("SELECT ID, NAME, 'U' AS XTYPE FROM ({}) o", phrases.sysobjects),
                    {"NAME", "XTYPE"}, {"ID"});
    }
    if (name == "SYSCOLUMNS") {
        return view(
            phrase("SELECT ID, NAME, {} AS XTYPE FROM ({}) c", xtype_sql(), phrases.syscolumns),
            {"NAME"}, {"ID", "XTYPE"});
    }
    if (name == "IDENTITY_COLUMNS") {
        // The same source as SYSCOLUMNS, limited to numbered columns and with two columns renamed.
        return view(phrase("SELECT ID AS OBJECT_ID, NAME, {} AS USER_TYPE_ID FROM ({}) c "
                           "WHERE NUMBERED = 1",
                           xtype_sql(), phrases.syscolumns),
                    {"NAME"}, {"OBJECT_ID", "USER_TYPE_ID"});
    }
    if (name == "SYSTYPES") return view(types_sql(), {"NAME"}, {"XTYPE"});
    return std::nullopt;
}

}  // namespace rqau::db::sql
