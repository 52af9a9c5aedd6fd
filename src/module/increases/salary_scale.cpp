#include "module/increases/salary_scale.h"

#include <cmath>

#include "module/shell/remembered.h"
#include "platform/values/number.h"
#include "suite/context.h"

namespace rqau::increases {
namespace {

using Limit = Adjustment::Limit;

// A percentage is of the current salary, even when a limit has already moved the new one.
double APLICAR_AUMENTO(double salary, double current, const ScaleTerms& terms) {
    return round_to(salary + (terms.is_value ? terms.AUMENTO : current * terms.AUMENTO / 100));
}

double AJUSTAR_MINIMO_MAXIMO(double salary, Limit limit, double amount) {
    const int order = compare_amounts(salary, amount);
    const bool beyond =
        (limit == Limit::minimum && order < 0) || (limit == Limit::maximum && order > 0);
    return beyond ? round_to(amount) : salary;
}

}  // namespace

Adjustment Adjustment::of(std::string_view TIPO_AJUSTE, std::string_view VRF_TOP) {
    const Limit limit = TIPO_AJUSTE == "Mi"   ? Limit::minimum
                        : TIPO_AJUSTE == "Ma" ? Limit::maximum
                                              : Limit::none;
    return {limit, VRF_TOP == "D"};
}

std::optional<double> CALCULAR_SALARIO(double current, const ScaleTerms& terms,
                                       const Adjustment& adjustment, const PayCycle& cycle) {
    const Limit limit = adjustment.limit;
    if (limit != Limit::none && !cycle.convertible()) return std::nullopt;
    const double bound = cycle.limit(limit == Limit::maximum ? terms.MAXIMO : terms.MINIMO);
    // Capped at 0 before the increase, the salary would become the increase alone.
    if (limit == Limit::maximum && round_to(bound) <= 0) return 0;

    double salary = round_to(current);
    if (!adjustment.after_increase) salary = AJUSTAR_MINIMO_MAXIMO(salary, limit, bound);
    salary = APLICAR_AUMENTO(salary, current, terms);
    if (adjustment.after_increase) salary = AJUSTAR_MINIMO_MAXIMO(salary, limit, bound);
    return salary > 0 && std::isfinite(salary) ? salary : 0;
}

bool paid_by_union_relation(const dat::OFI& oficio) {
    return same_text(oficio.CLASE_SALARIO, "Rel_SINDICAL");
}

std::string scale_relation(const dat::OFI& oficio, const dat::EMP& employee) {
    return paid_by_union_relation(oficio) ? employee.REL_SINDICAL.str() : "";
}

bool fetch_scale_row(Context& ctx, const std::string& oficio, const std::string& relation) {
    auto& osa = ctx.table<dat::OSA>();
    return osa.fetch(osa.OSALLAVE, oficio, relation) ||
           (is_blank(relation) && osa.fetch(osa.OSALLAVE, oficio, Value()));
}

const std::optional<dat::OFI>& Oficios::of(const std::string& code) {
    return shell::remembered(known_, code, [&] {
        auto& ofi = ctx.table<dat::OFI>();
        return ofi.fetch(ofi.OFILLAVE, code) ? std::optional(ofi.record()) : std::nullopt;
    });
}

}  // namespace rqau::increases
