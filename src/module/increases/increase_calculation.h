// The increase by parameters, for one employee: whether its type applies to him, and his new
// salary. It reads and writes no table.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "module/increases/pay_cycle.h"
#include "platform/values/date.h"

namespace rqau::increases {

enum class IncreaseType { normal, seniority, salary, range, birthday, mixed };

// The type that GLO:ANTIGUEDAD names, in any case. An unknown text is the type "Salario".
IncreaseType increase_type(std::string_view name);

// OAUMESAL, or OAUMESAL1: the report without pay cycles.
enum class Variant { with_cycles, monthly };

// Under the names of the globals that they come from.
struct IncreaseParameters {
    Variant variant = Variant::with_cycles;
    Date F_D;
    std::string ANTIGUEDAD = "Normal";
    std::string TP_AUMENTO = "P";
    double AUMENTO = 0;
    bool SALMES = false;
    bool FIJO = false;
    double VALORFIJO = 0;
    double NDIAS = 0;
    double SALARIO2 = 0;
    double DIAS = 0;
    std::string TPCALENDAR = "C";
    bool CONAUMENTO = false;
    bool SALARIOIGU = false;
    std::string REDONDEA = "S";
    bool RED_SALMES = false;
    Date F_ID;
    Date F_FD;
    double AUMENTOENERO = 0;
    // The January increment is the employee's last rise, instead of AUMENTOENERO.
    bool january_from_history = false;
    // AUMENTOENERO is scaled by his working day.
    bool january_by_factor = false;
    // The exclusion criterion, as traces name it.
    std::string exclusion;
};

// Amounts are by the pay cycle.
struct Candidate {
    std::string EMPLEADO;
    Date F_ANTIGUEDAD;
    bool has_salary = false;
    double SALARIO = 0;
    Date F_AUMENTO;
    double previous_salary = 0;
    PayCycle cycle;
    double factor = 1;  // of his working day
    bool excluded = false;
};

struct Verdict {
    enum class Kind { raised, left, without_salary, not_calculated };

    Kind kind = Kind::left;
    double salary = 0;  // when raised: the new one, rounded
};

class IncreaseCalculation {
public:
    using Writer = std::function<void(const std::string& line)>;

    // `trace` is empty when the debug switch is off.
    IncreaseCalculation(IncreaseParameters parameters, Writer log, Writer trace = {});

    Verdict assess(const Candidate& employee);

private:
    bool needs_conversion_to_test() const;
    bool needs_conversion_to_calculate() const;
    bool applies_to(const Candidate& employee);
    bool VERANTG(const Candidate& employee) const;
    // `stays` is what the tests before it have found.
    bool VER_RANGO(const Candidate& employee, bool stays) const;
    bool VER_SALARIO(const Candidate& employee) const;
    bool VER_CUMPLEANOS(const Candidate& employee);
    bool mixed_references_given() const;
    int days_since(Date date) const;

    Verdict calculate(const Candidate& employee) const;
    double raised(const Candidate& employee) const;
    double CALCULAR_INCREMENTO_ENERO(const Candidate& employee) const;
    double REDONDEAR_SALARIO(const Candidate& employee, double salary) const;

    bool with_cycles() const { return p_.variant == Variant::with_cycles; }
    // Joins the pieces, and only under the debug switch.
    template <class... Pieces>
    void trace(const Pieces&... pieces) const;

    IncreaseParameters p_;
    IncreaseType type_;
    Writer log_;
    Writer trace_;
    std::string months_traced_;  // the first birthday trace shows those of the employee before
};

}  // namespace rqau::increases
