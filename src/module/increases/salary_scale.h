// An increase held to a minimum or a maximum, and the oficios' salary scale (OSA) that states such
// increases.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "module/increases/pay_cycle.h"
#include "suite/tables/tables.h"

namespace rqau::increases {

// What an oficio's scale row, or its category and level, give.
struct ScaleTerms {
    double MINIMO = 0;  // by the month
    double MAXIMO = 0;
    bool is_value = false;  // else a percentage
    double AUMENTO = 0;     // a value is by the pay cycle
};

struct Adjustment {
    enum class Limit { none, minimum, maximum };

    Limit limit = Limit::none;
    bool after_increase = true;

    // From the texts of GLO:TIPO_AJUSTE and GLO:VRF_TOP.
    static Adjustment of(std::string_view TIPO_AJUSTE, std::string_view VRF_TOP);
};

// The new salary by the pay cycle, rounded to the nearest peso at every step; 0 when it would not
// be above 0, or when the maximum in use is not. Nothing when a limit is in use and the cycle
// cannot convert it.
std::optional<double> CALCULAR_SALARIO(double current, const ScaleTerms& terms,
                                       const Adjustment& adjustment, const PayCycle& cycle);

// Whether the oficio has a scale row for each union relation, instead of one with a blank relation.
bool paid_by_union_relation(const dat::OFI& oficio);
// The union relation in the key of the employee's scale row.
std::string scale_relation(const dat::OFI& oficio, const dat::EMP& employee);
// Reads that row into the OSA buffer; a blank relation may be stored as NULL. Throws db::Error.
[[nodiscard]] bool fetch_scale_row(Context& ctx, const std::string& oficio,
                                   const std::string& relation);

// The oficios of one run, each read once.
class Oficios {
public:
    explicit Oficios(Context& context) : ctx(context) {}

    // Nothing when OFI has no such row. Throws db::Error.
    const std::optional<dat::OFI>& of(const std::string& code);

private:
    Context& ctx;
    std::map<std::string, std::optional<dat::OFI>> known_;
};

}  // namespace rqau::increases
