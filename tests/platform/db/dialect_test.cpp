// Another database needs only a dialect: statements translated for one whose every phrase differs
// from those of the databases we have show that the translator writes none of them itself.
#include "db_test.h"
#include "platform/db/channel.h"
#include "platform/db/sql/lexer.h"
#include "platform/db/sql/translator.h"

namespace rqau::db_test {
namespace {

// A different mark for each type makes the expected text show how a value is bound: the 3 compared
// with a length is $i, the 1 compared with ESTADO is $r, a LIKE pattern is $v and the name 'EMP'
// is $c.
std::string_view marked_placeholder(db::Type type) {
    switch (type) {
        case db::Type::text:
            return "$c";
        case db::Type::var_text:
            return "$v";
        case db::Type::long_int:
            return "$i";
        case db::Type::real:
            return "$r";
        default:
            return "$?";
    }
}

// The braces take the operands. In later_rows they are numbered because the count is passed before
// the offset: OFFSET 10 with FETCH NEXT 5 becomes SKIP 10 TAKE 5. The phrase upper has no
// parentheses of its own, as the argument brings them: UP("NOTA").
constexpr db::Phrases kOther{
    .text = "T({})",
    .whole = "W({})",
    .padded = "PAD({}, {})",
    .upper = "UP{}",
    .substring = "MID({})",
    .length = "CHARS({})",
    .coalesce = "NVL({})",
    .number = "NUM({})",
    .spanish = "ES({})",
    .like = "LIKE_OF({}, {})",
    .like_pattern = [](std::string_view pattern) { return "<" + std::string(pattern) + ">"; },
    .placeholder = marked_placeholder,
    .ascending = " FIRST_NULLS",
    .descending = " DOWN",
    .first_rows = " FETCH {} ONLY",
    .later_rows = " SKIP {1} TAKE {0}",
    .sysobjects = "SELECT TABLE_ID AS ID, TABLE_NAME AS NAME FROM OUR_TABLES",
    .syscolumns =
        "SELECT TABLE_ID AS ID, COLUMN_NAME AS NAME, TYPE_NAME, 0 AS NUMBERED "
        "FROM OUR_COLUMNS",
};

struct Translated {
    std::string_view sql;
    std::string_view expected;
};

TEST(DialectTest, TranslatorWritesOnlyTheDialectsPhrases) {
    // Only the catalog of this database is used; the translated statements are not run, so their
    // invented phrases need not be valid SQL.
    test::TestDatabase database(schemas(), test::TestDatabase::Kind::embedded);
    // The translator depends on it for what a statement does not say: the columns behind a *, the
    // key that completes an order, and the width in PAD("EMPLEADO", 8).
    db::Catalog& catalog = database.connection().channel().catalog();
    // A plain selection from one table is ordered by its key too, so that no two runs differ.
    const Translated cases[] = {
        {"SELECT TOP 3 EMPLEADO FROM EMP ORDER BY EMPLEADO DESC",
         R"(SELECT "EMPLEADO" FROM "EMP" ORDER BY "EMPLEADO" DOWN FETCH 3 ONLY)"},
        {"SELECT TOP (2) * FROM CAD",
         R"(SELECT "CAD"."AGRUPACION", "CAD"."CONCEPTO", "CAD"."SIGNO", "CAD"."PORCENT" )"
         R"(FROM "CAD" ORDER BY "CAD"._ROW FIRST_NULLS FETCH 2 ONLY)"},
        {"SELECT EMPLEADO FROM EMP ORDER BY APELLIDO OFFSET 10 ROWS FETCH NEXT 5 ROWS ONLY",
         R"(SELECT "EMPLEADO" FROM "EMP" ORDER BY ES("APELLIDO") FIRST_NULLS, )"
         R"("EMP"."EMPLEADO" FIRST_NULLS SKIP 10 TAKE 5)"},
        {"SELECT SUBSTRING(APELLIDO, 1, 3), LEN(NOTA), ISNULL(SALARIO, 0), "
         "COALESCE(ESTADO, TIPO_NOM), UPPER(NOTA) FROM EMP",
         R"(SELECT T(MID("APELLIDO" , 1 , 3)) , CHARS("NOTA") , NVL("SALARIO" , 0) , )"
         R"(T(NVL("ESTADO" , "TIPO_NOM")) , T(UP("NOTA")) FROM "EMP" )"
         R"(ORDER BY "EMP"."EMPLEADO" FIRST_NULLS)"},
        {"SELECT COUNT(*) FROM EMP WHERE LEN(SUBSTRING(EMPLEADO, 2, 4)) = 3",
         R"(SELECT COUNT(*) FROM "EMP" WHERE CHARS(T(MID("EMPLEADO" , 2 , 4))) = $i)"},
        {"SELECT EMPLEADO + NOTA + APELLIDO FROM EMP WHERE ESTADO = 1 AND APELLIDO LIKE 'N%'",
         R"(SELECT T(PAD("EMPLEADO", 8) || W("NOTA") || "APELLIDO") FROM "EMP" )"
         R"(WHERE NUM("ESTADO") = $r AND (LIKE_OF(PAD("APELLIDO", 20), $v)) )"
         R"(ORDER BY "EMP"."EMPLEADO" FIRST_NULLS)"},
        {"SELECT NAME FROM SYSOBJECTS WHERE NAME = 'EMP'",
         R"(SELECT "name" FROM (SELECT ID, NAME, 'U' AS XTYPE FROM )"
         R"((SELECT TABLE_ID AS ID, TABLE_NAME AS NAME FROM OUR_TABLES) o) AS SYSOBJECTS )"
         R"(WHERE "name" = $c)"},
    };
    for (const auto& [sql, expected] : cases) {
        // Fresh for each statement, so that no values of the one before remain.
        db::Values values;
        // An error is caught here so that it is reported with its statement and the other cases
        // still run.
        try {
            // Moves compared literals into values and leaves marks for them. Numbers that shape
            // the statement stay in the text, such as the 1 and 3 of SUBSTRING or the 3 of TOP.
            const std::string shape = db::sql::lift_literals(sql, values);
            EXPECT_EQ(db::sql::translate(shape, catalog, kOther, false).sql, expected) << sql;
        } catch (const db::Error& error) {
            ADD_FAILURE() << sql << "\n" << error.what();
        }
    }
}

}  // namespace
}  // namespace rqau::db_test
