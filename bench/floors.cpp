#include "floors.h"

#include <fmt/core.h>

#include <algorithm>
#include <map>
#include <optional>

#include "module/reassign/employee_tables.h"
#include "module/substitution/carried_tables.h"
#include "office.h"
#include "plain_sqlite.h"
#include "suite/liquidation/calculations.h"

namespace rqau::bench {
namespace {

using Names = std::vector<std::string>;

// An INSERT of the row that a selection is on. It takes the columns that both tables have, but for
// the one that the database numbers and those `left_out`; the `own` ones are run()'s parameters.
class Copier {
public:
    Copier(File& file, std::string_view table, Prepared& source, Names own = {},
           const Names& left_out = {})
        : source_(source), first_(static_cast<int>(own.size()) + 1) {
        Prepared columns(file, "SELECT name FROM pragma_table_info(?) WHERE NOT pk");
        for (columns.with(table); columns.next();) {
            const std::string name = columns.text(0);
            const int at = source.position(name);
            if (at < 0 || std::ranges::count(own, name) || std::ranges::count(left_out, name)) {
                continue;
            }
            own.push_back(name);
            positions_.push_back(at);
        }
        insert_.emplace(file, fmt::format("INSERT INTO {} (\"{}\") VALUES ({})", table,
                                          join(own, "\", \""), join(Names(own.size(), "?"), ", ")));
    }

    template <class... Values>
    void run(const Values&... own) {
        insert_->with(own...);
        for (int position = first_; const int at : positions_) {
            insert_->bind(position++, source_[at]);
        }
        insert_->next();
    }

private:
    Prepared& source_;
    int first_;
    std::vector<int> positions_;
    std::optional<Prepared> insert_;
};

struct Database : File {
    using File::File;

    sqlite3_int64 last_number() const { return sqlite3_last_insert_rowid(handle()); }

