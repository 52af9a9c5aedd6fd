// The entries that most windows have. Each is a whole ui::Field, prompt included, for a procedure's
// definition(); `window().field("?GLO:E_D").hide()` hides all of one.
//
//     employee_entry(*this, "Empleado :", {"?GLO:E_D", glo.E_D, "@s12"}, "?CallLookup:6")
//         .then([this] { MOSTRAR_CONTROLES(); }),
//     coded_entry(*this, "Motivo :", {"?LOC:Cod_Motivo", motive, "@s2"}, "?CallLookup:2",
//                 {tmt, tmt.TMTLLAVE, CO2::BRWTMT}).shows(tmt.MOTIVO, "@s30"),
//     payroll_entry(*this, "Nómina :", "?CallLookup"),
//     period_entry(*this, "Desde :", "?CallLookup:2", NOM::SLCCPR1).fills_blank_last_period(),
//     period_entry(*this, "Hasta :", "?CallLookup:3", NOM::SLCCPR1, Bound::last),
//     date_entry(*this, "Fecha :", "?GLO:F_D", glo.F_D, "?Button7").configurable(),
//
// A piece's configurable() marks the controls that it makes, under their use names: its own
// entries, those given to it as its code or date, and its button; not what with(), preceded_by()
// and beside() add, which their maker marks. The rights editor lists them by place, and then as
// they stand. The entries that a piece makes for the last of a range are spelt in lower case, as
// their rights were first stored ("?glo:ano_h").
//
// A typed code is fetched by its key, whose other parts are those that the buffer holds. When there
// is no such row the selector opens, as it does on "...". A choice is copied into the entries, all
// together; a cancelled selector changes no field, and sends the user back to a code that he typed.
// The row found or chosen stays in the table's buffer. A blank code is checked only if required.
// A fetch that fails is reported, and leaves the code as a code not found leaves it, but unchecked:
// a button sends the user back to it until it is accepted, so no run takes it on trust.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/table.h"
#include "platform/ui/controls.h"

namespace rqau {
class Context;
struct Glo;
}  // namespace rqau

namespace rqau::shell {

class Procedure;

using Selector = std::function<void(Context&)>;

// Where a code is checked and chosen.
struct CodeSource {
    db::TableBase& table;
    db::Key key;
    Selector selector;
    std::string_view column = {};  // the code's; by default the last of the key
};

// Which globals an entry edits, under their own use names: GLO:TIPO_NOM and GLO:CLASE_NOM, or
// GLO:ANO, GLO:MES and GLO:PRD; or, for the last, the same names ending in _H, in lower case.
enum class Bound { first, last };

class CodedEntry {
public:
    CodedEntry(Procedure& procedure, std::string_view prompt, const ui::Entry& entry,
               std::string_view button, CodeSource source);

    // The help text of the code's entry.
    CodedEntry& tip(std::string_view text);
    CodedEntry& required();
    // An unchecked entry between the prompt and the code: an earlier part of its key.
    CodedEntry& preceded_by(const ui::Node& entry);
    // A further entry before the button, which takes a column of the row together with the code.
    CodedEntry& with(const ui::Node& entry, std::string_view column);
    // A further entry before the button, which is the caller's to fill.
    CodedEntry& with(const ui::Node& entry);
    // After the button: a field of the table's buffer as it was when this code was found or chosen.
    CodedEntry& shows(ValueRef field, const Picture& picture);
    // After the button: any other control.
    CodedEntry& beside(const ui::Node& control);
    // Runs before each fetch and each selection: to set the key's other parts, or a filter.
    CodedEntry& before(ui::Action action);
    // Runs once a code was found, chosen or left blank; never after a cancelled selector.
    CodedEntry& then(ui::Action action);
    // Runs when "..." was pressed and its selector was cancelled.
    CodedEntry& if_cancelled(ui::Action action);
    // Of the first period: then() runs fill_blank_last_period().
    CodedEntry& fills_blank_last_period();
    // Marks the controls that it makes configurable, at one place or each at its own, in the order
    // in which they stand (see above).
    CodedEntry& configurable(int place = 0);
    CodedEntry& configurable(std::initializer_list<int> places);
    // Marks one of its controls configurable, in the spelling given (ui::Node::configurable()).
    CodedEntry& configurable(std::string_view control, int place = 0);

