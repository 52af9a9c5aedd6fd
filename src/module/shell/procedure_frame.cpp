/*
 * Drives a procedure from access check to final response. run() passes each hook through step(),
 * which does nothing once a response is set, so the first close(), cancel() or failure ends the
 * sequence. With a window, the hooks prepare it, the control rights are applied last, and the
 * window's own loop then takes over, its handlers guarded separately. Kill() always follows once
 * Init() has succeeded. The globals for request and response carry control between procedures.
 */
#include "module/shell/procedure_frame.h"

#include <stdexcept>
#include <utility>

#include "suite/error_manager.h"
#include "suite/process.h"
#include "suite/siblings.h"

namespace rqau::shell {
namespace {

// While it lives, the error manager knows the procedure by its key.
class NamedProcedure {
public:
    NamedProcedure(Context& ctx, std::string_view key) : ctx_(ctx) {
        ctx_.process().GlobalErrors().SetProcedureName(ctx_, key);
    }
    // Restoring in the destructor covers an exception that leaves run() too.
    ~NamedProcedure() { ctx_.process().GlobalErrors().SetProcedureName(ctx_); }
    NamedProcedure(const NamedProcedure&) = delete;
    NamedProcedure& operator=(const NamedProcedure&) = delete;

private:
    Context& ctx_;
};

// False when the run ended since its database was given up; the failure has said why.
bool unless_stopped(const std::function<void()>& work) {
    try {
        work();
        return true;
    } catch (const RunStopped&) {
        return false;
    }
}

}  // namespace

// The request is copied here because admit() clears GLOBALREQUEST before any later hook could read
// it.
Procedure::Procedure(Context& context, std::string key)
    : ctx(context),
      glo(context.glo),
      kev(context.kev),
      log(context),
      key_(std::move(key)),
      request_(context.GLOBALREQUEST) {}

Response Procedure::run() {
    const NamedProcedure named(ctx, key_);
    FailureSpan span;
    span_ = &span;
    // A false Init() means that response_ is already set; before_window() and closed() are then
    // both skipped.
    if (Init()) {
        step([this] { before_window(); });
        ctx.unattended() ? run_without_window() : run_window();
        Kill();
    }
    return ctx.GLOBALRESPONSE = response_;
}

bool Procedure::Init() {
    kev.PROCESO = key_;
    step([this] { before_access(); });
    step([this] { admit(); });
    // The last result answers for all three steps: if the user was not admitted, this one does not
    // run, no table is opened and the answer is false.
    return step([this] {
        for (db::TableBase* table : tables_) table->open();
        tables_open_ = true;
    });
}

void Procedure::admit() {
    ctx.GLOBALREQUEST = Request::none;
    ctx.GLOBALRESPONSE = Response::none;
    kev.PROCESO = key_;
    if (!O_VERIFI(ctx, kev.USUARIO, kev.APLICACION, key_)) {
        ctx.process().note(Outcome::refused);
        return cancel();
    }
    // Kept as a copy, so call() does not depend on what kev holds by then.
    has_rights_ = kev.A_ADI + kev.A_MOD + kev.A_BOR + kev.A_VERONLY != 0;
}

void Procedure::run_without_window() {
    const FailureWatch failures;
    // Work can return normally although failures were reported on the way; such a run ends as
    // cancelled, not completed.
    if (step([this] { run_unattended(); })) failures.any() ? cancel() : close();
}

void Procedure::run_window() {
    if (!step([this] { window_ = definition(); })) return;
    ui::Window& own = *window_;
    KEVQUEUECTL = own.configurable();
    const Context::WindowInHand in_hand(ctx, own);
    own.open(ctx.desktop());
    step([this] { prepare(); });
    step([this] { protect_fields(); });
    // One test is enough for the three steps, since a step after the end does nothing and returns
    // false.
    if (!step([this] { apply_control_rights(); })) return;

    // Handlers do not go through step(), which would cancel the procedure on a failure. Here the
    // failure is reported and the window stays open for another try.
    own.guard([this](const std::function<void()>& handler) {
        unless_stopped([&] { last_resort(ctx, handler); });
        span_->handled();
    });
    own.on_open([this] {
        step([this] { opened(); });
        span_->handled();
    });
    own.on_idle([this] { ctx.publish(); });
    own.on_key(ui::Key::alt_f11, [this] { show_document(); });
    if (defines_security) own.on_key(ui::Key::alt_f12, [this] { define_security(); });
    // The window's result has the last word, which is why close() and cancel() tell the window as
    // well as setting response_.
    response_ = own.run() ? Response::completed : Response::cancelled;
}

// The window is dropped here and not left to the destructor: members of a derived class, to which
// it may be bound, are destroyed before those of this base.
void Procedure::Kill() {
    unless_stopped([this] {
        last_resort(ctx, [this] {
            closed();
            if (!ctx.session().in_unit()) ctx.session().sync();
        });
    });
    window_.reset();  // while the variables that it is bound to still live
}

// `done` stays false both when last_resort() reports a failure and when RunStopped cuts it short,
// and either cancels. This overrides a close() that the work had called before failing.
bool Procedure::step(const std::function<void()>& work) {
    bool done = false;
    if (response_ == Response::none &&
        !(unless_stopped([&] { done = last_resort(ctx, work); }) && done)) {
        cancel();
    }
    return response_ == Response::none;
}

void Procedure::run_unattended() {
    refuse(ctx, "El procedimiento " + key_ + " no puede ejecutarse sin pantalla");
    cancel();
}

void Procedure::apply_control_rights() {
    const bool defined = LEERSPR(ctx, kev.APLICACION, key_).starts_with('1');
    for (const std::string& name : KEVQUEUECTL) {
        // Sought even without rules, so that a name that guards nothing never goes unnoticed.
        ui::Control guarded = control(name);
        if (!defined) continue;
        // Padding makes both characters readable even for an empty rule. "1D" disables the control
        // and "1" hides it. "2" followed by any nonblank character disables it, but only when the
        // request is a change; "2" alone does nothing.
        const std::string rule = upper(pad(LEERSCC(ctx, kev.APLICACION, key_, name, kev.GRUPO), 2));
        const char SCCNOEJEC = rule[0];
        const char SCCVER = rule[1];
        if (SCCNOEJEC == '1') {
            SCCVER == 'D' ? guarded.lock_disabled() : guarded.lock_hidden();
        } else if (SCCNOEJEC == '2' && request_ == Request::change && SCCVER != ' ') {
            guarded.lock_disabled();
        }
    }
}

void Procedure::show_document() {
    // The key "tnau:frmCNS" is passed as "tnau_frmCNS" first and unchanged at the end.
    ctx.process().siblings().O_TRAERTF(ctx, replace_all(key_, ":", "_"), kev.APLICACION, "RQAU",
                                       key_);
}

void Procedure::define_security() {
    const ui::Answer answer =
        ask(ctx, "Define Seguridad en RQAU| para el Procedimiento :| ? " + key_,
            "RQAU VERSION " + kev.CNFOPCION, ui::Icon::exclamation,
            {ui::Answer::yes, ui::Answer::cancel}, ui::Answer::cancel);
    if (answer != ui::Answer::yes) return;
    kev.PROCESO = key_;
    if (O_VERIFI(ctx, kev.USUARIO, kev.APLICACION, "KEV045")) KEV045(ctx, KEVQUEUECTL, KEVQUEUECMP);
}

// The response is cleared first, so a callee that sets none counts as not completed. Withdraw
// clears the request even when the callee throws.
bool Procedure::call(const std::function<void(Context&)>& procedure, Request request) {
    if (request_ == Request::view) return false;
    ctx.GLOBALREQUEST = has_rights_ ? request : Request::view;
    ctx.GLOBALRESPONSE = Response::none;
    // A request left behind would become that of the next window that this thread opens.
    struct Withdraw {
        Request& request;
        ~Withdraw() { request = Request::none; }
    } withdraw{ctx.GLOBALREQUEST};
    procedure(ctx);
    return ctx.GLOBALRESPONSE == Response::completed;
}

// Throws before definition() has returned, and throughout an unattended run, which never builds a
// window.
ui::Window& Procedure::window() {
    if (!window_) throw std::logic_error(key_ + " has no window now");
    return *window_;
}

void Procedure::use(db::TableBase& table) {
    tables_open_ ? table.open() : tables_.push_back(&table);
}

void Procedure::close() {
    response_ = Response::completed;
    if (window_) window_->close();
}

void Procedure::cancel() {
    response_ = Response::cancelled;
    if (window_) window_->cancel();
}

void Procedure::FINALIZAR_PROCESO() {
    glo.TREG = 0;
    close();
    redraw(ctx);
}

}  // namespace rqau::shell
