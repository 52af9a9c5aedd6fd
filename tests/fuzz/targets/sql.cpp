// The SQL translator, which reads the conditions that users and callers write. The input is one
// statement. It is translated for both databases, and not run.
#include "fuzz/targets/targets.h"
#include "platform/db/error.h"
#include "platform/db/sql/lexer.h"
#include "platform/db/sql/translator.h"
#include "support/test_database.h"

namespace rqau::fuzz {
namespace {

// Puts one statement through the steps that come before running it: its literals are lifted out
// into values, the remaining shape is translated, and the values are adapted to the slots that the
// translation reports. A db::Error counts as a proper refusal; any other exception leaves the
// function and is a finding.
void read(std::string_view statement) {
    static test::TestDatabase database(test::TestDatabase::Kind::embedded);
    // Static, so that one database serves every input instead of being built anew for each. Only
    // its catalog is read here, and the embedded one serves both dialects.
    for (const db::Dialect* dialect : {&db::sqlite_dialect(), &db::postgres_dialect()}) {
        const db::Phrases& phrases = *dialect->phrases();
        try {
            // As in Channel, nothing else reaches the translator.
            const std::string verb = db::sql::first_word(statement);
            // The verb does not depend on the dialect, so this leaves the function and not just
            // this pass.
            if (verb != "SELECT" && verb != "INSERT" && verb != "UPDATE" && verb != "DELETE")
                return;
            // Fresh for each dialect, so that what adapt does for SQLite cannot reach the
            // PostgreSQL pass.
            db::Values values;
            const std::string shape = db::sql::lift_literals(statement, values);
            // The input's length picks the last argument, so both of its values get tried without
            // spending a byte of the statement: 40 bytes give true, 41 give false. Adding one
            // character to a seed therefore flips it.
            const auto translation = db::sql::translate(shape, database.connection().catalog(),
                                                        phrases, statement.size() % 2 == 0);
            db::sql::adapt(values, translation.slots, phrases);
        } catch (const db::Error&) {
        }
    }
}

// Each seed starts with one of the four verbs that read lets through; with another it would return
// before anything was lifted.
Seeds seeds() {
    return {
        "SELECT TOP 1 * FROM dbo.EMP E WHERE E.EMPLEADO >= N'1''' AND [ESTADO] <> 'R' -- fin",
        "SELECT * FROM EMP WHERE TIPO_NOM + CLASE_NOM IN ('0101', 2) ORDER BY APELLIDO DESC, 1 ASC",
        "SELECT * FROM ACU ORDER BY ANO OFFSET 2 ROWS FETCH NEXT 3 ROWS ONLY;",
        "SELECT EMPLEADO FROM EMP WHERE APELLIDO NOT LIKE '%[a-c]!_Ñ%' ESCAPE '!' /* x */",
        // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one statement, too long for a line
        "SELECT DISTINCT ISNULL(MAX(MES), 'no'), -SUM(VALOR * 1.5e2), LEN(ANO) FROM ACU GROUP BY "
        "ANO",
        "SELECT H.* FROM HSL AS H LEFT JOIN EMP ON H.CNSHSL = EMP.CNSHSL WHERE F_AUMENTO IS NULL",
        "SELECT CASE ESTADO WHEN 'R' THEN UPPER(NOMBRE) ELSE SUBSTRING(NOMBRE, 1, 2) END FROM EMP",
        "SELECT 1 FROM HSL WHERE F_AUMENTO BETWEEN '20250101' AND '2025-03-07 10:30:15.123'",
        "SELECT name FROM sysobjects WHERE name = 'emp' UNION SELECT name FROM sys.syscolumns",
        "INSERT INTO CAD (CONCEPTO, PORCENT) VALUES ('A', 25), ('B', '-2.5')",
        "INSERT INTO CAD SELECT * FROM CAD WHERE EXISTS (SELECT 1 FROM CPT WHERE CONCEPTO = 1)",
        "UPDATE EMP SET F_RETIRO = '', CNSHSL = CNSHSL + 1 WHERE (EMPLEADO || 'x') != '9'",
        "DELETE FROM ACU WHERE EMPLEADO IN (SELECT TOP (2) EMPLEADO FROM EMP, CAD)"};
}

}  // namespace

// The extern declaration in targets.h gives this const external linkage, without which kTargets
// could not point to it.
const Target kSql{"sql", read, seeds};

}  // namespace rqau::fuzz
