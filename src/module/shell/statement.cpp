/*
 * Runs database statements and groups of work, and sees that each failure is put into words once
 * and told in the right place. statement() hands a failure to report(), which delivers it at once
 * or, inside a unit or an attempt, throws it as a Report. run_scope() catches that, passes it on
 * while a unit is still open around it, and otherwise delivers it. The scopes under way form a
 * chain on each thread, which also supplies the wording and holds back messages.
 */
#include "module/shell/statement.h"

#include <utility>
#include <vector>

#include "module/shell/run_log.h"
#include "suite/context.h"
#include "suite/process.h"

namespace rqau::shell {
namespace {

// A failure whose text is composed, on its way to where it can be reported.
class Report : public Failure {
public:
    // The base is built first, so the text is composed before the fault and the form are moved
    // from.
    Report(Fault its_fault, FailureForm its_form)
        : Failure(its_form.text(its_fault)),
          fault(std::move(its_fault)),
          form(std::move(its_form)) {}

    Fault fault;
    FailureForm form;
};

// An attempt, a unit or a last resort under way on this thread.
class Scope {
public:
    // in_unit() is asked on entry: a unit that the work itself opens later does not make this
    // scope an inside one.
    Scope(Context& ctx, const FailureForm& own_form, bool is_attempt)
        : outer(innermost),
          form(own_form),
          ends_at_refusal(is_attempt),
          inside_unit(ctx.session().in_unit()) {
        innermost = this;
    }
    // Restoring `outer` is right only if scopes end in the reverse order of their making, so they
    // must be locals.
    ~Scope() { innermost = outer; }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

    // A plain pointer: a thread-local with a destructor would keep the library from unloading.
    static inline thread_local Scope* innermost = nullptr;

