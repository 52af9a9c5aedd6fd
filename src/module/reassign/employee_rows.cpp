#include "module/reassign/employee_rows.h"

#include <fmt/core.h>

#include "module/shell/statement.h"
#include "suite/context.h"
#include "suite/liquidation/sql_text.h"

namespace rqau::reassign {
namespace {

constexpr std::string_view kDocument = "DOCTO_IDENT";

bool holds(const db::Row& row, std::string_view column, std::string_view value) {
    return clip(row[column].text()) == value;
}

std::string equals(std::string_view table, std::string_view column, std::string_view value) {
    return fmt::format(" {}.{} = {}", table, column, FNSQLFMT(value));
}

}  // namespace

shell::FailureForm table_failure(std::string_view table, shell::Clipboard clipboard) {
    return shell::forms::without_statement(fmt::format(" {}  ", table), clipboard);
}

EmployeeRows::EmployeeRows(Context& context) : ctx(context) {
    for (const EmployeeTable& about : employee_tables()) {
        db::TableBase& buffer = about.buffer(ctx);
        const bool social_security =
            about.by_document == ByDocument::always || about.scope == Scope::purge_only;
        tables_.push_back(
            {about, buffer, std::string(buffer.name()),
             table_failure(buffer.name(),
                           social_security ? shell::Clipboard::after : shell::Clipboard::before)});
    }
}

std::vector<std::string> EmployeeRows::recode(const RowOwner& owner, std::string_view new_code) {
    std::vector<std::string> messages;
    for (const Table& table : tables_) {
        if (table.about.scope != Scope::purge_only) CambiaTabla(table, owner, new_code, messages);
    }
    return messages;
}

std::vector<std::string> EmployeeRows::recode_by_sql(const RowOwner& owner,
                                                     std::string_view new_code) {
    std::vector<std::string> messages;
    for (const Table& table : tables_) {
        if (table.about.scope == Scope::purge_only) continue;
        // A blank document would reach the rows of everybody who has none.
        if (table.about.by_document == ByDocument::always && owner.document.empty()) {
            CambiaTabla(table, owner, new_code, messages);
        } else {
            update(table, owner, new_code);
        }
    }
    return messages;
}

void EmployeeRows::purge(const RowOwner& owner, bool selection_process, const Deleted& deleted) {
    for (const Table& table : tables_) {
        if (table.about.scope == Scope::selection_process && !selection_process) continue;
        if (table.about.by_document != ByDocument::never && owner.document.empty()) continue;
        DepuraTabla(table, owner, deleted);
    }
}

void EmployeeRows::CambiaTabla(const Table& table, const RowOwner& owner, std::string_view new_code,
                               std::vector<std::string>& messages) {
    const EmployeeTable& about = table.about;
    const bool by_document = about.by_document == ByDocument::always;
    // A blank document may be stored as NULL, which equals nothing: his code finds those rows.
    const bool select_by_document = by_document && !owner.document.empty();
    db::Result rows = select_by_document ? select(table, kDocument, owner.document)
                                         : select(table, about.column, owner.code);
    shell::Progress progress = progress_of(table, rows);
    if (rows.empty()) return;
    shell::attempt(ctx, table.form, [&] {
        const db::AnyTable& live = table.buffer.live();
        for (db::Row& row : rows) {
            MuestraProgreso(progress, owner, about.tag);
            if (by_document && !holds(row, kDocument, owner.document)) {
                if (select_by_document) return;
                continue;
            }
            if (!holds(row, about.column, owner.code)) continue;
            row.set(about.column, new_code);
            if (!about.companion.empty()) row.set(about.companion, new_code);
            if (live.try_put(row)) continue;
            ctx.glo.MSAGE = fmt::format("{} para el empleado {} Ya existe", about.label, new_code);
            messages.emplace_back(clip(ctx.glo.MSAGE));
            shell::redraw(ctx);
        }
    });
}

void EmployeeRows::update(const Table& table, const RowOwner& owner, std::string_view new_code) {
    const EmployeeTable& about = table.about;
    const auto taking = [&](auto column) { return equals(table.name, column, new_code); };
    const auto holding = [&](auto column) { return equals(table.name, column, owner.code); };
    const auto send = [&](const std::string& assignments, const std::string& condition) {
        shell::send(ctx, table.buffer.connection(),
                    fmt::format(" UPDATE {} SET{} WHERE {}", table.name, assignments, condition),
                    table.form);
    };

    table_ = table.name;
    ctx.glo.TREG = 0;
    std::string assignments = taking(about.column);
    if (about.companion_apart) {
        send(taking(about.companion), holding(about.companion));
    } else if (!about.companion.empty()) {
        assignments += "," + taking(about.companion);
    }
    send(assignments, about.by_document == ByDocument::always
                          ? equals(table.name, kDocument, owner.document)
                          : holding(about.column));
}

void EmployeeRows::DepuraTabla(const Table& table, const RowOwner& owner, const Deleted& deleted) {
    const EmployeeTable& about = table.about;
    const bool by_document = about.by_document != ByDocument::never;
    const std::string_view column = by_document ? kDocument : about.column;
    const std::string_view value = by_document ? owner.document : owner.code;
    db::Result rows = select(table, column, value, about.purge_order);
    shell::Progress progress = progress_of(table, rows);
    for (const db::Row& row : rows) {
        MuestraProgreso(progress, owner, about.tag);
        if (!holds(row, column, value)) {
            if (about.stranger == Stranger::ends_table) return;
            if (about.stranger == Stranger::stays) continue;
        }
        table.buffer.load(row);
        if (!table.buffer.remove()) continue;  // somebody else did
        deleted(about.history.empty() ? about.tag : about.history, table.buffer);
    }
}

db::Result EmployeeRows::select(const Table& table, std::string_view column, std::string_view value,
                                std::string_view order) {
    table_ = table.name;
    std::string sql = fmt::format(" SELECT * FROM {} {}", table.name,
                                  " WHERE " + equals(table.name, column, value));
    if (!order.empty()) {
        sql += fmt::format(" ORDER BY {}.{}", table.name,
                           replace_all(order, ",", "," + table.name + "."));
    }
    db::Result rows;
    shell::statement(ctx, sql, table.form, [&] { rows = table.buffer.live().select(sql); });
    return rows;
}

// The bar measures against the whole table, which is counted only if it has rows to show.
shell::Progress EmployeeRows::progress_of(const Table& table, const db::Result& rows) {
    int size = 0;
    if (!rows.empty()) shell::attempt(ctx, table.form, [&] { size = sizes_.of(table.buffer); });
    return {ctx, size};
}

void EmployeeRows::MuestraProgreso(shell::Progress& progress, const RowOwner& owner,
                                   std::string_view tag) {
    if (progress.done() == 0) {
        ctx.glo.PROCES = fmt::format("{} Tabla {} Registro {}", owner.code, tag, owner.number);
    }
    progress.step();
}

}  // namespace rqau::reassign
