// One play of a driven run on a fresh stage, and the rules by which a play that went wrong is held
// against one that went well.
#pragma once

#include <list>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/db/watch.h"
#include "support/driven/driven_runs.h"

namespace rqau::test {

using Lines = std::vector<std::string>;

// The rows of a company's databases as text, by database and unit of work. Numbers that are drawn
// as rows are added are left out, since a unit that fails shifts those of the next.
class Ledger {
public:
    using Unit = std::pair<std::size_t, std::string>;  // 0 is the working company's database

    // Adds those tables of the next database.
    void add(db::Connection& database, const std::set<std::string>& tables, const DrivenRun& run,
             const Cast& cast);

    Lines rows_of(const Unit& unit) const;
    std::set<Unit> units() const;
    Lines rows() const;
    // As DrivenRun::changes lists them.
    std::string tables_changed_since(const Ledger& before) const;

private:
    std::size_t databases_ = 0;
    std::map<Unit, std::multiset<std::string>> rows_;
};

// What the user was shown. The windows' texts and the log count from the end of the furnishing.
struct Account {
    Lines halts, messages, log, report;
    // By the windows, and in the captions of the messages.
    Lines shown;
    bool log_shown = false;
    Outcome outcome = Outcome::done;
    int error_flag = 0;
};

class Trial {
public:
    // Furnishes the stage.
    explicit Trial(const DrivenRun& its_run, const Cast& cast = Cast::plain());

    // Drives the run as far as its windows let the user go.
    void play();
    // The same with steps of the test's own.
    void play(const DrivenRun::Step& steps);
    Account account();
    // The same at once, without waiting for the procedures: for a test that stops the world in the
    // middle of a run.
    Account account_so_far();
    Ledger ledger(const std::set<std::string>& tables);
    // Those that the play has written to.
    std::set<std::string> tables();
    // What the failure asked of one of the databases struck; none when none did.
    std::optional<TestDatabase::Strike> strike();
    // Whether the run wrote, or began a unit of work, before that failure struck, and after it.
    struct Writes {
        bool before = false, after = false;
    };
    Writes writes_around_strike();
    // A statement by database and with its literals blanked, so that the same statement for two
    // employees reads the same.
    using Sent = std::pair<std::size_t, std::string>;
    // The nth sending of a statement, counting from 0.
    using Sending = std::pair<Sent, int>;
    // The rows written before it, on every database, and the units of work open on its own.
    struct Mark {
        int writes = 0;
        int depth = 0;
    };
    std::map<Sending, Mark> sendings();
    int rows_written();
    // Which sending the failure refused; none when none did.
    std::optional<Sending> struck_sending();

    // From now on the trial keeps what those tables hold, as ledger() gives it: when an action of
    // the run finds that its run log has lost a line, the first time, and with `each_change`,
    // before each action that follows a write or a commit. Its writes and begins, on every
    // database, are counted from now on.
    void keep_ledgers(const std::set<std::string>& tables, bool each_change);
    struct Kept {
        Ledger ledger;
        bool log_lost = false;
        int writes_before = 0;  // and begins
        // Where the last change that it shows was begun, counting writes and begins from 0: its
        // write, or the begin of the unit of work that it committed. None before any change.
        int change_begun = -1;
        // The first line that the log lost, once it has lost one.
        std::string lost_line;
    };
    // Since it began to keep them.
    int writes_kept();
    // That of the last change so far, as Kept::change_begun.
    int last_change_begun();
    std::vector<Kept> kept();

    const DrivenRun& run;
    Stage stage;
    // Why play() could not reach the end; empty when it did.
    std::string cut_short;

private:
    void note(std::size_t database, db::Action action, std::string_view statement);
    void keep_ledger(std::size_t database, db::Action action, int writes_before);
    Lines log();

    Lines furnished_log_;
    std::mutex mutex_;
    std::set<std::string> tables_;
    int writes_ = 0;
    std::optional<int> writes_before_strike_;
    int rows_written_ = 0;
    std::map<Sending, Mark> sent_;
    std::map<Sent, int> times_sent_;
    std::optional<std::map<Sent, int>> times_sent_before_strike_;
    std::optional<std::set<std::string>> kept_tables_;
    bool keeps_each_change_ = false;
    bool changed_ = false;
    int writes_unkept_ = 0;
    int change_begun_ = -1;
    // Where the unit of work open on each database was begun, as Kept::change_begun.
    std::map<std::size_t, int> unit_begun_;
    std::vector<Kept> kept_;
    std::list<db::Watch> watches_;
};

// What a run does when nothing goes wrong.
struct Reference {
    explicit Reference(const DrivenRun& its_run, const Cast& its_cast = Cast::plain());

