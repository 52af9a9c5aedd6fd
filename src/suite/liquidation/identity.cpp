/*
 * Checks a numbered column for repetitions and for nearing the end of the int range. numbers_of
 * gets its three figures and O_VERIF_IDENT turns them into lines of the run log; a db::Error on
 * the way becomes a line and a failed outcome instead of reaching the caller.
 */
#include "suite/liquidation/identity.h"

#include <limits>

#include "platform/db/names.h"
#include "platform/values/words.h"
#include "suite/context.h"
#include "suite/process.h"
#include "suite/run_log_file.h"

namespace rqau {
namespace {

constexpr int kLastNumber = std::numeric_limits<int>::max();
// Divided before it is multiplied, because kLastNumber * 9 would overflow an int.
constexpr int kWarningFrom = kLastNumber / 10 * 9;

struct Numbers {
    long long rows = 0;
    long long distinct = 0;
    long long highest = 0;
};

Numbers numbers_of(db::Connection& database, std::string_view table, std::string_view column) {
    // Table and column names cannot be bound as parameters, so they go into the SQL text,
    // bracketed, after this check against the catalog.
    database.catalog().require(table, {clip(column)});
    const std::string from = " FROM " + db::bracketed(clip(table));
    const std::string name = db::bracketed(clip(column));
    // One statement, so that rows added meanwhile never look like repetitions.
    for (const db::Row& row : database.query(
             words("SELECT COUNT(*), COUNT(DISTINCT ", name, "), MAX(", name, ")", from))) {
        return {row[0].integer(), row[1].integer(), row[2].integer()};
    }
    return {};
}

}  // namespace

void O_VERIF_IDENT(Context& ctx, std::string_view table, std::string_view column, bool debug) {
    const auto tell = [&](const std::string& finding) {
        ctx.RRU().add(words(" Tabla ", clip(table), " Campo ", clip(column), ": ", finding));
    };
    try {
        const auto [rows, distinct, highest] = numbers_of(ctx.database(), table, column);
        if (debug) tell(words(rows, " filas, número más alto ", highest));
        // Counts the surplus rows: a number held by three rows adds 2.
        if (distinct < rows) tell(words("filas con un número repetido: ", rows - distinct));
        if (highest >= kWarningFrom) {
            tell(words("se agotan los números, quedan ", kLastNumber - highest));
        }
    } catch (const db::Error& error) {
        tell(words("no se pudo verificar. ", error.what()));
        ctx.process().note(Outcome::failed);
    }
}

}  // namespace rqau
