// The frame of every window procedure: access check, tables, control rights, the two security keys,
// and the report of whatever fails. A procedure gives its key and what is its own; its window marks
// the controls whose rights can be configured. Including this header is enough to write one:
//
//   class ChangeOneCode : public shell::Procedure {
//   public:
//       explicit ChangeOneCode(Context& context) : Procedure(context, "pau0603") {}
//
//   private:
//       ui::Window definition() override {
//           using namespace ui;
//           return {"Cambios de Código Empleados",
//                   employee_entry(*this, "Código Actual :", {"?GLO:E_D", glo.E_D, "@s20"},
//                                  "?CallLookup:6")
//                       .configurable(),
//                   Progress{"?GLO:TREG", glo.TREG},
//                   Buttons{Button{"?Button4", "Realizar Cambio", [this] { RealizaCambio(); }}
//                               .configurable(),
//                           Cancel{"?Close", "Salir"}.configurable()}};
//       }
//       void prepare() override { glo.MODOCAMBIO = "I"; }
//       void RealizaCambio() {
//           if (glo.E_D.blank()) return shell::refuse(ctx, shell::kFillTheFields, "Revise");
//           shell::unit(ctx, shell::forms::standard(" EMP "), [&] { ... emp.put(); });
//           FINALIZAR_PROCESO();
//       }
//       db::Table<dat::EMP>& emp = use<dat::EMP>();
//   };
//
//   void Pau0603(Context& ctx) { ChangeOneCode(ctx).run(); }
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "module/shell/entries.h"
#include "module/shell/messages.h"
#include "module/shell/progress.h"
#include "module/shell/run_log.h"
#include "module/shell/statement.h"
#include "platform/ui/window.h"
#include "suite/context.h"
#include "suite/framework/rights.h"

namespace rqau::shell {

class Procedure {
public:
    virtual ~Procedure() = default;
    Procedure(const Procedure&) = delete;
    Procedure& operator=(const Procedure&) = delete;

    // Runs the procedure, once, and leaves its response in GLOBALRESPONSE too: completed when it
    // closed itself, otherwise cancelled. A user without access gets nothing at all.
    Response run();

    // Calls a lookup or a form, and tells whether it completed. A user without any of the four
    // rights can only view it, and a window that was itself opened to view calls nothing.
    bool call(const std::function<void(Context&)>& procedure, Request request = Request::select);

    // From prepare() on.
    ui::Window& window();
    ui::Control control(std::string_view name) { return window()[name]; }

    Context& ctx;
    Glo& glo;
    Kev& kev;

protected:
    // Stored rights are keyed by `key` and by the names of the controls that the window marks
    // configurable (ui::Node::configurable()), in the exact spelling of the marks. The rights
    // editor lists them in the window's order.
    Procedure(Context& context, std::string key);

    // The steps of a run, in order. Each can end it by close() or cancel(): no later step
    // runs but closed(), and no window appears. A Failure that one lets out is reported in the
    // standard form and does the same. One that a handler lets out leaves the window open.

    // Before the access check, for a report's choice of output. Nothing may be written here.
    virtual void before_access() {}
    // The user is admitted and the tables are open.
    virtual void before_window() {}
    // In an unattended run, the whole process, in place of the next four steps.
    virtual void run_unattended();
    virtual ui::Window definition() = 0;
    // User variables, first values, shown and hidden fields. The window is not yet on the screen.
    virtual void prepare() {}
    // For an update form's field rights; the control rights follow.
    virtual void protect_fields() {}
    // The window is on the screen and has taken no input yet: for a procedure that works by itself.
    virtual void opened() {}
    // The window is gone and response() is final. Runs whenever before_window() did.
    virtual void closed() {}

    // The thread's buffer of a table. Asked for in the constructor or a member's initialiser, the
    // table is opened after the access check, so a missing table or column is named before anything
    // changes; asked for later, it is opened at once.
    template <class Record>
    db::Table<Record>& use() {
        use(ctx.table<Record>());
        return ctx.table<Record>();
    }
    // The same for the tables that an engine works on.
    template <class... Records>
    void uses() {
        (use<Records>(), ...);
    }
    void use(db::TableBase& table);

    // End the procedure, completed or cancelled, once the step or handler in hand has returned.
    void close();
    void cancel();
    // The end of a batch run: the bar goes back to 0 and the window closes.
    void FINALIZAR_PROCESO();

    const std::string& key() const { return key_; }
    Request request() const { return request_; }
    // For a form that finds its own record.
    void set_request(Request request) { request_ = request; }
    // None while the procedure runs.
    Response response() const { return response_; }

    RunLog log;
    // What Alt+F12 hands to the rights editor beside the controls. Update forms fill it.
    std::vector<GovernedField> KEVQUEUECMP;
    // A report's progress window ignores Alt+F12.
    bool defines_security = true;

private:
    bool Init();
    void admit();
    void run_without_window();
    void run_window();
    void apply_control_rights();
    void show_document();
    void define_security();
    void Kill();
    // Runs a step unless the procedure has ended; false when it has, by now.
    bool step(const std::function<void()>& work);

    std::string key_;
    std::vector<std::string> KEVQUEUECTL;
    std::vector<db::TableBase*> tables_;
    std::optional<ui::Window> window_;
    FailureSpan* span_ = nullptr;  // while run() runs
    Request request_;
    Response response_ = Response::none;
    bool has_rights_ = false;  // any of the four, when the user was admitted
    bool tables_open_ = false;
};

}  // namespace rqau::shell