    // Each describes what breaks its rule, and is empty when nothing does.
    // Every unit is as it was before or as it is after, and none has left the working company
    // without being in the second.
    Lines torn_units(const Ledger& now) const;
    // Every unit that the run does, and the failure left undone, is named to the user (by an
    // employee's code, or a unit's values), but for those that the report of the failure covers.
    // A text with which the run says that it ended (DrivenRun::stops) covers all that is left. The
    // units of one employee (his rows in several tables) are struck as one.
    enum class Struck {
        // A statement refused outside every unit of work before the run wrote anything, such as
        // the selection of the people or the clearing of a table of results, when the run writes
        // nothing after it: it has ended, or gone on as if it had found nothing, and its report
        // covers all that is left. A run that writes row by row outside units has no such step
        // past its first write. Nor is the read of each employee, outside units or not: he is the
        // one that it strikes, even when he is the first and nothing was written before him.
        whole_run,
        // Any other failure put in (TestDatabase::strike) covers the one unit that it struck,
        // unless it names another; the units without a name (the run's, a table's) count as one.
        one_unit,
        // One that was not put in, such as a full disk, may strike again: each halt or message
        // (for a run that gives none, each line of its log) that names no unit covers one, less
        // one for each unit that is named; where some are named, a text said twice counts once.
        anywhere,
    };
    // `unsayable` are units that the run could not have named, and are not held against it.
    Lines skipped_in_silence(const Ledger& now, const Account& told, Struck struck,
                             const std::set<Ledger::Unit>& unsayable = {}) const;
    // All of those, and the user is told of the failure, and not of success.
    Lines faults_after_failure(Trial& trial, const std::set<Ledger::Unit>& unsayable = {}) const;
    // For a trial that kept its ledgers (Trial::keep_ledgers, without each change): the units
    // that it left undone and had not reached when its log lost its first line, if the run went
    // on to write or begin a unit after that. The run without failures does them after every
    // unit that the trial had done by then, and begins them past as many writes and begins as
    // the trial had sent: a failed run sends no more than that run before each unit. Those that
    // the lost line names are let off too; where it names none, and is no line of the run
    // without failures, it reported the failure of the unit that the run had reached last. What
    // failed before has a line in the log. None when no action found the log short of a line.
    std::set<Ledger::Unit> past_the_lost_line(Trial& trial) const;

    bool tells_of_failure(const Account& told) const;
    std::vector<std::string> names_of(const std::string& unit) const;
    // Whether one of the lines names it: an employee by any of his codes, a unit of values by
    // all of them.
    bool named_in(const std::string& unit, const Lines& lines) const;
    // Those of the run's texts of success that it tells.
    Lines success_in(const Account& told) const;

    const DrivenRun& run;
    const Cast cast;
    Ledger before, after;
    Account account;
    std::set<std::string> tables;
    // The sendings outside units of work that are a step of a unit all the same, such as the read
    // of each employee but the last: the run writes rows before it sends that statement outside
    // units again, and writes more after that. A lookup of the window that the run makes again at
    // the start of its work, or once it has written all, is none.
    std::set<Trial::Sending> within_units;
    // The names of the files that it leaves in the home folder.
    std::set<std::string> outputs;
    // What those of them that are plain files hold, by name.
    std::map<std::string, std::string> written;
    // The home folder in which it was played, which a file may name.
    std::string home;

private:
    // When the run does each unit: the units done by the same action share a number. Where it
    // begins it: the writes and begins that it sends before the first of those that are its own,
    // as Trial::Kept::change_begun.
    struct Timing {
        int done = 0;
        int begun = 0;
    };
    const std::map<Ledger::Unit, Timing>& unit_timing() const;
    mutable std::optional<std::map<Ledger::Unit, Timing>> unit_timing_;
};

// The driven runs, and the two exported entries that no window calls, each after a substitution.
DrivenRuns every_writer();

// Whether scripts/test --long asked for every trial of the system tests, and not for a sample:
// RQAU_TEST_LONG is set, and not to 0.
bool long_form();

// The fixture of what holds for every row of the table.
class EveryRunTest : public testing::TestWithParam<DrivenRun> {
protected:
    const DrivenRun& run = GetParam();
};

}  // namespace rqau::test
