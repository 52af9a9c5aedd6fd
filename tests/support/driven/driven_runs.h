// The table of every procedure that writes, a row for each way in which it writes: how a user
// drives it to its end on a Stage, and what its unit of work is.
//
//     Stage stage;
//     run.furnish(stage);
//     run.drive(stage);
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "support/driven/stage.h"

namespace rqau::test {

// Names the unit of work that answers for a row, before the run or after it. Blank for a row that
// several units write.
using UnitOf = std::function<std::string(const Cast&, std::string_view table, const db::Row&)>;

// All or nothing.
UnitOf whole_run();
// An employee's rows, under whichever of his codes. A table of nobody's rows is a unit of its own.
UnitOf each_employee();
// The rows of one table that agree in these columns.
UnitOf each(std::vector<std::string> columns);
// Takes that table's rows out of the units of `others`, and into those of `its_own`.
UnitOf apart(const std::string& table, const UnitOf& its_own, const UnitOf& others);

struct DrivenRun {
    using Step = std::function<void(Stage&)>;

    std::string name;
    // The procedure that is opened, then those that it calls to write.
    std::string procedures;
    // The tables that change, in order; "2:EMP" is the second company's.
    std::string changes;
    UnitOf unit = whole_run();
    // The texts that tell of success, where there are any: each is sought in the messages and
    // their captions, in all that the windows showed, and in the run log.
    std::vector<std::string> success;
    // The texts with which it tells that a failure has ended it, where it has such an exit: each
    // covers whatever is left undone.
    std::vector<std::string> stops;
    // It shows and logs nothing, and answers its caller by the module error flag alone.
    bool answers_by_flag = false;
    // Its report names the employees who were changed, and nobody else.
    bool lists_employees = false;

    // Adds what the run needs to the small company.
    Step furnish = [](Stage&) {};
    // With windows: one opens them and fills them in, the other has the work done.
    Step fill = [](Stage&) {};
    Step start;
    // Unattended: its parameters, in place of those two.
    std::function<Stage::Settings(Stage&)> record;

    std::string opened() const { return procedures.substr(0, procedures.find(' ')); }
    void drive(Stage& stage) const;

    friend void PrintTo(const DrivenRun& run, std::ostream* out) { *out << run.name; }
};

// The text file, in the home folder, of the runs that read one.
inline constexpr const char* kInputFile = "plano.txt";

using DrivenRuns = std::vector<DrivenRun>;

const DrivenRuns& driven_runs();
DrivenRuns runs_where(bool (*holds)(const DrivenRun&));
// Throws for a name that no row has.
const DrivenRun& driven_run(std::string_view name);

// ---- For the rows, which each tool keeps in a file of its own

DrivenRuns increase_runs();
DrivenRuns reassign_runs();
DrivenRuns substitution_runs();
DrivenRuns withholding_runs();
DrivenRuns accumulated_runs();
DrivenRuns special_runs();

// From now on, the forms keep a history of their changes to that table.
void audit(Stage& stage, std::string_view table);
// Presses these buttons in turn.
DrivenRun::Step presses(std::vector<std::string> buttons);
// The same, with an answer ready for the one question that comes.
DrivenRun::Step confirms(ui::Answer answer, std::vector<std::string> buttons);
// Presses the button, and sends the report to a comma-separated file as well as to the screen.
void report_to_file(Stage& stage, std::string_view button);

}  // namespace rqau::test