    Prepared begin{*this, "BEGIN IMMEDIATE"};
    Prepared commit{*this, "COMMIT"};
};

struct Employee {
    std::string code;
    std::string document;
    sqlite3_int64 salary_row;
};

// Of a selection that begins with those three columns.
std::vector<Employee> employees_of(Prepared&& selection) {
    std::vector<Employee> all;
    while (selection.next()) {
        all.push_back({selection.text(0), selection.text(1), sqlite3_value_int64(selection[2])});
    }
    return all;
}

std::vector<Employee> everybody(File& file, std::string_view other_columns = ", *") {
    return employees_of({file, fmt::format("SELECT EMPLEADO, DOCTO_IDENT, CNSHSL{} FROM EMP"
                                           " ORDER BY EMPLEADO",
                                           other_columns)});
}

}  // namespace

// ---- The increase: a commit an employee

void increase_by_hand(Office& office) {
    Database file(office.file(kMainFile));
    Prepared history(file, "SELECT * FROM HSL WHERE EMPLEADO = ? ORDER BY F_AUMENTO");
    const int number = history.position("CNSHSL");
    const int amount = history.position("SALARIO");
    Copier add(file, "HSL", history, {"F_AUMENTO", "SALARIO", "COD_MOTIVO", "TPSALARIO"});
    Prepared point(file, "UPDATE EMP SET F_ULT_SALAR = ?, CNSHSL = ? WHERE EMPLEADO = ?");
    Prepared agreements(file, "SELECT rowid, * FROM EMPV WHERE EMPLEADO = ? AND ESTADO <> 'R'");
    Prepared agree(file, "UPDATE EMPV SET F_ULT_SALAR = ?, SALARIO = ? WHERE rowid = ?");

    constexpr std::string_view kDate = "2027-01-01";
    for (const Employee& employee : everybody(file)) {
        file.begin.run();
        double salary = 0;
        for (history.with(employee.code); history.next();) {
            if (sqlite3_value_int64(history[number]) != employee.salary_row) continue;
            salary = sqlite3_value_double(history[amount]);
            salary += salary * 10 / 100;
            add.run(kDate, salary, "02", "N");
            break;  // it is his latest
        }
        history.with();
        point.run(kDate, file.last_number(), employee.code);
        for (agreements.with(employee.code); agreements.next();) {
            agree.run(kDate, salary, agreements[0]);
        }
        file.commit.run();
    }
    file.sync();
}

// ---- The code change: a commit an employee, and one for his counterpart

namespace {

struct RecodedTable {
    Prepared select;
    Prepared update;
    bool by_document;
};

std::vector<RecodedTable> recoded_tables(Context& ctx, File& file) {
    std::vector<RecodedTable> tables;
    for (const reassign::EmployeeTable& table : reassign::employee_tables()) {
        if (table.scope == reassign::Scope::purge_only) continue;
        const std::string_view name = table.buffer(ctx).name();
        const bool by_document = table.by_document == reassign::ByDocument::always;
        std::string assignments = fmt::format("{} = ?1", table.column);
        if (!table.companion.empty()) assignments += fmt::format(", {} = ?1", table.companion);
        tables.push_back(
            {{file, fmt::format("SELECT rowid, * FROM \"{}\" WHERE {} = ?", name,
                                by_document ? "DOCTO_IDENT" : table.column)},
             {file, fmt::format("UPDATE \"{}\" SET {} WHERE rowid = ?2", name, assignments)},
             by_document});
    }
    return tables;
}

std::pair<std::string, std::string> split_at_blank(const std::string& text) {
    const std::size_t blank = text.find(' ');
    return {text.substr(0, blank), blank == std::string::npos ? "" : text.substr(blank + 1)};
}

}  // namespace

void change_codes_by_hand(Office& office) {
    Database file(office.file(kMainFile));
    std::vector<RecodedTable> tables = recoded_tables(office.ctx, file);
    Prepared employee(file, "SELECT * FROM EMP WHERE EMPLEADO = ?");
    const int surname_at = employee.position("APELLIDO");
    const int name_at = employee.position("NOMBRE");
    Prepared holder(file, "SELECT EMPLEADO FROM EMP WHERE EMPLEADO = ?");
    Prepared rename(file, "UPDATE EMP SET EMPLEADO = ? WHERE EMPLEADO = ?");
    Prepared counterpart(file, "SELECT * FROM PRO WHERE IDTERCERO = ?");
    Copier add_counterpart(file, "PRO", employee,
                           {"IDTERCERO", "DIGITO", "NOMBRE", "APELLIDO1", "APELLIDO2", "NOMBRE1",
                            "NOMBRE2", "TIPO_PERSONA", "CLASES", "TIPO_CTA", "CTA_PAGAR",
                            "CTA_COBRAR", "INDICADOR", "USR_MDF", "FCH_MDF"});

    std::vector<sqlite3_int64> rows;
    for (const auto& [code, document, salary_row] : everybody(file, "")) {
        file.begin.run();
        holder.run(document);
        for (auto& [select, update, by_document] : tables) {
            rows.clear();
            for (select.with(by_document ? document : code); select.next();) {
                rows.push_back(sqlite3_value_int64(select[0]));
            }
            for (const sqlite3_int64 row : rows) update.run(document, row);
        }
        rename.run(document, code);
        file.commit.run();

        // His row is read last here, so that it is still at hand.
        counterpart.run(document);
        employee.with(document).next();
        const std::string surname = employee.text(surname_at), name = employee.text(name_at);
        const auto [surname1, surname2] = split_at_blank(surname);
        const auto [name1, name2] = split_at_blank(name);
        add_counterpart.run(document, DIGITODV(document), fmt::format("{} {}", surname, name),
                            surname1, surname2, name1, name2, "Natural",
                            "(Empleado,Cliente,Proveedor)", "D", "220501", "130505", "S", "ana",
                            "2026-12-20");
        employee.with();
    }
    file.sync();
}

// ---- The substitution: one commit in the destination, and then one in the origin. Each row goes
// straight from the one to the other, where the module must read them all before it writes.

namespace {

class HandSubstitution {
public:
    explicit HandSubstitution(Office& office)
        : origin_(office.file(kMainFile)), destination_(office.file(kSecondFile)) {}

