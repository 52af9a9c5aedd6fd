/*
 * Runs a form that adds, changes, removes or views one row, under the rules stored for its prefix.
 * before_window() reads the rule and prepares the row, or removes it at once; protect_fields()
 * applies the field rules, save() writes, and closed() adds the history. They share rule_,
 * image_before_ and written_: the image has to be taken before the row is touched, and without
 * written_ there is no history.
 */
#include "module/shell/form_frame.h"

#include <map>
#include <mutex>
#include <utility>

#include "platform/os/error.h"
#include "suite/framework/history.h"
#include "suite/framework/plain_window.h"
#include "suite/process.h"
#include "suite/siblings.h"

namespace rqau::shell {
namespace {

constexpr std::size_t kImageWidth = 1500;

// Controls reached from more than one place, spelt as their rights are stored.
constexpr std::string_view kOk = "?OK";

// For the history key: the row that each thread last saved through each form.
class SavedRows {
public:
    void keep(int thread, const std::string& form, db::Row row) {
        // Threads share the one map, hence the lock. A later save by the same thread in the same
        // form replaces the earlier row.
        const std::lock_guard lock(mutex_);
        rows_[{thread, form}] = std::move(row);
    }
    // Null until a row was saved.
    Value recall(int thread, const std::string& form, std::string_view column) {
        const std::lock_guard lock(mutex_);
        const auto saved = rows_.find({thread, form});
        return saved == rows_.end() ? Value() : saved->second[column];
    }

private:
    std::mutex mutex_;
    std::map<std::pair<int, std::string>, db::Row> rows_;
};

}  // namespace

ui::Node help_button(Context& ctx, std::string topic) {
    // The context is held by reference and must outlive the button; the topic is the button's own.
    const auto help = [&ctx, topic = std::move(topic)] {
        ctx.process().siblings().TreeAyuda(ctx, topic);
    };
    return ui::Button{"?Help", "Ayuda", help}.key(ui::Key::f1).ignores_entries();
}

UpdateForm::UpdateForm(Context& context, std::string key, db::TableBase& table,
                       std::string_view prefix)
    : Procedure(context, std::move(key)),
      table_(table),
      prefix_(prefix.empty() ? table.name() : prefix) {
    use(table);
}

ui::Node UpdateForm::buttons() {
    ui::Node ok = ui::Ok{kOk, "Aceptar", [this] { return save(); }};
    // With nothing to write, the button keeps its use name, and so its rights, but cancels: save()
    // is not reached and written_ stays false.
    if (!writes()) ok = ui::Button{kOk, "Aceptar", [this] { cancel(); }}.is_default();
    return ui::Buttons{ok.configurable(), ui::Cancel{"?Cancel", "Cancelar"}.configurable(),
                       help_button(ctx, key()).configurable()};
}

void UpdateForm::before_window() {
    rule_ = LEERSFL(ctx, prefix_);
    if (rule_.SFLSEGT) return cancel();  // before anything is asked or removed
    find_record();
    // A response set by now means that the form is already settled, so the buffer is neither
    // cleared nor imaged.
    if (response() != Response::none) return;
    if (request() == Request::add) {
        // Cleared before PrimeFields(), which would otherwise lose what it fills in.
        table_.clear();
        return PrimeFields();
    }
    // Taken before a removal or the user's edits; audit() compares the later image with it.
    image_before_ = table_.image();
    if (request() == Request::remove) remove();
}

void UpdateForm::remove() {
    // A refused confirmation skips the removal, and a refused or failed one leaves written_ false,
    // so closed() logs nothing.
    written_ = confirm_removal(ctx) && table_.remove();
    written_ ? close() : cancel();
}

void UpdateForm::protect_fields() {
    // The field rights govern the marked controls that edit a variable: entries, not buttons.
    KEVQUEUECMP.clear();
    for (const std::string& name : window().configurable()) {
        if (control(name).variable()) KEVQUEUECMP.push_back({name, prefix_});
    }
    const bool adding = request() == Request::add;
    window().status(!writes() ? "View Record" : adding ? adding_text : changing_text);
    window().on_key(ui::Key::history, [this] { recall_field(); });
    const std::string_view group = rule_.SFLSEGU ? kev.GRUPO.view() : "";
    for (const GovernedField& field : KEVQUEUECMP) {
        // The queue is filled even when the rule has no SFLSEGC; the fields then stay as the
        // window declares them.
        if (rule_.SFLSEGC) {
            apply(LEERSFC(ctx, prefix_, field.NOMBRECAMPO, group), control(field.NOMBRECAMPO));
        }
    }
}

void UpdateForm::apply(const FieldRule& rule, ui::Control field) {
    if (!is_blank(rule.SFCPROMPT)) field.prompt(clip(rule.SFCPROMPT));
    // Stands apart from the chain below because it holds for changes only and adds to whatever the
    // chain decides.
    if (request() == Request::change && rule.SFCNM) field.lock_disabled();
    // The first flag that is set wins, so a field with both SFCNV and SFCNC is only hidden here.
    // With SFCNR the entry is not required, even if SFCSR is set too; with SFCSR alone it is; with
    // neither, the window's own setting stands.
    if (rule.SFCNV) {
        field.lock_hidden();
    } else if (rule.SFCNC) {
        field.lock_disabled();
    } else if (rule.SFCNR || rule.SFCSR) {
        field.require(!rule.SFCNR);
    }
}

bool UpdateForm::save() {
    // before_save() can stop the save before the table is touched. Only a row that was really
    // written is kept for the history key.
    if (!before_save() || !save_row(ctx, table_, request() == Request::add)) return false;
    written_ = true;
    ctx.process().state<SavedRows>().keep(ctx.thread(), key(), table_.row());
    return true;
}

void UpdateForm::recall_field() {
    const std::string name = window().focused();
    if (name.empty()) return;
    ui::Control field = control(name);
    // Keeps the history key from filling a field that the rules have hidden or disabled.
    if (field.hidden() || !field.enabled()) return;
    for (const db::Column& column : table_.declaration().columns()) {
        // Matched by the variable that the control edits, not by its name; a control on a variable
        // outside the table finds no column and is left alone.
        if (table_.field(column.name) != field.variable()) continue;
        // Before the first save the recalled value is null, and the field is set to that.
        field.variable().set(
            ctx.process().state<SavedRows>().recall(ctx.thread(), key(), column.name));
        field.accept();
    }
}

void UpdateForm::closed() {
    if (!written_ || is_blank(rule_.history)) return;
    // The row is already written, so an os::Error here costs only the history and is told to the
    // user; other failures pass on.
    try {
        audit();
    } catch (const os::Error& error) {
        message(ctx, std::string("El cambio quedó guardado, pero no su histórico.|") + error.what(),
                "Revise", ui::Icon::stop);
    }
}

void UpdateForm::audit() {
    const std::string image_after = table_.image();
    // A change that left the row as it was is not logged; additions and removals are logged
    // without this test.
    if (request() == Request::change && image_after == image_before_) return;
    HistoryBatch history(ctx, rule_.history);
    const auto log_image = [&](const std::string& image, int action) {
        const DateTime now = ctx.clock().now();
        history.MAKELOG(table_.name(), history_image(image, kImageWidth), action, kev.USUARIO,
                        now.date, now.time);
    };
    // Two entries for one action, the image before and then the one after, the latter under the
    // request's own number. Both are gathered in the batch before write() is called.
    log_image(image_before_, kLogImageBefore);
    log_image(image_after, static_cast<int>(request()));
    history.write();
}

}  // namespace rqau::shell
