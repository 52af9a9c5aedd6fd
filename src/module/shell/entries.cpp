/*
 * Builds the window entries that take a code, check it against a table and offer a selector to
 * choose it from. CodedEntry collects the parts and actions call by call, and its conversion to
 * ui::Node puts them together as one field. When the window runs, exists() looks up what was
 * typed, choose() opens the selector, and take_row() copies the row's fields to the variables
 * beside the code. All three work through the table's shared buffer, so the order in which they
 * fill, clear and read it matters. The functions at the end set up common entries, and dates have
 * a simpler piece of their own.
 */
#include "module/shell/entries.h"

#include <list>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "module/shell/procedure_frame.h"
#include "suite/framework/calendar.h"
#include "suite/lookups/lookups.h"
#include "suite/tables/tables.h"

namespace rqau::shell {
namespace {

using Actions = std::vector<ui::Action>;

void run_all(const Actions& actions) {
    for (const ui::Action& action : actions) action();
}

// A variable that follows a field of the table's buffer.
struct Copy {
    // Both ends are references: the field is read when the copy is made, so it gives whatever row
    // the buffer holds by then.
    ValueRef to;
    ValueRef from;
};

void copy_all(const std::vector<Copy>& copies) {
    for (const Copy& copy : copies) copy.to.set(copy.from.get());
}

// What an entry does. The window's handlers keep it alive.
struct CodeCheck {
    // Leaves the code in the buffer either way, for the selector to start from.
    bool exists() {
        // The actions given to before() come first, so that other parts of the key they put in the
        // buffer are there for the search.
        run_all(before);
        const Value typed = code.get();
        key_field.set(typed);
        // Noted after the typed code has gone in, so what forget_row() puts back is the new code
        // with the other parts of the key.
        std::vector<std::pair<ValueRef, Value>> key_values;
        for (const db::Key::Part& part : source.key.parts()) {
            const ValueRef field = source.table.field(part.column);
            key_values.emplace_back(field, field.get());
        }
        // The order matters: the descriptions are copied from the cleared buffer and so go blank,
        // and only then does the key return. The other way round, a description taken from a key
        // field would keep its text.
        const auto forget_row = [&] {
            source.table.clear();
            copy_all(descriptions);
            for (const auto& [field, value] : key_values) field.set(value);
        };
        // A code that the key cuts short is not that row's code.
        const bool fits = !key_field.is_text() || key_field.get() == typed;
        bool found = false;
        try {
            // With a key field of four characters, "12345" is held as "1234". That differs from
            // what was typed, so no search is made and the code counts as not found.
            found = fits && source.table.fetch(source.key);
        } catch (...) {
            // Nor is the row before it, whose fields would stand beside the new code. The window
            // sends the user back to the code before a button acts on it.
            forget_row();
            throw;
        }
        if (found) return true;
        forget_row();
        // Tells choose() that the selector opens to correct a code, not at the user's own request.
        correcting = true;
        return false;
    }

    bool choose() {
        // Read and reset in one step, so the next press of the button counts as the user's own.
        const bool typed = std::exchange(correcting, false);
        run_all(before);
        // Kept so that a cancelled selection leaves the key as it was before the selector opened.
        const Value held = key_field.get();
        key_field.set(code.get());
        const bool chosen = procedure.call(source.selector);
        // A choice is read back from the key field, where the selector leaves it in the buffer;
        // the variable changes only here.
        chosen ? code.set(key_field.get()) : key_field.set(held);
        // A corrected entry goes on to be accepted, and takes the row then.
        if (!typed) chosen ? take_row() : run_all(if_cancelled);
        return chosen;
    }

    void take_row() {
        // With further entries, the buffer holds the rest of the key for the next code typed.
        if (code.get().blank() && companions.empty()) source.table.clear();
        // Companions and descriptions are filled before the further actions run, so those can rely
        // on the new values. The action of fills_blank_last_period() needs this, as it copies
        // month and period as well as year.
        copy_all(companions);
        copy_all(descriptions);
        run_all(then);
    }