    void fill_destination() {
        destination_.begin.run();
        Prepared holder(destination_, "SELECT DOCTO_IDENT FROM EMP WHERE EMPLEADO = ?");
        for (const Employee& employee : employees_) holder.run(employee.code);
        for (const substitution::ListedTable& table : substitution::CARGAR_QTB_TABLAS()) {
            copy(*substitution::find_carried(table.TABLA));
        }
        destination_.commit.run();
        destination_.sync();
    }

    void retire_in_origin() {
        origin_.begin.run();
        Prepared all(origin_, "SELECT * FROM EMP ORDER BY EMPLEADO");
        Prepared retire(origin_,
                        "UPDATE EMP SET ESTADO = 'R', F_RETIRO = '2026-12-19'"
                        " WHERE EMPLEADO = ? AND ESTADO = ''");
        Prepared enrolments(origin_, "SELECT rowid, * FROM ESE WHERE DOCTO_IDENT = ?");
        Prepared end_enrolment(origin_, "UPDATE ESE SET ESTADO = 'R' WHERE rowid = ?");
        Prepared recorded(origin_, "SELECT 1 FROM EMSP WHERE EMPLEADO = ? AND F_SUSTITUCION = ?");
        Copier record(origin_, "EMSP", all, {"F_SUSTITUCION", "DELACIA", "ALACIA"},
                      {"CCOSTO", "NROCONTRATO"});
        for (const Employee& employee : employees_) {
            all.next();
            recorded.run(employee.code, "2026-12-20");
            record.run("2026-12-20", "01", "02");
            retire.run(employee.code);
            for (enrolments.with(employee.document); enrolments.next();) {
                end_enrolment.run(enrolments[0]);
            }
        }
        all.with();
        origin_.commit.run();
        origin_.sync();
    }

private:
    void copy(const substitution::CarriedTable& table) {
        using enum substitution::Copy;
        const auto key = [&](const Employee& employee) -> const std::string& {
            return substitution::kept_by_person(table.name) ? employee.document : employee.code;
        };
        const std::string his = fmt::format("FROM \"{}\" WHERE {} = ?", table.name, table.column);
        Prepared rows(origin_, "SELECT * " + his);
        Prepared remove(destination_, "DELETE " + his);
        const std::string number(table.copy == of_loan ? "N_PRESTAMO" : table.number);
        const int number_at = rows.position(table.copy == salary ? "CNSHSL" : number);
        Copier add(destination_, table.name, rows, number.empty() ? Names{} : Names{number});

        bool cleared = false;
        for (const Employee& employee : employees_) {
            for (rows.with(key(employee)); rows.next();) {
                if (!std::exchange(cleared, true)) {
                    for (const Employee& other : employees_) remove.run(key(other));
                }
                if (number.empty()) {
                    add.run();
                } else if (table.copy == of_loan) {
                    add.run(loans_.at(rows.text(number_at)));
                } else {
                    const std::string drawn = draw(table.counter);
                    if (table.copy == loan) loans_[rows.text(number_at)] = drawn;
                    add.run(drawn);
                }
                if (table.copy == salary &&
                    sqlite3_value_int64(rows[number_at]) == employee.salary_row) {
                    point_.run(destination_.last_number(), employee.code);
                }
            }
        }
    }

    std::string draw(std::string_view counter) {
        draw_.with(counter).next();
        std::string number = fmt::format("2026{:08}", sqlite3_value_int64(draw_[0]));
        draw_.next();
        return number;
    }

    Database origin_;
    Database destination_;
    const std::vector<Employee> employees_ = everybody(origin_);
    std::map<std::string, std::string> loans_;  // the new numbers, by the old ones
    Prepared point_{destination_, "UPDATE EMP SET CNSHSL = ? WHERE EMPLEADO = ?"};
    Prepared draw_{destination_,
                   "INSERT INTO CNS VALUES (?, 1) ON CONFLICT DO"
                   " UPDATE SET CONSECUTIVO = CONSECUTIVO + 1 RETURNING CONSECUTIVO"};
};

}  // namespace

void substitute_by_hand(Office& office) {
    HandSubstitution substitution(office);
    substitution.fill_destination();
    substitution.retire_in_origin();
}

}  // namespace rqau::bench
