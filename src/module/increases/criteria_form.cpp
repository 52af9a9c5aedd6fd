#include "module/increases/criteria_form.h"

#include <utility>

#include "module/increases/criteria.h"

namespace rqau::increases {
namespace {

// Controls reached from more than one place, spelt as their rights are stored.
constexpr std::string_view kLowerEndLookup = "?Button3";
constexpr std::string_view kCodeLookup = "?Button4";

}  // namespace

CriteriaForm::CriteriaForm(Context& context, std::string key, std::string title,
                           CriteriaQueue& criteria, const std::string& prefix)
    : Procedure(context, std::move(key)),
      title_(std::move(title)),
      prefix_(prefix),
      criteria_(criteria),
      row_(criteria.buffer) {}

ui::Window CriteriaForm::definition() {
    using namespace ui;
    return {
        title_,
        Field{"Clasificacion :", Display{prefix_ + "CLASIFICA", row_.CLASIFICA, "@s20"}.strong(),
              Display{prefix_ + "CAMPO", row_.CAMPO, "@s40"}},
        Field{"Prioridad", Spin{prefix_ + "CNS", row_.CNS, "@n3"}.range(0, 999).tip("Prioridad")},
        Field{"Desde",
              Entry{prefix_ + "DESDE", row_.DESDE, "@s20"}
                  .tip("Desde")
                  .on_accept([this] { return accept_lower_end(); })
                  .configurable(),
              ui::Lookup{kLowerEndLookup, [this] { return choose_lower_end(); }}.configurable()},
        Field{"Hasta",
              Entry{prefix_ + "HASTA", row_.HASTA, "@s20"}
                  .tip("Hasta")
                  .on_accept([this] { return accept_upper_end(); })
                  .configurable(),
              ui::Lookup{kCodeLookup, [this] { return choose_code(ctx, row_, row_.HASTA); }}
                  .configurable()},
        Buttons{Ok{"?Button2", "Aceptar", [this] { return store(); }}.configurable(),
                Cancel{"?Cancel", "Cancelar"}.configurable()}};
}

// The level is the row's for as long as the form is open: lookups it lacks take no room.
void CriteriaForm::prepare() {
    if (VERIFICAR_ESTRUCTURA(ctx, row_)) return;
    control(kLowerEndLookup).lock_hidden();
    control(kCodeLookup).lock_hidden();
}

// Counted, not watched: a watch counts from the window's start, and would end its run.
bool CriteriaForm::accept_lower_end() {
    const int failures = shell::failures();
    const bool accepted = accept_code(ctx, row_, row_.DESDE);
    lower_end_unread_ = shell::failures() != failures;
    if (!accepted) return false;
    keep_ends_in_order(row_);
    return true;
}

bool CriteriaForm::accept_upper_end() {
    const int failures = shell::failures();
    const bool accepted = accept_code(ctx, row_, row_.HASTA);
    upper_end_unread_ = shell::failures() != failures;
    return accepted;
}

// A row that stood on a code that was never read could select, or spare, the wrong employees.
bool CriteriaForm::store() {
    if (lower_end_unread_ && !accept_lower_end()) return false;
    if (upper_end_unread_ && !accept_upper_end()) return false;
    criteria_.put();
    return true;
}

bool CriteriaForm::choose_lower_end() {
    const bool chosen = choose_code(ctx, row_, row_.DESDE);
    keep_ends_in_order(row_);
    return chosen;
}

}  // namespace rqau::increases