    Procedure& procedure;
    CodeSource source;
    ValueRef code;
    ValueRef key_field;
    std::vector<Copy> companions;
    std::vector<Copy> descriptions;
    // A list, because the descriptions and the controls hold references to these texts: adding one
    // must not move the others, as a vector could.
    std::list<std::string> description_texts;
    Actions before;
    Actions then;
    Actions if_cancelled;
    bool correcting = false;  // the selector is about to open for a code that was not found
};

}  // namespace

// Used only while the entry is being put together. The check has a shared pointer of its own, so
// the window's handlers keep it and not the rest.
struct CodedEntry::State {
    std::shared_ptr<CodeCheck> check;
    std::string prompt;
    ui::Node entry;
    std::string button;
    std::vector<ui::Node> before_code;
    std::vector<ui::Node> before_button;
    std::vector<ui::Node> after_button;
    std::vector<std::string> own;  // the entries that the piece made, after the code's
    std::vector<std::pair<std::string, int>> configurable;
};

CodedEntry::CodedEntry(Procedure& procedure, std::string_view prompt, const ui::Entry& entry,
                       std::string_view button, CodeSource source) {
    // Without a named column the code is the last part of the key, and the parts before it must
    // already be in the buffer. An entry whose code is another part names it, as payroll_entry()
    // does. This has to come before the source is moved from below.
    const ValueRef key_field = source.table.field(
        source.column.empty() ? source.key.parts().back().column : source.column);
    state_ = std::make_shared<State>(
        State{std::make_shared<CodeCheck>(
                  CodeCheck{procedure, std::move(source), entry.definition().variable, key_field}),
              std::string(prompt), entry, std::string(button)});
}

CodedEntry& CodedEntry::configurable(int place) {
    return mark_made({}, place);
}

CodedEntry& CodedEntry::configurable(std::initializer_list<int> places) {
    return mark_made(places, 0);
}

// Pairs places with controls in a fixed order: the code, the entries of its own, the button. For a
// period that is year, month, period and button, so a list must have four places. A list of
// another length throws; an empty one gives the same place to all.
CodedEntry& CodedEntry::mark_made(const std::vector<int>& places, int place) {
    std::vector<std::string> made{state_->entry.definition().view.name};
    made.insert(made.end(), state_->own.begin(), state_->own.end());
    made.push_back(state_->button);
    if (!places.empty() && places.size() != made.size()) {
        throw std::logic_error(made.front() + " has another number of controls than of places");
    }
    for (std::size_t at = 0; at < made.size(); ++at) {
        configurable(made[at], places.empty() ? place : places[at]);
    }
    return *this;
}

CodedEntry& CodedEntry::configurable(std::string_view control, int place) {
    // Only noted here and applied at the conversion, so it can name a control that is added later.
    state_->configurable.emplace_back(control, place);
    return *this;
}

CodedEntry& CodedEntry::tip(std::string_view text) {
    state_->entry.tip(text);
    return *this;
}

CodedEntry& CodedEntry::required() {
    state_->entry.required();
    return *this;
}

CodedEntry& CodedEntry::preceded_by(const ui::Node& entry) {
    // The first entry added this way takes the prompt, in place of the code's own.
    state_->before_code.push_back(entry);
    return *this;
}

// Ties the entry's variable to a column: it is overwritten from the buffer each time the code is
// accepted or chosen.
CodedEntry& CodedEntry::with(const ui::Node& entry, std::string_view column) {
    CodeCheck& check = *state_->check;
    check.companions.push_back({entry.definition().variable, check.source.table.field(column)});
    return with(entry);
}

// Counts the entry among those that configurable() gives a place to, so it has to be called before
// configurable().
CodedEntry& CodedEntry::with_own(const ui::Node& entry, std::string_view column) {
    state_->own.push_back(entry.definition().view.name);
    return column.empty() ? with(entry) : with(entry, column);
}

CodedEntry& CodedEntry::with(const ui::Node& entry) {
    state_->before_button.push_back(entry);
    return *this;
}

CodedEntry& CodedEntry::shows(ValueRef field, const Picture& picture) {
    // A copy, since the two ends of a range share one buffer.
    std::string& text = state_->check->description_texts.emplace_back();
    state_->check->descriptions.push_back({text, field});
    return beside(ui::Display{text, picture});
}

CodedEntry& CodedEntry::beside(const ui::Node& control) {
    state_->after_button.push_back(control);
    return *this;
}

// These run both before a check and before the selector opens, so they can run twice for one code.
CodedEntry& CodedEntry::before(ui::Action action) {
    state_->check->before.push_back(std::move(action));
    return *this;
}

CodedEntry& CodedEntry::then(ui::Action action) {
    state_->check->then.push_back(std::move(action));
    return *this;
}

// Runs only when the user opened the selector himself and left it without choosing, not when it
// opened to correct a code.
CodedEntry& CodedEntry::if_cancelled(ui::Action action) {
    state_->check->if_cancelled.push_back(std::move(action));
    return *this;
}

CodedEntry& CodedEntry::fills_blank_last_period() {
    // Captures the globals and not the check: a check held by an action in its own list would
    // never be freed.
    return then([&glo = state_->check->procedure.glo] { fill_blank_last_period(glo); });
}

CodedEntry::operator ui::Node() const {
    // The handlers below capture this pointer, so the check lives as long as the window's parts
    // do, even after the CodedEntry has gone.
    const std::shared_ptr<CodeCheck> check = state_->check;
    ui::Node entry = state_->entry;
    std::vector<ui::Node> entries = state_->before_code;
    entries.push_back(entry.on_accept([check] { check->take_row(); }));
    // A field is built from its prompt and first entry; the rest are added in the order in which
    // they appear.
    ui::Field field{state_->prompt, entries.front()};
    for (std::size_t at = 1; at < entries.size(); ++at) field.add(entries[at]);
    for (const ui::Node& part : state_->before_button) field.add(part);
    // The button is bound to the code's entry by name: exists() judges what was typed there, and
    // choose() opens the selector.
    field.add(ui::Lookup{state_->button, [check] { return check->choose(); }}
                  .serves(entry.definition().view.name)
                  .checks([check] { return check->exists(); }));
    for (const ui::Node& part : state_->after_button) field.add(part);
    // Comes last, when the controls that the names refer to are in the field.
    for (const auto& [control, place] : state_->configurable) field.configurable(control, place);
    return field;
}

CodedEntry coded_entry(Procedure& procedure, std::string_view prompt, const ui::Entry& entry,
                       std::string_view button, CodeSource source) {
    return {procedure, prompt, entry, button, std::move(source)};
}

CodedEntry employee_entry(Procedure& procedure, std::string_view prompt, const ui::Entry& entry,
                          std::string_view button, Selector selector) {
    auto& emp = procedure.ctx.table<dat::EMP>();
    // An empty selector stands for the usual one.
    if (!selector) selector = CO2::SLCEMP;
    return coded_entry(procedure, prompt, entry, button, {emp, emp.EMPLLAVE, std::move(selector)})
        .tip("Empleado");
}

CodedEntry concept_grouping_entry(Procedure& procedure, std::string_view prompt,
                                  const ui::Entry& entry, std::string_view button) {
    auto& agc = procedure.ctx.table<dat::AGC>();
    return coded_entry(procedure, prompt, entry, button, {agc, agc.AGCLLAVE, CO2::BRWAGC})
        .tip("Agr");
}

CodedEntry employee_grouping_entry(Procedure& procedure, std::string_view prompt,
                                   const ui::Entry& grouping, const ui::Node& value,
                                   std::string_view button, Selector selector) {
    auto& agr = procedure.ctx.table<dat::AGR>();
    if (!selector) selector = CO2::BRWAGR;
    // The grouping and its value are chosen together, but the value lies in another table, AGD. It
    // is taken only when the selector was completed, so cancelling leaves the variable alone.
    const auto choose_both = [selector, variable = value.definition().variable](Context& ctx) {
        selector(ctx);
        if (ctx.GLOBALRESPONSE == Response::completed) variable.set(ctx.table<dat::AGD>().DATO);
    };
    // The value is added without a column, so accepting a typed grouping does not overwrite it.
    return coded_entry(procedure, prompt, grouping, button, {agr, agr.AGRLLAVE, choose_both})
        .with(value);
}

CodedEntry employee_grouping_entry(Procedure& procedure, std::string_view prompt,
                                   std::string_view button, Selector selector) {
    Glo& glo = procedure.glo;
    const ui::Node value = ui::Entry{"?glo:dato_agr", glo.DATO_AGR, "@s20"}.tip("Dato");
    CodedEntry entry =
        employee_grouping_entry(procedure, prompt, {kEmployeeGrouping, glo.AGRUPA_TRA, "@s20"},
                                value, button, std::move(selector));
    // The other overload does not count the value as its own entry. With it, configurable()
    // expects three places: grouping, value and button.
    entry.state_->own.push_back(value.definition().view.name);
    return entry.tip("Agrupacion de Trabajadores");
}

CodedEntry payroll_entry(Procedure& procedure, std::string_view prompt, std::string_view button,
                         Bound bound) {
    Glo& glo = procedure.glo;
    auto& nom = procedure.ctx.table<dat::NOM>();
    // The bound chooses which pair of globals is filled; the table, the key and the selector are
    // the same for both ends of a range.
    const bool first = bound == Bound::first;
    const ui::Entry type = first ? ui::Entry{kPayrollType, glo.TIPO_NOM, "@s2"}
                                 : ui::Entry{"?glo:tipo_nom_h", glo.TIPO_NOM_H, "@s2"};
    ui::Entry kind = first ? ui::Entry{kPayrollClass, glo.CLASE_NOM, "@s2"}
                           : ui::Entry{"?glo:clase_nom_h", glo.CLASE_NOM_H, "@s2"};
    // The type is the code and the class follows it as a companion, so choosing a payroll fills
    // both.
    return coded_entry(procedure, prompt, type, button,
                       {nom, nom.NOMLLAVE, NOM::SLCNOM, "TIPO_NOM"})
        .tip("Tipo de Nómina")
        .with_own(kind.tip("Clase de Nómina"), "CLASE_NOM");
}

CodedEntry period_entry(Procedure& procedure, std::string_view prompt, std::string_view button,
                        Selector selector, Bound bound) {
    Glo& glo = procedure.glo;
    auto& cpr = procedure.ctx.table<dat::CPR>();
    const bool first = bound == Bound::first;
    // Picks the control's name and its variable together, so that a first-period control cannot
    // end up on a last-period variable.
    const auto entry = [first](std::string_view name, std::string_view last_name, ValueRef from,
                               ValueRef to, const char* picture) {
        return first ? ui::Entry{name, from, picture} : ui::Entry{last_name, to, picture};
    };
    return coded_entry(procedure, prompt,
                       entry(kPeriodYear, kLastPeriodYear, glo.ANO, glo.ANO_H, "@s4"), button,
                       {cpr, cpr.CPRLLAVE, std::move(selector), "ANO"})
        .tip(first ? "Año" : "Periodo")
        .with_own(entry("?GLO:MES", "?glo:mes_h", glo.MES, glo.MES_H, "@s2")
                      .tip(first ? "Mes" : "Periodo"),
                  "MES")
        .with_own(entry("?GLO:PRD", "?glo:prd_h", glo.PRD, glo.PRD_H, "@s2").tip("Periodo"),
                  "PERIODO");
}

void fill_blank_last_period(Glo& glo) {
    // The year alone decides. With ANO 2024, MES 03 and PRD 1, a blank ANO_H makes the last period
    // the same as the first, replacing even a month already given; with a year in ANO_H nothing
    // changes.
    if (!glo.ANO_H.blank()) return;
    glo.ANO_H = glo.ANO;
    glo.MES_H = glo.MES;
    glo.PRD_H = glo.PRD;
}

// Needs the employee in the EMP buffer. Both globals are blanked when his payroll is not in NOM,
// so the one before does not linger.
void take_employees_payroll(Context& ctx) {
    const auto& emp = ctx.table<dat::EMP>();
    auto& nom = ctx.table<dat::NOM>();
    const bool found = nom.fetch(nom.NOMLLAVE, emp.TIPO_NOM, emp.CLASE_NOM);
    ctx.glo.TIPO_NOM = found ? nom.TIPO_NOM.view() : "";
    ctx.glo.CLASE_NOM = found ? nom.CLASE_NOM.view() : "";
}

DateEntry::DateEntry(Procedure& procedure, std::string_view prompt, const ui::Node& entry,
                     std::string_view button)
    : field_(ui::Field{prompt, entry,
                       ui::Calendar{button,
                                    [&ctx = procedure.ctx, date = entry.definition().variable] {
                                        const Date held = date.get().date();
                                        const Date picked = O_CALENDAR(ctx, held);
                                        date.set(picked);
                                        // Picking the date already held counts as no change.
                                        return picked != held;
                                    }}}),
      entry_(entry.definition().view.name),
      button_(button) {}

DateEntry& DateEntry::configurable(int place) {
    // Gives one place to both the entry and its button.
    return configurable(entry_, place).configurable(button_, place);
}

DateEntry& DateEntry::configurable(std::string_view control, int place) {
    // Applied to the field at once, unlike in CodedEntry, because the field is already built.
    field_.configurable(control, place);
    return *this;
}

DateEntry date_entry(Procedure& procedure, std::string_view prompt, std::string_view name,
                     Date& date, std::string_view button, const Picture& picture) {
    return {procedure, prompt, ui::Entry{name, date, picture}, button};
}

// For an entry that the caller has already made, with its own tip or options.
DateEntry date_entry(Procedure& procedure, std::string_view prompt, const ui::Node& entry,
                     std::string_view button) {
    return {procedure, prompt, entry, button};
}

}  // namespace rqau::shell
