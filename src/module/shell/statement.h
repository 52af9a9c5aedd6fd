// Sending statements, units of work, and the one report of whatever fails in them.
//
//     for (auto& row : shell::select(ctx, emp, sql, forms::standard(" EMP "))) {
//         const bool raised = shell::unit(ctx, forms::plain(" HSL "), [&] {
//             hsl.add();                                       // fails in the unit's form
//             shell::send(ctx, update, forms::update());       // fails in its own
//         });
//         if (raised) print_line(row);
//     }
//
// A failure is reported once, in the innermost form given, and the run counts as failed. At a halt
// the user may end the program, which unwinds the thread (ProgramEnded), or go on:
//  - while a unit of work is open, after the outermost one, which was rolled back first, so that no
//    halt ever waits on an open transaction;
//  - otherwise after the innermost attempt;
//  - in neither, after the statement, as if it had found no rows.
// Once the database cannot be used any more (db::Connection::given_up), the run ends before its
// next step once a failure has said why: an unattended one ends the program, and one in a window
// throws RunStopped, which its frame takes up.
//
// Values in the text: a statement whose text the system has always sent is written as it reads,
// each value as its `FNSQLFMT` literal (`DateLiteral` for a date), since the user reads it at the
// halt, on the clipboard and in the log. Bound values (`?`) are for statements of our own that only
// stand for a walk over rows: the puts, range reads and copies of `db::Table` and
// `db::range_query`, and the few reads a procedure sends to its connection directly, where a
// value's type and trailing blanks must reach the database unchanged. An outside value never
// enters the text in any other way.
#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <utility>

#include "module/shell/failure_forms.h"
#include "platform/db/table.h"
#include "platform/ui/controls.h"

namespace rqau {
class Context;
}

namespace rqau::shell {

// How an attempt or a unit ended. True when its work was done.
struct Status {
    bool done = false;
    std::optional<Fault> fault;  // already reported; none when the work itself gave up

    operator bool() const { return done; }
};

// A callable without arguments. One that returns false gives up, without a report.
using Work = ui::Action;

// Runs `work` and reports the Failure that it lets out.
Status attempt(Context& ctx, const FailureForm& form, const Work& work);
// The same inside a unit of work, committed only when the work was done. Messages given meanwhile
// are held until the outermost unit has ended.
Status unit(Context& ctx, const FailureForm& form, const Work& work);
// The same on another database than the working company's.
Status unit(Context& ctx, db::Connection& connection, const FailureForm& form, const Work& work);

// A failure of the procedure's own finding: it halts with this text as it stands, and goes on like
// a refused statement.
void halt(Context& ctx, std::string_view text);
// The same in any form.
void report(Context& ctx, const Fault& fault, const FailureForm& form);

// How many failures this thread has reported.
int failures();
// Counts one that was told otherwise than by report(), such as a line lost from the run log.
void count_failure();

// Made when a run begins, it tells whether the run may speak of success. In a procedure's frame it
// counts from the frame's start or from the end of the last run in its window (FailureSpan), so a
// run is answerable for a lookup refused in its window before it began; elsewhere, from now.
class FailureWatch {
public:
    FailureWatch();
    // Whether this thread has reported a failure since.
    bool any() const { return failures() != before_; }

private:
    int before_;
};

// For the frames: while it lives, a FailureWatch on this thread counts from its start. A lookup or
// form called from a window counts from the start of that window's.
//
// From the start, because whatever the user went past at a halt in the window may have given the
// run its picture: a motive or a range that was never read. A clerk told "Proceso Terminado" after
// such a halt would trust it. But once a run has ended, the next counts from there: a clerk who
// mends what failed and runs again is told of the new run alone.
class FailureSpan {
public:
    FailureSpan();
    ~FailureSpan();
    FailureSpan(const FailureSpan&) = delete;
    FailureSpan& operator=(const FailureSpan&) = delete;

    // A handler or step has returned: if it made a FailureWatch, its run has ended.
    void handled();

private:
    friend class FailureWatch;
    static inline thread_local FailureSpan* innermost = nullptr;  // a plain pointer, as Scope's

    FailureSpan* const outer_;
    int since_;
    bool watched_ = false;
};

// What select, send, count and query are made of: `send` runs the statement `sql`. False when it
// was refused and the user goes on from here.
bool statement(Context& ctx, std::string_view sql, const FailureForm& form,
               const std::function<void()>& send);

// The rows of a selection: none when it was refused. They are all read when it is sent, so a
// failure in the middle of a result is a refusal too.
template <class Rows>
struct Selection : Rows {
    bool failed = false;
};

// A "SELECT * FROM" the table; each step of the loop reads a row into the table's buffer.
template <class Record>
[[nodiscard]] Selection<typename db::Table<Record>::Walk> select(Context& ctx,
                                                                 db::Table<Record>& table,
                                                                 std::string_view sql,
                                                                 const FailureForm& form = {}) {
    db::Result rows;
    const bool sent = statement(ctx, sql, form, [&] { rows = table.live().select(clip(sql)); });
    return {{table, std::move(rows)}, !sent};
}

// Any other selection, as rows by column name or position.
[[nodiscard]] Selection<db::Result> query(Context& ctx, std::string_view sql,
                                          const FailureForm& form = {});
[[nodiscard]] Selection<db::Result> query(Context& ctx, db::Connection& connection,
                                          std::string_view sql, const FailureForm& form = {});

// The rows affected; nothing when the statement was refused.
std::optional<int> send(Context& ctx, std::string_view sql, const FailureForm& form = {});
std::optional<int> send(Context& ctx, db::Connection& connection, std::string_view sql,
                        const FailureForm& form = {});

// The first field of the first row; nothing when the statement was refused.
[[nodiscard]] std::optional<int> count(Context& ctx, std::string_view sql,
                                       const FailureForm& form = {});
[[nodiscard]] std::optional<int> count(Context& ctx, db::Connection& connection,
                                       std::string_view sql, const FailureForm& form = {});

// For the frames, and for an engine that can be called without one: reports in the standard form
// what `work` lets out. Unlike an attempt, it lets a refused statement go on as if it had no rows.
Status last_resort(Context& ctx, const std::function<void()>& work);

// Runs `tell` now or, while a unit of work is open, once the outermost has ended.
void outside_units(Context& ctx, std::function<void()> tell);

}  // namespace rqau::shell