    operator ui::Node() const;

private:
    friend CodedEntry payroll_entry(Procedure&, std::string_view, std::string_view, Bound);
    friend CodedEntry period_entry(Procedure&, std::string_view, std::string_view, Selector, Bound);
    friend CodedEntry employee_grouping_entry(Procedure&, std::string_view, std::string_view,
                                              Selector);
    // with(), for an entry that the piece makes itself.
    CodedEntry& with_own(const ui::Node& entry, std::string_view column = {});
    CodedEntry& mark_made(const std::vector<int>& places, int place);

    struct State;
    std::shared_ptr<State> state_;
};

CodedEntry coded_entry(Procedure& procedure, std::string_view prompt, const ui::Entry& entry,
                       std::string_view button, CodeSource source);

// On EMP, with CO2:SLCEMP unless another selector is given.
CodedEntry employee_entry(Procedure& procedure, std::string_view prompt, const ui::Entry& entry,
                          std::string_view button, Selector selector = {});

// On AGC, with CO2:BRWAGC.
CodedEntry concept_grouping_entry(Procedure& procedure, std::string_view prompt,
                                  const ui::Entry& entry, std::string_view button);

// A grouping of employees and one of its values, on AGR with CO2:BRWAGR unless another selector is
// given. Only the grouping is checked, and only a choice in the selector replaces the value.
CodedEntry employee_grouping_entry(Procedure& procedure, std::string_view prompt,
                                   const ui::Entry& grouping, const ui::Node& value,
                                   std::string_view button, Selector selector = {});
// The same for GLO:AGRUPA_TRA and GLO:DATO_AGR, under their own use names, spelt in lower case as
// their rights were first stored.
CodedEntry employee_grouping_entry(Procedure& procedure, std::string_view prompt,
                                   std::string_view button, Selector selector = {});

// The use names of the globals' entries that employee_grouping_entry(), payroll_entry() and
// period_entry() make, for a window that reaches them.
inline constexpr std::string_view kEmployeeGrouping = "?glo:agrupa_tra";
inline constexpr std::string_view kPayrollType = "?GLO:TIPO_NOM";
inline constexpr std::string_view kPayrollClass = "?GLO:CLASE_NOM";
inline constexpr std::string_view kPeriodYear = "?GLO:ANO";
inline constexpr std::string_view kLastPeriodYear = "?glo:ano_h";

// Type and class, on NOM with NOM:SLCNOM. Only the type is checked.
CodedEntry payroll_entry(Procedure& procedure, std::string_view prompt, std::string_view button,
                         Bound bound = Bound::first);

// Year, month and period, on CPR. Only the year is checked.
CodedEntry period_entry(Procedure& procedure, std::string_view prompt, std::string_view button,
                        Selector selector, Bound bound = Bound::first);

// A blank GLO:ANO_H takes the first period, with GLO:MES_H and GLO:PRD_H.
void fill_blank_last_period(Glo& glo);

// GLO:TIPO_NOM and GLO:CLASE_NOM take the payroll of the employee in the EMP buffer, which is read
// into the NOM buffer; both are blank when it is not there.
void take_employees_payroll(Context& ctx);

// A date and the button that opens O_CALENDAR.
class DateEntry {
public:
    DateEntry(Procedure& procedure, std::string_view prompt, const ui::Node& entry,
              std::string_view button);

    // Marks the entry and the button configurable.
    DateEntry& configurable(int place = 0);
    // Marks one of them configurable, in the spelling given (ui::Node::configurable()).
    DateEntry& configurable(std::string_view control, int place = 0);

    operator ui::Node() const { return field_; }

private:
    ui::Node field_;
    std::string entry_;
    std::string button_;
};

// A date, as dd.mm.yyyy unless a picture is given.
DateEntry date_entry(Procedure& procedure, std::string_view prompt, std::string_view name,
                     Date& date, std::string_view button, const Picture& picture = "@d6.");
// The same around an entry or spin box of the caller's.
DateEntry date_entry(Procedure& procedure, std::string_view prompt, const ui::Node& entry,
                     std::string_view button);

}  // namespace rqau::shell
