/*
 * Answers what a user may do from the security tables, and writes the rules behind those answers.
 * A procedure is checked in two steps: the user's row gives the group and the general rights, then
 * a rule for that group and procedure may replace or refuse them. Additions and changes go through
 * store, which finds the row by its key first; lifting a rule deletes its row. Results for the
 * running program are left in KEV: and GLO:, so sign_in has to come before code that reads the
 * user or group there.
 */
#include "suite/framework/rights.h"

#include "suite/context.h"
#include "suite/tables/tables.h"

namespace rqau {
namespace {

constexpr std::string_view kRightsEditor = "KEV045";

template <class Record>
security::Rights rights_of(const Record& row) {
    return {row.A_ADI != 0, row.A_MOD != 0, row.A_BOR != 0, row.A_VERONLY != 0};
}

// Serves both table rows and KEV:, which name these four columns alike.
template <class Record>
void set_rights(Record& row, security::Rights rights) {
    row.A_ADI = rights.add;
    row.A_MOD = rights.change;
    row.A_BOR = rights.remove;
    row.A_VERONLY = rights.view;
}

// Writes the row of these key values, whether it is there or not.
template <class Record, class Fill, class... Parts>
void store(Context& ctx, const db::Key& key, Fill fill, const Parts&... values) {
    db::Table<Record> row(ctx.session());
    // Fetching first decides between put and add, and lets an existing row keep the columns that
    // fill does not set.
    const bool found = row.fetch(key, values...);
    const auto columns = key.parts();
    // The fold runs from left to right, so the values must come in the order of the key's columns.
    // For SEGPRCLLAVE that is application, procedure key, group.
    std::size_t column = 0;
    (row.field(columns[column++].column).set(values), ...);
    fill(row);
    found ? row.put() : row.add();
}

// Nothing means that no rule exists, which differs from a rule that refuses: the first leaves the
// general rights in force, the second comes back with allowed false.
std::optional<security::Access> access_of(Context& ctx, std::string_view application,
                                          std::string_view group, std::string_view key) {
    db::Table<dat::SEGPRC> rule(ctx.session());
    if (!rule.fetch(rule.SEGPRCLLAVE, application, key, group)) return {};
    return security::Access{rule.ACCESO != 0, rights_of(rule)};
}

void store_access(Context& ctx, std::string_view group, std::string_view key, bool access,
                  security::Rights rights) {
    const auto fill = [&](dat::SEGPRC& rule) {
        rule.ACCESO = access;
        set_rights(rule, rights);
    };
    store<dat::SEGPRC>(ctx, dat::SEGPRC::SEGPRCLLAVE, fill, ctx.kev.APLICACION, key, group);
}

}  // namespace

bool O_VERIFI(Context& ctx, std::string_view user, std::string_view application,
              std::string_view key) {
    const auto known = security::find_user(ctx, user);
    if (!known) return false;
    // Decided by the administrator flag alone, before any rule is looked up, so a group rule for
    // this key has no effect.
    if (clip(key) == kRightsEditor) return known->administrator;

    // A rule replaces the general rights and is not combined with them: a user who may add in
    // general, under a rule with A_ADI 0, may not add here. On a refusal the rights in KEV: stay
    // as they were.
    const auto rule = access_of(ctx, application, known->group, key);
    if (rule && !rule->allowed) return false;
    set_rights(ctx.kev, rule ? rule->rights : known->rights);
    return true;
}

std::string LEERSPR(Context& ctx, std::string_view application, std::string_view key) {
    db::Table<dat::SEGCTL> rules(ctx.session());
    // Gives only the first two parts of the key, so a rule of any group for any control counts.
    return rules.exists(rules.SEGCTLLLAVE, application, key) ? "1" : "0";
}

std::string LEERSCC(Context& ctx, std::string_view application, std::string_view key,
                    std::string_view control, std::string_view group) {
    db::Table<dat::SEGCTL> rule(ctx.session());
    return rule.fetch(rule.SEGCTLLLAVE, application, key, group, control) ? rule.REGLA.padded()
                                                                          : "  ";
}

TableRule LEERSFL(Context& ctx, std::string_view prefix) {
    db::Table<dat::SEGTBL> rule(ctx.session());
    // Without a row the defaults apply: no history, no field rules, and the forms may be used.
    if (!rule.fetch(rule.SEGTBLLLAVE, prefix)) return {};
    return {rule.HISTORICO.str(), rule.SFLSEGC != 0, rule.SFLSEGU != 0, rule.SFLSEGT != 0};
}

FieldRule LEERSFC(Context& ctx, std::string_view prefix, std::string_view field,
                  std::string_view group) {
    db::Table<dat::SEGCMP> rule(ctx.session());
    // The key has the group before the field, unlike the parameters. There is no second try with a
    // blank group, so the caller chooses whose rule it wants.
    if (!rule.fetch(rule.SEGCMPLLAVE, prefix, group, field)) return {};
    return {rule.SFCPROMPT.str(), rule.SFCNC != 0, rule.SFCNR != 0,
            rule.SFCSR != 0,      rule.SFCNV != 0, rule.SFCNM != 0};
}

namespace security {

std::optional<User> find_user(Context& ctx, std::string_view name) {
    db::Table<dat::SEGUSR> user(ctx.session());
    // Accounts that differ in case are different people, whatever the database thinks.
    if (is_blank(name) || !user.fetch(user.SEGUSRLLAVE, name) || user.USUARIO != name) return {};
    return User{user.USUARIO.str(), user.GRUPO.str(), rights_of(user), user.ADMINISTRA != 0};
}

void save_user(Context& ctx, const User& user) {
    // Checked before anything is written, since a name cut to the column would be stored as
    // another account.
    if (is_blank(user.name) || length(user.name) > decltype(dat::SEGUSR::USUARIO)::kWidth) {
        throw Failure("El nombre de usuario \"" + user.name + "\" está vacío o es muy largo");
    }
    const auto fill = [&](dat::SEGUSR& row) {
        row.GRUPO = user.group;
        row.ADMINISTRA = user.administrator;
        set_rights(row, user.rights);
    };
    store<dat::SEGUSR>(ctx, dat::SEGUSR::SEGUSRLLAVE, fill, user.name);
}

void make_administrator(Context& ctx, std::string_view name) {
    // Rights{} means all four rights, as its members start true. If the name already exists, its
    // group and rights are replaced.
    save_user(ctx, {std::string(name), std::string(kAdministrators), Rights{}, true});
}

bool sign_in(Context& ctx, std::string_view name) {
    // Looked up by the full name, not by the copy in KEV:, which may be shorter.
    const auto user = find_user(ctx, name);
    ctx.kev.USUARIO = name;
    // A name cut to the variable could be somebody else's.
    if (ctx.kev.USUARIO != name) ctx.kev.USUARIO.clear();
    // Copied only after the check above, so KEV: and GLO: hold the same name. If it was cleared,
    // O_VERIFI refuses whatever is asked for it, because find_user rejects a blank name.
    ctx.glo.USUARIO = ctx.kev.USUARIO;
    ctx.kev.GRUPO = user ? user->group : "";
    ctx.glo.GRUPO = ctx.kev.GRUPO;
    set_rights(ctx.kev, user ? user->rights : kNoRights);
    return user.has_value();
}

std::optional<Access> find_access(Context& ctx, std::string_view group, std::string_view key) {
    return access_of(ctx, ctx.kev.APLICACION, group, key);
}

void forget_access(Context& ctx, std::string_view group, std::string_view key) {
    db::Table<dat::SEGPRC> rule(ctx.session());
    // With no rule stored there is nothing to do, and the general rights already hold.
    if (rule.fetch(rule.SEGPRCLLAVE, ctx.kev.APLICACION, key, group)) rule.remove();
}

void grant(Context& ctx, std::string_view group, std::string_view key, Rights rights) {
    store_access(ctx, group, key, true, rights);
}

void refuse(Context& ctx, std::string_view group, std::string_view key) {
    // The row has to remain for the refusal to hold; deleting it would bring back the general
    // rights.
    store_access(ctx, group, key, false, kNoRights);
}

void restrict_control(Context& ctx, std::string_view group, std::string_view key,
                      std::string_view control, std::string_view rule) {
    const auto& application = ctx.kev.APLICACION;
    if (is_blank(rule)) {
        db::Table<dat::SEGCTL> row(ctx.session());
        // Deleting the row, instead of storing a blank rule, lets LEERSPR answer "0" again once
        // the procedure has no other control rules.
        if (row.fetch(row.SEGCTLLLAVE, application, key, group, control)) row.remove();
        return;
    }
    const auto fill = [&](dat::SEGCTL& row) { row.REGLA = rule; };
    store<dat::SEGCTL>(ctx, dat::SEGCTL::SEGCTLLLAVE, fill, application, key, group, control);
}

void set_table_rule(Context& ctx, std::string_view prefix, const TableRule& rule) {
    const auto fill = [&](dat::SEGTBL& row) {
        row.HISTORICO = rule.history;
        row.SFLSEGC = rule.SFLSEGC;
        row.SFLSEGU = rule.SFLSEGU;
        row.SFLSEGT = rule.SFLSEGT;
    };
    store<dat::SEGTBL>(ctx, dat::SEGTBL::SEGTBLLLAVE, fill, prefix);
}

void set_field_rule(Context& ctx, std::string_view prefix, std::string_view field,
                    std::string_view group, const FieldRule& rule) {
    // Writes the whole rule, so a caller changing one flag must pass the others as they stand. A
    // rule with every flag off still keeps its row.
    const auto fill = [&](dat::SEGCMP& row) {
        row.SFCPROMPT = rule.SFCPROMPT;
        row.SFCNC = rule.SFCNC;
        row.SFCNR = rule.SFCNR;
        row.SFCSR = rule.SFCSR;
        row.SFCNV = rule.SFCNV;
        row.SFCNM = rule.SFCNM;
    };
    store<dat::SEGCMP>(ctx, dat::SEGCMP::SEGCMPLLAVE, fill, prefix, group, field);
}

}  // namespace security
}  // namespace rqau
