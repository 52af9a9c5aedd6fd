/*
 * Keeps settings as rows of VSV. The read and the write build their SQL on one shared name
 * condition, so a value stored under one spelling is found, or replaced, under another.
 */
#include "suite/liquidation/user_variables.h"

#include "suite/context.h"

namespace rqau {
namespace {

constexpr std::string_view kByName = "UPPER(IDVARIABLE) = UPPER(?)";

}  // namespace

std::string user_variable(Context& ctx, std::string_view name, std::string_view otherwise) {
    static const std::string sql =
        "SELECT DATO FROM VSV WHERE " + std::string(kByName) + " ORDER BY CNSVSV";
    // Ordering by CNSVSV settles which row answers when several share the name.
    const std::string value = ctx.database().scalar(sql, {name}).text();
    return std::string(is_blank(value) ? otherwise : clip(value));
}

std::string LEERVSV(Context& ctx, std::string_view name, int /*flag*/,
                    std::string_view /*description*/, std::string_view /*type*/,
                    std::string_view otherwise) {
    return user_variable(ctx, name, otherwise);
}

void set_user_variable(Context& ctx, std::string_view name, std::string_view value) {
    db::Connection& database = ctx.database();
    db::UnitOfWork work(database);
    // The count of changed rows tells the two cases apart: 0 means that the name has no row yet,
    // so one is inserted.
    if (database.execute("UPDATE VSV SET DATO = ? WHERE " + std::string(kByName), {value, name}) ==
        0) {
        database.execute("INSERT INTO VSV (IDVARIABLE, DATO) VALUES (?, ?)", {name, value});
    }
    work.commit();
}

}  // namespace rqau
