// Salaries are stored by the pay cycle, and users think of them by the month. The payroll type
// (TNM) converts one into the other.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace rqau {
class Context;
}

namespace rqau::increases {

// Nothing is rounded, and the order of the operations is part of the result.
struct PayCycle {
    double HORS_POR_MES = 0;
    double HORS_POR_DIA = 0;
    double DIAS_P = 0;

    // False when one of the three is 0. Every conversion then gives 0, which may be shown but must
    // decide nothing.
    bool convertible() const { return HORS_POR_MES != 0 && hours() != 0; }
    double hours() const { return DIAS_P * HORS_POR_DIA; }

    double monthly(double per_cycle) const {
        return convertible() ? per_cycle / hours() * HORS_POR_MES : 0;
    }
    double cycle(double per_month) const {
        return convertible() ? per_month / HORS_POR_MES * hours() : 0;
    }
    // cycle() as it is worked out for a minimum or a maximum, and for a salary read from a file.
    double limit(double per_month) const {
        return convertible() ? per_month / HORS_POR_MES * DIAS_P * HORS_POR_DIA : 0;
    }
    double imported(double per_month) const {
        return convertible() ? per_month / HORS_POR_MES * HORS_POR_DIA * DIAS_P : 0;
    }
};

// The payroll types of one run, each read once.
class PayCycles {
public:
    explicit PayCycles(Context& context) : ctx(context) {}

    // Nothing when TNM has no such type. Throws db::Error.
    std::optional<PayCycle> of(const std::string& payroll_type);

private:
    Context& ctx;
    std::map<std::string, std::optional<PayCycle>> known_;
};

}  // namespace rqau::increases
