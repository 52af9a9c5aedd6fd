/*
 * Joins the rows of six tools into one table, and defines what rows are made of: functions that
 * name a unit of work and steps that work the desktop. The table is built on the first call of
 * driven_runs and never changes afterwards, so a reference from driven_run stays good. Steps and
 * units keep copies of their arguments, since they run long after the call that made them.
 */
#include "support/driven/driven_runs.h"

#include <algorithm>
#include <stdexcept>

#include "platform/values/words.h"
#include "suite/framework/rights.h"

namespace rqau::test {

UnitOf whole_run() {
    return [](const Cast&, std::string_view, const db::Row&) { return "the run"; };
}

UnitOf each_employee() {
    return [](const Cast& cast, std::string_view table, const db::Row& row) {
        for (const Value& cell : row.values()) {
            for (std::size_t i = 0; cell.is_text() && i < cast.employees.size(); ++i) {
                const std::string_view text = clip(cell.view());
                // One index reads all three lists, so they must be as long as employees. Any of
                // the second employee's codes gives "employee 2".
                if (text == cast.employees[i] || text == cast.documents[i] ||
                    text == cast.new_codes[i]) {
                    return "employee " + std::to_string(i + 1);
                }
            }
        }
        // Several units write to CNS, so its rows answer to none.
        return table == "CNS" ? "" : std::string(table);
    };
}

UnitOf each(std::vector<std::string> columns) {
    return [columns = std::move(columns)](const Cast&, std::string_view table, const db::Row& row) {
        std::string unit(table);
        for (const std::string& column : columns) {
            // A column that the row lacks is passed over, not an error.
            if (row.has(column)) unit += ' ' + row[column].text();
        }
        return unit;
    };
}

UnitOf apart(const std::string& table, const UnitOf& its_own, const UnitOf& others) {
    return [=](const Cast& cast, std::string_view of, const db::Row& row) {
        return of == table ? words(table, ": ", its_own(cast, of, row)) : others(cast, of, row);
    };
}

void DrivenRun::drive(Stage& stage) const {
    // A row needs record or start: start has no default, and calling an empty std::function
    // throws.
    if (record) {
        stage.run_unattended_with(opened(), record(stage));
    } else {
        fill(stage);
        start(stage);
    }
}

const DrivenRuns& driven_runs() {
    static const DrivenRuns all = [] {
        DrivenRuns runs;
        for (const auto tool : {increase_runs, reassign_runs, substitution_runs, withholding_runs,
                                accumulated_runs, special_runs}) {
            std::ranges::move(tool(), std::back_inserter(runs));
        }
        return runs;
    }();
    return all;
}

DrivenRuns runs_where(bool (*holds)(const DrivenRun&)) {
    DrivenRuns runs;
    std::ranges::copy_if(driven_runs(), std::back_inserter(runs), holds);
    return runs;
}

const DrivenRun& driven_run(std::string_view name) {
    const auto found = std::ranges::find(driven_runs(), name, &DrivenRun::name);
    if (found == driven_runs().end()) throw std::invalid_argument(words("No run ", name));
    return *found;
}

void audit(Stage& stage, std::string_view table) {
    security::set_table_rule(stage.ctx, table, {.history = "CAMBIOS", .SFLSEGC = true});
}

DrivenRun::Step presses(std::vector<std::string> buttons) {
    return [buttons = std::move(buttons)](Stage& stage) {
        for (const std::string& button : buttons) stage.desktop.press(button);
    };
}

DrivenRun::Step confirms(ui::Answer answer, std::vector<std::string> buttons) {
    return [answer, press = presses(std::move(buttons))](Stage& stage) {
        // Set before the press, since the question comes up while the button does its work.
        stage.desktop.answer(answer);
        press(stage);
    };
}

void report_to_file(Stage& stage, std::string_view button) {
    stage.desktop.press(button).choose("?Destino", "Archivo (separado por comas)");
    stage.desktop.type("?Archivo", stage.home.file("informe")).press("?Ok");
}

}  // namespace rqau::test
