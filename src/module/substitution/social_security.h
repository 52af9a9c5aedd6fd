// What a change of employer needs of social security: the contribution calendar, the novelty codes,
// a person's enrolments, and the novelties that report them. Each caller counts its own days.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "module/shell/failure_forms.h"
#include "platform/db/table.h"
#include "suite/tables/tables.h"

namespace rqau {
class Context;
}

namespace rqau::substitution {

// Contribution months have 30 days: a 31st counts as the 30th.
Date contribution_day(Date date);

// The first CAT row whose period holds the date's contribution day and that is of that type; with
// no type, of any. Throws db::Error.
std::optional<dat::CAT> find_calendar(db::Connection& database, Date date,
                                      std::string_view type = {});

// What novelties are written with. A record that was not found is blank.
struct NoveltySetup {
    dat::CAT calendar;
    dat::PSS codes;
    bool has_calendar = false;
    bool has_codes = false;
    bool unreadable = false;  // a statement failed, and that was reported

    bool complete() const { return has_calendar && has_codes; }
};

inline constexpr std::string_view kFillTheCalendars =
    "Diligencie CALENDARIOS DE de Seguridad Social";
inline constexpr std::string_view kFillTheParameters = "Diligencie Parámetros de Seguridad Social";

// Reads the date's calendar of type "I" from `calendars` and the codes from the working database,
// and tells the user of each that is lacking. Call it outside any attempt or unit of work.
NoveltySetup VERIFICAR_CAT_PSS(Context& ctx, db::Connection& calendars, Date date,
                               std::string_view no_calendar = kFillTheCalendars);

// One text for all the employees that are one person, however each spells the document: the
// database says which documents are the same. Throws db::Error.
std::string person_of(db::Connection& database, std::string_view document);

// Every enrolment of a person, of any branch or state, by entity, branch and service. Throws
// db::Error.
db::Table<dat::ESE>::Walk enrolments(db::Table<dat::ESE>& ese, std::string_view document);

// The first day that a retirement novelty counts: the period's, or a later seniority date.
Date retirement_start(const NoveltySetup& setup, const dat::EMP& emp);

enum class Novelty { ingress, retirement };

// The novelty of one enrolment, with the employee's payroll, structure and contract.
dat::NVS make_novelty(const Context& ctx, const NoveltySetup& setup, Novelty kind,
                      const dat::EMP& emp, const dat::ESE& ese, Date start, int days);

// False, with nothing added, when the table has a novelty of that NVSLLAVE. Throws db::Error.
bool add_novelty(db::Table<dat::NVS>& nvs, const dat::NVS& novelty);

// Its trace line, after such an opening as " GRABANDO NVS RETIRO ".
std::string novelty_trace(std::string_view opening, std::string_view employee,
                          const dat::NVS& novelty, Date substitution_date);

// The log's line for a failure on an employee's enrolments while doing `action`, such as
// "ABRIENDO".
std::string enrolment_failure(std::string_view action, std::string_view employee,
                              const shell::Fault& fault);

}  // namespace rqau::substitution
