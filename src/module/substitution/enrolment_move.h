// The social-security side of a change of company within one database: a person's enrolments are
// retired, and made active again in the branch whose code is the new company's, each with its
// novelty. Both steps work on the employee in the EMP buffer, inside his unit of work, which a
// failure ends.
#pragma once

#include <string>
#include <vector>

#include "module/shell/failure_forms.h"
#include "module/substitution/company_change.h"

namespace rqau::substitution {

// The line that a failing step logged, which the error exit repeats.
struct ErrorLine {
    std::string text;

    // Logs the failure as that line, and keeps it.
    shell::FailureForm form(const shell::FaultText& line) {
        return shell::forms::log_only(
            [this, line](const shell::Fault& fault) { return text = line(fault); });
    }
};

// A person who holds two employee codes is moved once, with the first.
class EnrolmentMove {
public:
    EnrolmentMove(Context& context, const CompanyChange& change, ErrorLine& error_line);

    void RETIRAR_ESE();
    void REMATRICULAR_ESE();

private:
    struct Retired {
        dat::ESE values;
        db::Row row;  // with the columns that are not declared
        bool was_active;
        bool handled = false;
    };

    bool moved_with_another_code() const;
    std::vector<Retired*> VERIFICAR_ESE_DESTINO(const dat::ESE& enrolment);
    const Retired& model_among(const std::vector<Retired*>& branches) const;
    void enrol(const Retired& model);
    void take_values(const Retired& model);
    void GRABAR_NVS_RETIRO_TRC();
    void GRABAR_NVS_INGRESO();
    void write_novelty(Novelty kind, int days);
    bool in_february() const { return change_.novelties->calendar.F_INI.month() == 2; }
    shell::FailureForm failure(std::string_view action);

    Context& ctx;
    const CompanyChange& change_;
    ErrorLine& error_line_;
    const dat::EMP& emp;
    db::Table<dat::ESE>& ese;
    std::vector<Retired> QESE;
};

}  // namespace rqau::substitution
