// The work of a code change or a purge on the tables of employee_tables.h, for one employee at a
// time. It runs inside the caller's unit of work, which any failure ends.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "module/reassign/employee_tables.h"
#include "module/shell/failure_forms.h"
#include "module/shell/progress.h"

namespace rqau::reassign {

// Whose rows, as EMP stores both texts.
struct RowOwner {
    std::string code;
    std::string document;
    int number = 1;  // among those that the run has handled, for the progress text
};

// The halt of a statement on that table.
shell::FailureForm table_failure(std::string_view table,
                                 shell::Clipboard clipboard = shell::Clipboard::before);

// Lives for one run.
class EmployeeRows {
public:
    // Takes each row that was deleted, with its table's prefix in the history.
    using Deleted = std::function<void(std::string_view prefix, const db::TableBase& row)>;

    explicit EmployeeRows(Context& context);

    // Row by row. A row that the new code already has keeps the old one; gives their messages.
    std::vector<std::string> recode(const RowOwner& owner, std::string_view new_code);
    // With one UPDATE a table, where such a row is a failure like any other.
    std::vector<std::string> recode_by_sql(const RowOwner& owner, std::string_view new_code);
    // A refused selection halts; a failed delete is reported in the form of the caller's unit.
    void purge(const RowOwner& owner, bool selection_process, const Deleted& deleted);

    // The table in hand: after a failure, the one that failed.
    std::string_view table() const { return table_; }
    // One row's step, in the table that `tag` names.
    void MuestraProgreso(shell::Progress& progress, const RowOwner& owner, std::string_view tag);

private:
    struct Table {
        const EmployeeTable& about;
        db::TableBase& buffer;
        std::string name;
        shell::FailureForm form;
    };

    void CambiaTabla(const Table& table, const RowOwner& owner, std::string_view new_code,
                     std::vector<std::string>& messages);
    void update(const Table& table, const RowOwner& owner, std::string_view new_code);
    void DepuraTabla(const Table& table, const RowOwner& owner, const Deleted& deleted);
    db::Result select(const Table& table, std::string_view column, std::string_view value,
                      std::string_view order = {});
    shell::Progress progress_of(const Table& table, const db::Result& rows);

    Context& ctx;
    std::vector<Table> tables_;
    shell::TableSizes sizes_;
    std::string_view table_;
};

}  // namespace rqau::reassign