    Scope* const outer;
    // Only a reference: the form must outlive the scope, as last_resort()'s temporary does until
    // run_scope() returns.
    const FailureForm& form;
    const bool ends_at_refusal;
    const bool inside_unit;
    std::vector<std::function<void()>> held_messages;
};

thread_local int failures_reported = 0;

FailureForm form_in_force(const FailureForm& given) {
    if (given.text) return given;
    // The nearest attempt with a text wins. A last resort ends the search, so wording from outside
    // it is not used within.
    for (const Scope* scope = Scope::innermost; scope && scope->ends_at_refusal;
         scope = scope->outer) {
        if (scope->form.text) return scope->form;
    }
    return forms::standard();
}

thread_local int failures_at_last_stop = 0;

// Once a database fails every use at once (it could not be opened again safely), a run ends before
// its next step, as soon as a failure has told why and its caller has said whom it left undone:
// nobody can mend it from there. An unattended run ends the program; one in a window ends where its
// frame took it up, and a run started there again fails once more, with the reason, and ends.
void end_if_given_up(Context& ctx) {
    if (!ctx.session().given_up()) return;
    if (ctx.unattended()) ctx.process().end_program();
    // With both counts at 3, a new run goes on; its failure makes 4, and the next step stores 4
    // and throws. A run started after that finds 4 and 4, and gets as far as its own first
    // failure.
    if (std::exchange(failures_at_last_stop, failures_reported) != failures_reported) {
        throw RunStopped{};
    }
}

void show_halt(Context& ctx, std::string_view text) {
    if (!ctx.desktop().halt(text)) ctx.process().end_program();
}

void tell_user(Context& ctx, const Report& report) {
    const FailureForm& form = report.form;
    const std::string& sql = report.fault.statement;
    const auto copy = [&](Clipboard moment) {
        if (form.clipboard == moment && !sql.empty()) ctx.desktop().clipboard(sql);
    };
    copy(Clipboard::before);
    if (form.channel == Channel::halt) show_halt(ctx, report.what());
    if (form.channel == Channel::message) {
        ctx.desktop().message(report.what(), form.caption, form.icon);
    }
    copy(Clipboard::after);
    if (form.halts_again_with_statement && !sql.empty()) show_halt(ctx, sql);
}

// Counted and noted for every channel, even when the caller is to do the telling. An unattended
// run sends the rest to the log.
void deliver(Context& ctx, const Report& report) {
    ++failures_reported;
    ctx.process().note(Outcome::failed);
    const Channel channel = report.form.channel;
    if (channel == Channel::log || (ctx.unattended() && channel != Channel::caller)) {
        RunLog(ctx).line(report.form.unattended_prefix + report.what());
    }
    if (!ctx.unattended()) tell_user(ctx, report);
}

Status run_scope(Context& ctx, const FailureForm& form, bool is_attempt, const Work& work) {
    end_if_given_up(ctx);
    Status status;
    std::optional<Report> report;
    std::vector<std::function<void()>> held_messages;
    {
        Scope scope(ctx, form, is_attempt);
        try {
            status.done = work();
        } catch (const Report& composed) {
            // A Report is a Failure too, so this handler must come first, or the text would be
            // composed again with another form.
            report = composed;
        } catch (const Failure& failure) {
            report.emplace(Fault::of(failure), form_in_force(form));
        }
        // Thrown on so that the unit around is left without a commit before anyone is told. No
        // held message is lost: they are kept only by scopes that began outside units.
        if (report && scope.inside_unit) throw *report;
        held_messages = std::move(scope.held_messages);
    }
    // The scope has ended by now, so a failure reported while telling is not caught as part of
    // this work.
    for (const auto& tell : held_messages) tell();
    if (report) {
        status.fault = report->fault;
        deliver(ctx, *report);
    }
    return status;
}

}  // namespace

Status attempt(Context& ctx, const FailureForm& form, const Work& work) {
    return run_scope(ctx, form, true, work);
}

// Not being an attempt, it lets report() deliver on the spot and the work go on, unless a unit is
// open.
Status last_resort(Context& ctx, const std::function<void()>& work) {
    return run_scope(ctx, {}, false, work);
}

Status unit(Context& ctx, const FailureForm& form, const Work& work) {
    return unit(ctx, ctx.database(), form, work);
}

Status unit(Context& ctx, db::Connection& connection, const FailureForm& form, const Work& work) {
    return attempt(ctx, form, [&] {
        db::UnitOfWork changes(connection);
        // A false from the work leaves without commit() and without a report; the caller sees it
        // in the status alone.
        if (!work()) return false;
        // The user may have ended the program from another window's halt.
        ctx.process().unwind_if_ending();
        changes.commit();
        return true;
    });
}

void report(Context& ctx, const Fault& fault, const FailureForm& form) {
    const Report composed(fault, form_in_force(form));
    const Scope* scope = Scope::innermost;
    // Only the innermost scope is asked: in a last resort within an attempt, the failure is
    // delivered here. Callers must expect both a throw and a return.
    if (ctx.session().in_unit() || (scope && scope->ends_at_refusal)) throw composed;
    deliver(ctx, composed);
}

void halt(Context& ctx, std::string_view text) {
    report(ctx, {.error = std::string(text)},
           forms::halt([](const Fault& fault) { return fault.error; }));
}

int failures() {
    return failures_reported;
}

// Inside a span the watch counts from the span's start. If the span began at 4 and a failure has
// made it 5, a new watch still sees that failure.
FailureWatch::FailureWatch() : before_(failures()) {
    if (FailureSpan* span = FailureSpan::innermost) {
        before_ = span->since_;
        span->watched_ = true;
    }
}

FailureSpan::FailureSpan() : outer_(innermost), since_(outer_ ? outer_->since_ : failures()) {
    innermost = this;
}

FailureSpan::~FailureSpan() {
    innermost = outer_;
}

void FailureSpan::handled() {
    // Without a watch since the last call, nobody has looked at the failures, so the start stays
    // put for a later one.
    if (std::exchange(watched_, false)) since_ = failures();
}

void count_failure() {
    ++failures_reported;
}

// Within a unit, the message waits in the nearest scope that began outside units, and is told when
// that scope ends, whether its work succeeded or failed.
void outside_units(Context& ctx, std::function<void()> tell) {
    if (ctx.session().in_unit()) {
        for (Scope* scope = Scope::innermost; scope; scope = scope->outer) {
            if (!scope->inside_unit) return scope->held_messages.push_back(std::move(tell));
        }
    }
    tell();
}

bool statement(Context& ctx, std::string_view sql, const FailureForm& form,
               const std::function<void()>& send) {
    ctx.process().unwind_if_ending();
    end_if_given_up(ctx);
    std::optional<Fault> fault;
    try {
        send();
    } catch (const Failure& failure) {
        fault = Fault::of(failure);
        fault->statement = clip(sql);
    }
    const auto trace = [&] {
        if (form.trace) RunLog(ctx).line(*form.trace + std::string(sql));
    };
    try {
        // report() may throw, and the trace line must be written on that path too, after the
        // failure is reported or on its way up.
        if (fault) report(ctx, *fault, form);
    } catch (const Report&) {
        trace();
        throw;
    }
    trace();
    return !fault;
}

Selection<db::Result> query(Context& ctx, std::string_view sql, const FailureForm& form) {
    return query(ctx, ctx.database(), sql, form);
}

Selection<db::Result> query(Context& ctx, db::Connection& connection, std::string_view sql,
                            const FailureForm& form) {
    db::Result rows;
    const bool sent = statement(ctx, sql, form, [&] { rows = connection.query(clip(sql)); });
    // The flag tells a failed query from one that found no rows.
    return {std::move(rows), !sent};
}

std::optional<int> send(Context& ctx, std::string_view sql, const FailureForm& form) {
    return send(ctx, ctx.database(), sql, form);
}

std::optional<int> send(Context& ctx, db::Connection& connection, std::string_view sql,
                        const FailureForm& form) {
    // Stays empty on failure, so that 0 can mean a statement that ran and affected nothing.
    std::optional<int> affected;
    statement(ctx, sql, form, [&] { affected = connection.execute(clip(sql)); });
    return affected;
}

std::optional<int> count(Context& ctx, std::string_view sql, const FailureForm& form) {
    return count(ctx, ctx.database(), sql, form);
}

std::optional<int> count(Context& ctx, db::Connection& connection, std::string_view sql,
                         const FailureForm& form) {
    std::optional<int> counted;
    statement(ctx, sql, form, [&] { counted = connection.count(clip(sql)); });
    return counted;
}

}  // namespace rqau::shell
